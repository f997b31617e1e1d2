// Counters of the plane outline offsets' memo (core/void/offset_memo.h) over
// a benchmark's run: how many copies were answered from it and how many
// computed, and what it held at the end.
#pragma once
#include <benchmark/benchmark.h>

#include "core/void/offset_memo.h"

namespace offset_memo_counters {

struct Since {
  OffsetMemoCounts start = PlaneOffsetMemo().Counts();

  void Report(benchmark::State& st) const {
    const OffsetMemoCounts now = PlaneOffsetMemo().Counts();
    st.counters["memo_hits"] = double(now.hits - start.hits);
    st.counters["memo_misses"] = double(now.misses - start.misses);
    st.counters["memo_MB"] = double(now.bytes) / 1048576.0;
  }
};

}  // namespace offset_memo_counters
