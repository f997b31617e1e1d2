// Ratsnest creation over a whole design: the spanning connection of every
// net's pins, the pins collected from the design's pin references.
// The design has 40,000 pins in 2,000 parts of 20 pins, on a 0.5 mm grid so
// that equal distances are everywhere: a ground net of every tenth pin
// (4,000 pins) and 1,999 nets sharing the rest at random (about 18 pins).
// BM_WholeDesign times all nets (goal: under 50 ms); BM_NetOfSize times one
// net of each size, the ground net and a typical small net.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "bench/bench_board.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats_optimize.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"

namespace {

constexpr int kPins = 40000, kPartPins = 20, kNets = 2000, kGround = 1, kColumns = 200;
constexpr int32_t kPitch = 50000;  // 0.5 mm

struct Design {
  WPSHandle store = WPS_OpenInMemory(512u * 1048576);
  DDMContext* ctx = DDM_Open(store);
  int smallNet = 2;

  Design() {
    bench::AddNets(ctx, 1, kNets);
    std::mt19937 rng(7);
    for (int first = 0; first < kPins; first += kPartPins) {
      SymPlace* part = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
      const DAMPageNo partNo = DAM_GetPageNo(ctx->dam, part);
      void* pinPage = DAM_CreatePage(ctx->dam, 10, kPageCodeSymPin, uint32_t(16 + kSymPinBytes * kPartPins + 4));
      char* at = static_cast<char*>(pinPage) + 16;
      for (int k = 0; k < kPartPins; ++k, at += kSymPinBytes) {
        SymPin pin{};
        pin.length = kSymPinBytes;
        pin.kind = kSymPinKind;
        pin.viaNo = 1;
        pin.x = ((first + k) % kColumns) * kPitch;
        pin.y = ((first + k) / kColumns) * kPitch;
        std::memcpy(at, &pin, sizeof pin);
      }
      reinterpret_cast<uint16_t*>(at)[0] = 4;
      reinterpret_cast<uint16_t*>(at)[1] = 0xFFFF;
      part = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(ctx->dam, partNo)), pinPage);
      DDM_PCBInf_AddSymPage(ctx, part);
      for (int k = 0; k < kPartPins; ++k) {
        const int net = (first + k) % 10 == 0 ? kGround : 2 + int(rng() % (kNets - 1));
        PinRef ref{};
        DDM_MakeFmtPinRef(&ref, ctx, partNo, k, -1);
        char name[16];
        std::snprintf(name, sizeof name, "N%d", net);
        DDM_RegistorPinRef(ctx, &ref, net, name, "");
      }
    }
  }
  ~Design() {
    DDM_Close(ctx);
    WPS_Close(store);
  }
  // The spanning connection of one net; false when it did not run.
  bool Optimise(int net) {
    int status = -5;
    NetinOptiPinObj* obj = DDM_NetinOptiPinObjCreate(nullptr, ctx, 1);
    obj = pDS_Netin_RatsOptimaize(nullptr, ctx, -1, nullptr, net, 1, 1, 0, obj, 0, &status);
    const int32_t n = obj ? obj->count : 0;
    DDM_NetinOptiPinObjDelete(nullptr, ctx, obj);
    return status == 0 || (status == -1 && n < 2);
  }
};

Design& TheDesign() {
  static Design d;
  return d;
}

void BM_WholeDesign(benchmark::State& state) {
  Design& d = TheDesign();
  for (auto _ : state)
    for (int net = 1; net <= kNets; ++net)
      if (!d.Optimise(net)) state.SkipWithError("optimisation failed");
  state.counters["pins"] = kPins;
}
BENCHMARK(BM_WholeDesign)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_NetOfSize(benchmark::State& state) {
  Design& d = TheDesign();
  const int net = state.range(0) == 0 ? kGround : d.smallNet;
  for (auto _ : state)
    if (!d.Optimise(net)) state.SkipWithError("optimisation failed");
  state.SetLabel(state.range(0) == 0 ? "ground net, 4000 pins" : "small net, about 18 pins");
}
BENCHMARK(BM_NetOfSize)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
