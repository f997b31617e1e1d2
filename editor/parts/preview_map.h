// The mapping of a part's shape onto a preview drawn into a dialog's own
// device context: zoom x 0.0001 device units a design unit about a fixed
// device centre, device y downwards, and arcs that stay right when their
// ends fall on one pixel.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "platform/dc.h"

// The device point the part origin (offset (0, 0)) lands on; the dialog that
// shows a preview sets it before drawing.
void PreviewSetCentre(int32_t cx, int32_t cy);
FmtXY PreviewCentre();

// The device point of (x, y) moved by (ox, oy).
FmtXY PreviewMapPoint(int32_t ox, int32_t oy, double zoom, int32_t x, int32_t y);
// {map x of x1, map y of y1, map x of x2, map y of y2}, also stored in *out.
plat::Rect PreviewMapRect(plat::Rect* out, int32_t ox, int32_t oy, double zoom, int32_t x1, int32_t y1, int32_t x2,
                          int32_t y2);
bool PreviewMoveTo(plat::Dc* dc, int32_t ox, int32_t oy, double zoom, int32_t x, int32_t y, FmtXY* old);
bool PreviewLineTo(plat::Dc* dc, int32_t ox, int32_t oy, double zoom, int32_t x, int32_t y);
bool PreviewPolygon(plat::Dc* dc, int32_t ox, int32_t oy, double zoom, const FmtXY* points, int32_t n);
// The arc of the ellipse in the box (design units) from start to end in the
// context's arc direction: a full circle when start and end are one point, a
// straight line when the box maps under 4 pixels wide or the mapped ends meet
// on a short sweep. PreviewArc leaves the position at the end as ArcTo does.
bool PreviewArcTo(plat::Dc* dc, int32_t ox, int32_t oy, double zoom, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  int32_t sx, int32_t sy, int32_t ex, int32_t ey);
bool PreviewArc(plat::Dc* dc, int32_t ox, int32_t oy, double zoom, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t sx, int32_t sy, int32_t ex, int32_t ey);
