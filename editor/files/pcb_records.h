// Figure lines, arcs and plane pages as records of the board-file form, the
// working records of the analog offset and the design rule check. The
// converters fill the caller's buffers and change nothing in the design.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "editor/files/pcb_format.h"

// Nets have 16-bit fields here: a net they cannot hold is written as none
// (-1) and the answer is 0, so a caller that needs the nets refuses; the
// geometry is made all the same (the offset and the floating check read
// only the geometry).
//
// One figure line or arc: 1 (any other kind leaves 'out' as it was).
int PcbLineRecMake(PcbLineRec* out, const QNFigRec* fig, uint16_t mode, int16_t level, int32_t physNet);
// The plane page as its head and its sides (room for one side per record of
// the page): 1. The sides written are the head's last point index plus one.
int PcbPlaneRecMake(const DataPH* page, int16_t planeNo, uint16_t mode, int16_t level, PcbPlaneRec* head,
                    PcbLineRec* sides);
