// Figure via records: the record builder, the rewrite of an existing via and
// the addition of a via of the active via number to the figure placement
// work list.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"

// Fills a new via record: status 0, the kind, via number, centre, the name
// (at most 13 bytes, never a split double-byte character, zero-ended; null:
// empty), the two attribute words and the 16-bit level word; the element
// number is left as it was. Returns rec.
QNFigRec* PdvMakeNewVia(int16_t kind, QNFigRec* rec, int32_t viaNo, int32_t attr1, int32_t attr2, FmtXY centre,
                        const char* name, int16_t level);
// Rewrites exactly those fields of an existing via record. Returns rec.
QNFigRec* PdvSetViaData(QNFigRec* rec, int32_t viaNo, int32_t attr1, int32_t attr2, FmtXY centre, const char* name,
                        int16_t level);
// A via of the via table's active number at the centre, appended to the work
// list and drawn (level word -1, empty name). 1 added; 0 refused (list full
// or refusing additions).
int PdlWorkAddActiveVia(int32_t mode, int32_t attr1, int32_t attr2, FmtXY centre);
