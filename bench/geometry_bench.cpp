// Per-call cost of the hot geometry primitives: point-to-line distance and
// segment crossing (what a segment-to-segment distance is made of), line-arc,
// arc-arc and line-circle intersection, and the splitting of arcs into chords.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/base/geometry/arc_chords.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/intersect.h"
#include "core/base/heap/heap.h"

namespace {

// A fixed spread of segments so the branches are not all taken one way.
std::vector<int32_t> Coordinates(int n) {
  std::vector<int32_t> v(n);
  uint32_t s = 12345;
  for (int& x : v) {
    s = s * 1103515245u + 12345u;
    x = static_cast<int32_t>(s >> 8) % 2000000 - 1000000;
  }
  return v;
}

void BM_PointToLineDistance(benchmark::State& st) {
  auto c = Coordinates(1024 * 6);
  size_t i = 0;
  for (auto _ : st) {
    const int32_t* p = &c[(i++ % 1024) * 6];
    benchmark::DoNotOptimize(DistanceF(p[0], p[1], p[2], p[3], p[4], p[5]));
  }
}
BENCHMARK(BM_PointToLineDistance);

void BM_SegmentSegmentCross(benchmark::State& st) {
  auto c = Coordinates(1024 * 8);
  size_t i = 0;
  FmtXY out;
  for (auto _ : st) {
    const int32_t* p = &c[(i++ % 1024) * 8];
    benchmark::DoNotOptimize(LineLineCross(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], &out));
  }
}
BENCHMARK(BM_SegmentSegmentCross);

// Segment-to-segment distance as callers build it: 0 when they cross, else the
// least of the four end-to-segment distances.
void BM_SegmentSegmentDistance(benchmark::State& st) {
  auto c = Coordinates(1024 * 8);
  size_t i = 0;
  FmtXY out;
  for (auto _ : st) {
    const int32_t* p = &c[(i++ % 1024) * 8];
    double d = 0;
    if (LineLineCross(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], &out) != 1) {
      d = DistanceF(p[0], p[1], p[4], p[5], p[6], p[7]);
      d = std::min(d, DistanceF(p[2], p[3], p[4], p[5], p[6], p[7]));
      d = std::min(d, DistanceF(p[4], p[5], p[0], p[1], p[2], p[3]));
      d = std::min(d, DistanceF(p[6], p[7], p[0], p[1], p[2], p[3]));
    }
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_SegmentSegmentDistance);

void BM_LineCircle(benchmark::State& st) {
  double x[2], y[2];
  double c = -10;
  for (auto _ : st) {
    c = c < -200 ? -10 : c - 1;
    benchmark::DoNotOptimize(Kouten_LineCircle(1, 2, c, 0, 0, 100, x, y));
  }
}
BENCHMARK(BM_LineCircle);

void BM_LineArcCross(benchmark::State& st) {
  FmtXY out[2];
  int32_t y = 0;
  for (auto _ : st) {
    y = y > 90000 ? -90000 : y + 997;
    benchmark::DoNotOptimize(LineArcCross(-200000, y, 200000, y + 500, 100000, 0, 0, 100000, 0, 0, 100000, out));
  }
}
BENCHMARK(BM_LineArcCross);

// An upper half circle against full circles of the same radius sliding along
// its diameter: two crossings, one of them on the half circle.
void BM_ArcArcCross(benchmark::State& st) {
  FmtXY out[2];
  int32_t x = 0;
  for (auto _ : st) {
    x = x > 190000 ? 10000 : x + 997;
    benchmark::DoNotOptimize(
        ArcArcCrossPointCalcEx(100000, 0, -100000, 0, 0, 0, 100000, x + 100000, 0, x + 100000, 0, x, 0, 100000, out));
  }
}
BENCHMARK(BM_ArcArcCross);

void BM_ArcToPiece(benchmark::State& st) {
  const int32_t r = static_cast<int32_t>(st.range(0));
  for (auto _ : st) {
    int count;
    FmtXY* pts = ArcToPiece(306, 0, 0, r, 0, 0, r, r, 0, &count);
    benchmark::DoNotOptimize(pts);
    MemFree(nullptr, pts, "bench");
  }
}
// Quarter arcs in each radius class: 16, 48, 142 and 472 points.
BENCHMARK(BM_ArcToPiece)->Arg(100000)->Arg(500000)->Arg(5000000)->Arg(70000000);

}  // namespace
