// Catches of string corners (points rather than segments): by point and by
// box, of plain corners and of fillet and chamfer corners, and the catches
// of the corner-move and corner-delete commands that gather what hangs on a
// corner. Every catch honours the condition's net filter (only that net), its
// level filter (exact) and its number filter (the net group's second status
// word); hidden levels and deleted or marked strings are passed over.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelCondition;
struct SelectObj;

// The corner under the point, as entry {string page, string, corner point};
// a pick on a segment less than 254000 from its nearer end takes that end.
// A corner of a locked net beeps and is passed over (the net's next page).
QNT_API SelectObj* DDM_SigCornerCatch(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, int32_t x, int32_t y,
                                      int32_t rx, int32_t ry);
// Every plain corner in the box grown by the line width appended to the list
// (a new one when null); locked nets skipped. Null (the list freed) when it
// ends empty.
QNT_API SelectObj* DDM_SigCornerBoxCatch(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, SelectObj* list,
                                         int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t ignored);
// A fillet corner (fillets set) whose arc, or a chamfer corner (chamfers set)
// whose cut, lies under the point; locked nets skipped.
QNT_API SelectObj* DDM_SigFilletChamferCatch(DDMContext* ctx, plat::Hwnd ignored, SelCondition* cond, int32_t x,
                                             int32_t y, int32_t rx, int32_t ry, int fillets, int chamfers);
// Every fillet corner whose arc, or chamfer corner whose cut points, lie
// wholly in the box, appended as DDM_SigCornerBoxCatch does.
QNT_API SelectObj* DDM_SigFilletChamferBoxCatch(DDMContext* ctx, plat::Hwnd view, SelCondition* cond,
                                                SelectObj* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                                int32_t ignored, int fillets, int chamfers);

// What moves with the corner under point: the via at it (first; the corner
// then snaps to the via), the rats lines ending there, then the string points
// at it level by level (inside the via's pad where there is one). corner gets
// the corner's position; *pinElement a pin's element number when a pin of the
// net stands there (after a warning), else 0. Null when nothing is caught.
QNT_API SelectObj* DDM_SigCMoveCornerCatch(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, const int32_t point[2],
                                           int32_t rx, int32_t ry, int32_t ignored, int32_t corner[2],
                                           int32_t* pinElement);
// The string points at the corner under point when exactly two segment ends
// meet there; else null with *status -1 (fewer), -2 (three or more points),
// -3 (a via there, or more ends) or -4 (a pin there, after a warning).
// *status is untouched when no corner is caught.
QNT_API SelectObj* DDM_SigCDelConrnerCatch(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, const int32_t point[2],
                                           int32_t rx, int32_t ry, int32_t* status);
