// The net-input parameter dialog ("ネットインパラメータ設定"): 1 after OK
// (the settings written to the design), 0 after Cancel or when it closes at
// once.
#pragma once
#include "platform/window_class.h"

int NetInParamDlg_Run(plat::Hwnd owner);
