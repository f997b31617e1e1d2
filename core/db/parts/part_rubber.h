// The rubber band of a part being dragged: its body outline and pads at the
// new placement, and the lines connected to it.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// What the part-move command hands over: the part and its pin page (null
// when the part has no pins).
struct PdpRubberSource {
  int32_t reserved;
  DataPH* part;
  DataPH* pins;
};
// A line connected to the part, and whether its ends move with it.
struct PdpConnectLine {
  const QNFigRec* line;
  int32_t startMoves;
  int32_t endMoves;
};

// A new list (MemFree it) of the body outline and the pads placed with the
// new placement word, relative to the cursor; *steps its step count.
QNT_API RubberList* PDP_MakeSingleSymRubberData(DDMContext* ctx, const PdpRubberSource* src, int32_t cx, int32_t cy,
                                                PlaceFlags placement, int32_t* steps);
// Appends two steps per connected line (each line once); the list, which may
// have moved, and *steps the steps written so far.
QNT_API RubberList* PDP_MakeConnectLineRubberData(const PdpRubberSource* src, int32_t count,
                                                  const PdpConnectLine* lines, int32_t cx, int32_t cy,
                                                  PlaceFlags placement, int32_t* steps, RubberList* list);
