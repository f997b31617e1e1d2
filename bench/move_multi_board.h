// Parts the multi-part move benchmarks catch on the routing benchmarks'
// board: pad tables for their pins and parts of 4 pins with a string at
// each pin.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/route_big_board.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace move_bench {

inline constexpr int32_t kPins = 4;

// Via row 1 gets a 0.6 mm round pad on level 1, which display slot 0 shows.
inline void PadTables(DDMContext* ctx) {
  TLV_ModuleInit(ctx, 0);
  TSZ_ModuleInit(ctx, 0);
  TVT_ModuleInit(ctx, 0);
  DataPH* lt = DDM_Open_LevelTable(ctx);
  TszTblRec* pad = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 1);
  void* vt = DDM_Open_ViaTable(ctx);
  if (!lt || !pad || !vt || TVT_Get_ViaTbl_UseNum(vt) < 1) {
    std::fprintf(stderr, "move bench: the design has no pad tables\n");
    std::exit(1);
  }
  TLV_SetViaLayerIdx(lt, 1, 1);
  pad->number = 1, pad->shape = 0, pad->outX = pad->outY = 60000;
  auto* head = reinterpret_cast<ViaTableHead*>(static_cast<char*>(vt) + kDataPHBytes);
  for (auto& slot : head->slots) slot = {0, 0};
  head->slots[0] = {1, 3};
  ViaLayerRec* rows = TVT_Get_TvtViaLayerTbl(vt);
  rows[1] = ViaLayerRec{1, TLV_GetLevCode_DatType(lt, 1) & 0xF, 1, TLV_Get_Layer(lt, 1), 0, {}, 3, 1, 0};
  QNViaTblRec* via = TVT_Get_QNViaTblRec(vt, 1);
  via->apt[1] = 1;
}

// A part with a record and a keyed pin page: 4 pins of nets 1 + key % 1000
// on a 100000 grid from (x, y), each with a two-point string leaving it.
inline void AddMovablePart(DDMContext* ctx, int key, int32_t x, int32_t y) {
  DataPH* sym = dam_AppendPage(kKindParts, int32_t(kDataPHBytes + sizeof(SymbolRec)), 0, 0, 0, key, nullptr);
  DataPH* pins = dam_AppendPage(kKindPartPins, int32_t(kDataPHBytes + sizeof(QNFigRec) * kPins), 0, 0, 0, key, nullptr);
  if (!sym || !pins) std::exit(1);
  const int32_t net = 1 + key % route_bench::kNets;
  auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(pins));
  for (int i = 0; i < kPins; ++i) {
    recs[i] = QNFigRec{};
    recs[i].kind = kFigKindVia;
    recs[i].tableNo = 1;
    recs[i].pinNo = int16_t(i + 1);
    recs[i].p.pos = {x + 100000 * (i % 2), y + 100000 * (i / 2)};
    recs[i].lgNet = net;
    std::vector<char> s = bench::String(net);
    SigPoint* a = SigStringPoint(s.data(), 0);
    SigPoint* b = SigStringPoint(s.data(), 1);
    reinterpret_cast<SigStringData*>(s.data())->used = 2;
    a->kind = kSigPointFirst, a->x = recs[i].p.pos.x, a->y = recs[i].p.pos.y;
    b->kind = kSigPointLine, b->x = a->x + 50000, b->y = a->y + 20000;
    DDM_RegistorSigLine2(ctx, s.data(), net, "", "", nullptr);
  }
  pins->cnt = kPins;
  auto* rec = static_cast<SymbolRec*>(DAM_GetPageData(sym));
  const int32_t body[8] = {x - 50000, y - 50000, x + 150000, y - 50000, x + 150000, y + 150000, x - 50000, y + 150000};
  std::memcpy(rec->body, body, sizeof body);
  auto* place = static_cast<SymPlace*>(
      DAM_CreatePage(ctx->dam, kDamRoot, kPageCodeSymPlace, sizeof(SymPlace) + sizeof(DAMPageNo)));
  place->partRecordPage = sym->pageNo;
  std::memcpy(place->corners, body, sizeof body);
  place->capacity = place->count = 1;
  std::memcpy(reinterpret_cast<char*>(place) + kSymPlaceListOffset, &pins->pageNo, sizeof(DAMPageNo));
  DDM_PCBInf_AddSymPage(ctx, place);
}

// The board's pad tables and count movable parts, keys from firstKey, in
// rows of cols parts step apart from 0.1 mm inside the corner (x0, y0).
inline void AddPartRows(DDMContext* ctx, int firstKey, int count, int cols, int32_t x0, int32_t y0, int32_t step) {
  PadTables(ctx);
  for (int i = 0; i < count; ++i)
    AddMovablePart(ctx, firstKey + i, x0 + 100000 + step * (i % cols), y0 + 100000 + step * (i / cols));
}

}  // namespace move_bench
