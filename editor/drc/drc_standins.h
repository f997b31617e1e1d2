// The parts of the design rule check that the run calls and that are not
// built yet: the fill and drill checks before the run, the signal-line
// conversion and the floating-pattern check. Each answers as a run with
// nothing to find would. The passes' headers are included here for the run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_floating.h"
#include "editor/drc/drc_net_numbers.h"
#include "editor/drc/drc_pass_areas.h"
#include "editor/drc/drc_pass_silk_resist.h"
#include "editor/drc/drc_pass_silk_silk.h"
#include "editor/drc/drc_pass_silk_text.h"
#include "editor/drc/drc_report.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_sig_convert.h"
#include "editor/drc/drc_summary.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DRCParam;
class ProgressPort;

// ---- Checks before and after the run -----------------------------------------
// Hatching problems (1) of the fills, counting into *errorCount; 0 none.
int DrcPlane_HatchCheck(DDMContext* ctx, plat::Hwnd view, const DRCParam* param, int32_t* errorCount);
// The number of fill errors, counting into *errorCount; 0 none.
int DrcPlane_FillCheck(DDMContext* ctx, plat::Hwnd view, const DRCParam* param, int32_t* errorCount);
// Fills the list with the drill check's messages (none).
void DrcVia_DrillCheck(DDMContext* ctx, DrcDrillMsgList* list);
