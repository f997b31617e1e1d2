// Placed parts by the marks in their record's status: the walks the generic
// edit commands run on a marked set, and the polygon mark of the generic
// selection (the picks, searches and box marks are part_pick.h and
// part_search.h). Parts are walked from the newest page to the oldest.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/parts/part_records.h"
#include "editor/common/part_lookup.h"
#include "editor/parts/elem_pick_list.h"
#include "editor/parts/part_pick.h"
#include "editor/parts/part_search.h"
#include "editor/parts/pick_choice_model.h"
#include "platform/msgbox.h"

struct DDMContext;

// The pin page of the part of the list's first entry, or null.
DataPH* PdpSymGetPinData(const ElemPickList* list);
// The part shows something on a displayed level.
bool PdpSymShown(DataPH* part);

// In-use and held bits of every part with any bit of the mask; a lock when
// held, else an unlock, by element number.
void PdpSymSetEditFlagsMarked(uint32_t mask, int inUse, int held);
// Grows rect (emptied first with startEmpty) by every part with any bit of
// the mask; with invalidate the view repaints their edit rectangles. Their
// number.
int32_t PdpSymMarkedRect(plat::Hwnd view, uint32_t mask, int startEmpty, int invalidate, MinMaxRect& rect);
// Clears the bits on every part.
void PdpSymClearFlagsAll(uint32_t mask);
// Sets the bits on every live part with a pin pad on a displayed level;
// their number.
int32_t PdpSymMarkPinsShown(uint32_t mask);
// mode 1 deletes, 0 restores, every part holding all bits of the mask; each
// reported as a delete with the mode as first value.
void PdpSymDeleteMarked(DDMContext* ctx, uint32_t mask, int mode);
// Moves every part holding all bits of the mask with its pins by (dx, dy)
// (direction 0: back by it): its record, part page, pin records and part
// pins, each reported as an update.
void PdpSymMoveMarked(DDMContext* ctx, uint32_t mask, int direction, int32_t dx, int32_t dy);
// n copies of every part holding all bits of the mask, copy k at k * (dx, dy),
// with its pins and flashes: no mask bits, unlocked, no assign name, a new
// element number and bit 0, registered. The source loses bit 0. Stops when a
// part page cannot be made.
void PdpSymCopyMarked(DDMContext* ctx, uint32_t mask, int32_t dx, int32_t dy, int32_t n);
// 1 when a part sharing a bit with the mask has a pin with a net.
int PdpSymMarkedHasNet(DDMContext* ctx, uint32_t mask);

// Marks every admitted part with a corner of its outline inside the polygon
// (closed: the first point again at the end); their number.
int32_t PdpSymPolygonMark(const FmtXY* polygon, int32_t n, uint32_t mask, int locks);
