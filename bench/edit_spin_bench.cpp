// The routed-result import, checked, read and registered into a fresh design
// (made untimed for each run): a 10 MB ".spw" of 200,000 wires and 20,000
// vias on 1,000 nets (target: under 1 s), and 300,000 wires in one net
// (target: under 2 s).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_board.h"
#include "core/base/font/font.h"
#include "core/db/files/db_init.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "editor/exchange/spin_reader.h"
#include "tests/editor/exchange/spin_small_design.h"

namespace {

// Writes wiring text in memory and times its import, with a new in-memory store and design for
// every pass. The two text builders give opposite loads: many nets with a few hundred records
// each, or one net holding every wire. ReadAndRegister takes either text through the same calls,
// in which the net check and the table build must both succeed before anything is read, registered
// or written as a result.
constexpr int kNets = 1000;

std::string BigSpw() {
  std::string d = "(wiring\n (resolution MM 10000)\n";
  char line[200];
  for (int n = 0; n < kNets; ++n) {
    std::snprintf(line, sizeof line, "# Net N%d\n", n);
    d += line;
    for (int w = 0; w < 200; ++w) {
      const int x = w * 100, y = n * 100;
      // Odd wires go on L2 with 1000, even ones on L1 with 2000. For n = 2 and w = 3 the line
      // reads "(wire (path L2 1000 300 200 390 240)(net N2))".
      std::snprintf(line, sizeof line, "(wire (path L%d %d %d %d %d %d)(net N%d))\n", 1 + (w & 1),
                    (w & 1) ? 1000 : 2000, x, y, x + 90, y + 40, n);
      d += line;
    }
    for (int v = 0; v < 20; ++v) {
      // A net's wires span y from n * 100 to n * 100 + 40, so + 50 puts its vias between two rows
      // of wires.
      std::snprintf(line, sizeof line, "(via %s %d %d (net N%d) (type protect))\n", (v & 1) ? "VIA" : "VIA12", v * 1000 + 5,
                    n * 100 + 50, n);
      d += line;
    }
  }
  return d + ")\n";
}

// 'wires' two-point wires, all in net N0.
std::string OneNetSpw(int wires) {
  std::string d = "(wiring\n (resolution MM 10000)\n# Net N0\n";
  char line[200];
  for (int w = 0; w < wires; ++w) {
    // Rows of 1000 wires: w = 2500 starts at (50000, 200). Each wire is 90 long on a pitch of 100,
    // so neighbours never touch and no two are the same.
    const int x = (w % 1000) * 100, y = (w / 1000) * 100;
    std::snprintf(line, sizeof line, "(wire (path L1 2000 %d %d %d %d)(net N0))\n", x, y, x + 90, y);
    d += line;
  }
  return d + ")\n";
}

void ReadAndRegister(benchmark::State& st, const std::string& text, int nets) {
  bench::Folder();
  FNT_Initialize();
  size_t segments = 0, vias = 0;
  for (auto _ : st) {
    st.PauseTiming();
    WPSHandle store = WPS_OpenInMemory(1024u * 1048576u);
    DDMContext* ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    spin_test::SmallSpinDesign(ctx, nets);
    SpinRun run;
    SpinRunReset(&run);
    run.readProtected = 1;
    // Every question is answered yes at once, so no pass waits for a user.
    run.ask = [](const std::string&, const std::string&, unsigned) { return int(plat::IDYES); };
    st.ResumeTiming();
    SpIn_CollectDuplicates(ctx, &run);
    if (SpIn_CheckNets(ctx, nullptr, text) && SpIn_BuildTables(ctx, nullptr, &run)) {
      SpIn_Read(ctx, nullptr, text, &run);
      SpIn_Register(ctx, nullptr, &run);
      SpIn_WriteResult(&run);
    }
    st.PauseTiming();
    // The sizes are copied out because run ends with the pass; the counters therefore show the
    // last pass.
    segments = run.segments.size();
    vias = run.vias.size();
    // The context was opened on the store, so it is closed first.
    DDM_Close(ctx);
    WPS_Close(store);
    st.ResumeTiming();
  }
  st.counters["megabytes"] = text.size() / 1048576.0;
  st.counters["segments"] = double(segments);
  st.counters["vias"] = double(vias);
}

// The net count goes with the text: N0 to N999 here, N0 alone in the run below. The text is built
// once, before the timed loop.
void BM_SpwReadAndRegister(benchmark::State& st) { ReadAndRegister(st, BigSpw(), kNets); }
void BM_SpwOneNet(benchmark::State& st) { ReadAndRegister(st, OneNetSpw(int(st.range(0))), 1); }

BENCHMARK(BM_SpwReadAndRegister)->Unit(benchmark::kMillisecond)->Iterations(3);
// Two sizes, so that a cost growing faster than the wires shows.
BENCHMARK(BM_SpwOneNet)->Arg(40000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
