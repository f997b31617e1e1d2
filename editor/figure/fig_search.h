// The record filters the figure, text and plane picks share, the box marks of
// figure lines over the line search, and the page and record of a found
// figure element.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_via_search.h"

struct DDMContext;

// The figure-line level may be used: shown, and unlocked when locks is set.
bool PdlLevelOpen(DDMContext* ctx, int16_t level, int locks);
// The record is free to take: not deleted, selected or highlighted.
bool FigRecordFree(uint32_t status);
// The via shows on one of the via table's six display slots (a slot level
// above 0 on which its row has an aperture of some outer width).
bool PdvShown(DDMContext* ctx, const QNFigRec& via);

// ORs mark into every figure line or arc of the kind on the level (0: all)
// that the box of corners (x1, y1), (x2, y2) meets (an end inside or a side
// crossed), selected ones and hidden levels passed over, highlighted ones as
// the highlight mode says (clear: the mark is cleared on all lines first);
// their number. The All form searches locked levels too.
int32_t PdlSelectBox(DDMContext* ctx, int clear, int16_t level, int kind, int highlight, int32_t x1, int32_t y1,
                     int32_t x2, int32_t y2, uint32_t mark);
int32_t PdlSelectBoxAll(DDMContext* ctx, int clear, int16_t level, int kind, int highlight, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2, uint32_t mark);

// The page and the record of a figure element a search found (null page:
// none), and the found form of a record on its page.
struct FigAt {
  DataPH* page;
  QNFigRec* rec;
};
FigAt PdvFoundAt(by_flag::Found f);
FigAt PdlFoundAt(by_flag::Found f);
QNFigRec* PdlFoundRecord(by_flag::Found f);
by_flag::Found FigFound(DataPH* page, const QNFigRec* rec);
