// The design rule check's candidate index on one layer of the seeded standard
// board (157.6 mm; on level 1 about 2,500 string segments, the 3,000 pins of
// 600 parts and the 3,000 through vias): building the indexes over the line
// items, the pads and the VIAs, and asking each of them for the candidates of
// every pad's check area. Target: build and queries under 5 ms. The literal
// walk the index replaces (every pad's area tested against every item) is
// timed beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_board.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/string_record_walk_internal.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_shapes.h"
#include "tests/support/seeded_board.h"

namespace {

struct Board : void_passes_test::VoidDesign {
  void TestBody() override {}
};

constexpr int16_t kLevel = 1;
constexpr int32_t kClearance = 20000;     // 0.2 mm
constexpr int32_t kWidestLine = 30000;    // line rows 1-3
constexpr int32_t kLargestPad = 150000;   // the oblong pad's length

struct LayerShapes {
  std::vector<DRCLA> lines;
  std::vector<DrcFlashRec> pads, vias;

  LayerShapes() {
    bench::Folder();
    auto board = std::make_unique<Board>();
    board->storeBytes = 512u * 1048576u;
    board->SetUp();
    DDMContext* ctx = board->ctx;
    seeded_board::Build(*board, seeded_board::kStandard);
    ForEachNetString(ctx, [&](NetGrpData&, SigStringData* s) {
      if (s->level != kLevel) return false;
      for (int32_t i = 1; i < s->used; ++i) {
        const SigPoint* a = SigStringPoint(s, i - 1);
        const SigPoint* b = SigStringPoint(s, i);
        DRCLA d{};
        d.kind = kDrclaLine;
        d.x1 = a->x, d.y1 = a->y, d.x2 = b->x, d.y2 = b->y;
        d.dx = d.x2 - d.x1, d.dy = d.y2 - d.y1;
        d.width = kWidestLine;
        lines.push_back(d);
      }
      return false;
    });
    ForEachPresentPin(ctx, [&](QNFigRec& pin, void*, int32_t) {
      DrcFlashRec p{};
      p.x = pin.p.pos.x, p.y = pin.p.pos.y;
      pads.push_back(p);
      return false;
    });
    ForEachLiveVia(ctx, [&](SigVia& v, NetGrpData&) {
      DrcFlashRec p{};
      p.x = v.x, p.y = v.y;
      vias.push_back(p);
      return false;
    });
    board->TearDown();
  }
};

const LayerShapes& Shapes() {
  static LayerShapes s;
  return s;
}

DrcCheckArea PadArea(const DrcFlashRec& p) {
  constexpr int32_t m = kClearance + kLargestPad;
  return {p.x - m, p.y - m, p.x + m, p.y + m};
}

void BM_DrcIndexBuildAndQueryEveryPad(benchmark::State& st) {
  const LayerShapes& s = Shapes();
  std::vector<int32_t> got;
  int64_t candidates = 0;
  for (auto _ : st) {
    DrcIndex lines, pads, vias;
    DrcIndex_BuildLines(&lines, s.lines.data(), int32_t(s.lines.size()), kWidestLine / 2);
    DrcIndex_BuildPads(&pads, s.pads.data(), int32_t(s.pads.size()), 0);
    DrcIndex_BuildPads(&vias, s.vias.data(), int32_t(s.vias.size()), 0);
    candidates = 0;
    for (const DrcFlashRec& p : s.pads) {
      const DrcCheckArea area = PadArea(p);
      for (const DrcIndex* index : {&lines, &pads, &vias}) {
        index->Query(area, &got);
        candidates += int64_t(got.size());
      }
    }
    benchmark::DoNotOptimize(candidates);
  }
  st.counters["lines"] = double(s.lines.size());
  st.counters["pads"] = double(s.pads.size());
  st.counters["vias"] = double(s.vias.size());
  st.counters["candidates"] = double(candidates);
}
BENCHMARK(BM_DrcIndexBuildAndQueryEveryPad)->Unit(benchmark::kMillisecond);

// The walk the index spares: every pad's area against every item's box.
void BM_DrcLiteralWalkEveryPad(benchmark::State& st) {
  const LayerShapes& s = Shapes();
  int64_t candidates = 0;
  for (auto _ : st) {
    candidates = 0;
    for (const DrcFlashRec& p : s.pads) {
      const DrcCheckArea area = PadArea(p);
      for (const DRCLA& d : s.lines) candidates += DrcIndex_Meets(DrcIndex_LineBox(d, kWidestLine / 2), area);
      for (const DrcFlashRec& q : s.pads) candidates += DrcIndex_Meets(DrcIndex_PadBox(q, 0), area);
      for (const DrcFlashRec& q : s.vias) candidates += DrcIndex_Meets(DrcIndex_PadBox(q, 0), area);
    }
    benchmark::DoNotOptimize(candidates);
  }
  st.counters["candidates"] = double(candidates);
}
BENCHMARK(BM_DrcLiteralWalkEveryPad)->Unit(benchmark::kMillisecond);

}  // namespace
