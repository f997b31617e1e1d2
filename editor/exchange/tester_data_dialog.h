// Dialog 302 "テスタデータ出力" over Qt: the outline level, the decimals and
// the width of the row numbers. Controls carry their ids as object names.
#pragma once
#include "editor/exchange/tester_data.h"

// Modal on the UI thread; edits the options in place. 1 "実　行", 0 cancelled.
int TesterDlg_Run(plat::Hwnd owner, DDMContext* dc, TesterParam* p);
