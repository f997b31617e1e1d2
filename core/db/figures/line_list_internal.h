// Filling line-list records, shared by the builders of the core.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/line_list.h"

// The figure fields of a line (a to b) or arc (kind 1313/1314) record, with
// pin -1 and the rest 0; level, status, source and element left to the caller.
void DdmlSetLine(DDMLRec* rec, int32_t tableNo, int32_t phNet, int32_t lgNet, FmtXY a, FmtXY b);
void DdmlSetArc(DDMLRec* rec, int16_t kind, int32_t tableNo, int32_t phNet, int32_t lgNet, FmtXY a, FmtXY b,
                FmtXY centre, int32_t radius);
// A via record at pos (an empty name; pin number -1).
void DdmlSetVia(DDMLRec* rec, uint32_t status, int32_t viaNo, FmtXY pos, int32_t phNet, int32_t lgNet);
// The design's minimum line length, 0 without an environment table.
int32_t DdmlMinLineLength(DDMContext* ctx);
