// The automatic void's confirmation dialog over Qt (template 307): the level
// of the picked fill and the level that takes the result; 実行 or ｷｬﾝｾﾙ.
#pragma once
#include "editor/planes/auto_void_confirm_model.h"

// Runs the dialog modally on the UI thread.
void AutoVoidConfirmDlg_Run(plat::Hwnd owner, AutoVoidConfirm* c);
// The centre of the widget's screen rectangle.
FmtXY AutoVoidConfirmDlg_Centre(plat::Hwnd view);
