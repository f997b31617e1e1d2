// The drawing view's feedback while the pointer moves: 1,000 mouse moves over
// a 1600 x 1000 view, each taking the XOR cross-hair and a box rubber band
// off and drawing them again, only the changed strips shown. Target: under
// 50 ms for the 1,000 moves.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include "editor/shell/din_request.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_input.h"
#include "editor/shell/view_widget.h"

namespace {

void BM_ThousandMovesWithCrossHairAndBox(benchmark::State& state) {
  QWidget parent;
  auto* view = static_cast<QWidget*>(VIEW_CreateWindow(&parent));
  view->setGeometry(0, 0, 1600, 1000);
  parent.show();
  QApplication::processEvents();
  DINinitialize(nullptr);
  DinRequest* req = CreateRequest(6, DIN_REQ_BOX, 0, 30, 0, nullptr, 0);
  DIN_PushRequest(req);
  DIN_AddItem(req, 0, 0, 0, 0, 0, 0, 0, 0, 4);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) VIEW_OnMouseMove(100 + i % 1400, 100 + (i * 7) % 800);
    QApplication::processEvents();
  }
  DINending();
  delete view;
}
BENCHMARK(BM_ThousandMovesWithCrossHairAndBox)->Unit(benchmark::kMillisecond);

}  // namespace
