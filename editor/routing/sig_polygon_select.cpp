// The polygon selection (see sig_polygon_select.h).
#include "editor/routing/sig_polygon_select.h"

#include <vector>

#include "core/editops/sig_polygon_mark.h"
#include "editor/figure/fig_command.h"
#include "editor/shell/shell_port.h"

// Marks signals by a drawn polyline and repaints the view only if the mark count is nonzero. That
// count is returned; a null polyline or one under two steps gives 0.
int32_t SigPolygonSelect(DDMContext* ctx, const RubberList* polyline, int takeLocked) {
  if (!polyline || polyline->stepCount < 2) return 0;
  std::vector<FmtXY> vertices;
  const RubberStep* s = RubberListSteps(polyline);
  // The last step is left out: five steps give four vertices.
  for (int32_t i = 0; i + 1 < polyline->stepCount; ++i) vertices.push_back({s[i].x, s[i].y});
  const int32_t count = SigPolygonMark(SHELL_Port().ViewWindow(), ctx, static_cast<int32_t>(vertices.size()),
                                       vertices.data(), takeLocked);
  if (count != 0) FigRepaintView();
  return count;
}
