// The part delete command's steps through the command thread, on the
// selection tests' design with 400 placed two-pin parts beside the one the
// steps take: the pick and its declined question, the confirmed delete, and
// its take back, each timed from the answer to the command's next wait.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_board.h"
#include "bench/command_steps.h"
#include "core/db/pages/environ_access.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_records.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

constexpr int kDelete = 40176, kDeletePick = 38, kSure = 8;
constexpr int32_t kMm = 100000;

struct Board : bench::Steps<tolva::test::CommandThread<tolva::test::SelEngineFixture>> {
  Board() {
    if (!Ok()) return;
    ENV_Initialize(ctx);
    DataPH* shape = Shape("RES");
    if (!shape) return;
    for (int i = 0; i < 400; ++i)
      Place(shape, ("R" + std::to_string(i + 2)).c_str(), (10 + (i % 20) * 5) * kMm, (i / 20) * 5 * kMm);
    Place(shape, "R1", 0, 0);
    Quiet();
  }
  void Quiet() { Forget(nullptr); }
  // A shape of two pads 1 mm apart in a 2 mm body, written into the run's
  // folder and loaded.
  DataPH* Shape(const char* name) {
    chi_test::ChiImage img;
    img.body[0] = -kMm, img.body[1] = -kMm, img.body[2] = kMm, img.body[3] = kMm;
    for (int i = 0; i < 2; ++i) {
      chi_test::Pad p;
      p.x = -kMm / 2 + i * kMm, p.viaNo = 5, p.pinNo = int16_t(i + 1), p.name = std::to_string(i + 1);
      img.pads.push_back(p);
    }
    const std::string dir = bench::Folder();
    if (!plat::os::ReplaceFileContent(dir + name + ".chi", img.Build())) return nullptr;
    return ChiShapeLoad(ctx, plat::WindowsPath(dir).c_str(), name, 1, nullptr);
  }
  void Place(DataPH* shape, const char* assign, int32_t x, int32_t y) {
    DataPH* part = PDP_AllocNewDataArea_Sym();
    PDP_MakeQnSymbolData(ctx, part, shape, "P", assign, x, y, 0, kPdpSideFront);
    PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, 0);
    TZMC_ReqElementNo(TZMC_GetClient(), &PdpSymRecord(part)->elementNo, 1);
    DDM_OneSymAndShpEmulationQN(ctx, part);
  }
  bool Start() { return Steps::Start(kDelete, kDeletePick); }
  bool Pick() { return At(0, 0, DIN_REQ_CLICK, kSure); }
  bool Answer(bool yes) { return Click(yes, DIN_REQ_POINT, kDeletePick); }
  bool TakeBack() { return Back(DIN_REQ_POINT, kDeletePick); }
};

void BM_PartDeletePickAndDecline(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start()) return state.SkipWithError("set-up");
  for (auto _ : state) {
    BENCH_STEP(state, b.Pick());
    BENCH_STEP(state, b.Answer(false));
    b.Quiet();
  }
  b.End();
}
BENCHMARK(BM_PartDeletePickAndDecline)->Apply(bench::StepRun);

// The confirmed delete alone; back gives the part back, untimed.
void BM_PartDeleteCommit(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start()) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    const bool picked = b.Pick();
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    BENCH_STEP(state, b.Answer(true));
    state.PauseTiming();
    const bool back = b.TakeBack();
    state.ResumeTiming();
    BENCH_STEP(state, back);
  }
  b.End();
}
BENCHMARK(BM_PartDeleteCommit)->Apply(bench::StepRun);

// Back after a delete: the part given back.
void BM_PartDeleteTakeBack(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start()) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    const bool deleted = b.Pick() && b.Answer(true);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, deleted);
    BENCH_STEP(state, b.TakeBack());
  }
  b.End();
}
BENCHMARK(BM_PartDeleteTakeBack)->Apply(bench::StepRun);

}  // namespace
