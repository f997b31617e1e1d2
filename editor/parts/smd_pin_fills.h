// The fills of the SMD pin pattern: the fills inside the pattern's box,
// their repaint, and the copy of one as part of a pin.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DataPH;

// Pin mark of a fill page's status: the fill belongs to a pin.
inline constexpr uint32_t kPzbPinFill = 0x1000u;

// The page serials of the live fills whose area lies inside the box (corners
// in any order), newest first; fills deleted, selected or held are left out.
std::vector<int16_t> PzbGetListInBox(DDMContext* ctx, FmtXY a, FmtXY b);
// Repaints the fill's area grown by half its plane-line width.
void PzbRedraw(plat::Hwnd view, const DataPH* page);
// A copy of the fill (by serial) on its level: moved by d, turned about the
// centre by whole degrees, held mark off and pin mark on, every contour
// head carrying the pin number and no net; its area recomputed, a new
// element number, registered and repainted. 1, or 0 when the fill is gone
// or no page could be appended.
int SmdPinCopyPlane(int16_t serial, FmtXY d, FmtXY centre, int32_t degrees, int16_t pinNo);
