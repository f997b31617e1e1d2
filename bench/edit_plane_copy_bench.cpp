// The plane copy command's work on a plane of 3,000 vertices: the work-area
// check and ten copies, each a new page with its own element number and
// announced to the member client. Target: under 20 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_board.h"
#include "editor/planes/plane_edit_undo.h"
#include "editor/planes/plane_whole_ops.h"
#include "tests/editor/planes/plane_drc_fixture.h"

namespace {

using plane_work_test::PlaneDrcDesign;

struct Design : PlaneDrcDesign {
  void TestBody() override {}
};

struct Bench {
  std::unique_ptr<Design> d;
  Bench() {
    bench::Folder();
    d = std::make_unique<Design>();
    d->storeBytes = 256u * 1048576u;
    d->SetUp();
  }
  ~Bench() { d->TearDown(); }
};

void BM_CopyAPlaneOf3000VerticesTenTimes(benchmark::State& st) {
  Bench b;
  std::vector<std::pair<int32_t, int32_t>> gon;
  for (int i = 0; i < 3000; ++i) {
    const double a = 2 * 3.141592653589793 * i / 3000;
    gon.push_back({int32_t(std::lround(5000000 * std::cos(a))), int32_t(std::lround(5000000 * std::sin(a)))});
  }
  DataPH* p = b.d->Plane({PlaneDrcDesign::Outline(gon)});
  b.d->Load(p);
  for (auto _ : st) {
    if (PzbEditRepeatCheck(0, 0, 11000000, 0, 10) != 10 || !PzbEditRepeatCopy(kPzbUndoRepeatCopy, {11000000, 0}, 10))
      st.SkipWithError("not copied");
    st.PauseTiming();
    PzbEditUndo();  // the copies deleted again
    st.ResumeTiming();
  }
}
BENCHMARK(BM_CopyAPlaneOf3000VerticesTenTimes)->Unit(benchmark::kMillisecond);

}  // namespace
