// Cost of the real-time clearance check while routing: each segment of a new
// ten-segment trace checked in a design of 100,000 signal segments in 2,000
// nets, 10,000 pads (the pins of 500 parts and 5,000 signal vias), 2,000
// figure lines and 20 fills on two layers. The trace runs clear of
// everything, so every call goes through the whole candidate collection and
// finds nothing; outside a routing step the strings and vias come from the
// check's index, which the first call builds. Target: under 0.5 ms per
// call, in and outside a routing step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/store/work_file_internal.h"
#include "core/editops/probe_step.h"
#include "core/editops/realtime_check.h"
#include "tests/core/editops/rt_board.h"

namespace {

constexpr int32_t kMm = 100000;

struct Design {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  rt_board::Board board{};

  Design() {
    bench::Folder();
    store = WPS_OpenInMemory(1024u * 1048576);
    ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    board.ctx = ctx;
    board.Build();
    Strings();
    Vias();
    Parts();
    FigureLines();
    Fills();
  }
  ~Design() {
    DDM_Close(ctx);
    WPS_Close(store);
  }

  // 10,000 strings of ten 1 mm segments, five per net, rows 0.5 mm apart,
  // half on each layer.
  void Strings() {
    bench::AddNets(ctx, 1, 2000);
    for (int i = 0; i < 10000; ++i) {
      const int16_t level = static_cast<int16_t>(1 + i % 2);
      const int k = i / 2;
      const int32_t x0 = (k % 25) * 11 * kMm, y0 = (k / 25) * kMm / 2;
      std::vector<FmtXY> pts;
      for (int p = 0; p <= 10; ++p) pts.push_back({x0 + p * kMm, y0 + (p % 2) * 1000});
      board.AddString(1 + i % 2000, level, pts);
    }
  }
  // 5,000 vias on a 1 mm grid above the strings.
  void Vias() {
    for (int i = 0; i < 5000; ++i) board.AddVia(1 + i % 2000, (i % 100) * kMm, 210 * kMm + (i / 100) * kMm);
  }
  // 500 parts of ten pins 1 mm apart, one shape.
  void Parts() {
    DataPH* shape = PDP_AllocNewDataArea_Shp();
    ShapeRec* s = PdpRecords<ShapeRec>(shape);
    const int32_t body[4] = {-kMm, -kMm, 10 * kMm, kMm};
    std::memcpy(s->body, body, sizeof body);
    s->height = -1;
    const int32_t key = shape->key[3].value;
    DataPH* vias = PDP_AllocNewDataArea_ShpVia(key, 10);
    for (int p = 0; p < 10; ++p) {
      QNFigRec& pad = PdpRecords<QNFigRec>(vias)[vias->cnt++];
      pad = QNFigRec{};
      pad.status = kPdpPinPad;
      pad.kind = kFigKindVia;
      pad.tableNo = 1;
      pad.p.pos = {p * kMm, 0};
      std::snprintf(pad.u.via.name, sizeof pad.u.via.name, "%d", p + 1);
      pad.phNet = pad.lgNet = -1;
      pad.pinNo = static_cast<int16_t>(p + 1);
    }
    for (int i = 0; i < 500; ++i) {
      DataPH* part = PDP_AllocNewDataArea_Sym();
      const int32_t x = (i % 25) * 12 * kMm, y = 270 * kMm + (i / 25) * 3 * kMm;
      PDP_MakeQnSymbolData(ctx, part, shape, "PART", "U", x, y, 0, kPdpSideFront);
      PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, 0);
    }
  }
  void FigureLines() {
    for (int i = 0; i < 2000; ++i)
      board.AddFigureLine(static_cast<int16_t>(1 + i % 2), 320 * kMm + (i / 2) * kMm / 2, 0, 320 * kMm + (i / 2) * kMm / 2,
                          100 * kMm);
  }
  void Fills() {
    for (int i = 0; i < 20; ++i)
      board.AddFill(static_cast<int16_t>(1 + i % 2), 1 + i, (i / 2) * 12 * kMm, 340 * kMm, (i / 2) * 12 * kMm + 10 * kMm,
                    350 * kMm);
  }
};

void BM_RealTimeSegment(benchmark::State& state) {
  static Design d;
  std::vector<rt_board::Item> trace;
  for (int s = 0; s < 10; ++s)
    trace.push_back(rt_board::Item::Line(1, s * kMm, 380 * kMm, (s + 1) * kMm, 380 * kMm, 2001));
  int found = 0;
  for (auto _ : state) {
    for (const rt_board::Item& it : trace) found += RealTimeDRC(nullptr, d.board.Param(), it.List(), 1, 2001, d.ctx);
  }
  // An inverted rate is the time of one call; the library prints it with its
  // unit (a counter scaled to another unit would print as seconds).
  state.counters["per_call"] = benchmark::Counter(10.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["violations"] = found;
}
BENCHMARK(BM_RealTimeSegment)->Unit(benchmark::kMillisecond);

// The same calls as a routing command makes them: each appended segment is a
// step inside the command's session, which keeps one reading of the strings
// from step to step while nothing else writes the design.
void BM_RealTimeSegmentInRoutingSteps(benchmark::State& state) {
  static Design d;
  std::vector<rt_board::Item> trace;
  for (int s = 0; s < 10; ++s)
    trace.push_back(rt_board::Item::Line(1, s * kMm, 380 * kMm, (s + 1) * kMm, 380 * kMm, 2001));
  ProbeStepSession session;
  session.Prime(d.ctx);
  int found = 0;
  for (auto _ : state) {
    for (const rt_board::Item& it : trace) {
      session.Begin();
      const ProbeStepScope step(d.ctx);
      found += RealTimeDRC(nullptr, d.board.Param(), it.List(), 1, 2001, d.ctx);
    }
  }
  session.End();
  state.counters["per_call"] = benchmark::Counter(10.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["violations"] = found;
}
BENCHMARK(BM_RealTimeSegmentInRoutingSteps)->Unit(benchmark::kMillisecond);

}  // namespace
