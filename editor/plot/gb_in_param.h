// The Gerber input command and its parameter record: the fill from the open
// design (board name and folder, summary and parameter paths, the defaults,
// the level, aperture and via work tables), the dialog, and the release of
// the work tables after it.
#pragma once
#include "dialogs/options/gb_in_param.h"
#include "platform/msgbox.h"

// The program's one record (zero at start, filled afresh by each command).
GbInParam* GbInParamRecord();

// The command: 1 when the dialog ended with 1 and the run after it
// succeeded, else 0.
int GbInMain(plat::Hwnd owner);

int GbInParam_Fill(GbInParam* param);
// With the flag set, every field of the set to its default.
int GbInSet_Default(GbInSet* set, int flag);
// A settings block with count 1 and slot 0 a copy of the set, or null.
GbInSetTbl* GbInSetTbl_Create(GbInSet set);
int GbInParam_Free(GbInParam* param);
