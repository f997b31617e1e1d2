// Marking the signal data a polygon catches: rats and vias inside it or
// crossing its edges, and string segments (each part of a fillet corner on
// its own) inside it or crossing, with the tapers on their points. The
// signal delete and copy commands act on the marks afterwards.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Marks of the polygon selection.
inline constexpr uint32_t kPolyMarkRecord = 0x8004;             // rats and vias
inline constexpr uint32_t kPolyMarkArc = 0x20000000;            // string point: its fillet arc
inline constexpr uint32_t kPolyMarkStraight = 0x40000000;       // string point: its straight part
inline constexpr uint32_t kPolyMarkTapers = 0x4000000 | 0x8000000;  // the tapers of a marked segment

// The marks made (rats, segments, and vias once per via display slot).
// Rats only while takeLocked is not 1 and the rats are shown; nothing on a
// hidden level or already marked 2 or 4.
QNT_API int32_t SigPolygonMark(plat::Hwnd view, DDMContext* ctx, int32_t n, const FmtXY* polygon, int takeLocked);
// For a delete after the polygon selection: the polygon's segment marks
// turned into the box catches' search mark on the segment's first point
// (the box delete cuts segments by it), the polygon's own segment marks
// cleared; locked nets keep nothing marked. The number of marked segments,
// rats and vias left.
QNT_API int32_t SigPolygonMark_ToSearchMark(DDMContext* ctx);
