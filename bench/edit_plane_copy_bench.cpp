// The plane copy command's work on a plane of 3,000 vertices: the work-area
// check and ten copies, each a new page with its own element number and
// announced to the member client. Target: under 20 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/plane_bench_design.h"
#include "editor/planes/plane_edit_undo.h"
#include "editor/planes/plane_whole_ops.h"

namespace {

using plane_work_test::PlaneDrcDesign;
using plane_bench::Bench;
using plane_bench::Design;
using plane_bench::Gon;


void BM_CopyAPlaneOf3000VerticesTenTimes(benchmark::State& st) {
  Bench b;
  const auto gon = Gon(3000, 0, 0, 5000000);
  DataPH* p = b.d->Plane({PlaneDrcDesign::Outline(gon)});
  b.d->Load(p);
  for (auto _ : st) {
    if (PzbEditRepeatCheck(PzbEditGet(), 0, 0, 11000000, 0, 10) != 10 || !PzbEditRepeatCopy(PzbEditGet(), kPzbUndoRepeatCopy, {11000000, 0}, 10))
      st.SkipWithError("not copied");
    st.PauseTiming();
    PzbEditUndo(PzbEditGet());  // the copies deleted again
    st.ResumeTiming();
  }
}
BENCHMARK(BM_CopyAPlaneOf3000VerticesTenTimes)->Unit(benchmark::kMillisecond);

}  // namespace
