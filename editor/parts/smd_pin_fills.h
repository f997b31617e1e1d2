// The copy of a fill of the SMD pin pattern as part of a pin (the fills in
// the pattern's box come from editor/planes/plane_box_list.h).
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DataPH;

// Pin mark of a fill page's status: the fill belongs to a pin.
inline constexpr uint32_t kPzbPinFill = 0x1000u;

// A copy of the fill (by serial) on its level: moved by d, turned about the
// centre by whole degrees, held mark off and pin mark on, every contour
// head carrying the pin number and no net; its area recomputed, a new
// element number, told registered (the caller shows it). 1, or 0 when the
// fill is gone or no page could be appended.
int SmdPinCopyPlane(int16_t serial, FmtXY d, FmtXY centre, int32_t degrees, int16_t pinNo);
