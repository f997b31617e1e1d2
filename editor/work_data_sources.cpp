// Where the view's work-data repaint gets the work data of the editing
// areas (editor/edit/work_data.h): the figure placement work list, the pin
// names of its pin vias, the two display lists of the plane under edit (so
// the sides of an outline being drawn show as they are placed) and the
// pending texts of a text command.
#include "editor/edit/work_data.h"
#include "editor/figure/fig_paint.h"
#include "editor/parts/text_draw.h"
#include "editor/planes/plane_edit_display.h"

namespace {

constexpr WorkDataSources Sources() {
  WorkDataSources s{};
  s.figureWorkPaint = [](DDMContext* ctx, plat::Hwnd view, DisplaySC* sc, const DspRect&) {
    PdlWorkPaintView(ctx, view, sc);
  };
  s.pinNameText = [](DDMContext* ctx, const DspRect& area, int first) {
    return first ? DspDatCreate2(ctx, area) : DspDatCreate(ctx, area);
  };
  s.planeAreaList = [](DDMContext* ctx, const DspRect&, int which) {
    return which == 0 ? PzbEdit_DispData_Area_Create(ctx) : PzbEdit_DispData_Area_Create2(ctx);
  };
  s.pendingText = [](DDMContext* ctx, const DspRect&, int first) {
    return first ? PdtTempDispFirst(ctx) : PdtTempDispNext(ctx);
  };
  return s;
}

}  // namespace

constinit const WorkDataSources kWorkDataSources = Sources();
