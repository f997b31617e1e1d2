// The line-or-rats catch and the edge catch on the seeded ten-times board
// (488 mm, 100,000 string segments, 30,000 vias, 6,000 parts) with 20,000
// rats lines: a pick at a string's point, one beside it where nothing lies,
// and a pick after the string under it was moved in place (the write, and the
// next pick bringing what it reads up to date). Target: under 1 ms a pick.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/ten_board_output.h"
#include "core/display/display_context.h"
#include "core/editops/edge_catch.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_scan_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/display_mode.h"
#include "tests/support/seeded_board.h"

namespace {

struct PickBoard {
  bench::TenBoardOutput out{false};
  DDMContext* ctx = out.Design().ctx;
  SelCondition* cond = nullptr;
  std::vector<SigPoint*> points;  // a string's first point, over the board
  DisplaySC sc{};

  PickBoard() {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int32_t> at(0, 488 * seeded_board::kUnits), net(1, 10000);
    for (int i = 0; i < 20000; ++i) {
      Rats r{};
      const int32_t x = at(rng), y = at(rng);
      DDM_MakeFmtRats(ctx, 1, 1, x, y, x + 300000, y, 0, 0, &r);
      const int n = net(rng);
      DDM_RegistorRats(ctx, &r, n, seeded_board::NetName(n).c_str(), "");
    }
    int n = 0;
    ForNetRecords(ctx, 0, true, kPageCodeSigString, [&](const ScanRecord& r) {
      if (++n % 401 == 0) points.push_back(SigStringPoint(r.record, 0));
      return false;
    });
    cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    WIN_ModuleInit(ctx, 0);
    WIN_SetLineDispMode(ctx, 1);
    sc.unitsX = sc.unitsY = 100;
    sc.zoom = 1;
  }
  ~PickBoard() { DDM_DelSelCondition(ctx, cond); }
  bool Pick(FmtXY p) {
    SelectObj* hit = DDM_NetLineOrRatsCatch(ctx, cond, p.x, p.y, 2000, 2000);
    DDM_SelectObjFree(ctx, hit);
    return hit != nullptr;
  }
};

PickBoard& Shared() {
  static PickBoard b;
  return b;
}

FmtXY At(const SigPoint* p, int32_t dy = 0) { return {p->x, p->y + dy}; }

void BM_LineOrRatsCatchAtAStringPoint(benchmark::State& st) {
  PickBoard& b = Shared();
  size_t i = 0;
  for (auto _ : st)
    if (!b.Pick(At(b.points[i++ % b.points.size()]))) st.SkipWithError("missed");
}
BENCHMARK(BM_LineOrRatsCatchAtAStringPoint)->Unit(benchmark::kMicrosecond);

void BM_LineOrRatsCatchBesideAString(benchmark::State& st) {
  PickBoard& b = Shared();
  size_t i = 0;
  for (auto _ : st) benchmark::DoNotOptimize(b.Pick(At(b.points[i++ % b.points.size()], 200000)));
}
BENCHMARK(BM_LineOrRatsCatchBesideAString)->Unit(benchmark::kMicrosecond);

void BM_LineOrRatsCatchAfterTheStringMoved(benchmark::State& st) {
  PickBoard& b = Shared();
  size_t i = 0;
  for (auto _ : st) {
    SigPoint* p = b.points[i++ % b.points.size()];
    p->x += (i / b.points.size()) % 2 ? -1 : 1;
    if (!b.Pick(At(p))) st.SkipWithError("missed");
  }
}
BENCHMARK(BM_LineOrRatsCatchAfterTheStringMoved)->Unit(benchmark::kMicrosecond);

void BM_EdgeCatchAtAStringEnd(benchmark::State& st) {
  PickBoard& b = Shared();
  size_t i = 0;
  for (auto _ : st) {
    FmtXY p = At(b.points[i++ % b.points.size()], 10);
    if (Edge_Catch4Signal(b.ctx, &b.sc, &p, 0) != 1) st.SkipWithError("missed");
  }
}
BENCHMARK(BM_EdgeCatchAtAStringEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
