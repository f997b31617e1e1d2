// Cost of hatching a 200 mm square plane with 400 round islands (a 20 x 20
// grid of 4 mm holes) with a 0.2 mm aperture: 1,333 scan lines. The target
// is below 20 ms a plane.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/planes/plane_hatch.h"
#include "core/db/planes/plane_page.h"
#include "core/db/store/design_context.h"
#include "core/db/store/table_page_list.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/aperture_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"

namespace {

// A design is prepared with a hand-written aperture page and one plane, whose outline and round
// islands are written record by record through a shared index. The benchmark then hatches that
// unchanged plane over and over. Freeing the resulting line list is part of the measured time,
// while building the design is not.
constexpr int32_t kSide = 20000000;  // 200 mm
constexpr int32_t kGrid = 20;
constexpr int32_t kHoleRadius = 200000;

template <typename T>
void Put(char* p, size_t offset, T v) {
  // Copying by bytes lets a value go to any offset without an alignment requirement.
  std::memcpy(p + offset, &v, sizeof v);
}

struct Design {
  WPSHandle store = WPS_OpenInMemory(64u * 1048576);
  DDMContext* ctx = DDM_Open(store);
  DataPH* plane = nullptr;

  Design() {
    SYS_ModuleInit(ctx, 0);
    // Aperture 1 is 0.2 mm round; plane-line 1 draws with it.
    const int32_t apertures = 4;
    // Rows are 80 bytes and start at 12 + k * 80 with k from 1, so row 4 ends at 412, exactly the
    // page size of 4 * 80 + 92.
    auto* ap = static_cast<char*>(DAM_CreatePage(ctx->dam, 0, 0x2040, uint32_t(apertures) * 80 + 92));
    Put<int32_t>(ap, 4, apertures);
    Put<int32_t>(ap, 8, apertures);
    for (int32_t k = 1; k <= apertures; ++k) {
      Put<int32_t>(ap, 12 + size_t(k) * 80, k);
      Put<int32_t>(ap, 12 + size_t(k) * 80 + 16, 20000);
      Put<int32_t>(ap, 12 + size_t(k) * 80 + 20, 20000);
    }
    DDM_TablePageList_Add(ctx, ap);
    TSZ_ModuleInit(ctx, 0);
    TPL_ModuleInit(ctx, 0);
    // The allocation is told 5 outline points and 3 per island. These must match the records
    // written below, which come to 6 + 400 * 4 = 1606 with the heads.
    std::vector<int32_t> islands(kGrid * kGrid, 3);
    plane = PZB_AllocNewDataArea(1, -1, 5, int32_t(islands.size()), islands.data());
    auto* r = static_cast<PzbRec*>(DAM_GetPageData(plane));
    int32_t i = 0;
    auto head = [&](uint16_t kind, int32_t n) {
      PzbHead& h = r[i++].head;
      h.kind = kind;
      h.lineNo = 1;
      h.pinNo = -1;
      h.n = h.n2 = n;
      h.phNet = -1;
    };
    auto point = [&](uint16_t kind, int32_t x, int32_t y, int32_t length) {
      PzbPoint& p = r[i++].pt;
      p.kind = kind;
      p.lineNo = 1;
      p.x = x;
      p.y = y;
      p.length = length;
    };
    head(kPzbOutlineHead, 5);
    // The corner (0, 0) is written twice, so four corners take five records.
    point(kPzbPoint, 0, 0, 0);
    point(kPzbStartPoint, 0, 0, kSide);
    point(kPzbPoint, kSide, 0, kSide);
    point(kPzbPoint, kSide, kSide, kSide);
    point(kPzbPoint, 0, kSide, kSide);
    const int32_t pitch = kSide / kGrid;
    for (int32_t gx = 0; gx < kGrid; ++gx)
      for (int32_t gy = 0; gy < kGrid; ++gy) {
        // Centres are 1000000 apart, from 503333 to 19503333 in x. With a radius of 200000 the
        // holes neither touch each other nor reach the outline.
        int32_t cx = pitch / 2 + gx * pitch + 3333, cy = pitch / 2 + gy * pitch + 7777;
        head(kPzbIslandHead, 3);
        point(kPzbPoint, cx + kHoleRadius, cy, 0);
        point(kPzbStartPoint, cx + kHoleRadius, cy, kHoleRadius);
        // The arc record carries the circle's centre and radius, not an end point; the two records
        // before it give the rightmost point of the circle.
        point(kPzbArcCcw, cx, cy, kHoleRadius);
      }
    plane->cnt = i;
  }
  ~Design() {
    DDM_Close(ctx);
    WPS_Close(store);
  }
};

void BM_HatchPlaneWithIslands(benchmark::State& state) {
  Design d;
  int32_t lines = 0;
  for (auto _ : state) {
    HatchLineList* list = PZB_Hatching(d.plane);
    // The list stores the index of its last line, hence the + 1; a null list counts as 0.
    lines = list ? list->last + 1 : 0;
    MemFree(nullptr, list, "bench");
  }
  state.counters["lines"] = lines;
}
BENCHMARK(BM_HatchPlaneWithIslands)->Unit(benchmark::kMillisecond);

}  // namespace
