// Part picks, box marks and the rubber band of a whole part on the routing
// benchmarks' board with 200 placed parts of 100 pins: a pick at a point
// and a box mark over all parts each under 1 ms, the band of a 100-pin part
// under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/part_shape_bench.h"
#include "bench/route_big_board.h"
#include "core/base/heap/heap.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/part_rubber_build.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_part.h"
#include "core/tables/level_table.h"
#include "editor/parts/part_pick.h"
#include "editor/parts/part_search.h"

namespace {

constexpr int32_t kPartSize = 1000000;  // 10 mm, 20 x 10 parts side by side
constexpr int kPins = route_bench::kPinsPerPart;
static_assert(bench::kShapePins == kPins, "the placed shape has a pin per pin of the board's parts");

// A part page (record with its corners) and a keyed pin page of 100 pins.
void AddPickablePart(int i) {
  DataPH* sym = PDP_AllocNewDataArea_Sym();
  if (!sym) std::exit(1);
  const int32_t x = (i % 20) * kPartSize, y = (i / 20) * kPartSize;
  auto* rec = static_cast<SymbolRec*>(DAM_GetPageData(sym));
  const int32_t c[8] = {x, y, x + kPartSize, y, x + kPartSize, y + kPartSize, x, y + kPartSize};
  std::memcpy(rec->body, c, sizeof c);
  std::memcpy(rec->padArea, c, sizeof c);
  rec->x = x, rec->y = y;
  DataPH* pins = PDP_AllocNewDataArea_Pin(dam_Get_key_of_DataPH(sym, 4), kPins);
  if (!pins) std::exit(1);
  auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(pins));
  for (int k = 0; k < kPins; ++k) {
    recs[k] = QNFigRec{};
    recs[k].kind = kFigKindVia;
    recs[k].tableNo = 1;
    recs[k].p.pos = {x + 10000 * (k % 10), y + 10000 * (k / 10)};
  }
  dam_Set_cnt_of_DataPH(pins, kPins);
}

struct Board {
  route_bench::BigBoard board;
  int32_t shapeKey = 0;
  Board() {
    if (PDP_ModuleInit(board.ctx) != 1 || TLV_ModuleInit(board.ctx, 0) != 1) std::exit(1);
    for (int i = 0; i < route_bench::kParts; ++i) AddPickablePart(i);
    shapeKey = dam_Get_key_of_DataPH(bench::HundredPinShape(), 4);
  }
};

Board& TheBoard() {
  static Board b;
  return b;
}

void BM_PartSearchAtPoint(benchmark::State& state) {
  TheBoard();
  const FmtXY pt{15 * kPartSize + 500, 7 * kPartSize + 500};
  for (auto _ : state) {
    int hits = 0;
    for (int restart = 1; PdpSymSearch(nullptr, restart, 1, &pt); restart = 0) ++hits;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_PartSearchAtPoint)->Unit(benchmark::kMicrosecond);

void BM_PartPickAtPoint(benchmark::State& state) {
  DDMContext* ctx = TheBoard().board.ctx;
  for (auto _ : state) {
    // Held and let go, as a command's pick and commit take it.
    EditBatch batch;
    ElemPickList* list =
        PdpSymPick(ctx, batch.Kind<PartEditKind>(), nullptr, 15 * kPartSize + 500, 7 * kPartSize + 500);
    batch.Commit(ctx);
    if (list) MemFree(nullptr, list, "bench");
  }
}
BENCHMARK(BM_PartPickAtPoint)->Unit(benchmark::kMicrosecond);

void BM_PartSearchBoxOverAll(benchmark::State& state) {
  TheBoard();
  const FmtXY box[4] = {{-1, -1}, {20 * kPartSize + 1, -1}, {20 * kPartSize + 1, 10 * kPartSize + 1},
                        {-1, 10 * kPartSize + 1}};
  for (auto _ : state) {
    int hits = 0;
    for (int restart = 1; PdpSymSearch(nullptr, restart, 4, box); restart = 0) ++hits;
    if (hits != route_bench::kParts) state.SkipWithError("not every part");
  }
}
BENCHMARK(BM_PartSearchBoxOverAll)->Unit(benchmark::kMicrosecond);

void BM_PartBoxMarkOverAll(benchmark::State& state) {
  TheBoard();
  for (auto _ : state)
    benchmark::DoNotOptimize(PdpSymBoxMarkUnlocked(1, -1, -1, 20 * kPartSize + 1, 10 * kPartSize + 1, 1));
}
BENCHMARK(BM_PartBoxMarkOverAll)->Unit(benchmark::kMicrosecond);

void BM_SingleSymRubber100Pins(benchmark::State& state) {
  Board& b = TheBoard();
  int32_t steps = 0;
  for (auto _ : state) {
    RubberList* list = PDP_MakeShapeRubber(b.board.ctx, 0, b.shapeKey, PlaceFlags(90000) << 8, &steps);
    MemFree(nullptr, list, "bench");
  }
  if (steps < kPins) state.SkipWithError("the band lacks the shape's lines");
  state.counters["steps"] = steps;
}
BENCHMARK(BM_SingleSymRubber100Pins)->Unit(benchmark::kMicrosecond);

}  // namespace
