// The net check: the gathering of one net of 2,000 segments and 200 pads
// among 100,000 segments and 20,000 pads; the whole check (snapshot around
// the start, gathering, length, highlight on and off) on a design of 50
// such nets, 10,000 vias and 20,000 pins; and the snapshot of that whole
// design for comparison.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/move_multi_board.h"
#include "bench/route_big_board.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/nets/net_check_cmd.h"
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

// 50 nets of 50 strings, each a row of 39 steps of 1 mm ending in a step up
// to the next row, so a net is one chain of 2,000 segments; a via at every
// tenth corner; the 20,000 pins of the routing benchmarks' parts below.
struct CheckBoard {
  WPSHandle store;
  DDMContext* ctx;
  static constexpr int kNets = 50, kRows = 50, kCols = 40;
  CheckBoard() {
    bench::Folder();
    store = WPS_OpenInMemory(1024u * 1048576);
    ctx = DDM_Open(store);
    SYS_ModuleInit(ctx, 0);
    WIN_ModuleInit(ctx, 0);
    Tables();
    bench::AddNets(ctx, 1, kNets);
    for (int net = 0; net < kNets; ++net)
      for (int row = 0; row < kRows; ++row) AddRow(net, row);
    for (int i = 0; i < route_bench::kParts; ++i) route_bench::AddPart(ctx, i);
  }
  ~CheckBoard() {
    DDM_Close(ctx);
    WPS_Close(store);
  }
  // The design's tables current, level 1 (layer 1) a checked routing level
  // whose via row 1 has a pad.
  void Tables() {
    int32_t n = 0;
    LevelRec* rows = TLV_LevelRows(DDM_Open_LevelTable(ctx), &n);
    for (int32_t i = 0; rows && i < n; ++i)
      if (rows[i].number > 0) rows[i].flags |= kLevFlagDrc, rows[i].levelCode = (rows[i].levelCode & ~0xFu) | 2;
    for (int32_t i = 0; rows && i < n; ++i)
      if (rows[i].number == 1) rows[i].layer = 1;
    move_bench::PadTables(ctx);
  }
  static FmtXY Origin(int net) { return {(net % 10) * 50 * kStep, 200 * kStep + (net / 10) * 60 * kStep}; }
  void AddRow(int net, int row) {
    const FmtXY o = Origin(net);
    const int32_t y = o.y + row * kStep;
    std::vector<char> rec(SigStringBytes(kCols + 1));
    auto* s = reinterpret_cast<SigStringData*>(rec.data());
    s->length = static_cast<uint16_t>(rec.size());
    s->kind = kSigKindString;
    s->level = 1;
    s->physNet = -1;
    s->capacity = s->used = kCols + 1;
    for (int k = 0; k <= kCols; ++k) {
      SigPoint* p = SigStringPoint(rec.data(), k);
      p->kind = k == 0 ? kSigPointFirst : kSigPointLine;
      p->x = o.x + std::min(k, kCols - 1) * kStep;
      p->y = k == kCols ? y + kStep : y;
    }
    DDM_RegistorSigLine2(ctx, rec.data(), 1 + net, "", "", nullptr);
    for (int col = 0; col < kCols; col += 10) {
      SigVia v{};
      DDM_MakeFmtSigVia(ctx, 1, -1, 0, o.x + col * kStep, y, &v);
      DDM_RegistorSigVia(ctx, &v, 1 + net, "", "", nullptr);
    }
  }
};

CheckBoard& Checked() {
  static CheckBoard b;
  b.Tables();
  return b;
}

void BM_NetCheckWholeCheck(benchmark::State& state) {
  CheckBoard& b = Checked();
  // The first segment of net 25's first row.
  const FmtXY o = CheckBoard::Origin(24);
  const NetCheckBox box = NetCheck_PointReach(o.x, o.y, o.x + kStep, o.y);
  auto find = [&](const NetCheckDesign& d) {
    NetCheckStart st{NetCheckStart::kLine, NetCheck_FindLine(d, nullptr, 1, o.x, o.y, o.x + kStep, o.y)};
    if (st.index < 0) st.kind = NetCheckStart::kNone;
    return st;
  };
  size_t lines = 0, pads = 0, snapshot = 0;
  for (auto _ : state) {
    NetCheckDesign d;
    const NetCheckResult r = NetCheck_Gather(b.ctx, &d, box, find);
    const NetCheckSpan span = NetCheck_LengthAndBox(d.world, r);
    NetCheck_Highlight(b.ctx, true, r);
    NetCheck_Highlight(b.ctx, false, r);
    benchmark::DoNotOptimize(span.length);
    lines = r.lines.size(), pads = r.pads.size(), snapshot = d.world.lines.size();
  }
  state.counters["lines"] = double(lines);
  state.counters["pads"] = double(pads);
  state.counters["snapshot_lines"] = double(snapshot);
}
BENCHMARK(BM_NetCheckWholeCheck)->Unit(benchmark::kMillisecond);

void BM_NetCheckSnapshotWholeDesign(benchmark::State& state) {
  CheckBoard& b = Checked();
  size_t lines = 0, pads = 0;
  for (auto _ : state) {
    NetCheckDesign d;
    NetCheck_BuildDesign(b.ctx, &d);
    lines = d.world.lines.size(), pads = d.world.pads.size();
  }
  state.counters["lines"] = double(lines);
  state.counters["pads"] = double(pads);
}
BENCHMARK(BM_NetCheckSnapshotWholeDesign)->Unit(benchmark::kMillisecond);

}  // namespace
