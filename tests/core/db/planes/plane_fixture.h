// Plane pages built from contour lists, for the plane module's tests.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/db/planes/plane_page.h"
#include "tests/core/db/store/memory_store.h"

namespace planes_test {

struct Pt {
  uint16_t kind;
  int32_t x, y, length = 0;
};

struct Contour {
  uint16_t headKind;
  int32_t ox, oy;
  std::vector<Pt> records;  // records 1..N
};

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
  std::vector<int32_t> islands;
  for (size_t i = 1; i < contours.size(); ++i) islands.push_back(static_cast<int32_t>(contours[i].records.size()));
  DataPH* h = PZB_AllocNewDataArea(level, -1, static_cast<int32_t>(contours[0].records.size()),
                                   static_cast<int32_t>(islands.size()), islands.data());
  EXPECT_NE(h, nullptr);
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
  int32_t i = 0;
  for (const auto& c : contours) {
    PzbHead& head = r[i++].head;
    head.kind = c.headKind;
    head.lineNo = lineNo;
    head.pinNo = -1;
    head.n = head.n2 = static_cast<int32_t>(c.records.size());
    head.ox = c.ox;
    head.oy = c.oy;
    head.phNet = -1;
    for (const auto& p : c.records) {
      PzbPoint& pt = r[i++].pt;
      pt.kind = p.kind;
      pt.lineNo = lineNo;
      pt.x = p.x;
      pt.y = p.y;
      pt.length = p.length;
    }
  }
  h->cnt = i;
  return h;
}
inline PzbRec* Recs(DataPH* h) { return static_cast<PzbRec*>(DAM_GetPageData(h)); }

struct PlanePage : tolva::test::MemoryStore {
  DataPH* Make(const std::vector<Contour>& contours, int32_t lineNo = 1, int16_t level = 1) {
    return MakePlane(contours, lineNo, level);
  }
  static PzbRec* Recs(DataPH* h) { return planes_test::Recs(h); }
};

}  // namespace planes_test
