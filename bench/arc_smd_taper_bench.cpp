// SMD arc tapers on line pads on a seeded four-level board: 1,500 placed
// parts of one shape with two line pads each (3,000 pads, on levels 1 and 2)
// and 10,000 figure segments on levels 1-4, 3,000 of them leaving a pad.
// Targets: the BOX run over every marked trace and pad under 0.3 s; one
// SINGLE taper (pad search, side, inset and the registered fan) under 20 ms.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/bench_design.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_store.h"
#include "core/tables/line_table.h"
#include "editor/artwork/smd_taper_line.h"
#include "editor/parts/smd_taper_marks.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_kinds.h"

namespace {

constexpr int kParts = 1500, kSegments = 10000;
constexpr int32_t kMm = 100000, kPitch = 5 * kMm;
constexpr int32_t kTraceRow = 1, kPadRow = 2;

struct SmdBoard : bench::InitialisedDesign {
  std::vector<FmtXY> padCentres;  // pin 1's pad of every part

  SmdBoard() {
    auto* rows = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16);
    rows[kTraceRow].aptNo = 0, rows[kTraceRow].width = 20000;  // 0.2 mm traces
    rows[kPadRow].aptNo = 0, rows[kPadRow].width = 60000;      // 0.6 mm pads
    // The shape: pin 1's pad on level 1, pin 2's on level 2, 1 mm apart.
    DataPH* shape = PDP_AllocNewDataArea_Shp();
    const int32_t key = dam_Get_key_of_DataPH(shape, 4);
    for (int pin = 1; pin <= 2; ++pin) {
      DataPH* page = PDP_AllocNewDataArea_ShpLin(static_cast<int16_t>(pin), key, 1);
      QNFigRec& r = static_cast<QNFigRec*>(DAM_GetPageData(page))[page->cnt++];
      const int32_t x = (pin - 1) * kMm;
      PDL_MakeNewQNLine(kFigKindLine, &r, kPadRow, -1, -1, static_cast<int16_t>(pin), x - 10000, 0, x + 10000, 0);
    }
    std::mt19937 rng(96);
    std::uniform_int_distribution<int32_t> jitter(-kMm / 10, kMm / 10);
    for (int i = 0; i < kParts; ++i) {
      DataPH* part = PDP_AllocNewDataArea_Sym();
      part->cnt = 1;
      auto* s = static_cast<SymbolRec*>(DAM_GetPageData(part));
      *s = SymbolRec{};
      s->shapeKey = key;
      s->x = (i % 50) * kPitch + jitter(rng);
      s->y = (i / 50) * kPitch + jitter(rng);
      DataPH* pins = PDP_AllocNewDataArea_Pin(dam_Get_key_of_DataPH(part, 4), 2);
      for (int k = 0; k < 2; ++k) {
        QNFigRec& p = static_cast<QNFigRec*>(DAM_GetPageData(pins))[pins->cnt++];
        p = QNFigRec{};
        p.kind = kFigKindVia;
        p.pinNo = static_cast<int16_t>(k + 1);
      }
      padCentres.push_back({s->x, s->y});
    }
    // 3,000 traces leave a pad (one per pad, the pin 2 pads' on level 2),
    // the others lie between the parts.
    for (int i = 0; i < kSegments; ++i) {
      QNFigRec r{};
      int16_t level = static_cast<int16_t>(1 + i % 4);
      FmtXY a, b;
      if (i < 2 * kParts) {
        const FmtXY c = padCentres[static_cast<size_t>(i / 2)];
        level = static_cast<int16_t>(1 + i % 2);
        a = {c.x + (i % 2) * kMm, c.y};
        b = {a.x, a.y + 2 * kMm};
      } else {
        a = {jitter(rng) * 20, -kMm - (i % 1000) * 10000};
        b = {a.x + kMm, a.y};
      }
      PDL_MakeNewQNLine(kFigKindLine, &r, kTraceRow, -1, -1, -1, a.x, a.y, b.x, b.y);
      PDL_InsertNewData(level, &r, nullptr);
    }
  }
  // Every trace (not a taper piece) carries the box mark again, every pad
  // and part its mark.
  void MarkAll() {
    by_flag::ForEachRecord<FigLineKind>([](DataPH*, int16_t, QNFigRec& r) {
      if (!(r.status & kFigAcTaper)) r.status |= 0x2;
      return true;
    });
    int32_t half = 0;
    SmdLinePadsInBox(0, 0, {-10 * kMm, -10 * kMm}, {60 * kPitch, 40 * kPitch}, kSmdPartMark, &half);
  }
};

SmdBoard& Board() {
  static SmdBoard b;
  return b;
}

void BM_SmdLineBoxRun(benchmark::State& state) {
  SmdBoard& b = Board();
  SmdTaperSettings s;
  s.taperLength = kMm / 2;
  s.taperWidth = 40000;
  int32_t made = 0, errors = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.MarkAll();
    state.ResumeTiming();
    SmdLineTaperRun(nullptr, false, s, &made, &errors);
  }
  state.counters["made"] = made;
  state.counters["errors"] = errors;
}
BENCHMARK(BM_SmdLineBoxRun)->Unit(benchmark::kMillisecond);

void BM_SmdLineSingleTaper(benchmark::State& state) {
  SmdBoard& b = Board();
  size_t k = 0;
  for (auto _ : state) {
    const FmtXY c = b.padCentres[k++ % b.padCentres.size()];
    QNFigRec stored{};
    PDL_MakeNewQNLine(kFigKindLine, &stored, kTraceRow, -1, -1, -1, c.x, c.y, c.x, c.y - 2 * kMm);
    SmdLinePad pad;
    if (SmdLinePadAtPoint(0, 1, c, &pad) != 1) state.SkipWithError("no pad");
    const SmdTrace t = SmdFigTrace(stored, 1);
    FmtXY cross{};
    int end = 0, code = 0;
    int32_t side = 0;
    const int s = SmdPadSideCross(t, pad.rect, &cross, &end);
    if (s < 0 || SmdPadEdgeSpan(t, pad.rect, s, pad.halfWidth, pad.endShape, &cross, &side) < 0)
      state.SkipWithError("no crossing");
    SmdTaperMake(t, cross, 1, end, s, kMm / 2, side, 0, &code);
    PdpMarkedPartsClearPins(kSmdPinMark);
  }
}
BENCHMARK(BM_SmdLineSingleTaper)->Unit(benchmark::kMillisecond);

}  // namespace
