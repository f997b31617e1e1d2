/*
 * Fills a display context with the scale, window area, zoom and centre that size conversions need,
 * leaving the device context null.
 */
#include "core/display/transform_context.h"

#include "core/base/view/view_port.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"

int DSP_TransformSC(plat::Hwnd window, const ViewWndState* view, DisplaySC* out) {
  if (!out) return 0;
  *out = DisplaySC{};
  ViewPort* port = VPT_Find(window);
  if (!view && port) view = port->State();
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const double zoom = env ? ENV_GetZoom(env) : 0.0;
  // A missing environment leaves zoom at 0.0 and stops here, before ENV_GetCenter uses the
  // pointer; the negated comparison also rejects a NaN zoom.
  if (!view || view->unitsPerPixel <= 0 || view->unitsPerPixelY <= 0 || !(zoom > 0.0)) return 0;
  out->colourFlag = 1;
  out->viewMode = view->viewMode;
  out->x1 = view->x1;
  out->y1 = view->y1;
  out->x2 = view->x2;
  out->y2 = view->y2;
  out->unitsX = view->unitsPerPixel;
  out->unitsY = view->unitsPerPixelY;
  const FmtXY centre = ENV_GetCenter(env);
  out->centreX = centre.x;
  out->centreY = centre.y;
  out->zoom = zoom;
  return 1;
}
