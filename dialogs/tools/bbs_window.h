// The bulletin board's window (template 367): a modeless, resizable window
// with the grid of rows 1..1000 (1844), the row and display buttons, the
// board file's buttons, the update date (1839), "登録" and "ｷｬﾝｾﾙ".
#pragma once
#include <cstdint>

#include "dialogs/template_dialog.h"
#include "dialogs/tools/bbs_model.h"
#include "dialogs/tools/tools_dialogs.h"

class QScrollBar;

namespace zev {

class ZevGrid;

class BbsWindow : public TemplateDialog {
 public:
  // The window over block, owned by owner's window; limit 1 disables the
  // buttons that change the design or write files.
  BbsWindow(void* block, const int32_t placement[4], BbsFinish finish, ViewWndState* view, const char* date,
            int limit, QWidget* owner);
  // A window destroyed by its owner finishes as not registered, so the
  // callback still takes the block.
  ~BbsWindow() override;

  ZevGrid* Grid() const { return grid_; }
  bool Modified() const { return modified_; }
  void ClearModified() { modified_ = false; }

  // The handlers, as the buttons and the grid call them.
  void RegisterDisplay();
  void DeleteDisplay();
  void ApplyDisplay();
  void EditCell();
  void DeleteRow();
  void InsertRowBelow();
  void ExportBoardCsv();
  void ImportBoardCsv();
  // Hands the block to the callback with the placement and the flag, then
  // the window goes.
  void FinishBoard(int registered);

  void accept() override;  // "登録", Enter
  void reject() override;  // "ｷｬﾝｾﾙ", Escape, the close box

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetUpGrid();
  void ShowRow(int r);
  void ShowRows();
  void FocusOwner();
  void LayOut();
  void ScrollTo(int step);
  int Ask(int textId);
  void Notice(const std::string& text);

  void* block_;
  int32_t placement_[4];
  BbsFinish finish_;
  ViewWndState* view_;
  char date_[64] = {};
  int limit_;
  bool modified_ = false;
  bool rightDown_ = false;
  bool finished_ = false;
  ZevGrid* grid_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  int gridWidthAtOpen_ = 0;
  int step_ = 0;      // the sideways scroll step 0..10
  int offset_ = 0;    // pixels the contents are scrolled left
};

}  // namespace zev
