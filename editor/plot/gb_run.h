// The Gerber writer run: every Gerber file of one output request, with its
// summaries, the D-code check and assignment once per run, the element passes
// per file and the boxes that report the result.
#pragma once
#include <string>

#include "dialogs/options/gb_out_param.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/gb_codes.h"
#include "platform/msgbox.h"

// 1 when every file was written, else 0; the boxes are owned by owner.
int GbOutRun(plat::Hwnd owner, GbOutParam* param);
int GbFileBegin(OutRunState& run, GbOutParam* param, GbDcodeUse* use, GbCodeTbl* codes);
int GbFileCreate(OutRunState& run, const GbOutSet* set, const char* eob);
int GbFileEnd(OutRunState& run, GbOutParam* param, GbCodeTbl* codes, GbDcodeUse* use);
// The control code with G90/G91 and G70/G71 made to agree with the set's
// mode and unit: as the summary shows it.
std::string GbControlCodeModes(const GbOutSet* set);
// The control code as written for the set: GbControlCodeModes with "CR" and
// "LF" turned into the characters.
std::string GbAdjustControlCode(const GbOutSet* set);
