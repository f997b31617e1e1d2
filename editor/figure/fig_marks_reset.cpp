#include "editor/figure/fig_marks_reset.h"

#include "editor/figure/fig_disp_area.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/flash_search.h"

void FigResetMarks() {
  PdlSearchResetMarks();
  PdvSearchResetMarks();
  PdlPaintResetMarks();
  PdlvThermalResetMarks();
  PdfSearchResetMarks();
}
