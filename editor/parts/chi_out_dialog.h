// The window of the part-library output dialog ("ＣＨＩ出力"): modal, on the
// UI thread, owned by the given window. Controls carry their ids as object
// names.
#pragma once
#include "editor/parts/chi_out_all.h"
#include "platform/msgbox.h"

// The procedure of the dialog over the caller's parameters: 1 after OK (the
// shapes written or the failure shown), 0 after Cancel.
int ChiOutDlg_Proc(plat::Hwnd owner, ChiOutParam* param);
