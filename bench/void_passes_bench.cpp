// The automatic void on the seeded synthetic boards: every fill of the
// standard board (157.6 mm, 100 fills) and of the ten-times board (488 mm,
// 200 fills) voided once as the command does, and one void of a 50 x 50 mm
// fill around a 32 x 32 ball field and 1,000 vias. Targets: under 0.3 s, 2 s
// and 25 ms. Peak RSS and the heap's largest in-use bytes seen between voids
// are reported beside the times. The boards are voided with the parts and
// signal passes ahead on worker threads (one per processor); the same on one
// thread, and the literal path (one thread, plain booleans, every page
// walked, every merge made), are timed beside them for scale.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <memory>
#include <thread>

#include "bench/bench_board.h"
#include "bench/voided_planes_digest.h"
#include "core/void/bool_switch.h"
#include "core/void/passes/void_net_index.h"
#include "tests/support/seeded_board.h"

namespace {

struct Board : void_passes_test::VoidDesign {
  void TestBody() override {}
};

std::unique_ptr<Board> OpenBoard(uint32_t storeMb) {
  bench::Folder();
  auto b = std::make_unique<Board>();
  b->storeBytes = storeMb * 1048576u;
  b->SetUp();
  return b;
}

void Report(benchmark::State& st, size_t heapPeak) {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  st.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
  st.counters["heap_peak_MB"] = double(heapPeak) / 1048576.0;
}

enum class Path { kThreaded, kOneThread, kLiteral };

// The CPU time of every thread of the process so far.
double ProcessCpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// The CPU time of every thread spent voiding (the heap readings between the
// fills left out), in "cpu_s" beside the wall time: on a busy machine the
// wall time of the worker threads says more about the load than the void.
double VoidAllFills(benchmark::State& st, const seeded_board::Params& def, uint32_t storeMb, Path path) {
  mallopt(M_TRIM_THRESHOLD, 64 * 1048576);
  VoidBoolSetPlain(path == Path::kLiteral);
  const int threads = path == Path::kThreaded ? int(std::max(2u, std::thread::hardware_concurrency())) : 1;
  size_t heapPeak = 0;
  double cpu = 0;
  for (auto _ : st) {
    st.PauseTiming();
    std::unique_ptr<Board> b = OpenBoard(storeMb);
    std::vector<DAMPageNo> fills = seeded_board::Build(*b, def);
    st.ResumeTiming();
    // A batch: the signal data's boxes are made once, on the first fill of
    // each level.
    VoidNetIndexScope index(b->ctx);
    // The heap is read outside the timing: mallinfo2 walks every free chunk,
    // which grows with the board.
    const double cpuStart = ProcessCpuSeconds();
    double cpuOutside = 0;
    std::vector<int> codes = seeded_board::VoidAll(b->ctx, fills, threads, nullptr, nullptr, [&] {
      st.PauseTiming();
      const double pausedAt = ProcessCpuSeconds();
      heapPeak = std::max(heapPeak, size_t(mallinfo2().uordblks));
      cpuOutside += ProcessCpuSeconds() - pausedAt;
      st.ResumeTiming();
    });
    cpu += ProcessCpuSeconds() - cpuStart - cpuOutside;
    if (std::count(codes.begin(), codes.end(), kVoidDone) != std::ptrdiff_t(codes.size()))
      st.SkipWithError("a fill did not void");
    st.PauseTiming();
    bench::DigestStoredPieces(std::array<int16_t, 4>{1, 2, 3, 4});
    b->TearDown();
    st.ResumeTiming();
  }
  VoidBoolSetPlain(false);
  st.counters["threads"] = threads;
  const double perIteration = cpu / double(std::max<benchmark::IterationCount>(st.iterations(), 1));
  st.counters["cpu_s"] = perIteration;
  Report(st, heapPeak);
  return perIteration;
}

void BM_VoidStandardBoard(benchmark::State& st) { VoidAllFills(st, seeded_board::kStandard, 256, Path::kThreaded); }
void BM_VoidStandardBoardOneThread(benchmark::State& st) {
  VoidAllFills(st, seeded_board::kStandard, 256, Path::kOneThread);
}
void BM_VoidStandardBoardLiteral(benchmark::State& st) {
  VoidAllFills(st, seeded_board::kStandard, 256, Path::kLiteral);
}
void BM_VoidTenTimesBoard(benchmark::State& st) { VoidAllFills(st, seeded_board::kTenTimes, 1024, Path::kThreaded); }
void BM_VoidTenTimesBoardOneThread(benchmark::State& st) {
  VoidAllFills(st, seeded_board::kTenTimes, 1024, Path::kOneThread);
}
void BM_VoidTenTimesBoardLiteral(benchmark::State& st) {
  VoidAllFills(st, seeded_board::kTenTimes, 1024, Path::kLiteral);
}

// How the void grows with the board: the standard board n times over at its
// density (n x its fills too), voided on worker threads. Linear growth keeps
// the wall time per fill ("s_per_fill", printed with its SI prefix) and the
// CPU time of every thread per fill ("cpu_s_per_fill") level from n = 1 to
// 30.
void BM_VoidScaledBoard(benchmark::State& st) {
  const double n = double(st.range(0));
  const seeded_board::Params def = seeded_board::ScaledStandard(n);
  const double cpu = VoidAllFills(st, def, uint32_t(std::max(256.0, 110 * n)), Path::kThreaded);
  st.counters["fills"] = def.fills;
  st.counters["s_per_fill"] =
      benchmark::Counter(def.fills, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  st.counters["cpu_s_per_fill"] = cpu / def.fills;
}

void VoidBallField(benchmark::State& st, Path path) {
  mallopt(M_TRIM_THRESHOLD, 64 * 1048576);
  VoidBoolSetPlain(path == Path::kLiteral);
  std::unique_ptr<Board> b = OpenBoard(64);
  DAMPageNo fillNo = seeded_board::BuildBallField(*b, 1);
  VoidNetIndexScope index(b->ctx);
  size_t heapPeak = 0;
  for (auto _ : st) {
    DataPH* fill = DAM_GetPageHeader(DAM_GetPage(b->dam(), fillNo));
    TLV_SetActiveLevel(DDM_Open_LevelTable(b->ctx), 1);
    fill->status |= kPageStsHighlighted;
    VoidSettings vs = seeded_board::SettingsFor(fill);
    int code = -1;
    VoidOpeBack* ob = DDM_AutoVoid(nullptr, b->ctx, fill, &vs, nullptr, &code);
    st.PauseTiming();
    if (code != kVoidDone) st.SkipWithError("the fill did not void");
    heapPeak = std::max(heapPeak, size_t(mallinfo2().uordblks));
    DDM_AutoVoidOpeBack(nullptr, b->ctx, ob);
    st.ResumeTiming();
  }
  VoidBoolSetPlain(false);
  Report(st, heapPeak);
  b->TearDown();
}

void BM_VoidBallField(benchmark::State& st) { VoidBallField(st, Path::kOneThread); }
void BM_VoidBallFieldLiteral(benchmark::State& st) { VoidBallField(st, Path::kLiteral); }

}  // namespace

BENCHMARK(BM_VoidStandardBoard)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VoidStandardBoardOneThread)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VoidStandardBoardLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VoidTenTimesBoard)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VoidTenTimesBoardOneThread)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VoidTenTimesBoardLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VoidScaledBoard)
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_VoidBallField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoidBallFieldLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);
