// The automatic void command's benchmarks on the seeded boards: a fresh
// board per iteration, built and torn down outside the timing; run(board)
// is timed, then after(board) looks at the result untimed.
#pragma once
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_board.h"
#include "tests/editor/planes/auto_void_seeded_run.h"

namespace bench {

template <typename Run, typename After>
void AutoVoidFreshBoards(benchmark::State& st, const seeded_board::Params& def, uint32_t storeMb, Run run,
                         After after) {
  for (auto _ : st) {
    st.PauseTiming();
    Folder();
    auto board = std::make_unique<auto_void_seeded::CmdBoard>(storeMb, &def);
    st.ResumeTiming();
    run(*board);
    st.PauseTiming();
    after(*board);
    board.reset();
    st.ResumeTiming();
  }
}

}  // namespace bench
