// The Gerber input run: every registered file read twice, a check pass that
// creates nothing and measures whether the data fit the work area, then,
// when all passed, the creation pass; the summary and the final message.
#pragma once
#include "dialogs/options/gb_in_param.h"
#include "editor/plot/gb_in_dcodes.h"
#include "platform/msgbox.h"

// 1 when the run ended without error, else 0.
int GbInExec(plat::Hwnd owner, GbInParam* param);
// 1 when the measured extents of the file fit the area, else 0 after the
// area messages.
int GbInCheckArea(GbInRun& run, GbInParam* param);
