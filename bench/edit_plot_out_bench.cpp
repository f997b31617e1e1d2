// The plot output of the seeded ten-times board (488 mm, 6,000 parts of
// five pads, 100,000 segments, 30,000 vias, 200 fills): the four copper
// levels, one HPGL/2 file each with its via level, every base size on a pen
// of its own among eight. Target: under 1 s (beside the Gerber figure of
// edit_gerber_out_bench). Peak RSS is reported beside the time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/bench_board.h"
#include "bench/ten_board_output.h"
#include "core/base/heap/heap.h"
#include "editor/plot/gb_param.h"
#include "editor/plot/hp_param.h"
#include "editor/plot/hp_run.h"

namespace {

void FillRequest(bench::TenBoardDesign& b, PlotParam& p) {
  const std::string folder = plat::WindowsPath(bench::Folder());
  std::snprintf(p.boardName, sizeof p.boardName, "ten");
  std::snprintf(p.summaryPath, sizeof p.summaryPath, "%sten.hps", folder.c_str());
  HpSetDefaults(&p.cur, 1);
  p.cur.format = 1;
  p.cur.recordMode = 1;
  p.cur.scale = 100000;
  p.runProc = HpOutRun;
  p.setCapacity = 1;
  p.sets = HpSetsNew(&p.cur);
  HpFileNamesInit(p.files, folder.c_str(), "ten");
  p.levelTbl = GbLevelTblNew(b.ctx);
  p.viaTbl = GbViaTblNew(b.ctx);
  p.sizeTbl = HpSizeTblNew(b.ctx);
  for (int32_t k = 0; k <= p.sizeTbl->count; ++k) p.sizeTbl->rows[k].dcode = int16_t(10 + k);
  p.sets->count = 4;
  const size_t bytes = sizeof(PlotPenTbl) + sizeof(PlotPenRow) * (size_t(p.sizeTbl->count) + 1);
  for (int i = 0; i < 4; ++i) {
    p.sets->sets[i] = p.cur;
    p.files[i].levels[0] = int16_t(i + 1);
    p.files[i].viaLevel = int16_t(i + 1);
    p.penTbls[i] = static_cast<PlotPenTbl*>(MemAlloc(nullptr, bytes, nullptr));
    std::memset(p.penTbls[i], 0, bytes);
    for (int32_t k = 1; k <= p.sizeTbl->count; ++k) p.penTbls[i]->rows[k].linePen = p.penTbls[i]->rows[k].flashPen = 1 + k % 8;
  }
}

void BM_PlotTenTimesBoard(benchmark::State& st) {
  bench::Folder();
  {
    bench::TenBoardOutput board(true);
    PlotParam p{};
    FillRequest(board.Design(), p);
    for (auto _ : st)
      if (HpOutRun(nullptr, &p) != 1) st.SkipWithError("the run failed");
    HpParamFree(&p);
  }
  bench::TenBoardOutput::ReportPeakRss(st);
}

}  // namespace

BENCHMARK(BM_PlotTenTimesBoard)->Unit(benchmark::kMillisecond)->Iterations(3);
