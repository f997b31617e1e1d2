// The level table editor's window (template 137): the level list with its
// header strip, the number of rows shown, the 40 combination buttons with
// "登録" and "名称", the six via display lists, "全ﾚﾍﾞﾙON", the window-map
// switch, and two pairs of OK and Cancel (OK 5 leaves the window-map switch).
#pragma once
#include <vector>

#include "dialogs/tables/level_table_model.h"
#include "dialogs/tables/table_editor_dialog.h"

class QComboBox;
class QPushButton;

namespace zev {

class ZevColumnList;

extern const DlgTemplate kLevelTableTemplate;

// Control ids.
enum : int {
  kLvlList = 1173, kLvlNameHeader = 1144, kLvlShown = 1100, kLvlRegister = 1665, kLvlNames = 1723,
  kLvlViaClear = 1724, kLvlAllOn = 7, kLvlWindowMap = 1868, kLvlOk2 = 5, kLvlCancel2 = 6, kLvlMarksHeader = 1154,
};
// The combination button of n (0-based) and the six via display lists.
int LevelCombinationId(int n);
inline constexpr int kLvlViaListIds[kLevelViaLists] = {1263, 1264, 1265, 1267, 1268, 1272};

class LevelTableDialog : public TableEditorDialog {
 public:
  explicit LevelTableDialog(LevelTableModel& model);

  ZevColumnList* List() const { return list_; }
  // The first row shown (0-based) and scrolling to it.
  int TopRow() const;
  void SetTopRow(int row);
  // A double click on row (0-based) in column x.
  void DoubleClickList(int row, int x);
  // The row editor's notice.
  void RowNotice(int row, int flag);
  // Refreshes combination labels, tool tips and the "登録" state.
  void RefreshCombinations();
  void RefreshViaLists();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Ok(bool storeWindowMap);
  void AfterRelease(int x);
  void OpenRowEditor(int row);
  void Repaint();

  LevelTableModel& model_;
  ZevColumnList* list_ = nullptr;
  std::vector<QPushButton*> combos_;
  QComboBox* via_[kLevelViaLists] = {};
  bool filling_ = false;
  bool skipRelease_ = false;
  std::vector<std::pair<QWidget*, int>> belowList_;  // control, distance of its top from the bottom
};

}  // namespace zev
