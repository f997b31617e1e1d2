// Removing a pin from its net in the netlist edit: the routes that leave the
// pin are followed to their far ends and deleted, and the far ends are
// joined again by rats.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/nets/rats_optimize.h"
#include "core/nets/route_check.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// What lies at the far end of a route.
enum : int { kEdtRouteAtPin = 1, kEdtRouteAtVia = 2, kEdtRouteAtNothing = 3 };

// The routes of the net leaving the point (visited marks cleared first).
QNT_API int32_t DDM_EdtNetList_RouteCount(DDMContext* ctx, int32_t netNo, FmtXY at);
// One step from the point (the first unvisited rats, else string segment, on
// any level): its far end and what lies there; null when none. clear first
// clears the visited marks. The record is the caller's (MemFree).
QNT_API RouteCheckRec* DDM_EdtNetList_RouteStep(DDMContext* ctx, int32_t netNo, FmtXY at, int clear, FmtXY* end,
                                                int* kind);
// Walks on from the point to a pin of the net, a branch point or an end: the
// far end and what lies there; null when no step was taken.
QNT_API RouteCheckRec* DDM_EdtNetList_RouteTrace(DDMContext* ctx, int32_t netNo, FmtXY at, FmtXY* end, int* kind);
// Connects the points of the block with new rats of the net; 1, or 0 for no
// block or a failed optimisation.
QNT_API int DDM_EdtNetList_RatsReOpti(DDMContext* ctx, plat::Hwnd owner, RatsPntObj* block, int32_t netNo,
                                      int16_t level, int32_t lineNo);
// Removes every pin of the assigned name from the nets of that name, with
// the routes leaving it; their far ends are joined by rats when level and
// line number are above 0. The last route's kind and end point go out. 1, or
// 0 on a failure (what was done stays).
QNT_API int DDM_EdtNetList_DelPin(DDMContext* ctx, plat::Hwnd owner, const char* netName, const char* pinName,
                                  int16_t level, int32_t lineNo, int* routeKind, FmtXY* endPoint);
// DDM_EdtNetList_DelPin, then all signal data of the net deleted and its rats
// rebuilt from its remaining pins. 1; 0 for an unknown net or a failure.
QNT_API int DDM_EdtNetList_DelPin2(DDMContext* ctx, plat::Hwnd owner, const char* netName, const char* pinName,
                                   int16_t level, int32_t lineNo, int* routeKind, FmtXY* endPoint);
