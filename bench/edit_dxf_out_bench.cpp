// The DXF output of the seeded ten-times board (488 mm, 6,000 parts of five
// pads, 100,000 segments, 30,000 vias, 200 fills): the four copper levels,
// one file each, as the command writes them (the three line widths given
// aperture rows so the signal lines are polylines of their widths).
// Target: under 0.5 s. Peak RSS and the bytes written are reported beside
// the time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_board.h"
#include "bench/ten_board_output.h"
#include "editor/exchange/dxf_out_cmd.h"
#include "editor/exchange/dxf_out_passes.h"
#include "platform/paths.h"

namespace {

void BM_DxfTenTimesBoard(benchmark::State& st) {
  bench::Folder();
  double bytes = 0;
  {
    bench::TenBoardOutput board(false);
    DDMContext* ctx = board.Design().ctx;
    const std::string folder = plat::WindowsPath(bench::Folder());
    for (auto _ : st) {
      bytes = 0;
      DxfRunLists lists(ctx);
      for (int16_t level = 1; level <= 4; ++level) {
        const std::string path = folder + "ten-" + char('A' + level - 1) + ".dxf";
        DxfOutFile f;
        f.lists = &lists;
        f.h = DrcFile_Open(nullptr, path.c_str(), true);
        const int16_t levels[8] = {level};
        if (!f.h || DxfWriteFile(f, levels, ctx) != 1) st.SkipWithError("the file was not written");
        DrcFile_Close(nullptr, f.h);
        std::FILE* in = std::fopen(plat::NativePath(path).c_str(), "rb");
        if (in) {
          std::fseek(in, 0, SEEK_END);
          bytes += double(std::ftell(in));
          std::fclose(in);
        }
      }
    }
  }
  bench::TenBoardOutput::ReportPeakRss(st);
  st.counters["written_MB"] = bytes / 1048576.0;
}

}  // namespace

BENCHMARK(BM_DxfTenTimesBoard)->Unit(benchmark::kMillisecond)->Iterations(3);
