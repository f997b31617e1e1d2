// A small stop-watch over the steady millisecond clock.
#pragma once
#include <cstdint>

struct StopWatch {
  int32_t total;      // milliseconds
  int64_t startTick;  // at the last start
  int32_t count;      // starts
  int32_t running;
  char name[32];
};

// A non-null record is returned as it is; otherwise a new one named 'name'.
StopWatch* CreateStopWatch(StopWatch* sw, const char* name);
int DeleteStopWatch(StopWatch* sw);
// Each returns -1 for a null record.
int32_t StopWatchReset(StopWatch* sw);
int32_t StopWatchStart(StopWatch* sw);
int32_t StopWatchStop(StopWatch* sw);
int32_t StopWatchTotal(const StopWatch* sw);
int32_t StopWatchCount(const StopWatch* sw);
// The tick source; tests may replace it (null restores the steady clock).
void StopWatchSetTickSource(int64_t (*ticks)());
