// The rectangle of one signal record (rats, via, taper, or one segment of a
// string), widths and pad sizes included.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// {left, top, right, bottom} of the record: a rats, or the string segment
// from point i to point i+1, grown by half its line width; a via as its
// centre +- the largest pad (the full size on each side); a taper as the
// extent of its outline grown by half its line width (zero without outline).
// Other kinds and null give all zeros. Returns out.
QNT_API LtrbRect* DDM_SigDataRect(LtrbRect* out, DDMContext* ctx, const void* rec, int32_t pointIndex);
