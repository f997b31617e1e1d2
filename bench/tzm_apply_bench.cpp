// Concurrent design on loopback: a 60-byte figure line registered by one
// member, from its send until both other members have applied it (their
// "   ot" point). The members share this process's design, so their
// applications take turns under one lock. Reported: the median in ms.
// Then three members making 1,000 seeded edits each at once, each into a
// record model of its copy; reported: the time until every member has the
// others' last edit, and whether the three copies ended equal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <vector>

#include "bench/bench_design.h"
#include "core/concurrent/apply/apply_update.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/tzm_manager.h"
#include "core/db/figures/figure_line.h"
#include "core/tables/display_mode.h"
#include "platform/paths.h"
#include "tests/core/concurrent/apply/tzm_three_members.h"

// The three-member fixture closes its managers as the tests do, answering the
// lost-member boxes they post; the bench runs no event loop and no box
// script, so nothing is posted that could come up, and these are all it needs.
namespace tolva::test {
void MsgBoxScript::AllowAll(int) {}
bool PumpEventsUntil(const std::function<bool()>& done, int) { return done(); }
}  // namespace tolva::test

namespace {

constexpr uint32_t kKey = 0x12345678;

std::mutex g_m;
std::condition_variable g_cv;
long g_applied = 0;
std::mutex g_design;  // one design for both receivers

void Sink(TzcClientRec* c, const unsigned char* m, size_t n) {
  {
    std::lock_guard<std::mutex> d(g_design);
    tzc_ApplyUpdate(c, m, n);
  }
  std::lock_guard<std::mutex> g(g_m);
  ++g_applied;
  g_cv.notify_all();
}

void BM_UpdateReachesBothOthers(benchmark::State& state) {
  bench::MemoryDesign design(64);
  WIN_ModuleInit(design.ctx, 0);
  std::ofstream(plat::ProgramFolder() + "dozar.are", std::ios::binary) << "%tzm.port:0\r\n";
  TzmTimings t;
  t.stepMs = 5;
  TzmServerRec* manager = TZM_Open(nullptr, 1, kKey, &t);
  if (!manager) return state.SkipWithError("no manager");
  std::vector<TzcClientRec*> members;
  for (int i = 0; i < 3; ++i) {
    TzcClientRec* c = TZMC_Open(nullptr, 1);
    TZMC_TestSetPort(c, TZM_GetBoundPort(manager));
    TZMC_SetNoticeSink(c, [](const TzcNotice&) {});
    if (TZMC_ConnectTo(c, "anyhost") != 0 || TZMC_ReqJoinAs(c, i == 0 ? 1 : 2, kKey, "m" + std::to_string(i + 1)) <= 0)
      return state.SkipWithError("join failed");
    if (i > 0) TZMC_SetApplySink(c, Sink);
    members.push_back(c);
  }
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, 5, 6, -1, 0, 0, 100, 100);
  std::vector<double> ms;
  long want = 0;
  {
    std::lock_guard<std::mutex> g(g_m);
    g_applied = 0;
  }
  for (auto _ : state) {
    line.elementNo = int32_t(want / 2 + 1);
    want += 2;
    const auto t0 = std::chrono::steady_clock::now();
    TZMC_UpdateData(members[0], 1, 0x24010, 0, 2, 0, 0, 0, 0, sizeof line, &line);
    std::unique_lock<std::mutex> g(g_m);
    g_cv.wait_for(g, std::chrono::seconds(10), [&] { return g_applied >= want; });
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000);
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
  for (TzcClientRec* c : members) TZMC_Close(c);
  TZM_Close(manager);
}
BENCHMARK(BM_UpdateReachesBothOthers)->UseManualTime()->Iterations(500)->Unit(benchmark::kMillisecond);

void BM_ThreeMembersThousandEditsEach(benchmark::State& state) {
  const int edits = int(state.range(0));
  uint32_t seed = 1;
  for (auto _ : state) {
    tzm_scripts::ThreeMembers three;
    std::string why;
    if (!three.Start(&why)) return state.SkipWithError(why.c_str());
    const auto t0 = std::chrono::steady_clock::now();
    if (!three.Run(edits, seed++, 300)) return state.SkipWithError("the quiet markers did not arrive");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    const std::vector<std::string> want = three.ExpectedModel().Dump();
    bool equal = true;
    for (size_t i = 0; i < three.size(); ++i) equal = equal && three.at(i).model.Dump() == want;
    if (!equal) return state.SkipWithError("the copies differ");
    state.counters["records"] = double(want.size());
  }
  state.counters["edits_per_member"] = edits;
}
BENCHMARK(BM_ThreeMembersThousandEditsEach)->Arg(1000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
