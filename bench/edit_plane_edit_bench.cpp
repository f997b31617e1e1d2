// A corner move of the plane edit command as it commits: the vertex moved in
// the plane edit work and the plane registered over its page with the plane
// check, on a plane of 3,000 vertices. Target: under 20 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/plane_bench_design.h"
#include "editor/planes/plane_edit_draw.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_register.h"

namespace {

using plane_work_test::PlaneDrcDesign;
using plane_bench::Bench;
using plane_bench::Design;
using plane_bench::Gon;


void BM_CornerMoveOnAPlaneOf3000Vertices(benchmark::State& st) {
  Bench b;
  const auto gon = Gon(3000, 0, 0, 20000000);
  DataPH* p = b.d->Plane({PlaneDrcDesign::Outline(gon)});
  b.d->Load(p);
  PzbEditWork& w = PzbEditGet();
  const int32_t v = PzbEditFirst(0) + 1500;
  const FmtXY home = PzbEditAbs(0, v);
  const FmtXY out{home.x - 1000, home.y};
  bool moved = false;
  for (auto _ : st) {
    w.figure = 0;
    w.vertex = v;
    if (!PzbEditMoveVertex(moved ? home : out)) st.SkipWithError("move refused");
    if (PzbEditRegister(0, nullptr, kPzbRegisterEdited) != 1) st.SkipWithError("registration refused");
    moved = !moved;
  }
}
BENCHMARK(BM_CornerMoveOnAPlaneOf3000Vertices)->Unit(benchmark::kMillisecond);

}  // namespace
