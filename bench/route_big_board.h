// The routing benchmarks' board: 100,000 string segments in 1,000 nets,
// 20,000 pins in 200 parts and 5,000 vias, built once per program.
#pragma once
#include <cstring>

#include "bench/bench_board.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "core/tables/display_mode.h"
#include "core/tables/system_table.h"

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

struct BigBoard {
  WPSHandle store;
  DDMContext* ctx;
  BigBoard() {
    bench::Folder();
    store = WPS_OpenInMemory(1024u * 1048576);
    ctx = DDM_Open(store);
    SYS_ModuleInit(ctx, 0);
    WIN_ModuleInit(ctx, 0);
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

}  // namespace route_bench
