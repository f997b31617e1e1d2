// One figure line, arc or via put into a shown state, and the rubber band of
// its level change.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

struct DDMContext;

// Sets the selected and highlighted bits of a line, arc or via (other kinds
// stay), reports a lock (highlighted) or an unlock, repaints the element and
// asks the other members to redraw. A via held elsewhere (0x1000000) is not
// reported. Returns 1.
int PdlUpdateNotify(DDMContext* ctx, plat::Hwnd view, DataPH* page, QNFigRec* rec, int select, int highlight);

// The middle point of a line (rounded) or of an arc's sweep; (0, 0) for any
// other kind.
FmtXY PdlElementMidPoint(const QNFigRec& rec);
// A new two-step list: a move to the element's middle point and a line to
// the cursor. Null when memory is short.
RubberList* PdlMakeLayerChangeRubber(const QNFigRec& rec);
