// A corner move of the plane edit command as it commits: the vertex moved in
// the plane edit work and the plane registered over its page with the plane
// check, on a plane of 3,000 vertices. Target: under 20 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_board.h"
#include "editor/planes/plane_edit_draw.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_register.h"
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

void BM_CornerMoveOnAPlaneOf3000Vertices(benchmark::State& st) {
  Bench b;
  std::vector<std::pair<int32_t, int32_t>> gon;
  for (int i = 0; i < 3000; ++i) {
    const double a = 2 * 3.141592653589793 * i / 3000;
    gon.push_back({int32_t(std::lround(20000000 * std::cos(a))), int32_t(std::lround(20000000 * std::sin(a)))});
  }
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
    if (PzbEditRegister(0, 1, 0, nullptr, kPzbRegisterEdited) != 1) st.SkipWithError("registration refused");
    moved = !moved;
  }
}
BENCHMARK(BM_CornerMoveOnAPlaneOf3000Vertices)->Unit(benchmark::kMillisecond);

}  // namespace
