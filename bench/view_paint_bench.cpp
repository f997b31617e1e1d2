// The drawing view's paint of the 100,000-segment board of the redraw
// benchmark (tests/core/display/redraw_board.h) in a 1600 x 1000 view through
// the real widget: the invalidation, the design drawn into the backing image
// and the paint event's copy to the screen. Targets: the whole board under
// 35 ms, a tenth of it on each side (zoomed in) under 6 ms. And one mouse
// move over the view while a point is asked (cross-hair, rubber band, the
// snapped point and the cursor position for the attribute bar): under 1 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_input.h"
#include "editor/shell/view_snap.h"
#include "editor/shell/view_widget.h"
#include "tests/core/display/redraw_board.h"

namespace {

using namespace redraw_board;

// The board in the work store and a shown 1600 x 1000 view of it.
struct Board {
  WPSHandle store = WPS_OpenInMemory(512u * 1048576);
  QWidget parent;
  QWidget* view = nullptr;

  Board() {
    bench::Folder();
    DDMContext* ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    if (!Build(ctx, Counts{50000, 12500, 10000, 3000})) {
      std::fprintf(stderr, "view paint bench: the design has no pad tables\n");
      std::exit(1);
    }
    DDM_Close(ctx);
    ENGENV_SetWorkStore(store);
    view = static_cast<QWidget*>(VIEW_CreateWindow(&parent));
    view->setGeometry(0, 0, kImageW, kImageH);
    parent.resize(kImageW, kImageH);
    parent.show();
    QApplication::processEvents();
  }
  // The whole board, or a tenth of it on each side about its middle.
  void Show(bool zoomed) {
    const int32_t w = zoomed ? kBoardW / 10 : kBoardW, h = zoomed ? kBoardH / 10 : kBoardH;
    VIEW_ZoomArea(kBoardW / 2 - w / 2, kBoardH / 2 + h / 2, kBoardW / 2 + w / 2, kBoardH / 2 - h / 2, 0);
    QApplication::processEvents();
  }
};

Board& TheBoard() {
  static Board* b = new Board;
  return *b;
}

void BM_ViewPaint(benchmark::State& state) {
  Board& b = TheBoard();
  b.Show(state.range(0) != 0);
  for (auto _ : state) {
    VIEW_Invalidate(nullptr, 1, 1);
    b.view->repaint();
  }
}
BENCHMARK(BM_ViewPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MouseMoveWhileAPointIsAsked(benchmark::State& state) {
  Board& b = TheBoard();
  b.Show(false);
  DINinitialize(nullptr);
  DinRequest* req = CreateRequest(6, DIN_REQ_POINT, 0, 3, 0, nullptr, 0);
  DIN_PushRequest(req);
  int i = 0;
  for (auto _ : state) {
    const int x = 100 + i % 1400, y = 100 + (i * 7) % 800;
    ++i;
    VIEW_OnMouseMove(x, y);
    int32_t p[2];
    VIEW_PixelToDesign(VIEW_GetState(), x, y, &p[0], &p[1]);
    int code = 0;
    benchmark::DoNotOptimize(SnapInputPoint(&code, p[0], p[1], p[0], p[1], 0, 0));
  }
  QApplication::processEvents();
  DINending();
}
BENCHMARK(BM_MouseMoveWhileAPointIsAsked)->Unit(benchmark::kMicrosecond);

}  // namespace
