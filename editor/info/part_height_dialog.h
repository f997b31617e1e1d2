// The part height dialog (421) and its part-file output options (423) over Qt.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/template_dialog.h"
#include "editor/info/part_height_model.h"
#include "platform/msgbox.h"

class QListWidget;
class QWidget;
struct DDMContext;

inline constexpr int kPartHeightDialogId = 421;
inline constexpr int kChiOutDialogId = 423;
inline constexpr int kPartHeightList = 1108;
inline constexpr int kPartHeightCsv = 1830;
inline constexpr int kPartHeightChi = 1908;
inline constexpr int kPartHeightSet = 1907;
inline constexpr int kChiOutFolder = 1521;
inline constexpr int kChiOutBrowse = 1522;
inline constexpr int kChiOutNoOverwrite = 1523;

class PartHeightDialog : public zev::TemplateDialog {
 public:
  PartHeightDialog(QWidget* owner, std::vector<PartHeightRow>& rows);
  QListWidget* List() const { return list_; }
  // 0: no preview; else the 1-based row drawn in the preview square.
  int PreviewRow() const { return previewRow_; }
  // A button of the dialog (ids 1 and 2 end it with 1 and 0).
  void Command(int id);
  // The rows selected in the list, in list order.
  std::vector<int> Selected() const;

 private:
  void SelectionChanged();
  void Refill(int row);

  std::vector<PartHeightRow>& rows_;
  QListWidget* list_ = nullptr;
  QWidget* preview_ = nullptr;
  int previewRow_ = 0;
};

class ChiOutOptDialog : public zev::TemplateDialog {
 public:
  ChiOutOptDialog(QWidget* owner, ChiOutOptions& options);
  void Command(int id);
  ChiOutOptions& Options() { return options_; }

 private:
  void ShowFolder();
  ChiOutOptions& options_;
};

// Tests: run in place of the user's session (the dialog ends as with
// "閉じる" / "ｷｬﾝｾﾙ" unless the script ended it). Empty removes them.
void PartHeightDlg_SetScript(std::function<void(PartHeightDialog&)> script);
void ChiOutOptDlg_SetScript(std::function<void(ChiOutOptDialog&)> script);

// The shell's entry: the table, the dialog, the heights written back however
// it closed. 1.
int PartHeightDlg_Open(plat::Hwnd owner, DDMContext* dc);
// The options dialog: 1 on "ＯＫ", 0 on cancel (options then unchanged).
int ChiOutOptDlg_Run(QWidget* owner, ChiOutOptions& options);
