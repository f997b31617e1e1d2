// The fills inside a box and the repaint of one fill's area.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DataPH;

// The page serials of the live fills whose area lies inside the box (corners
// in any order), newest first; fills deleted, selected or held are left out.
std::vector<int16_t> PzbGetListInBox(DDMContext* ctx, FmtXY a, FmtXY b);
// Repaints the fill's area grown by half its plane-line width.
void PzbRedraw(plat::Hwnd view, const DataPH* page);
