// The ratsnest benchmarks' design: 40,000 pins in 2,000 parts of 20 pins, on
// a 0.5 mm grid so that equal distances are everywhere: a ground net of every
// tenth pin (4,000 pins) and 1,999 nets sharing the rest at random (about 18
// pins). Each part has its part pins, pin figure records and pin references.
#pragma once
#include <cstdio>
#include <cstring>
#include <random>

#include "bench/bench_board.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"

namespace bench {

// The constructor fills an in-memory store part by part: it writes a pin page and a matching
// figure page, attaches both to the part, adds the part to the design and then registers a
// reference for each pin on its net. Benchmarks derive from this struct and use its open context,
// which stays valid until the destructor.
constexpr int kRatsPins = 40000, kRatsPartPins = 20, kRatsNets = 2000, kRatsGround = 1, kRatsColumns = 200;
constexpr int32_t kRatsPitch = 50000;  // 0.5 mm

struct RatsBoard {
  WPSHandle store = WPS_OpenInMemory(1024u * 1048576);
  DDMContext* ctx = DDM_Open(store);
  int smallNet = 2;

  RatsBoard() {
    AddNets(ctx, 1, kRatsNets);
    // The fixed seed gives the same net assignment on every run, so timings compare like with
    // like.
    std::mt19937 rng(7);
    for (int first = 0; first < kRatsPins; first += kRatsPartPins) {
      SymPlace* part = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
      const DAMPageNo partNo = DAM_GetPageNo(ctx->dam, part);
      void* pinPage = DAM_CreatePage(ctx->dam, 10, kPageCodeSymPin, uint32_t(16 + kSymPinBytes * kRatsPartPins + 4));
      auto* figs = static_cast<QNFigRec*>(
          DAM_CreatePage(ctx->dam, 7, kPageCodePinFigure, uint32_t(sizeof(QNFigRec) * (kRatsPartPins + 1))));
      char* at = static_cast<char*>(pinPage) + 16;
      int nets[kRatsPartPins];
      for (int k = 0; k < kRatsPartPins; ++k, at += kSymPinBytes) {
        // Indices 0 and 10 of each part go to ground, two pins in each of 2,000 parts. The others
        // draw from nets 2 to 2000, since the remainder runs from 0 to 1998.
        nets[k] = (first + k) % 10 == 0 ? kRatsGround : 2 + int(rng() % (kRatsNets - 1));
        SymPin pin{};
        pin.length = kSymPinBytes;
        pin.kind = kSymPinKind;
        pin.viaNo = 1;
        pin.pinNo = int16_t(k + 1);
        // Pins fill rows of 200: pin 205 is in column 5 of row 1, at (250000, 50000).
        pin.x = ((first + k) % kRatsColumns) * kRatsPitch;
        pin.y = ((first + k) / kRatsColumns) * kRatsPitch;
        std::memcpy(at, &pin, sizeof pin);
        QNFigRec& r = figs[k];
        r.kind = kFigKindVia;
        r.tableNo = 1;
        r.p.pos = {pin.x, pin.y};
        r.pinNo = int16_t(k + 1);
        r.lgNet = nets[k];
      }
      // After the loop the pointer stands behind the last pin, at the four extra bytes of the page
      // size, which hold this closing entry.
      reinterpret_cast<uint16_t*>(at)[0] = 4;
      reinterpret_cast<uint16_t*>(at)[1] = 0xFFFF;
      DAM_SetCount(ctx->dam, pinPage, kRatsPartPins);
      DAM_SetCount(ctx->dam, figs, kRatsPartPins);
      // The part is looked up again by number after the page creations, and the pointer each call
      // returns replaces the earlier one.
      part = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(ctx->dam, partNo)), pinPage);
      part = DDM_SymAddPageNo(ctx, part, figs);
      DDM_PCBInf_AddSymPage(ctx, part);
      for (int k = 0; k < kRatsPartPins; ++k) {
        PinRef ref{};
        DDM_MakeFmtPinRef(&ref, ctx, partNo, k, -1);
        char name[16];
        std::snprintf(name, sizeof name, "N%d", nets[k]);
        DDM_RegistorPinRef(ctx, &ref, nets[k], name, "");
      }
    }
  }
  ~RatsBoard() {
    // The context was opened on the store, so it is closed first.
    DDM_Close(ctx);
    WPS_Close(store);
  }
};

}  // namespace bench
