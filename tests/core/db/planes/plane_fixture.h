// Plane pages built from contour lists, for the plane module's tests.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/db/planes/plane_page.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/db/store/memory_store.h"

namespace planes_test {

using plane_test::Contour;
using plane_test::Pt;

constexpr uint16_t P = kPzbPoint, S = kPzbStartPoint, CW = kPzbArcCw, CCW = kPzbArcCcw;

// A square of side d at (x, y) as records 1..5, counterclockwise unless asked.
inline std::vector<Pt> Square(int32_t x, int32_t y, bool clockwise, int32_t d = 1000) {
  if (clockwise) return {{P, x, y}, {S, x, y}, {P, x, y + d}, {P, x + d, y + d}, {P, x + d, y}};
  return {{P, x, y}, {S, x, y}, {P, x + d, y}, {P, x + d, y + d}, {P, x, y + d}};
}

// Up the left side, clockwise over a half circle about (500, 1000), down the
// right side, back along the bottom.
inline std::vector<Pt> ArchClockwise() {
  return {{P, 0, 0}, {S, 0, 0}, {P, 0, 1000}, {CW, 500, 1000, 500}, {P, 1000, 1000}, {P, 1000, 0}};
}

// A plane page of the work store on the level, holding the contours, every
// record on plane-line lineNo.
inline DataPH* MakePlane(const std::vector<Contour>& contours, int32_t lineNo = 1, int16_t level = 1) {
  return plane_test::BuildPlanePage(contours, lineNo, level);
}
inline PzbRec* Recs(DataPH* h) { return static_cast<PzbRec*>(DAM_GetPageData(h)); }

struct PlanePage : tolva::test::MemoryStore {
  DataPH* Make(const std::vector<Contour>& contours, int32_t lineNo = 1, int16_t level = 1) {
    return MakePlane(contours, lineNo, level);
  }
  static PzbRec* Recs(DataPH* h) { return planes_test::Recs(h); }
};

}  // namespace planes_test
