// The net check: the gathering of one net of 2,000 segments and 200 pads
// among 100,000 segments and 20,000 pads, and the snapshot of the routing
// benchmarks' board (100,000 string segments, 20,000 pins, 5,000 vias) that
// each check takes before it gathers.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/route_big_board.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/nets/net_check_trace.h"
#include "editor/nets/net_check_world.h"

namespace {

constexpr int32_t kWidth = 20000, kStep = 100000;

DRCLA Seg(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DRCLA s{};
  s.kind = kDrclaLine;
  s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2, s.dx = x2 - x1, s.dy = y2 - y1;
  s.length = static_cast<int32_t>(std::hypot(double(s.dx), double(s.dy)));
  s.level = 1, s.lineTable = 1, s.net = -1, s.logicalNet = -1, s.pin = -1, s.width = kWidth;
  return s;
}

QNFigRec g_rec;

// 50 nets of 2,000 segments each (rows of 40 columns by 50 lines), every
// tenth corner a pad; the other pads scattered apart from the nets.
NetCheckWorld& World() {
  static NetCheckWorld w = [] {
    NetCheckWorld w;
    w.padLevel = {0, 1};
    const auto ap = std::make_shared<const std::vector<NetCheckAperture>>(
        std::vector<NetCheckAperture>{{}, {5, 0, 30000, 0}});
    for (int net = 0; net < 50; ++net) {
      const int32_t ox = (net % 10) * 50 * kStep, oy = (net / 10) * 60 * kStep;
      for (int row = 0; row < 50; ++row)
        for (int col = 0; col < 40; ++col) {
          const int32_t x = ox + col * kStep, y = oy + row * kStep;
          const DRCLA s = col < 39 ? Seg(x, y, x + kStep, y) : Seg(x, y, x, y + kStep);
          w.lines.push_back({s, kDrclaLine, &g_rec, true, 2});
          if ((row * 40 + col) % 10 == 0)
            w.pads.push_back({NetCheckPadSource::kSigVia, &g_rec, nullptr, x, y, ap});
        }
    }
    for (int i = static_cast<int>(w.pads.size()); i < 20000; ++i)
      w.pads.push_back({NetCheckPadSource::kPin, &g_rec, nullptr, (i % 200) * kStep, -kStep * (1 + i / 200), ap});
    return w;
  }();
  return w;
}

void BM_NetCheckTraceOneNet(benchmark::State& state) {
  const NetCheckWorld& w = World();
  size_t lines = 0, pads = 0;
  for (auto _ : state) {
    const NetCheckResult r = NetCheck_Trace(w, {NetCheckStart::kLine, 0});
    lines = r.lines.size(), pads = r.pads.size();
    benchmark::DoNotOptimize(r.lines.data());
  }
  state.counters["lines"] = double(lines);
  state.counters["pads"] = double(pads);
}
BENCHMARK(BM_NetCheckTraceOneNet)->Unit(benchmark::kMillisecond);

void BM_NetCheckSnapshotBigBoard(benchmark::State& state) {
  route_bench::BigBoard& b = route_bench::Board();
  TLV_ModuleInit(b.ctx, 0);
  TSZ_ModuleInit(b.ctx, 0);
  TVT_ModuleInit(b.ctx, 0);
  // Every level in use under the check, as routing levels.
  int32_t n = 0;
  LevelRec* rows = TLV_LevelRows(DDM_Open_LevelTable(b.ctx), &n);
  for (int32_t i = 0; rows && i < n; ++i)
    if (rows[i].number > 0) rows[i].flags |= kLevFlagDrc, rows[i].levelCode = (rows[i].levelCode & ~0xFu) | 2;
  size_t lines = 0, pads = 0;
  for (auto _ : state) {
    NetCheckDesign d;
    NetCheck_BuildDesign(b.ctx, &d);
    lines = d.world.lines.size(), pads = d.world.pads.size();
  }
  state.counters["lines"] = double(lines);
  state.counters["pads"] = double(pads);
}
BENCHMARK(BM_NetCheckSnapshotBigBoard)->Unit(benchmark::kMillisecond);

}  // namespace
