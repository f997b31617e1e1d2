// Where the view's work-data repaint gets the work data of the editing
// areas (editor/edit/work_data.h): the figure placement work list, the pin
// names of its pin vias and the pending texts of a text command. Sources an
// area does not give yet stay empty.
#include "editor/edit/work_data.h"
#include "editor/figure/fig_paint.h"
#include "editor/parts/text_draw.h"

namespace {

constexpr WorkDataSources Sources() {
  WorkDataSources s{};
  s.figureWorkPaint = [](DDMContext* ctx, plat::Hwnd view, DisplaySC* sc, const DspRect&) {
    PdlWorkPaintView(ctx, view, sc);
  };
  s.pinNameText = [](DDMContext* ctx, const DspRect& area, int first) {
    return first ? DspDatCreate2(ctx, area) : DspDatCreate(ctx, area);
  };
  s.planeAreaList = [](DDMContext*, const DspRect&, int) -> DispList* { return nullptr; };
  s.pendingText = [](DDMContext* ctx, const DspRect&, int first) {
    return first ? PdtTempDispFirst(ctx) : PdtTempDispNext(ctx);
  };
  return s;
}

}  // namespace

constinit const WorkDataSources kWorkDataSources = Sources();
