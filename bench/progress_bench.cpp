// Reports of a run on a worker thread to an open progress box: 100,000
// positions, timed on the worker while the UI thread pumps. "peak_pending" is
// the most refreshes ever waiting for the UI thread at once (the box
// coalesces them: it must stay 1). The application object comes from the
// benchmarks' Qt main (bench/support).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <thread>

#include "dialogs/tools/tools_dialogs.h"
#include "dialogs/tools/doing_dialog.h"

namespace {

constexpr int kReports = 100000;

void BM_WorkerPositions(benchmark::State& state) {
  for (auto _ : state) {
    std::atomic<bool> done{false};
    double seconds = 0;
    std::thread worker([&] {
      ProgressPort* port = DOING_Start(nullptr, "bench", 0);
      auto t0 = std::chrono::steady_clock::now();
      for (int i = 1; i <= kReports; ++i) port->Pos(i, kReports);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      DOING_End();
      done = true;
    });
    while (!done) QCoreApplication::processEvents();
    worker.join();
    state.SetIterationTime(seconds);
  }
  const int peak = zev::DoingBoxModel().PeakPendingRefreshes();
  state.counters["peak_pending"] = peak;
  if (peak > 1) state.SkipWithError("more than one refresh waited for the UI thread");
}
BENCHMARK(BM_WorkerPositions)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
