// The figure searches that the change, update and lock commands name: stand-in
// forms of the generic searches (editor/figure/fig_search.h) with the same
// filters, differing only in whether the via lock is respected.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_chain.h"

struct DDMContext;

// The via at the point whether locked or not (deleted, selected and
// highlighted vias skipped), marked with 'mark'.
by_flag::Found PdvSearchAllLevels2(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark);
// The via change's pick: the same as PdvSearchAllLevels2.
by_flag::Found PdvSearchAllLevels3(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark);
// Marks every via inside the box, locked ones too; their number.
int32_t PdvSelectBox2(DDMContext* ctx, const MinMaxRect& box, uint32_t mark);
// The one line under the point (level locks respected).
by_flag::Found PdlCatchLineOne(DDMContext* ctx, int32_t x, int32_t y);
// The chain joining the list's last line back to its first (see
// PdlPairSameLevel).
int32_t PdlPairSameLevel2(FigPickList*& list, int32_t count);
// The page and the record of a via a search found (null page: none).
struct FigAt {
  DataPH* page;
  QNFigRec* rec;
};
FigAt PdvFoundAt(by_flag::Found f);
FigAt PdlFoundAt(by_flag::Found f);
