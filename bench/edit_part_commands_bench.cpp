// The part commands' steps on the routing benchmarks' board (100,000 string
// segments, 5,000 vias) with a shape of 100 pins, the moved part's every pin
// on a net of its own with a string ending on it, a rats and a rats of the
// re-optimised level: a move rubber-band step of the placed 100-pin part
// under 1 ms; the move commit (the part, its connection lists, the
// zero-length clean-up and the rats re-optimisation over the rats levels)
// under 20 ms; a placement commit (part record, pins from the shape,
// element number, placed-part structures) under 20 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/part_shape_bench.h"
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
#include "core/db/parts/shape_index.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/part_move.h"
#include "core/nets/part_rubber_band.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr int kPins = route_bench::kPinsPerPart;
static_assert(bench::kShapePins == kPins, "the placed shape has a pin per pin of the board's parts");
constexpr int16_t kRatsLevel = 2;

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

// Lands of 0.6 mm on levels 1 and 2 for the shape's pads (via row 1), so
// that strings and rats meet the pins.
void PadLands(DDMContext* ctx) {
  if (TSZ_ModuleInit(ctx, 0) != 1 || TVT_ModuleInit(ctx, 0) != 1) std::exit(1);
  DataPH* levels = TLV_Get_TlvClass();
  DataPH* sizes = TSZ_Get_TszClass();
  void* vias = DDM_Open_ViaTable(ctx);
  if (!levels || TLV_Get_Level_UseNum(levels) < kRatsLevel || !sizes || TSZ_Get_LinTbl_UseNum(sizes) < 1 || !vias ||
      TVT_Get_ViaTbl_UseNum(vias) < 1)
    std::exit(1);
  TszTblRec* land = TSZ_Get_TszTblRec(sizes, 1);
  QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, 1);
  land->number = 1, land->shape = 0, land->outX = land->outY = 60000;
  for (int16_t level : {int16_t(1), kRatsLevel}) {
    TLV_SetViaLayerIdx(levels, level, level);
    row->apt[level] = 1;
  }
}

// Pin k of the part on net 1 + k: the pin figure's net, the part pin's net
// page, a string from 0.5 mm off the pad ending on it, a rats on level 1
// and one on the rats level from the pin outwards.
void Connect(DDMContext* ctx, DataPH* part) {
  auto* figs = static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(part)));
  SymPlace* place = DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value);
  if (!place) std::exit(1);
  for (int k = 0; k < kPins; ++k) {
    const int32_t net = 1 + k;
    NetGrpData* grp = NetGrpFind(ctx, net);
    if (!grp) std::exit(1);
    const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, grp);
    figs[k].lgNet = net;
    ForEachPartPage(ctx, place, kPageCodeSymPin, [&](void* page) {
      if (SymPin* pin = SymPinAt(page, k)) pin->netPages[0] = grpNo;
    });
    const FmtXY at{figs[k].p.pos.x, figs[k].p.pos.y};
    std::vector<char> line = bench::String(net);
    for (int32_t i = 0; i < 5; ++i) {
      SigPoint* p = SigStringPoint(line.data(), i);
      p->kind = i == 0 ? kSigPointFirst : kSigPointLine;
      p->x = at.x - 50000 + 12500 * i;
      p->y = at.y - 50000 + 12500 * i;
    }
    if (DDM_RegistorSigLine2(ctx, line.data(), net, "", "", nullptr) < 0) std::exit(1);
    for (int16_t level : {int16_t(1), kRatsLevel}) {
      Rats r{};
      DDM_MakeFmtRats(ctx, level, 1, at.x, at.y, at.x + 3000000, at.y - 20000000, 0, 0, &r);
      if (DDM_RegistorRats(ctx, &r, net, "", "") <= 0) std::exit(1);
    }
  }
}

struct Board {
  route_bench::BigBoard board;
  DataPH* shape = nullptr;
  DataPH* moved = nullptr;
  Board() {
    if (PDP_ModuleInit(board.ctx) != 1 || TLV_ModuleInit(board.ctx, 0) != 1) std::exit(1);
    shape = bench::HundredPinShape();
    // The routing board's pin pages are made without part keys, as key 0:
    // the first part, which takes key 0, is left alone.
    PlaceAt(board.ctx, shape, 0, -30000000);
    moved = PlaceAt(board.ctx, shape, 0, -5000000);
    DataPH* pins = moved ? PDP_GetCripSymUsePinData(moved) : nullptr;
    if (!pins || static_cast<QNFigRec*>(DAM_GetPageData(pins))[0].p.pos.y != -5000000) std::exit(1);
    PadLands(board.ctx);
    Connect(board.ctx, moved);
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
                            : PDP_MakeSingleSymRubberData(ctx, &src, 0, -5000000, word, &steps);
    if (rats) list = DDM_MakeConnectSigRatsRubberData(ctx, &ref, rats, r, 0, -5000000, word, &steps, list);
    if (lines) list = DDM_MakeConnectSigLineRubberData(ctx, &ref, lines, l, 0, -5000000, word, &steps, list);
    MemFree(nullptr, list, "bench");
  }
  if (real && steps < kPins) state.SkipWithError("the band lacks the shape's lines");
  state.counters["steps"] = steps;
  if (r) MemFree(nullptr, r, "bench");
  if (l) MemFree(nullptr, l, "bench");
  // The collection marked the string ends on the pads in use; the command
  // clears them when the move ends.
  const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(pins));
  for (int32_t i = 0, n = dam_Get_cnt_of_DataPH(pins); i < n; ++i)
    SigClearSelectLinFlag_sub(ctx, i == 0 ? 1 : 0, 0, &recs[i]);
}
void BM_MoveBandStepRealShape100Pins(benchmark::State& state) { MoveBand(state, true); }
BENCHMARK(BM_MoveBandStepRealShape100Pins)->Unit(benchmark::kMicrosecond);
void BM_MoveBandStepOutline100Pins(benchmark::State& state) { MoveBand(state, false); }
BENCHMARK(BM_MoveBandStepOutline100Pins)->Unit(benchmark::kMicrosecond);

void BM_MoveCommit100Pins(benchmark::State& state) {
  Board& b = TheBoard();
  DDMContext* ctx = b.board.ctx;
  const int16_t levels[1] = {kRatsLevel};
  int32_t dx = 200000, lineCount = 0, ratsCount = 0;
  for (auto _ : state) {
    DataPH* pins = PDP_GetCripSymUsePinData(b.moved);
    const SymPartRef ref{nullptr, b.moved, pins};
    int locked = 0;
    PartMoveLinks links{};
    links.rats = DDM_GetSymPinConnectSigRats(ctx, &locked, &ref, &links.ratsCount);
    links.lines = DDM_GetSymPinConnectSigLine(ctx, &locked, &ref, &links.lineCount);
    const PdpPlacement same{};
    const SymbolRec& s = *static_cast<SymbolRec*>(DAM_GetPageData(b.moved));
    MemberSink members;
    DDM_MoveSymbol(ctx, members, s.x, s.y, s.x + dx, s.y, &same, &same, b.moved, &links);
    int32_t zeroCount = 0;
    SigStringRef* zero = nullptr;
    lineCount = links.lineCount, ratsCount = links.ratsCount;
    DDM_SymMove_0LengthLinDel(ctx, EditSink_Members(), 0, &links, &zeroCount, &zero);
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
  if (lineCount < kPins || ratsCount < kPins) state.SkipWithError("the moved part's connections were not found");
  state.counters["lines"] = lineCount;
  state.counters["rats"] = ratsCount;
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
