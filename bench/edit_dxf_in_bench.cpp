// The DXF input reader on a 15 MB file: 150,000 LINE, ARC and LWPOLYLINE
// entities and 2,000 INSERTs of 20 blocks, read into a fresh design (made
// untimed for each run). Target: under 1 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_board.h"
#include "core/base/font/font.h"
#include "core/db/files/db_init.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "editor/exchange/dxf_in_reader.h"

namespace {

// Every format must use floating-point conversions, since all four values are passed as doubles. A
// format with fewer than four conversions ignores the rest, so callers pad with 0. Text beyond 399
// characters would be cut off.
void Add(std::string& out, const char* format, double a, double b, double c, double d) {
  char text[400];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  out += text;
}

std::string BigDxf() {
  std::string d = "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n";
  for (int b = 0; b < 20; ++b) {
    // The double b printed with %.0f gives names B0 to B19, which the INSERTs below must match.
    Add(d, "  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\nB%.0f\r\n 70\r\n0\r\n 10\r\n%f\r\n 20\r\n%f\r\n", b, 0.5, 0.25, 0);
    for (int k = 0; k < 5; ++k)
      Add(d, "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n%f\r\n 20\r\n%f\r\n 11\r\n%f\r\n 21\r\n%f\r\n", k, b, k + 1.5, b + 2.0);
    d += "  0\r\nENDBLK\r\n  8\r\n0\r\n";
  }
  d += "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (int i = 0; i < 50000; ++i) {
    // Entities fill rows of 1,000: i = 1001 gives x = 1 * 1.25 - 600 = -598.75 and y = 1 * 10 -
    // 300 = -290.
    const double x = (i % 1000) * 1.25 - 600.0, y = (i / 1000) * 10.0 - 300.0;
    Add(d, "  0\r\nLINE\r\n  8\r\n0-0\r\n  6\r\nCONTINUOUS\r\n 62\r\n   7\r\n 10\r\n%f\r\n 20\r\n%f\r\n 11\r\n%f\r\n"
           " 21\r\n%f\r\n", x, y, x + 3.0, y + 1.0);
    // The end angle runs from 90 to 269 degrees, so no arc has a zero sweep.
    Add(d, "  0\r\nARC\r\n  8\r\n0-0\r\n 10\r\n%f\r\n 20\r\n%f\r\n 40\r\n%f\r\n 50\r\n0.0\r\n 51\r\n%f\r\n", x, y, 2.5,
        90.0 + (i % 180));
    Add(d, "  0\r\nLWPOLYLINE\r\n  8\r\n0-0\r\n 90\r\n3\r\n 70\r\n1\r\n 10\r\n%f\r\n 20\r\n%f\r\n 10\r\n%f\r\n"
           " 20\r\n%f\r\n", x, y, x + 2.0, y);
    // Third vertex of the polyline above, which declared three under group 90; it must follow
    // directly, before another entity starts.
    Add(d, " 10\r\n%f\r\n 20\r\n%f\r\n", x + 2.0, y + 2.0, 0, 0);
    // 50,000 / 25 gives the 2,000 inserts, cycling through the 20 blocks.
    if (i % 25 == 0)
      Add(d, "  0\r\nINSERT\r\n  8\r\n0\r\n  2\r\nB%.0f\r\n 10\r\n%f\r\n 20\r\n%f\r\n 50\r\n%f\r\n", (i / 25) % 20, x, y,
          (i % 360) * 1.0);
  }
  d += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  return d;
}

void BM_DxfReadTenMegabytes(benchmark::State& st) {
  bench::Folder();
  FNT_Initialize();
  DxfInFile file;
  file.data = DxfTextModeBytes(BigDxf());
  size_t records = 0;
  for (auto _ : st) {
    st.PauseTiming();
    WPSHandle store = WPS_OpenInMemory(512u * 1048576u);
    DDMContext* ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    // The reader fills f.blocks, so each run starts from a new object holding only the prepared
    // bytes.
    DxfInFile f;
    f.data = file.data;
    std::string log;
    DxfInRun() = DxfInState{};
    st.ResumeTiming();
    DxfReadEntities(nullptr, f, 4, 1, ctx, &log);
    st.PauseTiming();
    records = f.blocks.size();
    // The context was opened on the store, so it is closed first.
    DDM_Close(ctx);
    WPS_Close(store);
    st.ResumeTiming();
  }
  st.counters["megabytes"] = file.data.size() / 1048576.0;
  st.counters["blocks"] = static_cast<double>(records);
}
BENCHMARK(BM_DxfReadTenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
