// The element passes of the Gerber output, called in this order for every
// output file: vias and pins, planes, lines, arcs, texts. Each writes the
// elements of the file's levels with its D-codes and returns 1 when it
// finished with no error, else 0.
#pragma once
#include <functional>

#include "dialogs/options/gb_out_param.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/gb_codes.h"
#include "editor/plot/out_run_state.h"

int GbOutVias(OutRunState& run, GbOutParam* param, GbCodeTbl* codes, GbDcodeUse* use);
int GbOutPlanes(OutRunState& run, GbOutParam* param, GbCodeTbl* codes, GbDcodeUse* use);
int GbOutLines(OutRunState& run, GbOutParam* param, GbCodeTbl* codes, GbDcodeUse* use);
int GbOutArcs(OutRunState& run, GbOutParam* param, GbCodeTbl* codes, GbDcodeUse* use);
int GbOutTexts(OutRunState& run, GbOutParam* param, GbCodeTbl* codes, GbDcodeUse* use);

// Frees what the passes keep in the run from one pass of a file to the next
// (the signal lines of the line and arc passes, the signal vias); the writer
// calls it when a run ends.
void GbPassesRunEnd(OutRunState& run);

// Tests: see GbPassTest_SetHook in gb_pass.h.
