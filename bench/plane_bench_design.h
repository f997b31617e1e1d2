// The design the plane benchmarks build their planes in (the plane tests'
// fixture on a bigger store), and a regular polygon to build them from.
#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_board.h"
#include "tests/editor/planes/plane_drc_fixture.h"

namespace plane_bench {

struct Design : plane_work_test::PlaneDrcDesign {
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

// A regular n-gon of radius r about (cx, cy).
inline std::vector<std::pair<int32_t, int32_t>> Gon(int n, int32_t cx, int32_t cy, int32_t r) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.141592653589793 * i / n;
    out.push_back({cx + int32_t(std::lround(r * std::cos(a))), cy + int32_t(std::lround(r * std::sin(a)))});
  }
  return out;
}

}  // namespace plane_bench
