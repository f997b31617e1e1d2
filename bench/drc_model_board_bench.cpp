// The whole design rule check and the Gerber output on a shared model board
// (TOLVA_MODEL_PRESET: small, medium or large; medium when unset): the board
// built from its model with every plane voided, or read from the file a
// first run saved it to (bench/voided_model_board.h; untimed), then the
// check's wiring group on every copper level with the seeded boards' check
// tables (rule 1 at 0.2 mm, every finding on one error level,
// the report written), on worker threads and on one thread, and the Gerber
// output of the copper levels (one RS-274X file per level). The counters say
// how many findings the run held, how many of them are pairs of one net and
// how many have no line in the written report ('unreported', 0 when the
// report holds every finding; the report's message lines, 'messages', come
// before them). The one-thread run's report is model-1.drc
// beside model.drc. The check's own passes (BM_DrcOwnPasses...) are the
// same runs with the planes' inward plane-line copies made by an untimed
// run first and kept for the timed ones: what is left is the conversions,
// the fill and hatching checks, the pair tests, the marks and the report
// (the whole check's time less theirs is the copies'). Targets on the
// medium board: the check under 2 s; on the large board the check under
// 30 s, eight threads at least twice as fast as one, and the Gerber output
// under 3 s. The planes' inward copies are kept in a memo once made: the
// first check run pays for them, and the Gerber output after the checks
// finds them (the memo counters say how many copies each way).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "bench/bench_board.h"
#include "bench/offset_memo_counters.h"
#include "bench/voided_model_board.h"
#include "core/base/progress/progress.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/drc_param.h"
#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_fill_offsets.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_state.h"
#include "editor/drc/drc_threads.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/editor/drc/drc_report_findings.h"
#include "tests/support/gerber_request.h"
#include "tests/support/drc_no_windows.h"

namespace {

// The run's window: takes the findings the run holds when its error output
// begins, to be compared with the written report's lines.
struct CountingPort : ProgressPort {
  const DRCParam* param = nullptr;
  drc_report_findings::Findings findings;
  void Text(const char* utf8) override {
    if (utf8 && std::string(utf8).rfind("[ＤＲＣエラー出力]", 0) == 0) findings.Take(param);
  }
  void Pos(int32_t, int32_t) override {}
  int IsCancel() override { return 0; }
};
CountingPort g_port;
ProgressPort* Start(plat::Hwnd, const char*, int) { return &g_port; }
constexpr DrcRunUi kCounting{&Start, &drc_no_windows::NoEnd, &drc_no_windows::GoOn, &drc_no_windows::NoNotice};

// The voided board with the check's tables, made on first use and kept for
// the process.
struct Made {
  voided_model_board::Voided& v = voided_model_board::Get();
  voided_model_board::ModelDesign* d = v.d.get();
  model_board::Board& board = v.board;
  bool ok = v.ok;

  Made() {
    if (ok) seeded_board::CheckTables(v.d->ctx, seeded_board::Params{});
  }
};

Made& Board() {
  static Made made;
  return made;
}

void ReportPeakRss(benchmark::State& st) {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  st.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
}

// The one-thread run writes a report of its own, so that it can be compared
// with the eight threads' (TOLVA_BENCH_DIR keeps both).
std::string ReportName(int threads) { return threads == 1 ? "model-1.drc" : "model.drc"; }

// One whole run of the check, writing its report; false when it did not
// reach its end.
bool RunOnce(Made& m, const std::string& dir, int threads, int32_t* errors) {
  DrcKept_Reset();
  DRCParam* param = DDM_Open_DRCParam(m.d->ctx);
  g_port.param = param;
  param->flags = kDrcRoutingParts | kDrcCommonLevel;
  std::memset(param->outputs, 0, sizeof param->outputs);
  param->outputs[kDrcOutErrors].on = 1;
  std::strcpy(param->outputs[kDrcOutErrors].path, plat::WindowsPath(dir + ReportName(threads)).c_str());
  int32_t warning = 0, outline = 0;
  return DrcRun_Execute(nullptr, param, errors, &warning, &outline) == 1;
}

// 'copiesMade': an untimed run on every thread makes the inward copies
// first, and an outer DrcFillOffsetsRun keeps them for the timed runs.
void RunCheck(benchmark::State& st, int threads, bool copiesMade) {
  Made& m = Board();
  if (!m.ok) return st.SkipWithError("a void failed");
  const std::string dir = bench::Folder();
  DrcRun_SetUi(&kCounting);
  int32_t errors = 0;
  std::optional<DrcFillOffsetsRun> copies;
  if (copiesMade) {
    copies.emplace();
    DrcThreads_Set(0);
    if (!RunOnce(m, dir, threads, &errors)) return st.SkipWithError("the run did not reach its end");
  }
  DrcThreads_Set(threads);
  const offset_memo_counters::Since memo;
  for (auto _ : st)
    if (!RunOnce(m, dir, threads, &errors)) st.SkipWithError("the run did not reach its end");
  DrcThreads_Set(0);
  DrcRun_SetUi(nullptr);
  // Every finding the run holds has its line in the report ('unreported' 0)
  // unless the report leaves it out by rule (pairs of one net: 'one_net').
  // The run's message lines (a fill left out of the check) come before the
  // findings; the error total counts both.
  const size_t held = g_port.findings.texts.size();
  const size_t messages = static_cast<size_t>(errors) > held ? static_cast<size_t>(errors) - held : 0;
  const drc_report_findings::Compared c =
      drc_report_findings::Compare(g_port.findings, dir + ReportName(threads), messages);
  st.counters["errors"] = errors;
  st.counters["held"] = static_cast<double>(held);
  st.counters["messages"] = static_cast<double>(messages);
  st.counters["unreported"] = static_cast<double>(c.missing);
  st.counters["one_net"] = static_cast<double>(g_port.findings.oneNet);
  st.counters["threads"] = threads == 0 ? DrcThreads_Count() : threads;
  memo.Report(st);
  ReportPeakRss(st);
}

void BM_DrcModelBoard(benchmark::State& st) { RunCheck(st, 0, false); }
void BM_DrcModelBoardOneThread(benchmark::State& st) { RunCheck(st, 1, false); }
void BM_DrcOwnPasses(benchmark::State& st) { RunCheck(st, 0, true); }
void BM_DrcOwnPassesOneThread(benchmark::State& st) { RunCheck(st, 1, true); }

void BM_GerberModelBoard(benchmark::State& st) {
  Made& m = Board();
  if (!m.ok) return st.SkipWithError("a void failed");
  GbOutParam p{};
  gerber_request::Whole(m.d->ctx, plat::WindowsPath(bench::Folder()), "model", m.board.levels, &p);
  const offset_memo_counters::Since memo;
  for (auto _ : st)
    if (GbOutRun(nullptr, &p) != 1) st.SkipWithError("the Gerber output stopped");
  GbParamFree(&p);
  memo.Report(st);
  ReportPeakRss(st);
}

}  // namespace

// Three runs each, one run per repetition, so that the median is printed.
BENCHMARK(BM_DrcModelBoard)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_DrcModelBoardOneThread)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_GerberModelBoard)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
// The copies made once for three timed runs: their mean is printed.
BENCHMARK(BM_DrcOwnPasses)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrcOwnPassesOneThread)->Unit(benchmark::kMillisecond)->Iterations(3);
