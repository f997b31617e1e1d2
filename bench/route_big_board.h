// The routing benchmarks' board: 100,000 string segments in 1,000 nets,
// 20,000 pins in 200 parts and 5,000 vias, built once per program on an
// initialised design with the real-time check's tables and check-parameter
// page (the small check board's levels, apertures, via row and rule), so a
// routing step with the check on runs the whole check.
#pragma once
#include <cstring>

#include "bench/bench_board.h"
#include "core/db/figures/figure_record.h"
#include "core/db/files/db_init.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sym_place.h"
#include "core/select/select_obj.h"
#include "core/tables/display_mode.h"
#include "core/tables/system_table.h"
#include "tests/core/editops/rt_board.h"

namespace route_bench {

inline constexpr int kNets = 1000, kStrings = 25000, kParts = 200, kPinsPerPart = 100, kVias = 5000;

// A placed part whose pin figure page holds 100 pins of net 1 + part % nets.
inline void AddPart(DDMContext* ctx, int part) {
  SymPlace* p = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
  const DAMPageNo no = DAM_GetPageNo(ctx->dam, p);
  auto* figs = static_cast<QNFigRec*>(
      DAM_CreatePage(ctx->dam, 7, kPageCodePinFigure, uint32_t(sizeof(QNFigRec) * (kPinsPerPart + 1))));
  for (int i = 0; i < kPinsPerPart; ++i) {
    QNFigRec& r = figs[i];
    r.kind = kFigKindVia;
    r.tableNo = 1;
    r.p.pos = {1000 * i, -10000 - 1000 * part};
    r.lgNet = 1 + part % kNets;
  }
  DAM_SetCount(ctx->dam, figs, kPinsPerPart);
  p = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(ctx->dam, no)), figs);
  DDM_PCBInf_AddSymPage(ctx, p);
}

// The check board's tables scaled to this board, whose strings lie 10 units
// apart: lines 2 units wide, pads 6, drills 3, every clearance 2.
inline void CheckTables(DDMContext* ctx) {
  rt_board::Board b{ctx};
  b.Build();
  TszTblRec* line = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), 1);
  line->outX = line->outY = 2;
  TszTblRec* pad = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), 2);
  pad->outX = pad->outY = 6;
  HoleTblRec* h = THL_Get_HoleTblRec(ctx, 1);
  h->sizeX = h->sizeY = 3;
  for (RuleEntry& e : b.Rule(1).entries)
    if (e.code != 0) e.value = 2;
}

struct BigBoard {
  WPSHandle store;
  DDMContext* ctx;
  BigBoard() {
    bench::Folder();
    store = WPS_OpenInMemory(1024u * 1048576);
    ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    CheckTables(ctx);
    bench::AddNets(ctx, 1, kNets);
    for (int i = 0; i < kStrings; ++i)
      DDM_RegistorSigLine2(ctx, bench::Segments(i).data(), 1 + i % kNets, "", "", nullptr);
    for (int i = 0; i < kParts; ++i) AddPart(ctx, i);
    for (int i = 0; i < kVias; ++i) {
      SigVia v{};
      DDM_MakeFmtSigVia(ctx, 1, -1, 0, 500 * (i % 100), 20000 + 500 * (i / 100), &v);
      DDM_RegistorSigVia(ctx, &v, 1 + i % kNets, "", "", nullptr);
    }
  }
  ~BigBoard() {
    DDM_Close(ctx);
    WPS_Close(store);
  }
};

inline BigBoard& Board() {
  static BigBoard b;
  return b;
}

// A list naming the point (or segment) of the net's string record at
// {page, index}.
inline SelectObj* StringPointSel(DDMContext* ctx, int32_t net, DAMPageNo page, int32_t index, int32_t point) {
  return DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(page), index, point, 0, 0,
                               int32_t(DAM_GetPageNo(ctx->dam, NetGrpFind(ctx, net))), 0, 0, 0, 0);
}

// A list naming the point (or segment) of the board's string whose points
// run along y (string y / 10, of net 1 + (y / 10) % kNets); null when that
// string is gone.
inline SelectObj* BoardStringPointSel(DDMContext* ctx, int32_t y, int32_t point) {
  const int32_t net = 1 + (y / 10) % kNets;
  NetGrpData* grp = NetGrpFind(ctx, net);
  for (int32_t i = 0; grp && i < grp->count; ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
      for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
        if (s->kind == kSigKindString && !(s->status & kSigStsDeleted) && SigStringPoint(s, 0)->y == y)
          return StringPointSel(ctx, net, DAM_GetPageNo(ctx->dam, page), k, point);
  return nullptr;
}

}  // namespace route_bench
