// Figure lines and arcs on the levels of a design, for the outline traces.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/outline_trace.h"
#include "core/db/figures/raw_line_record.h"
#include "core/db/figures/record_pages.h"
#include "tests/core/db/files/design_fixture.h"

inline bool operator==(const OutlinePoint& a, const OutlinePoint& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& os, const OutlinePoint& p) {
  return os << '(' << p.x << ", " << p.y << ')';
}

namespace tolva::test {

inline QNFigRec FigLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  QNFigRec r;
  drcLineDataSetRaw(&r, -1, 1, x1, y1, x2, y2);
  return r;
}
// An arc from (x1, y1) to (x2, y2) about (cx, cy); kind 1314 counterclockwise.
inline QNFigRec FigArc(int16_t kind, int32_t cx, int32_t cy, int32_t r, int32_t x1, int32_t y1, int32_t x2,
                       int32_t y2) {
  QNFigRec a = FigLine(x1, y1, x2, y2);
  a.kind = kind;
  a.length = r;
  a.p.centre = {cx, cy};
  return a;
}

struct OutlineDesign : DesignStore {
  void SetUp() override {
    DesignStore::SetUp();
    OutlineModeSet(0);
    FigLineUsedClear();
  }
  void TearDown() override {
    OutlineModeSet(0);
    FigLineUsedClear();
    DesignStore::TearDown();
  }
  QNFigRec* Add(int16_t level, QNFigRec rec) {
    DataPH* page = nullptr;
    QNFigRec* stored = PDL_InsertNewData(level, &rec, &page);
    EXPECT_NE(stored, nullptr);
    return stored;
  }
  // The traced points, or an empty vector when nothing closed.
  static std::vector<OutlinePoint> Points(OutlinePointList* list) {
    std::vector<OutlinePoint> out;
    if (!list) return out;
    out.assign(OutlinePoints(list), OutlinePoints(list) + list->count);
    MemFree(nullptr, list, "test");
    return out;
  }
};

}  // namespace tolva::test
