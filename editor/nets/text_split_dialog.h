// The text split dialog's window (template 250): a click in the whole text
// sets the split position; OK splits, ｷｬﾝｾﾙ leaves the text as it is.
#pragma once
#include "editor/nets/text_split_model.h"

// Runs the dialog modally on the UI thread; 1.
int TextSplitDlg_Run(plat::Hwnd owner, TextSplitParam* param);
