// Dialog 399 of the design rule check: before a run that compares nets, the
// confirmation of the one option that changes what the comparison means
// ("未配線ピンをエラーにしない"), shown in red when it is on.
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

struct DRCParam;

inline constexpr int kDrcConfirmTemplate = 399;

// The text the dialog shows for the check flags, and whether it is the red one.
const char* DrcConfirm_Text(uint32_t flags, bool* red);

// Opens the dialog over the drawing view on the UI thread, whichever thread
// asks: 0 for "OK" (run), 1 for "ｷｬﾝｾﾙ" or closing.
int DrcConfirmDlg_Run(plat::Hwnd view, const DRCParam* param);
// The same dialog whose text button paints nothing (no command opens it).
int DrcConfirmPlainDlg_Run(plat::Hwnd view, const DRCParam* param);
