// The Gerber output of every copper level of a shared model board with its
// planes voided (TOLVA_MODEL_PRESET: small, medium or large, or the crossed
// boards crossed-small, crossed-medium and crossed-large, whose planes on
// every layer are crossed by tracks and void into many thousand pieces;
// medium when unset): one RS-274X file per level with that level as its via
// level, a D-code on every base size. The voided board is read from its saved
// design file (bench/voided_model_board.h), so the void pass is not in the
// run. Target on the large and the crossed large board: under 3 s. Peak RSS
// is reported beside the time. The planes' inward copies are kept in a memo
// once made, so the first run after the board is read pays for them and the
// later runs find them: 'first_run_ms' and 'later_runs_ms' (their mean) tell
// the two apart, the memo counters say how many copies each way.
// 'first_run_cpu_ms' is the processor time of every thread of the process
// over the first run: on a shared machine the wall time follows the load,
// this much less.
// TOLVA_GERBER_THREADS: the workers that make the copies (the free cores
// when unset, which on a shared machine change from run to run).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "bench/offset_memo_counters.h"
#include "bench/voided_model_board.h"
#include "editor/drc/drc_threads.h"
#include "editor/plot/gb_run.h"
#include "platform/paths.h"
#include "tests/support/gerber_request.h"

namespace {

// User and system time of every thread of the process so far.
double ProcessCpuMs() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(ru.ru_utime) + ms(ru.ru_stime);
}

void BM_GerberModelBoard(benchmark::State& st) {
  voided_model_board::Voided& v = voided_model_board::Get();
  // A fill the void refused stays as stored and is written so: the writer's
  // time is still measured (the board is then not saved, and voided again by
  // the next run).
  st.counters["all_fills_voided"] = v.ok ? 1 : 0;
  GbOutParam p{};
  gerber_request::Whole(v.d->ctx, plat::WindowsPath(bench::Folder()), "model", v.board.levels, &p);
  const char* threads = std::getenv("TOLVA_GERBER_THREADS");
  DrcThreads_Set(threads && *threads ? std::atoi(threads) : 0);
  st.counters["threads"] = DrcThreads_Count();
  const offset_memo_counters::Since memo;
  std::vector<double> ms;
  double firstCpuMs = 0;
  for (auto _ : st) {
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = ProcessCpuMs();
    if (GbOutRun(nullptr, &p) != 1) st.SkipWithError("the run failed");
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (ms.size() == 1) firstCpuMs = ProcessCpuMs() - cpu0;
  }
  GbParamFree(&p);
  DrcThreads_Set(0);
  memo.Report(st);
  if (!ms.empty()) st.counters["first_run_ms"] = ms[0];
  if (!ms.empty()) st.counters["first_run_cpu_ms"] = firstCpuMs;
  if (ms.size() > 1) st.counters["later_runs_ms"] = (std::accumulate(ms.begin(), ms.end(), 0.0) - ms[0]) / double(ms.size() - 1);
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  st.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
}

}  // namespace

BENCHMARK(BM_GerberModelBoard)->Unit(benchmark::kMillisecond)->Iterations(3);
