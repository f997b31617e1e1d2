// The routing-tool export's sections after the structure on the seeded
// boards: pad lists, placement, library images, padstacks, network and the
// wiring file, as the export writes them (levels 1 to 4 Signal, files in the
// benchmark folder). Targets: the standard board (157.6 mm, 600 parts of
// five pads, 10,000 segments, 3,000 vias, 100 fills, and as many parts
// again with shapes) under 0.3 s, the ten-times board under 3 s. Peak RSS is reported beside the time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_board.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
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

// The seeded board's parts have no shapes; the placement, library and
// network sections need placed shapes: as many parts again, of twenty shapes
// of five through pads each, on a grid, their pins on the board's nets.
void AddShapedParts(const seeded_board::Params& s, DDMContext* ctx) {
  if (!PDP_ModuleInit(ctx)) return;
  std::vector<DataPH*> shapes;
  const char* names[5] = {"1", "2", "3", "4", "5"};
  for (int k = 0; k < 20; ++k) {
    DataPH* shape = PDP_AllocNewDataArea_Shp();
    ShapeRec* rec = PdpRecords<ShapeRec>(shape);
    std::snprintf(rec->name, sizeof rec->name, "SHAPE%d", k);
    const int32_t body[4] = {-100000, -100000, 600000, 100000};
    std::memcpy(rec->body, body, sizeof body);
    rec->height = -1;
    DataPH* pads = PDP_AllocNewDataArea_ShpVia(shape->key[3].value, 5);
    for (int i = 0; i < 5; ++i) {
      QNFigRec& pad = PdpRecords<QNFigRec>(pads)[pads->cnt++];
      pad = QNFigRec{};
      pad.status = kPdpPinPad;
      pad.kind = kFigKindVia;
      pad.tableNo = seeded_board::kThroughPad;
      pad.p.pos.x = i * 127000;
      std::strncpy(pad.u.via.name, names[i], 13);
      pad.phNet = pad.lgNet = -1;
      pad.pinNo = int16_t(i + 1);
    }
    shapes.push_back(shape);
  }
  const int perRow = 40;
  for (int i = 0; i < s.parts; ++i) {
    DataPH* shape = shapes[size_t(i) % shapes.size()];
    const int32_t x = (i % perRow) * 1000000, y = (i / perRow) * 400000;
    const std::string assign = "P" + std::to_string(i + 1);
    DataPH* part = PDP_AllocNewDataArea_Sym();
    PDP_MakeQnSymbolData(ctx, part, shape, "PART", assign.c_str(), x, y, 0, kPdpSideFront);
    DataPH* pins = PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, 0);
    for (int k = 0; pins && k < 5; ++k) PdpRecords<QNFigRec>(pins)[k].lgNet = 1 + (i * 5 + k) % s.nets;
  }
}

DsnFile* Create(const std::string& folder, const char* name) {
  return DsnFileOpen(nullptr, (folder + name).c_str(), kDsnWrite, kDsnCreateAlways);
}

void Sections(benchmark::State& st, const seeded_board::Params& def, uint32_t storeMb) {
  bench::Folder();
  auto design = std::make_unique<SectionsDesign>();
  design->storeBytes = storeMb * 1048576u;
  design->SetUp();
  seeded_board::Build(*design, def);
  AddShapedParts(def, design->ctx);
  ENGENV_SetWorkStore(design->store);
  DsnLevelList list;
  for (int16_t k = 1; k <= 4; ++k) list.entries.push_back({kDsnSignal, k, kDsnChosen});
  list.count = int32_t(list.entries.size());
  const std::string folder = plat::WindowsPath(bench::Folder());
  const std::string dsnPath = folder + "bench.DSN";
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  double lib = 0, net = 0, wire = 0;
  for (auto _ : st) {
    const auto t0 = Clock::now();
    DsnRun() = DsnRunState{};
    DsnRun().errorList = Create(folder, "SpOut.SUM");
    DsnFile* tmp = Create(folder, "SpOut.TMP");
    DsnFile* dsn = Create(folder, "bench.DSN");
    int r = DsnPlacementLibraryWrite(nullptr, dsn, tmp, list, 0);
    DsnFileClose(nullptr, dsn);
    const auto t1 = Clock::now();
    if (r == 0 || r == kDsnWriteFailed) r = DsnNetTmpPrepare(nullptr, tmp, dsnPath.c_str(), 0);
    const auto t2 = Clock::now();
    DsnFile* wiring = Create(folder, "bench.W");
    const int w = DsnWiringWrite(nullptr, wiring, tmp, list);
    DsnFileClose(nullptr, wiring);
    const auto t3 = Clock::now();
    lib += ms(t0, t1);
    net += ms(t1, t2);
    wire += ms(t2, t3);
    DsnFileClose(nullptr, tmp);
    DsnFileClose(nullptr, DsnRun().errorList);
    DsnRun() = DsnRunState{};
    if (r != 0 || (w != 0 && w != kDsnRelayViaNoName)) st.SkipWithError("a section failed");
  }
  const double n = double(st.iterations());
  st.counters["placement_library_padstacks_ms"] = lib / n;
  st.counters["network_ms"] = net / n;
  st.counters["wiring_ms"] = wire / n;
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
