// Searches of figure lines and figure vias for the generic selection: a
// record at a point (the first in page order) or every record wholly inside
// a box. Deleted, selected, highlighted records and hidden levels are never
// taken; with locks set, locked levels and locked vias are not taken either.
// No cycling through several records at one point and no pick list.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "editor/figure/by_flag_walk.h"

struct DDMContext;
struct QNFigRec;

inline constexpr uint32_t kViaLocked = 0x1000u;

// The figure-line level may be used: shown, and unlocked when locks is set.
bool PdlLevelOpen(DDMContext* ctx, int16_t level, int locks);
// The record is free to take: not deleted, selected or highlighted.
bool FigRecordFree(uint32_t status);
// The via shows on one of the via table's six display slots (a slot level
// above 0 on which its row has an aperture of some outer width).
bool PdvShown(DDMContext* ctx, const QNFigRec& via);
// The via's pad box (centre +- half its largest aperture).
MinMaxRect PdvPadBox(DDMContext* ctx, const QNFigRec& via);

// The via at the point, marked with 'mark'; its place (serial -1: none).
by_flag::Found PdvSearchAllLevels(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark, int locks);
// Marks every via inside the box; their number.
int32_t PdvSelectBox(DDMContext* ctx, const MinMaxRect& box, uint32_t mark, int locks);
// The line or arc under the point (not marked).
by_flag::Found PdlCatchLine(DDMContext* ctx, int32_t x, int32_t y, int locks);
// Marks every line or arc inside the box; their number.
int32_t PdlSelectBox(DDMContext* ctx, const MinMaxRect& box, uint32_t mark, int locks);
// The line a search found, or null.
QNFigRec* PdlFoundRecord(by_flag::Found f);
