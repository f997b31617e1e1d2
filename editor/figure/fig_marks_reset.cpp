/*
 * Passes one reset call on to the figure modules, whose search state is private to them.
 */
#include "editor/figure/fig_marks_reset.h"

#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_disp_area.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/flash_search.h"
#include "editor/figure/pin_pad_lines.h"

void FigResetMarks() {
  PdlSearchResetMarks();
  PdlChainResetMarks();
  PdvSearchResetMarks();
  // The pin-name position is an ordinal in the work list, not a record pointer.
  PdlPaintResetMarks();
  PdlvThermalResetMarks();
  PdlPadEndSearchReset();
  PdfSearchResetMarks();
}
