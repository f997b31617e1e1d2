// Per-pair cost of the clearance checks a board check runs millions of times:
// pad against pad, line against line, line against arc and arc against arc.
// Each benchmark cycles through pairs at several distances, so near misses,
// contacts and overlaps all take their share.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/base/check/line_checks.h"
#include "core/base/check/pad_checks.h"

namespace {

DrcCheckResult Result() {
  DrcCheckResult r{};
  r.clearance = 20000;
  r.tolerance = 1000;
  r.distance = INT32_MAX;
  return r;
}

DRCLA Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DRCLA l{};
  l.kind = kDrclaLine;
  l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
  l.dx = x2 - x1, l.dy = y2 - y1;
  l.width = 25000;
  l.lineTable = 1;
  return l;
}

DRCLA Arc(int32_t cx, int32_t cy, int32_t r) {
  DRCLA a = Line(cx + r, cy, cx, cy + r);  // a counterclockwise quarter
  a.kind = kDrclaArc;
  a.dx = cx, a.dy = cy;
  a.length = r;
  return a;
}

constexpr int kSteps = 64;
int32_t Offset(int i) { return 10000 + (i % kSteps) * 1500; }  // 0.1 mm to about 1 mm

void BM_PadPadRound(benchmark::State& st) {
  DrcCheckResult r = Result();
  const DrcPadShape a{kPadRound, 30000, 0, 0, 0};
  int i = 0;
  for (auto _ : st) {
    const DrcPadShape b{kPadRound, 30000, 0, Offset(i) + 40000, Offset(i + 7) / 2};
    benchmark::DoNotOptimize(drcCheck_PadPad(a, b, &r));
    ++i;
  }
}
BENCHMARK(BM_PadPadRound);

void BM_PadPadRectOblong(benchmark::State& st) {
  DrcCheckResult r = Result();
  const DrcPadShape a{kPadRect, 40000, 25000, 0, 0};
  int i = 0;
  for (auto _ : st) {
    const DrcPadShape b{kPadOblong, 20000, 60000, Offset(i) + 50000, Offset(i + 13)};
    benchmark::DoNotOptimize(drcCheck_PadPad(a, b, &r));
    ++i;
  }
}
BENCHMARK(BM_PadPadRectOblong);

void BM_LineLine(benchmark::State& st) {
  DrcCheckResult r = Result();
  int i = 0;
  for (auto _ : st) {
    DRCLA a = Line(0, 0, 500000, 120000);
    DRCLA b = Line(20000, Offset(i) + 30000, 480000, Offset(i + 5) + 150000);
    benchmark::DoNotOptimize(drcCheck_LinLin(&a, &b, &r));
    ++i;
  }
}
BENCHMARK(BM_LineLine);

void BM_LineArc(benchmark::State& st) {
  DrcCheckResult r = Result();
  int i = 0;
  for (auto _ : st) {
    DRCLA a = Line(-400000, Offset(i) + 250000, 400000, Offset(i + 9) + 260000);
    DRCLA b = Arc(0, 0, 300000);
    benchmark::DoNotOptimize(drcCheck_LinLin(&a, &b, &r));
    ++i;
  }
}
BENCHMARK(BM_LineArc);

void BM_ArcArc(benchmark::State& st) {
  DrcCheckResult r = Result();
  int i = 0;
  for (auto _ : st) {
    DRCLA a = Arc(0, 0, 300000);
    DRCLA b = Arc(Offset(i) + 420000, Offset(i + 3) + 200000, 200000);
    benchmark::DoNotOptimize(drcCheck_LinLin(&a, &b, &r));
    ++i;
  }
}
BENCHMARK(BM_ArcArc);

}  // namespace
