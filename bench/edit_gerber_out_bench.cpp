// The Gerber output of the seeded ten-times board (488 mm, 6,000 parts of
// five pads, 100,000 segments, 30,000 vias, 200 fills): the four copper
// levels, one RS-274X file each with its via level, D-codes on every base
// size (the line widths and the fill line given base sizes of their own).
// Target: under 0.5 s. Peak RSS is reported beside the time.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"
#include "bench/ten_board_output.h"
#include "platform/paths.h"
#include "tests/support/gerber_request.h"

namespace {

void BM_GerberTenTimesBoard(benchmark::State& st) {
  bench::Folder();
  {
    bench::TenBoardOutput board(true);
    GbOutParam p{};
    gerber_request::Whole(board.Design().ctx, plat::WindowsPath(bench::Folder()), "ten", {1, 2, 3, 4}, &p);
    for (auto _ : st)
      if (GbOutRun(nullptr, &p) != 1) st.SkipWithError("the run failed");
    GbParamFree(&p);
  }
  bench::TenBoardOutput::ReportPeakRss(st);
}

}  // namespace

BENCHMARK(BM_GerberTenTimesBoard)->Unit(benchmark::kMillisecond)->Iterations(3);
