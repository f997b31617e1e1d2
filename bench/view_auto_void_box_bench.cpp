// The automatic void command as the program runs it: the command on a
// thread of its own while the UI thread pumps, each void with its progress
// box open (offscreen). Every fill of the standard board (100 fills) and of
// the ten-times board (200 fills) voided one after another through one run
// of the command, as bench/edit_void_cmds_bench voids them without a box;
// the difference is what the box and its reports add. Goal on the ten-times
// board: 1 s. Counters: the fills left in place, and how many texts and
// positions the box was sent (the box itself draws at most once a frame).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <thread>

#include "bench/bench_board.h"
#include "platform/ui_thread.h"
#include "tests/editor/planes/auto_void_seeded_run.h"

namespace {

using auto_void_seeded::CmdBoard;

void AutoVoidWithBox(benchmark::State& st, const seeded_board::Spec& spec, uint32_t storeMb) {
  int notVoided = 0;
  for (auto _ : st) {
    st.PauseTiming();
    bench::Folder();
    auto board = std::make_unique<CmdBoard>(storeMb, &spec);
    st.ResumeTiming();
    std::atomic<bool> done{false};
    std::thread command([&] {
      auto_void_seeded::VoidFills(*board, board->fills.size(), [&](size_t) { ++notVoided; });
      done = true;
      plat::PostToUiThread([] {});  // wakes the UI thread's wait
    });
    // The UI thread sleeps between events, as the program's does.
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    command.join();
    QCoreApplication::processEvents();
    st.PauseTiming();
    board.reset();
    st.ResumeTiming();
  }
  st.counters["not_voided"] = notVoided;
}

void BM_AutoVoidBoxStandardBoard(benchmark::State& st) { AutoVoidWithBox(st, seeded_board::kStandard, 256); }
void BM_AutoVoidBoxTenTimesBoard(benchmark::State& st) { AutoVoidWithBox(st, seeded_board::kTenTimes, 1024); }
BENCHMARK(BM_AutoVoidBoxStandardBoard)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoVoidBoxTenTimesBoard)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
