// The redraw of a 250 x 160 mm board into a 1600 x 1000 image: 50,000
// figure segments on eight levels, 50,000 signal segments (four to a
// string), 10,000 part-pin pads (one level each, ten to a part) and 3,000
// vias (pads on two levels and a drill) spread over the board. Targets: the
// whole board as the view paints it again unchanged (its kept drawing,
// editor/shell/kept_view.h) under 16 ms at full-board zoom and under 3 ms
// with a hundredth of its area in view; drawn from scratch, under 30 and
// 5 ms; each kind alone (full / zoomed) figure
// segments 8 / 1.2 ms, string segments 10 / 1.5 ms, pads 7 / 1.3 ms, vias
// 5 / 1 ms. The zoomed view also on boards of 10 and 30 times the area:
// what it costs should not grow with the board; and the first zoomed
// redraw after an edit (under 3 ms on the board of 10 times the area).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_board.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/files/db_init.h"
#include "core/db/store/work_file.h"
#include "core/display/redraw.h"
#include "editor/shell/kept_view.h"
#include "platform/dc_painter.h"
#include "tests/core/display/redraw_board.h"

namespace {

using namespace redraw_board;

// The board, drawn through a reader as the view draws it: with no context
// open that can write, the redraw may go by its index.
struct Design {
  WPSHandle store;
  DDMContext* ctx;

  Design(int figures, int strings, int pads, int vias, int scale = 1)
      : store(WPS_OpenInMemory(uint32_t(std::min<uint64_t>(4000, 512ull * scale) * 1048576))),
        ctx(DDM_Open(store)) {
    bench::Folder();
    DDM_Initialize(ctx, nullptr);
    if (!Build(ctx, Counts{figures * scale, strings * scale, pads * scale, vias * scale}, 7, std::sqrt(scale))) {
      std::fprintf(stderr, "redraw bench: the design has no pad tables or no room\n");
      std::exit(1);
    }
    DDM_Close(ctx);
    ctx = DDM_OpenReader(store);
  }
  ~Design() {
    DDM_Close(ctx);
    WPS_Close(store);
  }
};

// The board of those counts, made once for the benchmarks that ask for it in turn.
Design* Board(int figures, int strings, int pads, int vias, int scale) {
  static Design* design = nullptr;
  static int made[5] = {-1, -1, -1, -1, -1};
  if (made[0] != figures || made[1] != strings || made[2] != pads || made[3] != vias || made[4] != scale) {
    delete design;
    design = nullptr;
    design = new Design(figures, strings, pads, vias, scale);
    made[0] = figures, made[1] = strings, made[2] = pads, made[3] = vias, made[4] = scale;
  }
  return design;
}

void Redraw(benchmark::State& state, int figures, int strings, int pads, int vias, int scale = 1, bool edit = false) {
  Design* design = Board(figures, strings, pads, vias, scale);
  plat::ImageDc dc(kImageW, kImageH);
  const bool zoomed = scale > 1 || state.range(0) != 0;
  DisplaySC sc = Context(&dc, zoomed, std::sqrt(scale));
  QNFigRec* line = edit ? FirstLine(design->ctx) : nullptr;
  int32_t shift = 0;
  for (auto _ : state) {
    if (edit) {  // a line moved in place through a writing context
      DDMContext* writer = DDM_Open(design->store);
      shift = 100000 - shift;
      PDL_UpdateQNLine(line, line->tableNo, -1, -1, -1, line->u.ends.x1, line->u.ends.y1 + shift, line->u.ends.x2,
                       line->u.ends.y2);
      DDM_Close(writer);
    }
    benchmark::DoNotOptimize(DDM_Draw(design->ctx, design->ctx, &sc));
    benchmark::DoNotOptimize(dc.Image().constBits());  // everything drawn
  }
}

void BM_RedrawAllFromScratch(benchmark::State& s) { Redraw(s, 50000, 12500, 10000, 3000); }
// The whole board drawn again unchanged as the view does: from its kept
// drawing. Before the timing, the first paint draws it and the second
// again, having learnt which bytes the drawing itself rewrites unchanged.
void BM_RedrawAll(benchmark::State& state) {
  Design* design = Board(50000, 12500, 10000, 3000, 1);
  plat::ImageDc dc(kImageW, kImageH);
  const DisplaySC sc = Context(&dc, state.range(0) != 0);
  QImage image(kImageW, kImageH, QImage::Format_RGB32);
  KeptDrawing kept;
  for (int i = 0; i < 2; ++i) kept.Put(design->ctx, sc, &image, image.rect());
  const int64_t drawn = kept.DrawnPixels();
  for (auto _ : state) {
    kept.Put(design->ctx, sc, &image, image.rect());
    benchmark::DoNotOptimize(image.constBits());
  }
  if (kept.DrawnPixels() != drawn) state.SkipWithError("the unchanged board was drawn again");
}
void BM_RedrawFigures(benchmark::State& s) { Redraw(s, 50000, 0, 0, 0); }
void BM_RedrawStrings(benchmark::State& s) { Redraw(s, 0, 12500, 0, 0); }
void BM_RedrawPads(benchmark::State& s) { Redraw(s, 0, 0, 10000, 0); }
void BM_RedrawVias(benchmark::State& s) { Redraw(s, 0, 0, 0, 3000); }
// The zoomed view (the same 25 x 16 mm about the middle) of boards of 1, 10
// and 30 times the area with as many times the records.
void BM_RedrawZoomedGrowth(benchmark::State& s) {
  Redraw(s, 50000, 12500, 10000, 3000, int(s.range(0)));
  s.counters["records"] = 75500.0 * double(s.range(0));
}

// The first zoomed redraw after an edit: a line moved in place through a
// writing context, which the index follows through the store's journal.
void BM_RedrawZoomedAfterEdit(benchmark::State& state) {
  Redraw(state, 50000, 12500, 10000, 3000, int(state.range(0)), true);
}

}  // namespace

BENCHMARK(BM_RedrawAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAllFromScratch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFigures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawStrings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawPads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawVias)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawZoomedGrowth)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawZoomedAfterEdit)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
