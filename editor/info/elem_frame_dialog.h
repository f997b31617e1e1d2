// The element dialogs' window: a template dialog whose list box shows the
// model's lines and whose "閉じる" (id 1), Cancel (id 2) and Esc store the
// dialog's top-left as the shared position; a double-click on a line runs
// the frame's change by line. The launcher shows the pointer, releases the
// view's capture, runs one element dialog at a time and repaints the view.
#pragma once
#include <functional>

#include "dialogs/template_dialog.h"
#include "editor/info/elem_frame.h"

class ElemFrameDialog : public zev::TemplateDialog {
 public:
  // change: a change dialog (double-clicks edit); otherwise lines only show.
  ElemFrameDialog(const zev::DlgTemplate& tmpl, int listId, ElemDlgModel& model, QWidget* owner, bool change);

  // What a double-click on the line does.
  void DoubleClick(int line);
  // Ids 1 and 2 store the position and end the dialog with IDOK; others are ignored.
  void CloseWith(int id);
  const ElemDlgList& Lines() const { return list_; }
  // Esc: as Cancel.
  void reject() override { CloseWith(2); }
  // A further button of the template (the "ＶＩＡ" of the via and pin
  // dialogs): what pressing it does.
  void OnButton(int id, std::function<void()> press);
  // After another dialog changed the element: every line rebuilt from the
  // model, the line selected.
  void Refresh(int select);
  // Resizable: the list fills the window below the button row; the first
  // size is the smallest.
  void FillBelowButtons();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Show();
  void PlaceList();
  bool fill_ = false;
  ElemDlgModel& model_;
  int listId_;
  bool change_;
  ElemDlgList list_;
};

// Tests: while set, the script runs in place of the user's session with the
// dialog built and placed; the dialog ends when the script returns (as with
// "閉じる" when the script did not close it).
using ElemDlgScript = std::function<void(ElemFrameDialog& dialog)>;
void ElemDlg_SetScript(ElemDlgScript script);

// The launcher steps around one modal run: pointer shown and capture released,
// run, the view repainted. 0 without running when another element dialog is
// open; otherwise run's result.
int ElemDlg_RunModal(plat::Hwnd view, const std::function<int()>& run);
// Runs a built element dialog: the script when one is set (then as
// "閉じる" unless the script closed it), else modally. Its result.
int ElemDlg_Exec(ElemFrameDialog& dialog);
// An element dialog of the template over the model, through ElemDlg_RunModal;
// setup binds the template's further buttons before it runs.
int ElemDlg_Launch(plat::Hwnd view, const zev::DlgTemplate& tmpl, int listId, ElemDlgModel& model, bool change,
                   const std::function<void(ElemFrameDialog&)>& setup = {});
