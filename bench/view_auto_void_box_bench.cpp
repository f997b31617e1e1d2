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
#include <thread>

#include "bench/auto_void_cmd_board.h"
#include "platform/ui_thread.h"

namespace {

using auto_void_seeded::CmdBoard;

void AutoVoidWithBox(benchmark::State& st, const seeded_board::Params& def, uint32_t storeMb) {
  int notVoided = 0;
  bench::AutoVoidFreshBoards(
      st, def, storeMb,
      [&](CmdBoard& b) {
        std::atomic<bool> done{false};
        std::thread command([&] {
          auto_void_seeded::VoidFills(b, b.fills.size(), [&](size_t) { ++notVoided; });
          done = true;
          plat::PostToUiThread([] {});  // wakes the UI thread's wait
        });
        // The UI thread sleeps between events, as the program's does.
        while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        command.join();
        QCoreApplication::processEvents();
      },
      [](CmdBoard&) {});
  st.counters["not_voided"] = notVoided;
}

BENCHMARK_CAPTURE(AutoVoidWithBox, StandardBoard, seeded_board::kStandard, 256u)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(AutoVoidWithBox, TenTimesBoard, seeded_board::kTenTimes, 1024u)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
