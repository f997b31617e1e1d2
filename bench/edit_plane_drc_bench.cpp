// The plane check after an edit (the check runs after every plane edit) on
// a plane of 3,000 edges (an outline of 900 and 100 islands of 21), and the
// registration of an edited plane of 8,000 records, check included.
// Targets: under 20 ms each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/plane_bench_design.h"
#include "editor/planes/plane_drc.h"
#include "editor/planes/plane_register.h"

namespace {

using plane_work_test::Contour;
using plane_work_test::PlaneDrcDesign;
using plane_bench::Bench;
using plane_bench::Design;
using plane_bench::Gon;


// An outline of 'outline' vertices about the origin with islands of
// 'islandSides' vertices on a 10 x 10 grid inside it.
std::vector<Contour> Plane(int outline, int islandSides) {
  std::vector<Contour> c{PlaneDrcDesign::Outline(Gon(outline, 0, 0, 20000000))};
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      c.push_back(PlaneDrcDesign::Island(Gon(islandSides, -9000000 + 2000000 * i, -9000000 + 2000000 * j, 500000)));
  return c;
}

Bench& Shared() {
  static Bench b;
  return b;
}

void BM_PlaneCheckAfterAnEdit(benchmark::State& st) {
  Bench& b = Shared();
  DataPH* p = b.d->Plane(Plane(900, 21));
  for (auto _ : st)
    if (PlaneDrc(p, 2, 1, kPlaneDrcEdit) != 0) st.SkipWithError("the plane is not clean");
}
BENCHMARK(BM_PlaneCheckAfterAnEdit)->Unit(benchmark::kMillisecond);

void BM_RegisterAnEditedPlaneOf8000Records(benchmark::State& st) {
  Bench& b = Shared();
  // An outline of 2 + 3,998 records and 100 islands of 2 + 38.
  DataPH* p = b.d->Plane(Plane(3998, 38));
  if (p->cnt != 8000) st.SkipWithError("not 8,000 records");
  b.d->Load(p);
  for (auto _ : st)
    if (PzbEditRegister(0, nullptr, kPzbRegisterEdited) != 1) st.SkipWithError("refused");
}
BENCHMARK(BM_RegisterAnEditedPlaneOf8000Records)->Unit(benchmark::kMillisecond);

}  // namespace
