// The parts of the design rule check that the run calls and that are not
// built yet: the silk, resist, keep-out, height and continuity passes, the
// fill and drill checks before the run, the signal-line conversion and the
// floating-pattern check.
// Each answers as a run with nothing to find would: passes succeed (or stop
// when the progress window asks to), writers write nothing, checks find
// nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_net_numbers.h"
#include "editor/drc/drc_report.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_summary.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DRCParam;
class ProgressPort;

// ---- Passes: 1 done, 0 when the window's cancel flag is set ------------------
int DrcPass_SilkResist(DDMContext* ctx, ProgressPort* window, int unused, int16_t layer, int16_t viaLayer,
                       const char* reportPath);
int DrcPass_SilkText(ProgressPort* window, int unused, int16_t layer, int16_t viaLayer, const char* reportPath);
int DrcPass_SilkSilk(ProgressPort* window, int unused, int16_t layer, int16_t viaLayer, const char* reportPath);
int DrcPass_KeepOut(DDMContext* ctx, ProgressPort* window, int unused, int16_t layer, const char* reportPath,
                    const DrcFillSet* keepOut, int32_t clrPad, int32_t clrLine, int32_t clrFill, int32_t rule);
// Sets *outlineError to 1 when a part outline is wrong (never here).
int DrcPass_Height(DDMContext* ctx, ProgressPort* window, int unused, int16_t layer, const char* reportPath,
                   const DrcFillSet* levelFills, const DrcFillSet* areas, int32_t clearance);
int DrcPass_PlaneContinuity(DDMContext* ctx, ProgressPort* window, int unused, int16_t layer, int16_t viaLayer,
                            const char* reportPath);

// ---- Checks before and after the run -----------------------------------------
#include "editor/drc/drc_plane_verify.h"
// 1 when the corners of the wired lines cannot be made signal lines; 0.
int DrcSig_Check(const char* reportPath);
// The defined-via result 0..3; 0.
int DrcSig_Convert(int definedVias, const DRCParam* param);
// The floating-pattern and break report; 1, nothing written.
int DrcFloat_Check(DDMContext* ctx, const DRCParam* param);
