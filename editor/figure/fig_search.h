// The record filters the figure, text and plane picks share, and the page
// and record of a found figure element.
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
// The largest outer width and height of the via's pads over those display
// slots (a height below 1 counts as the width); (0, 0) when it shows on none.
FmtXY PdvShownPadSize(DDMContext* ctx, const QNFigRec& via);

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
