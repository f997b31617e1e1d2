// The print settings and the page arithmetic.
#include "editor/files/print_layout.h"

#include <cmath>
#include "core/base/geometry/geometry_types.h"

namespace {


}  // namespace

// Made on the first call and shared by later ones.
PrintSettings& PRINT_Settings() {
  static PrintSettings settings;
  return settings;
}

void PRINT_ReleasePrinter() {
  PrintSettings& s = PRINT_Settings();
  // The plain pointer goes first, so it never points to a destroyed device.
  s.setup.printerDc = nullptr;
  s.dc.reset();
}

void PrintSettingsDefaults(PrintSettings* s) {
  s->dc.reset();
  *s = PrintSettings{};
  PrintSetup& p = s->setup;
  p.marginLeft = p.marginRight = p.marginTop = p.marginBottom = 5;
  p.monochrome = 1;
  p.previewPage = 1;
}

// Paper less margins, in millimetres, becomes design units; then the range and scale are chosen
// and the pages counted.
int64_t PrintPageLayout(PrintSettings* s) {
  PrintSetup& p = s->setup;
  const double pw = (double(p.paperWidth) - p.marginLeft - p.marginRight) * kUnitsPerMm;
  const double ph = (double(p.paperHeight) - p.marginTop - p.marginBottom) * kUnitsPerMm;
  if (s->range == 0 || s->range == 1) {
    const int32_t* from = s->range == 0 ? s->viewArea : s->boardExtent;
    for (int i = 0; i < 4; ++i) s->printRange[i] = from[i];
  }
  const double dx = double(s->printRange[2]) - s->printRange[0];
  // Top minus bottom, as y grows upwards.
  const double dy = double(s->printRange[1]) - s->printRange[3];
  double scale = s->scaleMode == 0 ? s->screenZoom : s->givenScale;
  // The smaller ratio lets both sides fit: with ratios of 2.0 across and 1.4 down the scale is
  // 1.4.
  if (s->scaleMode == 1) scale = dx > 0 && dy > 0 ? std::min(pw / dx, ph / dy) : 0.0;
  p.zoom = scale;
  p.areaLeft = s->printRange[0], p.areaTop = s->printRange[1];
  p.areaRight = s->printRange[2], p.areaBottom = s->printRange[3];
  p.pageWidth = pw > 0 && pw < 2147483647.0 ? int32_t(pw) : 0;
  p.pageHeight = ph > 0 && ph < 2147483647.0 ? int32_t(ph) : 0;
  p.paintOn = s->pdfFill;
  p.outlineOn = s->camFill;
  p.gridOn = s->printGrid;
  // Cleared first, so a refused layout leaves no old counts.
  p.columns = p.rows = 0;
  // No division by a size of 0 and no page count from NaN.
  if (!(scale > 0.0) || !std::isfinite(scale) || dx <= 0 || dy <= 0 || p.pageWidth <= 0 || p.pageHeight <= 0)
    return 0;
  // A part page counts as whole: 450 units on a width of 200 give 2.25, so 3 columns.
  const double across = std::ceil(dx * scale / pw), down = std::ceil(dy * scale / ph);
  constexpr double kMaxSide = 1e9;
  p.columns = int32_t(std::min(across, kMaxSide));
  p.rows = int32_t(std::min(down, kMaxSide));
  return int64_t(p.columns) * p.rows;
}

// With 3 rows, page 5 is column 1, row 1. Rows of 0 count as 1 to avoid dividing by zero.
void PrintPageCell(const PrintSetup& s, int32_t page, int32_t* column, int32_t* row) {
  const int32_t down = s.rows > 0 ? s.rows : 1;
  *column = (page - 1) / down;
  *row = (page - 1) % down;
}
