// The routing-tool export's sections after the structure on the seeded
// boards: pad lists, placement, library images, padstacks, network and the
// wiring file, as the export writes them (levels 1 to 4 Signal, files in the
// benchmark folder). Targets: the standard board (157.6 mm, 600 parts of
// five pads, 10,000 segments, 3,000 vias, 100 fills) under 0.3 s, the
// ten-times board under 3 s. Peak RSS is reported beside the time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "bench/bench_board.h"
#include "editor/exchange/dsn_network.h"
#include "editor/exchange/dsn_placement.h"
#include "editor/exchange/dsn_wiring.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/support/seeded_board.h"

namespace {

struct SectionsDesign : void_passes_test::VoidDesign {
  void TestBody() override {}
};

DsnFile* Create(const std::string& folder, const char* name) {
  return DsnFileOpen(nullptr, (folder + name).c_str(), kDsnWrite, kDsnCreateAlways);
}

void Sections(benchmark::State& st, const seeded_board::Spec& spec, uint32_t storeMb) {
  bench::Folder();
  auto design = std::make_unique<SectionsDesign>();
  design->storeBytes = storeMb * 1048576u;
  design->SetUp();
  seeded_board::Build(*design, spec);
  ENGENV_SetWorkStore(design->store);
  DsnLevelList list;
  for (int16_t k = 1; k <= 4; ++k) list.entries.push_back({kDsnSignal, k, kDsnChosen});
  list.count = int32_t(list.entries.size());
  const std::string folder = plat::WindowsPath(bench::Folder());
  const std::string dsnPath = folder + "bench.DSN";
  for (auto _ : st) {
    DsnRun() = DsnRunState{};
    DsnRun().errorList = Create(folder, "SpOut.SUM");
    DsnFile* tmp = Create(folder, "SpOut.TMP");
    DsnFile* dsn = Create(folder, "bench.DSN");
    int r = DsnPlacementLibraryWrite(nullptr, dsn, tmp, list, 0);
    DsnFileClose(nullptr, dsn);
    if (r == 0 || r == kDsnWriteFailed) r = DsnNetTmpPrepare(nullptr, tmp, dsnPath.c_str(), 0);
    DsnFile* wiring = Create(folder, "bench.W");
    const int w = DsnWiringWrite(nullptr, wiring, tmp, list);
    DsnFileClose(nullptr, wiring);
    DsnFileClose(nullptr, tmp);
    DsnFileClose(nullptr, DsnRun().errorList);
    DsnRun() = DsnRunState{};
    if (r != 0 || (w != 0 && w != kDsnRelayViaNoName)) st.SkipWithError("a section failed");
  }
  ENGENV_SetWorkStore(nullptr);
  design->TearDown();
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  st.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
}

void BM_DsnSectionsStandard(benchmark::State& st) { Sections(st, seeded_board::kStandard, 256); }
void BM_DsnSectionsTenTimes(benchmark::State& st) { Sections(st, seeded_board::kTenTimes, 1024); }

}  // namespace

BENCHMARK(BM_DsnSectionsStandard)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DsnSectionsTenTimes)->Unit(benchmark::kMillisecond)->Iterations(2);
