// The text dialog (187): one text of the board, in information or change mode.
#pragma once
#include "dialogs/dialog_template.h"

inline constexpr int kTextDialogId = 187;
inline constexpr int kTextList = 1305;

class ElemFrameDialog;

const zev::DlgTemplate& TextDlg_Template();
void TextDlg_Dress(ElemFrameDialog& d);
