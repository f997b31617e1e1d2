/*
 * Turns a plane's extent into a view invalidation; a null plane is ignored.
 */
#include "editor/common/plane_redraw.h"

#include "core/editops/edit_batch_plane.h"
#include "editor/shell/view_area.h"

void PzbRedraw(const DataPH* plane, int erase, int now) {
  if (!plane) return;
  const DspRect r = PlaneEditExtent(nullptr, plane);
  const int32_t a[4] = {r.x1, r.y1, r.x2, r.y2};
  VIEW_Invalidate(a, erase, now);
}
