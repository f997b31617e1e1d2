// The old route of a net between two points: traced over the net's rats and
// string segments from the start point to the end point, then hidden while a
// new route is drawn and deleted when it is stored.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// End word of a step: which end of the element lies where the step starts,
// and the branch mark (the step starts at a branch point of the net).
inline constexpr uint32_t kRouteStepEnd1 = 1;
inline constexpr uint32_t kRouteStepEnd2 = 2;
inline constexpr uint32_t kRouteStepBranch = 0x64;

// One step of a route: a rats, a segment m (points m to m + 1) of a string,
// or a signal via; the element by its page number and index.
struct RouteCheckStep {
  uint32_t endWord;
  uint32_t pageCode;  // 0xA5020 rats, 0xA5030 string, 0xA5040 via
  DAMPageNo pageNo;
  int32_t recordIndex;
  int32_t segmentIndex;
  int16_t level;
};
// A route: its net, the two points and the steps (RouteCheckSteps).
struct RouteCheckRec {
  int32_t netNo;
  int32_t startX, startY, endX, endY;
  int32_t stepCount;
};
inline RouteCheckStep* RouteCheckSteps(RouteCheckRec* rec) { return reinterpret_cast<RouteCheckStep*>(rec + 1); }

// Level modes of the search.
enum : int { kRouteAnyLevel = 0, kRouteSingleLevel = 1 };
// A level mask: flags by level number 0..1000.
inline constexpr int32_t kRouteLevelSlots = 1001;

// Clears the mask's bits in the status of every rats and in the marks of
// every point of every live string of the design. Returns 1.
QNT_API int DDM_SigRouteCheck_FlagInit(DDMContext* ctx, uint32_t mask);
// The route of the net from (sx, sy) on level startLevel to (ex, ey), or null
// when none joins them. The caller frees it with MemFree.
QNT_API RouteCheckRec* DDM_SigRouteCheck(DDMContext* ctx, int32_t netNo, int16_t startLevel, int32_t sx, int32_t sy,
                                         int32_t ex, int32_t ey);
// Hides (hide nonzero) or shows again the steps behind the last branch point,
// repainting each. Returns 1.
QNT_API int DDM_OldRouteHidden(DDMContext* ctx, plat::Hwnd owner, RouteCheckRec* rec, int hide);
// Deletes the steps from the last branch point on and tells the sink the
// via deletions, the tapers taken out and the strings cut. Returns 1.
QNT_API int DDM_OldRouteDelete(DDMContext* ctx, EditSink& sink, RouteCheckRec* rec);

// Search steps. The pin (a part pin) or signal via of the net exactly at the
// point with a pad on a level of the mask, or null; *pads (may be null) takes
// its pad levels.
struct SymPin;
struct SigVia;
SymPin* DDM_SigRoute_FindPin(DDMContext* ctx, int32_t x, int32_t y, const int32_t* mask, int32_t netNo,
                             int32_t* pads);
SigVia* DDM_SigRoute_FindVia(DDMContext* ctx, int32_t x, int32_t y, const int32_t* mask, int32_t netNo,
                             int32_t* pads);
// The first unvisited live rats of the route's net with an end at the point
// (any level) becomes a visited step: *status 0, else -1. The record, which
// may have moved (null when it could not grow: *status -1).
RouteCheckRec* DDM_SigRoute_NextRats(DDMContext* ctx, RouteCheckRec* rec, int32_t x, int32_t y, int32_t unused,
                                     int* status);
// The same for the first segment of a live string of the net on a level of
// the mask whose first point is unvisited and which has an end at the point.
RouteCheckRec* DDM_SigRoute_NextLine(DDMContext* ctx, RouteCheckRec* rec, int32_t x, int32_t y, const int32_t* mask,
                                     int* status);
// Where the last step ends, its mode and level (x in the low half); the start
// point in the single-level mode, level untouched, with no step.
int64_t DDM_SigRoute_StepEnd(DDMContext* ctx, RouteCheckRec* rec, int* mode, int16_t* level);
