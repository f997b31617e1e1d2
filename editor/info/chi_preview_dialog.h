// The part-file choosers over Qt: a file list over a folder, the facts panel
// of the selected part file and its black 300 x 300 square. The preview
// chooser only shows parts; the read-HD chooser answers the view's request
// for a part file.
#pragma once
#include <functional>
#include <string>

#include "dialogs/template_dialog.h"
#include "editor/info/chi_preview_model.h"
#include "platform/msgbox.h"

class QListWidget;
class QWidget;

inline constexpr int kChiPreviewDialogId = 172;
inline constexpr int kReadHdDialogId = 447;
inline constexpr int kChiFileList = 1120;
inline constexpr int kChiFileName = 1152;
inline constexpr int kChiFactFirst = 1863;  // 1863 to 1868
inline constexpr int kChiClose = 1873;
inline constexpr int kChiPinNames = 1874;
inline constexpr int kChiPrint = 1875;
inline constexpr int kChiLevels = 1876;
inline constexpr int kChiMessage = 1879;

class ChiChooserDialog : public zev::TemplateDialog {
 public:
  ChiChooserDialog(QWidget* owner, bool readHd);
  // The folder shown (native form) and its list: ".." and sub-folders in
  // brackets, then the part files (any file in the preview with the filter
  // "*.*" chosen; part files only otherwise).
  const std::string& Folder() const { return folder_; }
  void SetFolder(const std::string& native);
  QListWidget* List() const;
  // Selects the entry of that text (as the user's click would); false when absent.
  bool Select(const std::string& entry);
  // A double-click: a folder opens, a file is chosen (read-HD: the dialog ends).
  void Activate(const std::string& entry);
  const ChiPanel& Panel() const { return panel_; }
  std::string FieldText(int id) const;
  void Command(int id);
  // The stored-form path chosen (read-HD), empty otherwise.
  const std::string& Chosen() const { return chosen_; }

 private:
  void SelectionChanged();
  void ShowPanel();
  // "印刷": the selected part file printed.
  void Print();

  bool readHd_;
  std::string folder_;
  std::string chosen_;
  ChiPanel panel_;
  QWidget* square_ = nullptr;
};

// Tests: run in place of the user's session; the dialog ends as with "閉じる"
// unless the script ended it. Empty removes it.
void ChiChooser_SetScript(std::function<void(ChiChooserDialog&)> script);

// The shell's preview entry: 1 when the chooser ended with "開く".
int ChiPreview_Open(plat::Hwnd owner);
// The view's part-file chooser: folder and name (260 bytes each) into
// result (a ReadHdResult); 1 chosen, 0 otherwise.
int ReadHd_FileDialog(plat::Hwnd owner, void* result);
