// A small stop-watch: counted starts and a running total of milliseconds.
#include "core/void/stop_watch.h"

#include <chrono>
#include <cstring>

#include "core/base/heap/heap.h"

namespace {

int64_t SteadyTicks() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Shared by all watches, so swapping it while one runs makes that watch's stop subtract ticks of
// two different sources.
int64_t (*g_ticks)() = SteadyTicks;

}  // namespace

void StopWatchSetTickSource(int64_t (*ticks)()) { g_ticks = ticks ? ticks : SteadyTicks; }

StopWatch* CreateStopWatch(StopWatch* sw, const char* name) {
  if (sw) return sw;
  sw = static_cast<StopWatch*>(MemAlloc(nullptr, sizeof(StopWatch), "CreateStopWatch()"));
  // At most 31 characters of the name are copied.
  if (sw && name) std::strncpy(sw->name, name, sizeof sw->name - 1);
  return sw;
}

int DeleteStopWatch(StopWatch* sw) {
  if (sw) MemFree(nullptr, sw, "DeleteStopWatch()");
  return 0;
}

int32_t StopWatchReset(StopWatch* sw) {
  if (!sw) return -1;
  sw->total = 0;
  sw->count = 0;
  // Drops an interval still open: a stop after this adds nothing until the next start.
  sw->running = 0;
  return 0;
}

int32_t StopWatchStart(StopWatch* sw) {
  if (!sw) return -1;
  // A start while running is neither counted nor moves startTick, so nested starts form one
  // interval that the first stop ends.
  if (!sw->running) {
    ++sw->count;
    sw->running = 1;
    sw->startTick = g_ticks();
  }
  return sw->total;
}

int32_t StopWatchStop(StopWatch* sw) {
  if (!sw) return -1;
  if (sw->running) {
    sw->running = 0;
    int64_t now = g_ticks();
    // Started at 100 and stopped at 350 adds 250; a further run from 400 to 450 brings the total
    // to 300.
    sw->total += static_cast<int32_t>(now - sw->startTick);
    sw->startTick = now;
  }
  return sw->total;
}

// Leaves out the interval still running, which only a stop adds.
int32_t StopWatchTotal(const StopWatch* sw) { return sw ? sw->total : -1; }
int32_t StopWatchCount(const StopWatch* sw) { return sw ? sw->count : -1; }
