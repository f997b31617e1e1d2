// Whether a part's pins, at the position a move would give them, land on
// another part's pin, a via, or an end of a string or figure line.
#pragma once
#include <cstdint>

#include "core/db/parts/part_pages.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// 0 when nothing is met (also without part page or pin figure page); a
// positive code for an overlap the user may accept, a negative one for an
// overlap that stops the move (the first negative code ends the check, else
// the first positive code is the result):
//   pin of another part: 1 same net, 2 other without net, -1 another net;
//     moved pin without net: 12 other with net, 13 without;
//   signal or figure via: 3 via without net, -2 same net, -3 another net;
//     moved pin without net: 14 via with net, 15 without;
//   string point or figure line end of another net: -4.
// Nothing in the design changes.
QNT_API int DDM_MoveSymPinConnectCheck(DDMContext* ctx, SelectObj* unused, int32_t oldX, int32_t oldY, int32_t newX,
                                       int32_t newY, const PdpPlacement* oldPlace, const PdpPlacement* newPlace,
                                       DataPH* symPage);
