// The board import of a synthetic board: 200,000 figure lines over eight
// levels and 2,000 parts of 10 pins each on one shape, read from memory into
// a fresh design. The design's initialisation is outside the timing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/common_settings.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "editor/files/pcb_sections.h"

namespace {

// A board file is assembled in memory as a directory followed by line, shape and part sections,
// then imported repeatedly. The image is built once and shared by the passes, while each pass
// clears the context and initialises it again before importing. Only the call that carries out the
// prepared run is timed.
constexpr int kLines = 200000;
constexpr int kParts = 2000;
constexpr int kPinsPerPart = 10;

template <typename T>
void Append(std::string* s, const T& v) {
  // The object's raw bytes are copied, so T must be a plain record laid out as the importer reads
  // it.
  s->append(reinterpret_cast<const char*>(&v), sizeof v);
}

const std::string& BoardBytes() {
  static const std::string file = [] {
    std::string lines, shapes, parts;
    for (int i = 0; i < kLines; ++i) {
      PcbLineRec r{};
      r.mode = 8;
      r.x1 = i * 100, r.x2 = i * 100 + 50, r.dx = 50, r.length = 50;
      r.level = int16_t(1 + i * 8 / kLines);
      r.lineNo = 1;
      Append(&lines, r);
    }
    PcbShapeRec shape{};
    std::strcpy(shape.name, "BENCH");
    // First and last are both inclusive, so ten pins are 0 to 9.
    shape.viaFirst = 0, shape.viaLast = kPinsPerPart - 1;
    shape.lineFirst = shape.lineLast = shape.textFirst = shape.textLast = kPcbNoIndex;
    shape.planeFirst = shape.planeLast = kPcbNoIndex;
    Append(&shapes, shape);
    PcbViaRec pin{};
    pin.viaNo = 1;
    for (int k = 0; k < kPinsPerPart; ++k) Append(&shapes, pin);
    for (int p = 0; p < kParts; ++p) {
      PcbPartRec part{};
      part.origin[0] = p * 1000;
      // The range restarts at 0 for every part, whose ten pin records directly follow it.
      part.pinFirst = 0, part.pinLast = kPinsPerPart - 1;
      std::snprintf(part.assignName, sizeof part.assignName, "U%d", p);
      Append(&parts, part);
      for (int k = 0; k < kPinsPerPart; ++k) Append(&parts, pin);
    }
    // The offsets assume a 64-byte directory and the order lines, shapes, parts; the concatenation
    // below must keep that order.
    const PcbDirEntry dir[] = {
        {0, 4, 0, 0},
        {kPcbLines, 44, kLines, 64},
        {kPcbShapes, 52, 1, int32_t(64 + lines.size())},
        {kPcbParts, 100, kParts, int32_t(64 + lines.size() + shapes.size())},
    };
    std::string out(reinterpret_cast<const char*>(dir), sizeof dir);
    return out + lines + shapes + parts;
  }();
  return file;
}

void BM_PcbImport(benchmark::State& state) {
  bench::Folder();
  WPSHandle store = WPS_OpenInMemory(1024u * 1048576u);
  DDMContext* ctx = DDM_Open(store);
  const std::string& bytes = BoardBytes();
  for (auto _ : state) {
    state.PauseTiming();
    dam_Clear();
    DDM_ClearContext(ctx);
    CCC_Reset();
    DDM_Initialize(ctx, nullptr);
    // The extent starts inverted, the usual empty range that a first point replaces.
    MinMaxRect extent{150000000, 150000000, -150000000, -150000000};
    PcbImportRun run = PcbImportRunOnBytes(ctx, bytes.data(), bytes.size(), &extent, false);
    state.ResumeTiming();
    benchmark::DoNotOptimize(PcbImportRunAll(run, nullptr));
  }
  DDM_Close(ctx);
  WPS_Close(store);
}
BENCHMARK(BM_PcbImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
