// The route catch of the bundle corner delete: 50 marked chains of 10 figure
// lines each among 100,000 figure lines. Should stay under 200 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_design.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/bundle_ops.h"
#include "core/db/store/page_lists.h"

namespace {

constexpr uint32_t kMark = 2;
constexpr int32_t kChainLine = 2;  // line-table number of the chains' lines

void AddLine(int32_t lineNo, FmtXY a, FmtXY b) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, lineNo, -1, -1, -1, a.x, a.y, b.x, b.y);
  DataPH* page = nullptr;
  PDL_InsertNewData(1, &r, &page);
}

// The chains' lines marked again, every visited bit gone.
void Remark() {
  for (DataPH* p = dam_PrevPage(nullptr, kKindFigLines, 0, 0); p; p = dam_PrevPage(p, kKindFigLines, 0, 0)) {
    auto* r = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(p); ++i) r[i].status = r[i].tableNo == kChainLine ? kMark : 0;
  }
}

void BM_BundleRouteCatch(benchmark::State& state) {
  bench::EmptyDesign design;
  DDMContext* ctx = design.ctx;
  constexpr int kChains = 50, kChainLines = 10, kLines = 100000;
  // Zigzag chains along y = 0.
  for (int c = 0; c < kChains; ++c)
    for (int k = 0; k < kChainLines; ++k) {
      const int32_t x = 2000000 * c + 100000 * k;
      AddLine(kChainLine, {x, (k % 2) * 100000}, {x + 100000, ((k + 1) % 2) * 100000});
    }
  // Loose lines above them.
  for (int i = 0; i < kLines - kChains * kChainLines; ++i) {
    const int32_t x = 300000 * (i % 500), y = 10000000 + 300000 * (i / 500);
    AddLine(1, {x, y}, {x + 200000, y});
  }
  for (auto _ : state) {
    state.PauseTiming();
    Remark();
    state.ResumeTiming();
    int error = 0;
    BundleRouteObj* route = DDM_Bundle_CatchRouteLine(ctx, nullptr, kMark, &error);
    if (!route || route->count != kChains) state.SkipWithError("chains missed");
    MemFree(nullptr, route, "bench");
  }
}
BENCHMARK(BM_BundleRouteCatch)->Unit(benchmark::kMillisecond);

}  // namespace
