// The data-list dialogs over Qt: a template dialog centred over the drawing
// view with a strip of column titles over an owner-drawn list (one cell per
// column, a colour per row, no selection highlight). The line, text and
// plane list (162), the rats list (242) and the part list (160) are opened
// here; the VIA list (161) in via_list_dialog.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QColor>

#include "dialogs/template_dialog.h"
#include "platform/msgbox.h"

class QListWidget;
struct DDMContext;

struct DataListColumn {
  const char* title;  // UTF-8
  int chars;          // average character widths
  int align;          // Qt::Alignment of the cell's text (horizontal)
};

inline constexpr int kDataListDialogId = 162;
inline constexpr int kPartListDialogId = 160;
inline constexpr int kRatsListDialogId = 242;
inline constexpr int kDataListBox = 1107;
inline constexpr int kPartListBox = 1108;
inline constexpr int kRatsListBox = 1529;
inline constexpr int kListScopeOwn = 1110;  // "単体", "部品", "合計"
inline constexpr int kListLevels = 1035;    // "層指定"
inline constexpr int kListCsv = 1830;       // "CSV出力"

class DataListDialog : public zev::TemplateDialog {
 public:
  using CellsOf = std::function<std::vector<std::string>(int row)>;
  using ColourOf = std::function<QColor(int row)>;
  DataListDialog(const zev::DlgTemplate& tmpl, int listId, std::vector<DataListColumn> columns, QWidget* owner,
                 const std::string& caption);
  QListWidget* List() const;
  // Rows 0..count-1 drawn from cells (and colour: black when none).
  void Fill(int count, CellsOf cells, ColourOf colour = {});
  // The cells of a row as filled.
  std::vector<std::string> Cells(int row) const;
  QColor Colour(int row) const { return row >= 0 && row < static_cast<int>(colours_.size()) ? colours_[row] : QColor(); }
  // A button of the dialog; ids 1 and 2 end it with IDOK and 0.
  void Command(int id);
  // What the opener does with the other ids.
  std::function<void(int id)> onCommand;

 private:
  int listId_;
  std::vector<DataListColumn> columns_;
  std::vector<std::vector<std::string>> cells_;
  std::vector<QColor> colours_;
};

// Tests: runs in place of the user's session with the dialog filled; the
// dialog ends as with "閉じる" unless the script ended it.
void DataListDlg_SetScript(std::function<void(DataListDialog& dialog)> script);
// Runs the dialog (or the script); the dialog's result.
int DataListDlg_Exec(DataListDialog& dialog);

// The shell's entries.
int LineDataInfoDlg_Open(plat::Hwnd owner);
int TextDataInfoDlg_Open(plat::Hwnd owner);
int PlaneDataInfoDlg_Open(plat::Hwnd owner);
int RatsDataInfoDlg_Open(plat::Hwnd owner);
int PartDataInfoDlg_Open(plat::Hwnd owner, DDMContext* dc);

// The dialogs filled but not run (layout checks).
std::unique_ptr<DataListDialog> DataListDlg_Create(plat::Hwnd owner, int listKind);
std::unique_ptr<DataListDialog> RatsListDlg_Create(plat::Hwnd owner);
std::unique_ptr<DataListDialog> PartListDlg_Create(plat::Hwnd owner);
