// Pins of the netlist edit: finding part pins and pin references by their
// assigned pin name ("assign-pin"), net numbers for new nets, tying a pin to
// a net and the nearest pin of a net.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/nets/pin_ref.h"
#include "core/qnt_api.h"

// The pin of that assigned name at or after part-pin index *start over the
// live parts of the root's part list: 1 with the part's page number, the pin
// index, its position, and *start the pin index + 1; 0 when none (also for a
// name without "-" or with an empty assign name).
QNT_API int DDM_EdtNetList_GetAsgPinAdr(DDMContext* ctx, const char* name, DAMPageNo* partPage, int32_t* pinIndex,
                                        FmtXY* pos, int32_t* start);
// 1 when a live pin reference of any net has that assigned name.
QNT_API int DDM_EdtNetList_SearchPinExt(DDMContext* ctx, const char* name);
// The next live pin reference of the nets of that name from (*pagePos,
// *recPos) on: 1, its assigned name (52 bytes) and its place; else 0.
QNT_API int DDM_EdtNetList_AsgPinAcs(DDMContext* ctx, const char* netName, int32_t* pagePos, int32_t* recPos,
                                     char* name);
// The net number of the first net group of that name, -1 when none.
QNT_API int32_t DDM_EdtNetList_GetNetGrp(DDMContext* ctx, const char* netName);
// A number for a new net of that name: the signal table's when 1 or more,
// else the first unused one from *next on (*next stays one past it).
QNT_API int32_t DDM_EdtNetList_GetNewNetNo(DDMContext* ctx, const char* netName, int32_t* next);
// Ties the referenced pin to the net: the part pin's net pages, the logical
// net of its figure records, the reference's deleted bit (set for a negative
// net) and, with defined vias, its via number. 1 and the figure record
// (null when none); 0 when the part is missing.
QNT_API int DDM_EdtNetList_SetPinNet(DDMContext* ctx, PinRef* ref, DAMPageNo netGrp, int32_t netNo, char** figure);
// Sets the via number of the referenced part pin; 1, or 0 without pin page.
QNT_API int DDM_EdtNetList_SetPinViaNo(DDMContext* ctx, PinRef ref, int32_t viaNo);
// The live pin of the net nearest to the point (pins exactly on it skipped,
// the first of equals kept): its pin-reference index and position, -1 when
// none.
QNT_API int32_t DDM_EdtNetList_NearestPin(DDMContext* ctx, int32_t netNo, FmtXY at, FmtXY* pos);
