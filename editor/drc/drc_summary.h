// The settings summary at the end of the design rule check's report: which
// checks were on, where the findings and files went, the detail values and,
// level by level and net group by net group, the clearances of the rules.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "platform/msgbox.h"

struct DRCParam;
struct DrcReportState;

// Appends the summary to the open report (state->file). 1, or 0 when a write
// failed (after DrcFile_Write's message). The figure-data warning (1 dashed
// figure lines, 2 bad arcs) comes first; its write is not checked.
int DrcReport_WriteSummary(DDMContext* ctx, plat::Hwnd view, DrcReportState* state, const DRCParam* param,
                           int32_t figureLineWarning);

// One clearance cell into buf (at least 32 bytes): " %8.4lf " of the value
// in millimetres, or " -------- " for a negative value. Returns buf.
char* DrcReport_ClearanceCell(int32_t value, char* buf);

// Where the summary reads the same-net fill clearance (design units) of the
// design; null: the clearance is not kept and reads as 0.
void DrcReport_SetSameNetFillClearanceSource(int32_t (*source)(DDMContext* ctx));
