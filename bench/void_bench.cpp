// The plane outline offset on a plane of 300 islands and about 2,500
// vertices: drawing calls it for every plane it paints, so one call should
// stay under a millisecond.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/planes/plane_page.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/void/plane_offset.h"

namespace {

constexpr double kPi = 3.141592653589794;

// Points on a circle, counterclockwise.
std::vector<FmtXY> Ring(int32_t cx, int32_t cy, int32_t r, int n) {
  std::vector<FmtXY> pts;
  for (int i = 0; i < n; ++i)
    pts.push_back({cx + int32_t(std::lround(r * std::cos(2 * kPi * i / n))),
                   cy + int32_t(std::lround(r * std::sin(2 * kPi * i / n)))});
  return pts;
}

void WriteFigure(PzbRec* r, int32_t* i, uint16_t kind, const std::vector<FmtXY>& pts) {
  PzbHead& head = r[(*i)++].head;
  head.kind = kind;
  head.lineNo = 1;
  head.pinNo = -1;
  head.n = head.n2 = int32_t(pts.size()) + 1;
  head.phNet = -1;
  for (size_t k = 0; k <= pts.size(); ++k) {
    PzbPoint& p = r[(*i)++].pt;
    const FmtXY& at = pts[k == 0 ? 0 : k - 1];
    p.kind = k == 0 ? kPzbPoint : k == 1 ? kPzbStartPoint : kPzbPoint;
    p.lineNo = 1;
    p.x = at.x;
    p.y = at.y;
  }
}

void BM_PlaneOutlineOffset(benchmark::State& st) {
  // A running editor's heap is warm; without this glibc hands the freed
  // blocks back to the system after every call and the figure is that of the
  // page faults of touching them again.
  mallopt(M_TRIM_THRESHOLD, 64 * 1048576);
  WPSHandle store = WPS_OpenInMemory(64 * 1048576);
  DDMContext* ctx = DDM_Open(store);
  SYS_ModuleInit(ctx, 0);
  TPL_ModuleInit(ctx, 0);
  char* row = static_cast<char*>(DDM_Open_PlaneLineTable(ctx)) + kDataPHBytes + 16 + 72;
  int32_t noAperture = 0, width = 20000;
  std::memcpy(row + 4, &noAperture, sizeof noAperture);
  std::memcpy(row + 10, &width, sizeof width);

  std::vector<std::vector<FmtXY>> islands;
  for (int gx = 0; gx < 20; ++gx)
    for (int gy = 0; gy < 15; ++gy) islands.push_back(Ring(gx * 100000 - 950000, gy * 100000 - 700000, 20000, 8));
  std::vector<FmtXY> outline = Ring(0, 0, 1400000, 100);
  std::vector<int32_t> counts;
  for (const auto& island : islands) counts.push_back(int32_t(island.size()) + 1);
  DataPH* page = PZB_AllocNewDataArea(1, 0, int32_t(outline.size()) + 1, int32_t(counts.size()), counts.data());
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(page));
  int32_t i = 0;
  WriteFigure(r, &i, kPzbOutlineHead, outline);
  for (const auto& island : islands) WriteFigure(r, &i, kPzbIslandHead, island);
  page->cnt = i;

  for (auto _ : st) {
    DataPH* copy = OFFSET(ctx, nullptr, page, 1);
    if (!copy) st.SkipWithError("no copy");
    MemFree(nullptr, copy, nullptr);
  }
  st.counters["vertices"] = double(outline.size() + islands.size() * 8);
  DDM_Close(ctx);
  WPS_Close(store);
}
BENCHMARK(BM_PlaneOutlineOffset)->Unit(benchmark::kMicrosecond);

}  // namespace
