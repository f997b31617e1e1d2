// Cutting a 50 x 50 mm fill the way the voids cut it: 1,000 antipads (0.6 mm
// circles at 1 mm pitch), then 200 trace bands reaching in from outside the
// outline, one region difference each. The engine on its indexed path, on
// its plain path (the first antipads only: it copies every hole for every
// hole of every cut), and Clipper on the same cuts (circles as 64-gons) for
// scale. Counters give the time per cut.
#include <benchmark/benchmark.h>
#include <clipper.hpp>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "core/void/bool_switch.h"
#include "core/void/clearance_shape.h"
#include "core/void/nuri_bool.h"
#include "core/void/void_owner.h"

namespace {

constexpr int32_t kFill = 5000000;  // 50 mm
constexpr int32_t kPitch = 100000;  // 1 mm
constexpr int32_t kAntipadRadius = 30000;
constexpr int kAntipads = 1000;
constexpr int kBands = 200;

Heiro* Square(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  Heiro* h = nullptr;
  for (FmtXY p : {FmtXY{x0, y0}, FmtXY{x1, y0}, FmtXY{x1, y1}, FmtXY{x0, y1}})
    h = HeiroAppend(h, MakeHeiroVertex(p.x, p.y, kHeiroLine, 0, 0, 0));
  HeiroUpdateBox(h);
  return h;
}

// The antipads on a 40 x 25 grid from 5 mm in, then bands 0.3 mm wide at
// 0.5 mm pitch from above and from below, reaching 15 mm and 4 mm in.
std::vector<HeiroPtr> Cuts(int antipads) {
  std::vector<HeiroPtr> cuts;
  for (int k = 0; k < antipads; ++k)
    cuts.emplace_back(
        CircleHeiro(nullptr, 0, 500000 + (k % 40) * kPitch, 500000 + (k / 40) * kPitch, kAntipadRadius));
  for (int k = 0; k < kBands; ++k) {
    int32_t x = 25000 + (k / 2) * 50000;
    bool top = k % 2 == 0;
    cuts.emplace_back(LineBandShape(nullptr, 0, x, top ? kFill + 100000 : -100000, x, top ? 3500000 : 300000, 20000,
                                    kBandRoundEnds));
  }
  return cuts;
}

void RunCuts(benchmark::State& st, bool plain, int antipads) {
  mallopt(M_TRIM_THRESHOLD, 64 * 1048576);
  std::vector<HeiroPtr> cuts = Cuts(antipads);
  VoidBoolSetPlain(plain);
  int32_t failures = 0;
  double slowest = 0;
  for (auto _ : st) {
    Nuris* s = NurisAppendHeiro(nullptr, Square(0, 0, kFill, kFill));
    for (const HeiroPtr& c : cuts) {
      auto t0 = std::chrono::steady_clock::now();
      s = NurisOpHeiro(s, '-', c.get(), &failures);
      slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    NurisFree(s);
  }
  st.counters["slowest_cut_ms"] = slowest * 1000;
  VoidBoolSetPlain(false);
  if (failures) st.SkipWithError("a cut failed");
  st.counters["cuts"] = double(cuts.size());
  st.counters["per_cut"] = benchmark::Counter(double(cuts.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
}

void BM_FillCutsIndexed(benchmark::State& st) { RunCuts(st, false, kAntipads); }
BENCHMARK(BM_FillCutsIndexed)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain path on the first 'range' antipads and the bands.
void BM_FillCutsPlain(benchmark::State& st) { RunCuts(st, true, int(st.range(0))); }
BENCHMARK(BM_FillCutsPlain)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
// The indexed path on the same shortened lists, for comparison.
void BM_FillCutsIndexedShort(benchmark::State& st) { RunCuts(st, false, int(st.range(0))); }
BENCHMARK(BM_FillCutsIndexedShort)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

ClipperLib::Path ClipperPath(const Heiro* h) {
  ClipperLib::Path p;
  for (int32_t i = 0; i < h->count; ++i) {
    const HeiroVertex& v = (*h)[i];
    const HeiroVertex& w = (*h)[i + 1 < h->count ? i + 1 : 0];
    if (v.kind == kHeiroLine) {
      p.push_back({v.x, v.y});
      continue;
    }
    double a0 = std::atan2(double(v.y) - v.cy, double(v.x) - v.cx);
    double a1 = std::atan2(double(w.y) - v.cy, double(w.x) - v.cx);
    double sweep = a1 - a0;
    if (sweep <= 0) sweep += 2 * 3.141592653589793;
    int n = std::max(1, int(std::ceil(sweep / (2 * 3.141592653589793) * 64)));
    for (int k = 0; k < n; ++k) {
      double t = a0 + sweep * k / n;
      p.push_back({std::llround(v.cx + v.radius * std::cos(t)), std::llround(v.cy + v.radius * std::sin(t))});
    }
  }
  return p;
}

void BM_FillCutsClipper(benchmark::State& st) {
  std::vector<HeiroPtr> cuts = Cuts(kAntipads);
  std::vector<ClipperLib::Path> paths;
  for (const HeiroPtr& c : cuts) paths.push_back(ClipperPath(c.get()));
  for (auto _ : st) {
    ClipperLib::Paths fill{{{0, 0}, {kFill, 0}, {kFill, kFill}, {0, kFill}}};
    for (const ClipperLib::Path& p : paths) {
      ClipperLib::Clipper c;
      c.AddPaths(fill, ClipperLib::ptSubject, true);
      c.AddPath(p, ClipperLib::ptClip, true);
      ClipperLib::Paths out;
      c.Execute(ClipperLib::ctDifference, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      fill.swap(out);
    }
    benchmark::DoNotOptimize(fill.size());
  }
  st.counters["cuts"] = double(paths.size());
  st.counters["per_cut"] = benchmark::Counter(double(paths.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillCutsClipper)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
