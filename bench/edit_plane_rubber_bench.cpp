// One step of dragging a plane corner: the corner placed for the cursor and
// its rubber band built, on a plane of 3,000 vertices loaded in the plane
// edit work. Target: under 1 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_design.h"
#include "core/base/heap/heap.h"
#include "core/db/planes/plane_page.h"
#include "core/db/store/page_lists.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_rubber.h"

namespace {

// A plane whose outline is a 3,000-gon of radius 10 mm around (0, 0).
DataPH* BigPlane(int32_t n) {
  DataPH* h = PZB_AllocNewDataArea(1, -1, n + 1, 0, nullptr);
  if (!h) return nullptr;
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
  r[0].head = MakePzbHead(kPzbOutlineHead, 1, n + 1, 0);
  for (int32_t k = 0; k <= n; ++k) {
    const double a = 2 * 3.14159265358979 * (k == 0 ? 0 : k - 1) / n;
    PzbPoint& p = r[k + 1].pt;
    p.kind = k == 1 ? kPzbStartPoint : kPzbPoint;
    p.lineNo = 1;
    p.x = static_cast<int32_t>(std::lround(1000000 * std::cos(a)));
    p.y = static_cast<int32_t>(std::lround(1000000 * std::sin(a)));
  }
  h->cnt = n + 2;
  return h;
}

void BM_PlaneCornerDragStep(benchmark::State& state) {
  bench::InitialisedDesign design(64);
  const int32_t n = static_cast<int32_t>(state.range(0));
  DataPH* page = BigPlane(n);
  if (!page || !PzbEditWorkAlloc(nullptr) || !PzbEditLoad(dam_GetPageNo(page), page)) {
    state.SkipWithError("no plane");
    return;
  }
  PzbEditGet().figure = 0;
  PzbEditGet().vertex = 2 + n / 2;  // the corner half way round the ring
  int32_t dx = 0;
  for (auto _ : state) {
    FmtXY at{};
    const int placed = PzbCornerMovePoint(PzbEditGet(), 0, 0, -1000000 + 5000 + (dx++ % 100), 3000, &at);
    RubberList* band = PzbMakeCornerRubber(PzbEditGet(), 0);
    benchmark::DoNotOptimize(placed);
    benchmark::DoNotOptimize(band);
    if (!band || band->stepCount != 3) state.SkipWithError("no band of three steps");
    RubberListFree(nullptr, band, "bench");
  }
  PzbEditRelease(0, 0);
  PzbEditWorkFree(nullptr, "bench");
}
BENCHMARK(BM_PlaneCornerDragStep)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
