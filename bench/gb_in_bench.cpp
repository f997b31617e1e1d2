// The Gerber input on a 10 MB RS-274D file: about 300,000 draws and 20,000
// flashes over 20 D-codes, read by both passes of a run into a fresh design
// on level 1. Goal: under 1 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/gb_in_param.h"
#include "editor/plot/gb_in_run.h"
#include "editor/plot/gb_param.h"
#include "platform/paths.h"

namespace {

constexpr int kDraws = 300000, kDcodes = 20;  // a flash after every fifteenth draw

// Chains of draws with a flash after every fifteenth, each chain of one
// D-code; format 5.5 with every digit written and CR LF after each block.
std::string GerberFile() {
  std::mt19937 rng(12);
  std::uniform_int_distribution<int> xy(1000000, 30000000), step(-20000, 20000);
  std::string text = "G90*G71*\r\n";
  char block[80];
  int x = 0, y = 0;
  for (int i = 0; i < kDraws; ++i) {
    if (i % 1500 == 0) {
      x = xy(rng), y = xy(rng);
      std::snprintf(block, sizeof block, "G54D%d*\r\nG01X%010dY%010dD02*\r\n", 10 + (i / 1500) % kDcodes, x, y);
      text += block;
    }
    x += step(rng), y += step(rng);
    std::snprintf(block, sizeof block, "G01X%010dY%010dD01*\r\n", x, y);
    text += block;
    if (i % 15 == 14) {
      std::snprintf(block, sizeof block, "G01X%010dY%010dD03*\r\n", x, y);
      text += block;
    }
  }
  return text + "M02*\r\n";
}

struct Run {
  std::string folder = plat::WindowsPath(bench::Folder());
  WPSHandle store = WPS_OpenInMemory(1024u * 1048576);
  DDMContext* ctx = DDM_Open(store);
  GbInParam p{};
  size_t bytes = 0;

  Run() {
    const std::string file = GerberFile();
    bytes = file.size();
    std::ofstream(bench::Folder() + "bench.g01", std::ios::binary) << file;
    p.runProc = GbInExec;
    std::snprintf(p.boardName, sizeof p.boardName, "bench");
    std::snprintf(p.boardFolder, sizeof p.boardFolder, "%s", folder.c_str());
    std::snprintf(p.summaryPath, sizeof p.summaryPath, "%sbench.gis", folder.c_str());
  }
  ~Run() {
    DDM_Close(ctx);
    WPS_Close(store);
  }
  // A fresh design and its work tables.
  void Reset() {
    GbInParam_Free(&p);
    DDM_Initialize(ctx, nullptr);
    GbInSet s;
    GbInSet_Default(&s, 1);
    s.intDigits = 5, s.decDigits = 5, s.zeroSuppress = 0;
    std::snprintf(s.fileName, sizeof s.fileName, "bench.g01");
    s.level = 1;
    p.cur = s;
    p.sets = GbInSetTbl_Create(s);
    p.fileCount = 1;
    p.levelTbl = GbLevelTblNew(ctx);
    p.apertureTbl = GbApertureTblNew(ctx);
    p.viaTbl = GbViaTblNew(ctx);
  }
};

void BM_GerberIn10MB(benchmark::State& state) {
  static Run run;
  for (auto _ : state) {
    state.PauseTiming();
    run.Reset();
    state.ResumeTiming();
    if (GbInExec(nullptr, &run.p) != 1) state.SkipWithError("the run failed");
  }
  state.counters["MB"] = static_cast<double>(run.bytes) / 1e6;
}
BENCHMARK(BM_GerberIn10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
