// Board planes by the marks in their page status: the walks the generic
// edit commands run on a marked set. A plane is one page (kind 32); its
// status word holds the deleted (0x8000), selected (0x4000) and highlighted
// (0x2000) bits and the engine's low marks. Pages are walked from the newest
// to the oldest; pages appended during a walk are not visited.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

struct DDMContext;

inline constexpr uint32_t kPzbSelected = 0x4000u;
inline constexpr uint32_t kPzbHighlighted = 0x2000u;

// The plane's element number (its outline head's).
int32_t PzbElementNo(const DataPH* page);
// Reports the plane as an update: its page's serial as first value and the
// page, zero-padded to the report's fixed length, as payload.
void PzbReportUpdate(const DataPH* page);
// Every vertex of the outline and its islands (start and point records at
// their contour's origin); arc centres are not vertices.
std::vector<FmtXY> PzbVertices(const DataPH* page);

// Selected and highlighted bits of every plane whose status has any bit of
// the mask (deleted ones too); a lock when highlighted, else an unlock.
void PzbSetSelectAll(uint32_t mask, int select, int highlight);
// Grows rect (emptied first with reset) by the area of every plane with any
// bit of the mask, each grown by half its plane-line width plus 1; with
// redraw the view repaints the rectangle. The number of planes counted.
int32_t PzbGetSelectArea(DDMContext* ctx, plat::Hwnd view, uint32_t mask, int reset, int redraw, MinMaxRect& rect);
// del 1 deletes (reported by element number), 0 restores (reported as an
// update with the page) every plane holding all bits of the mask.
void PzbDeleteSelect(uint32_t mask, int del);
// Shifts the area and every contour origin of the planes holding all bits
// of the mask by (dx, dy) (add 0: back by it); each reported as an update.
void PzbMoveSelect(uint32_t mask, int add, int32_t dx, int32_t dy);
// count copies of every plane holding all bits of the mask, copy i shifted by
// i * (dx, dy), on level (0: the source's); each with a new element number,
// the copy mark 1 and no mask bits, registered. Stops at the first page that
// cannot be appended.
void PzbCopySelect(uint32_t mask, int16_t level, int32_t dx, int32_t dy, int32_t count);
// A new page holding a copy of the plane of page serial 'serial' on its
// level, with the given status; null when no page can be appended. The
// caller changes it, then registers it with PzbRegisterNew.
DataPH* PzbAppendCopy(int16_t serial, uint32_t status);
// Gives a new plane page a new element number and reports its registration.
void PzbRegisterNew(DataPH* page);
// Clears the bits on every plane.
void PzbClearStatus(uint32_t bits);
// The same, and the work word of every plane (its outline start record's)
// cleared, whatever its bits.
void PzbClearStatusAndWork(uint32_t bits);
// Lets a selection group go: every plane with a head record whose work word
// holds the group loses the bits, and its heads the group; each reported
// unlocked (the copy commands number their selections in the work words).
void PzbLetGoGroup(int32_t group, uint32_t bits);
// The level step of a move or copy: every live plane holding the mark on
// another level is appended again on 'level' (new element number, the
// new-data mark, registered) and the old page deleted (reported).
void PzbLevelMove(uint32_t mark, int16_t level);
