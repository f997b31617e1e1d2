// The taper commands on the routing benchmarks' board (100,000 segments in
// 1,000 nets): the line box catch should stay under 20 ms, the deletion of
// 1,000 marked tapers under 50 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/route_big_board.h"
#include "core/editops/taper_box_catch.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_marks.h"

namespace {

void BM_TaperLineBoxCatch(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  const PanelValues pv{0, 0, 0, 0, 0, 0, 1};
  for (auto _ : state)
    if (DDM_SigData_BoxCatch_Line(ctx, pv, 500, 0, 1500, 2500, 10, 10, 0) < 1) state.SkipWithError("nothing caught");
}
BENCHMARK(BM_TaperLineBoxCatch)->Unit(benchmark::kMillisecond);

// The first point of the first 1,000 strings, with the net of each.
struct Owner {
  SigPoint* point;
  int32_t net;
};
std::vector<Owner> Owners(DDMContext* ctx, size_t n) {
  std::vector<Owner> out;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    return ForEachStringOf(ctx, page, [&](SigStringData* s) {
      out.push_back({SigStringPoint(s, 0), grp->netNo});
      return out.size() >= n;
    });
  });
  return out;
}

void BM_DeleteThousandMarkedTapers(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  const std::vector<Owner> owners = Owners(ctx, 1000);
  for (auto _ : state) {
    state.PauseTiming();
    for (const Owner& o : owners) {
      SigTaper t{};
      t.length = kSigTaperBytes;
      t.kind = kSigKindTaper;
      t.status = kTaperStsAtFirst | kTaperStsWork;
      DDM_RegistorSigTaper(ctx, &t, o.net, &o.point->taperPage);
    }
    state.ResumeTiming();
    if (DDM_SigTaperDelete(ctx, nullptr, 1) != 1) state.SkipWithError("damaged");
  }
}
BENCHMARK(BM_DeleteThousandMarkedTapers)->Unit(benchmark::kMillisecond);

}  // namespace
