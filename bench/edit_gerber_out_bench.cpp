// The Gerber output of the seeded ten-times board (488 mm, 6,000 parts of
// five pads, 100,000 segments, 30,000 vias, 200 fills): the four copper
// levels, one RS-274X file each with its via level, D-codes on every base
// size (the line widths and the fill line given base sizes of their own).
// Target: under 0.5 s. Peak RSS is reported beside the time.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_board.h"
#include "bench/ten_board_output.h"
#include "editor/plot/gb_param.h"
#include "editor/plot/gb_run.h"

namespace {

void FillRequest(bench::TenBoardDesign& b, GbOutParam& p) {
  const std::string folder = plat::WindowsPath(bench::Folder());
  std::snprintf(p.boardName, sizeof p.boardName, "ten");
  std::snprintf(p.summaryPath, sizeof p.summaryPath, "%sten.gbs", folder.c_str());
  GbSetDefaults(&p.cur, 1);
  p.runProc = GbOutRun;
  p.setCapacity = 1;
  GbFileNamesInit(p.files, folder.c_str(), "ten");
  p.sets = GbSetsNew(&p.cur);
  p.levelTbl = GbLevelTblNew(b.ctx);
  p.viaTbl = GbViaTblNew(b.ctx);
  p.apertureTbl = GbApertureTblNew(b.ctx);
  for (int32_t i = 1; i <= p.apertureTbl->count; ++i) p.apertureTbl->rows[i].dcode = int16_t(9 + i);
  p.sets->count = 4;
  p.sets->sets[0].fileFormat = 1;
  p.sets->sets[0].recordLen = 0;
  for (int i = 0; i < 4; ++i) {
    p.sets->sets[i] = p.sets->sets[0];
    p.files[i].levels[0] = int16_t(i + 1);
    p.files[i].viaLevel = int16_t(i + 1);
  }
}

void BM_GerberTenTimesBoard(benchmark::State& st) {
  bench::Folder();
  {
    bench::TenBoardOutput board(true);
    GbOutParam p{};
    FillRequest(board.Design(), p);
    for (auto _ : st)
      if (GbOutRun(nullptr, &p) != 1) st.SkipWithError("the run failed");
    GbParamFree(&p);
  }
  bench::TenBoardOutput::ReportPeakRss(st);
}

}  // namespace

BENCHMARK(BM_GerberTenTimesBoard)->Unit(benchmark::kMillisecond)->Iterations(3);
