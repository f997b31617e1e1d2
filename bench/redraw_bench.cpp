// The redraw of a 250 x 160 mm board into a 1600 x 1000 image: 50,000
// figure segments on eight levels and 50,000 signal segments (four to a
// string) spread over the board. Targets: the whole board under 30 ms at
// full-board zoom and under 5 ms with a hundredth of its area in view;
// each kind alone (full / zoomed) figure segments 8 / 1.2 ms, string
// segments 10 / 1.5 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/store/work_file.h"
#include "core/db/store/work_file_internal.h"
#include "core/display/redraw.h"
#include "core/tables/display_mode.h"
#include "platform/dc_painter.h"

namespace {

constexpr int32_t kBoardW = 25000000, kBoardH = 16000000;  // design units (10 nm)
constexpr int kImageW = 1600, kImageH = 1000;

struct Design {
  WPSHandle store = WPS_OpenInMemory(512u * 1048576);
  DDMContext* ctx = DDM_Open(store);

  Design(int figures, int strings) {
    bench::Folder();
    DDM_Initialize(ctx, nullptr);
    WIN_SetLineDispMode(ctx, 1);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> x(0, kBoardW), y(0, kBoardH), d(-100000, 100000);
    for (int i = 0; i < figures; ++i) {
      QNFigRec r{};
      const int32_t x1 = x(rng), y1 = y(rng);
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x1 + d(rng), y1 + d(rng));
      PDL_InsertNewData(static_cast<int16_t>(1 + i % 8), &r, nullptr);
    }
    bench::AddNets(ctx, 1, 100);
    for (int i = 0; i < strings; ++i) {
      std::vector<char> rec = bench::String(i);
      auto* s = reinterpret_cast<SigStringData*>(rec.data());
      s->lineNo = 1;
      int32_t px = x(rng), py = y(rng);
      for (int k = 0; k < 5; ++k) {
        SigPoint* p = SigStringPoint(s, k);
        p->kind = k == 0 ? kSigPointFirst : kSigPointLine;
        p->x = px, p->y = py;
        px += d(rng), py += d(rng);
      }
      DDM_RegistorSigLine(ctx, rec.data(), 1 + i % 100, "", "");
    }
  }
  ~Design() {
    DDM_Close(ctx);
    WPS_Close(store);
  }
};

// A context over the image: the whole board, or a tenth of it on each side
// about its middle.
DisplaySC Context(plat::Dc* dc, bool zoomed) {
  DisplaySC sc{};
  sc.dc = dc;
  sc.colourFlag = sc.paletteFlag = 1;
  sc.zoom = zoomed ? 10.0 : 1.0;
  sc.unitsX = sc.unitsY = kBoardW / kImageW + 1;
  sc.centreX = kBoardW / 2;
  sc.centreY = kBoardH / 2;
  const int32_t hw = int32_t(int64_t(kImageW / 2) * sc.unitsX / sc.zoom);
  const int32_t hh = int32_t(int64_t(kImageH / 2) * sc.unitsY / sc.zoom);
  sc.x1 = sc.centreX - hw, sc.x2 = sc.centreX + hw, sc.y1 = sc.centreY + hh, sc.y2 = sc.centreY - hh;
  dc->SetMapMode(plat::MM_ISOTROPIC);
  dc->SetWindowExtEx(kImageW / 2, -kImageH / 2);
  dc->SetViewportExtEx(kImageW / 2, kImageH / 2);
  dc->SetViewportOrgEx(kImageW / 2, kImageH / 2);
  return sc;
}

void Redraw(benchmark::State& state, int figures, int strings) {
  static Design* design = nullptr;
  static int made[2] = {-1, -1};
  if (made[0] != figures || made[1] != strings) {
    delete design;
    design = new Design(figures, strings);
    made[0] = figures, made[1] = strings;
  }
  plat::ImageDc dc(kImageW, kImageH);
  DisplaySC sc = Context(&dc, state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(DDM_Draw(design->ctx, design->ctx, &sc));
}

void BM_RedrawBoth(benchmark::State& s) { Redraw(s, 50000, 12500); }
void BM_RedrawFigures(benchmark::State& s) { Redraw(s, 50000, 0); }
void BM_RedrawStrings(benchmark::State& s) { Redraw(s, 0, 12500); }

}  // namespace

BENCHMARK(BM_RedrawBoth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFigures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawStrings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
