// The rats re-optimisation after a part move: a two-pin part with one pin on
// the 4,000-pin ground net of rats_board.h (its rats built first through the
// net rebuild) and one on a small net. Goal: under 100 ms. Between runs the
// move is taken back as the editor does (added rats deleted, deleted ones
// restored).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/rats_board.h"
#include "core/base/heap/heap.h"
#include "core/db/parts/part_records.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/part_move.h"
#include "core/nets/rats_remake.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/system_table.h"
#include "core/tables/aperture_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"

namespace {

// A derived board adds one far-off part to the shared ratsnest design, fills in the tables and
// level type the rats code reads, and builds the starting rats of the two nets involved. One
// static instance serves the whole run, so this setup happens before the timed loop. Each pass
// gets back two lists, added and deleted rats, and uses both with the clock stopped to return the
// design to its starting state; without that, later passes would measure a different board.
constexpr int16_t kRatsLevel = 2;

struct MovedBoard : bench::RatsBoard {
  // One zeroed block holds the list header and room for an entry. It comes from calloc, so the
  // destructor releases it with free, not MemFree.
  PdpObjList* moved = static_cast<PdpObjList*>(std::calloc(1, sizeof(PdpObjList) + sizeof(PdpObj)));

  MovedBoard() {
    bench::Folder();
    SYS_ModuleInit(ctx, 0);
    WIN_ModuleInit(ctx, 0);
    TLV_ModuleInit(ctx, 0);
    TSZ_ModuleInit(ctx, 0);
    TLL_ModuleInit(ctx, 0);
    TVT_ModuleInit(ctx, 0);
    // Level 2 is the rats level.
    int32_t rows = 0;
    // Only the low four bits of the level code are replaced and the higher bits stay: 0x21 would
    // become 0x2E.
    for (LevelRec* r = TLV_LevelRows(DDM_Open_LevelTable(ctx), &rows); rows-- > 0; ++r)
      if (r->number == kRatsLevel) r->levelCode = (r->levelCode & ~0xFu) | 14u;
    AddMovedPart();
    // The part is added before this loop, so its pins are already registered on both nets when
    // their pin lists are collected.
    for (int net : {bench::kRatsGround, smallNet}) {
      const NetGrpData* grp = NetGrpFind(ctx, net);
      RatsPinList* pins = DDM_SigRats_NetPinList(ctx, grp);
      DDM_SigRats_NetRemake(ctx, nullptr, grp, pins, kRatsLevel, 1, nullptr, 0);
      MemFree(nullptr, pins, "bench");
    }
  }
  ~MovedBoard() { std::free(moved); }

  // Pin 1 on the ground net, pin 2 on the small net, near the board's corner.
  void AddMovedPart() {
    SymPlace* part = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
    // The part is kept by page number because more pages are created before it is used again; its
    // pointer is then fetched afresh.
    const DAMPageNo partNo = DAM_GetPageNo(ctx->dam, part);
    void* pinPage = DAM_CreatePage(ctx->dam, 10, kPageCodeSymPin, uint32_t(16 + kSymPinBytes * 2 + 4));
    auto* figs = static_cast<QNFigRec*>(DAM_CreatePage(ctx->dam, 7, kPageCodePinFigure, sizeof(QNFigRec) * 3));
    const int nets[2] = {bench::kRatsGround, smallNet};
    char* at = static_cast<char*>(pinPage) + 16;
    for (int k = 0; k < 2; ++k, at += kSymPinBytes) {
      SymPin pin{};
      pin.length = kSymPinBytes, pin.kind = kSymPinKind, pin.viaNo = 1, pin.pinNo = int16_t(k + 1);
      // The pins land at (-200000, -200000) and (-180000, -200000), outside the grid of the other
      // parts, which starts at (0, 0).
      pin.x = -kRatsPitchOut + 20000 * k, pin.y = -kRatsPitchOut;
      pin.netPages[0] = DAM_GetPageNo(ctx->dam, NetGrpFind(ctx, nets[k]));
      std::memcpy(at, &pin, sizeof pin);
      figs[k].kind = kFigKindVia, figs[k].tableNo = 1, figs[k].p.pos = {pin.x, pin.y};
      figs[k].pinNo = pin.pinNo, figs[k].lgNet = nets[k];
    }
    // The loop leaves the pointer just past the second pin, where the page has four bytes reserved
    // for this closing entry.
    reinterpret_cast<uint16_t*>(at)[0] = 4;
    reinterpret_cast<uint16_t*>(at)[1] = 0xFFFF;
    DAM_SetCount(ctx->dam, pinPage, 2);
    DAM_SetCount(ctx->dam, figs, 2);
    part = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(ctx->dam, partNo)), pinPage);
    part = DDM_SymAddPageNo(ctx, part, figs);
    DDM_PCBInf_AddSymPage(ctx, part);
    for (int k = 0; k < 2; ++k) {
      PinRef ref{};
      // The reference takes the zero-based index k, while the pin's own number is k + 1.
      DDM_MakeFmtPinRef(&ref, ctx, partNo, k, -1);
      char name[16];
      std::snprintf(name, sizeof name, "N%d", nets[k]);
      DDM_RegistorPinRef(ctx, &ref, nets[k], name, "");
    }
    const int32_t keys[4] = {0, 0, 0, 9999};
    auto* rec = static_cast<SymbolRec*>(DAM_CreateKeyedPage(ctx->dam, kDamParts, kPageCodeSymbol, sizeof(SymbolRec), keys));
    part = static_cast<SymPlace*>(DAM_GetPage(ctx->dam, partNo));
    part->symbolNo = 9999;
    moved->count = 1;
    moved->entries[0].part = DAM_GetPageHeader(rec);
  }
  static constexpr int32_t kRatsPitchOut = 200000;
};

MovedBoard& Board() {
  static MovedBoard b;
  return b;
}

void BM_RatsAfterMove(benchmark::State& state) {
  MovedBoard& b = Board();
  const int16_t levels[1] = {kRatsLevel};
  for (auto _ : state) {
    RatsHitList* added = nullptr;
    RatsHitList* deleted = nullptr;
    if (DDM_MoveSymbol_RatsOpti(b.ctx, nullptr, b.moved, &added, &deleted, levels, 1) != 1)
      state.SkipWithError("re-optimisation failed");
    state.PauseTiming();
    int32_t n = 0;
    RatsHit* e = DDM_SymMoveGetAddRatsData(added, &n);
    // The flag after the entries gives the direction: 1 deletes the added rats, 0 restores the
    // deleted ones. Each count is fetched in its own statement because n must be filled before it
    // is passed.
    DDM_MoveSym_RatsDel(b.ctx, EditSink_Members(), nullptr, n, e, 1, 0, 0);
    e = DDM_SymMoveGetAddRatsData(deleted, &n);
    DDM_MoveSym_RatsDel(b.ctx, EditSink_Members(), nullptr, n, e, 0, 0, 0);
    // The count is read before the list is freed, and the counter shows the last pass only.
    state.counters["added"] = added ? added->count : 0;
    MemFree(nullptr, added, "bench");
    MemFree(nullptr, deleted, "bench");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RatsAfterMove)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
