// The figure line dialog (184): a figure line or arc in information or
// change mode, or a signal line's work record in change mode; its button
// "円中心XY" copies an arc's centre to the clipboard.
#pragma once
#include <functional>

#include "dialogs/dialog_template.h"

class ElemFrameDialog;

inline constexpr int kFigLineDialogId = 184;
inline constexpr int kFigLineList = 1304;
inline constexpr int kFigLineCentreButton = 1890;

const zev::DlgTemplate& FigLineDlg_Template();
// Gives the built dialog its buttons' texts.
void FigLineDlg_Dress(ElemFrameDialog& d);

// Tests: while set, runs in place of the user's session of the figure line,
// part and text dialogs (built, placed, their own buttons wired); the dialog
// closes as with "閉じる" when the script did not close it.
void ElemInfoDlg_SetScript(std::function<void(ElemFrameDialog&)> script);
// The session of one of those dialogs: the script when set, else exec.
int ElemInfoDlg_Exec(ElemFrameDialog& d);
// Sets the texts of the dialog's controls by id (UTF-8).
struct ElemControlText {
  int id;
  const char* text;
};
void ElemInfoDlg_SetTexts(ElemFrameDialog& d, const ElemControlText* texts, int count);
