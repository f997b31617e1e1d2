// The part commands' steps on the routing benchmarks' board (100,000 string
// segments, 5,000 vias) with a shape of 100 pins: a move rubber-band step
// of a placed 100-pin part under 1 ms; the move commit (the part, its
// connection lists, the zero-length clean-up and the rats re-optimisation
// over the rats levels) under 20 ms; a placement commit (part record, pins
// from the shape, element number, placed-part structures) under 20 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench/route_big_board.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/part_rubber.h"
#include "core/db/parts/part_rubber_build.h"
#include "core/db/store/page_lists.h"
#include "core/nets/part_move.h"
#include "core/nets/part_rubber_band.h"
#include "core/tables/level_table.h"

namespace {

constexpr int kPins = route_bench::kPinsPerPart;
constexpr int16_t kRatsLevel = 2;

// A named shape of 100 pads and 100 lines on level 1, 10 x 10 mm.
DataPH* HundredPinShape() {
  DataPH* shape = PDP_AllocNewDataArea_Shp();
  if (!shape) std::exit(1);
  dam_Set_cnt_of_DataPH(shape, 1);
  auto* s = static_cast<ShapeRec*>(DAM_GetPageData(shape));
  std::strcpy(s->name, "B100");
  const int32_t body[4] = {0, 0, 1000000, 1000000};
  std::memcpy(s->body, body, sizeof body);
  s->height = -1;
  const int32_t key = dam_Get_key_of_DataPH(shape, 4);
  DataPH* vias = PDP_AllocNewDataArea_ShpVia(key, kPins);
  DataPH* lines = PDP_AllocNewDataArea_ShpLin(1, key, kPins);
  auto* v = static_cast<QNFigRec*>(DAM_GetPageData(vias));
  auto* l = static_cast<QNFigRec*>(DAM_GetPageData(lines));
  for (int k = 0; k < kPins; ++k) {
    v[k] = QNFigRec{};
    v[k].status = kPdpPinPad;
    v[k].kind = kFigKindVia, v[k].tableNo = 1, v[k].p.pos = {100000 * (k % 10), 100000 * (k / 10)};
    v[k].pinNo = int16_t(k + 1);
    std::snprintf(v[k].u.via.name, sizeof v[k].u.via.name, "%d", k + 1);
    v[k].phNet = v[k].lgNet = -1;
    l[k] = QNFigRec{};
    l[k].kind = kFigKindLine, l[k].tableNo = 1, l[k].pinNo = -1;
    l[k].u.ends = {10000 * k, 0, 10000 * k, 500000};
  }
  dam_Set_cnt_of_DataPH(vias, kPins);
  dam_Set_cnt_of_DataPH(lines, kPins);
  return shape;
}

// What the placement command does at the click.
DataPH* PlaceAt(DDMContext* ctx, DataPH* shape, int32_t x, int32_t y) {
  DataPH* part = PDP_AllocNewDataArea_Sym();
  if (!part) return nullptr;
  PDP_MakeQnSymbolData(ctx, part, shape, "BENCH", "U", x, y, 0, kPdpSideFront);
  PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, 0);
  int32_t no = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &no, 1);
  static_cast<SymbolRec*>(DAM_GetPageData(part))->elementNo = no;
  DDM_OneSymAndShpEmulationQN(ctx, part);
  return part;
}

struct Board {
  route_bench::BigBoard board;
  DataPH* shape = nullptr;
  DataPH* moved = nullptr;
  Board() {
    if (PDP_ModuleInit(board.ctx) != 1 || TLV_ModuleInit(board.ctx, 0) != 1) std::exit(1);
    shape = HundredPinShape();
    moved = PlaceAt(board.ctx, shape, 0, -5000000);
    if (!moved) std::exit(1);
  }
};

Board& TheBoard() {
  static Board b;
  return b;
}

// One band of the move: the part (its whole shape with real, else its
// outline and pads) and its connections, at a new placement word.
void MoveBand(benchmark::State& state, bool real) {
  Board& b = TheBoard();
  DDMContext* ctx = b.board.ctx;
  DataPH* pins = PDP_GetCripSymUsePinData(b.moved);
  const SymPartRef ref{nullptr, b.moved, pins};
  int locked = 0;
  int32_t rats = 0, lines = 0;
  ConnectRatsEntry* r = DDM_GetSymPinConnectSigRats(ctx, &locked, &ref, &rats);
  ConnectLineEntry* l = DDM_GetSymPinConnectSigLine(ctx, &locked, &ref, &lines);
  const PdpRubberSource src{0, b.moved, pins};
  const int32_t shapeKey = static_cast<SymbolRec*>(DAM_GetPageData(b.moved))->shapeKey;
  const PlaceFlags word = PlaceFlags(90000) << 8;
  int32_t steps = 0;
  for (auto _ : state) {
    RubberList* list = real ? PDP_MakeShapeRubber(ctx, 0, shapeKey, word, &steps)
                            : PDP_MakeSingleSymRubberData(&src, 0, -5000000, word, &steps);
    if (rats) list = DDM_MakeConnectSigRatsRubberData(ctx, &ref, rats, r, 0, -5000000, word, &steps, list);
    if (lines) list = DDM_MakeConnectSigLineRubberData(ctx, &ref, lines, l, 0, -5000000, word, &steps, list);
    MemFree(nullptr, list, "bench");
  }
  if (real && steps < kPins) state.SkipWithError("the band lacks the shape's lines");
  state.counters["steps"] = steps;
  if (r) MemFree(nullptr, r, "bench");
  if (l) MemFree(nullptr, l, "bench");
}
void BM_MoveBandStepRealShape100Pins(benchmark::State& state) { MoveBand(state, true); }
BENCHMARK(BM_MoveBandStepRealShape100Pins)->Unit(benchmark::kMicrosecond);
void BM_MoveBandStepOutline100Pins(benchmark::State& state) { MoveBand(state, false); }
BENCHMARK(BM_MoveBandStepOutline100Pins)->Unit(benchmark::kMicrosecond);

void BM_MoveCommit100Pins(benchmark::State& state) {
  Board& b = TheBoard();
  DDMContext* ctx = b.board.ctx;
  const int16_t levels[1] = {kRatsLevel};
  int32_t dx = 200000;
  for (auto _ : state) {
    DataPH* pins = PDP_GetCripSymUsePinData(b.moved);
    const SymPartRef ref{nullptr, b.moved, pins};
    int locked = 0;
    PartMoveLinks links{};
    links.rats = DDM_GetSymPinConnectSigRats(ctx, &locked, &ref, &links.ratsCount);
    links.lines = DDM_GetSymPinConnectSigLine(ctx, &locked, &ref, &links.lineCount);
    const PdpPlacement same{};
    const SymbolRec& s = *static_cast<SymbolRec*>(DAM_GetPageData(b.moved));
    DDM_MoveSymbol(ctx, nullptr, s.x, s.y, s.x + dx, s.y, &same, &same, b.moved, &links);
    int32_t zeroCount = 0;
    SigStringRef* zero = nullptr;
    DDM_SymMove_0LengthLinDel(ctx, 0, &links, &zeroCount, &zero);
    auto* moved = static_cast<PdpObjList*>(std::calloc(1, sizeof(PdpObjList) + sizeof(PdpObj)));
    moved->count = 1;
    moved->entries[0].part = b.moved;
    moved->entries[0].pins = pins;
    RatsHitList* added = nullptr;
    RatsHitList* deleted = nullptr;
    DDM_MoveSymbol_RatsOpti(ctx, nullptr, moved, &added, &deleted, levels, 1);
    state.PauseTiming();
    std::free(moved);
    if (added) MemFree(nullptr, added, "bench");
    if (deleted) MemFree(nullptr, deleted, "bench");
    if (zero) MemFree(nullptr, zero, "bench");
    if (links.rats) MemFree(nullptr, links.rats, "bench");
    if (links.lines) MemFree(nullptr, links.lines, "bench");
    dx = -dx;  // back and forth
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MoveCommit100Pins)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlacementCommit100Pins(benchmark::State& state) {
  Board& b = TheBoard();
  int i = 0;
  for (auto _ : state) {
    ++i;
    if (!PlaceAt(b.board.ctx, b.shape, (i % 50) * 1100000, -20000000 - (i / 50) * 1100000))
      state.SkipWithError("no part page");
  }
}
BENCHMARK(BM_PlacementCommit100Pins)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
