// Edge catches: snapping a point to the nearest signal-line end under the
// cursor.
#pragma once
#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct DisplaySC;

// Signal-line ends are taken up to this distance from the point (2 mm).
inline constexpr int32_t kEdgeSnapDistance = 200000;

// 1 and *point moved to the nearer end of a signal line or arc whose body the
// point hits (catch size: 5 pixels of the display), when that end is at most
// 2 mm away; 0 otherwise (also with no root page or the line display off).
// With skipMarked, segments marked 0x4 are passed over.
QNT_API int Edge_Catch4Signal(DDMContext* ctx, const DisplaySC* sc, FmtXY* point, int skipMarked);

// 1 and *point moved to the centre of a signal via whose pad on a via display
// slot's level lies under it (round shape codes 0, 2, 4, 6 by distance, square
// ones 1, 3, 5, 7 by box; a square of height 0 counts as its width); 0
// otherwise (also with no root page or the via display off). With skipMarked,
// vias marked 0x4 are passed over.
QNT_API int Edge_Catch4SigVia(DDMContext* ctx, const DisplaySC* sc, FmtXY* point, int skipMarked);
