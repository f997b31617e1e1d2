// Plane pages for the void engine's tests: a design with its tables in a
// memory store, plane pages built from point lists, and plane-line widths.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace void_test {

struct Rec {
  uint16_t kind;
  int32_t x, y, length = 0;
};

struct Figure {
  uint16_t headKind;
  std::vector<Rec> records;  // after the head: the copy of the first point first
  int32_t ox = 0, oy = 0;
};

constexpr uint16_t kP = kPzbPoint, kS = kPzbStartPoint, kCw = kPzbArcCw, kCcw = kPzbArcCcw;

// The counterclockwise (or clockwise) square of side s at (x, y).
inline Figure SquareFigure(uint16_t head, int32_t x, int32_t y, int32_t s, bool clockwise = false) {
  if (clockwise) return {head, {{kP, x, y}, {kS, x, y}, {kP, x, y + s}, {kP, x + s, y + s}, {kP, x + s, y}}};
  return {head, {{kP, x, y}, {kS, x, y}, {kP, x + s, y}, {kP, x + s, y + s}, {kP, x, y + s}}};
}

struct PlaneDesign : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
  }

  DataPH* Page(const std::vector<Figure>& figures, int32_t lineNo = 1, int16_t level = 3, int32_t key3 = 7) {
    std::vector<int32_t> islands;
    for (size_t i = 1; i < figures.size(); ++i) islands.push_back(int32_t(figures[i].records.size()));
    DataPH* h = PZB_AllocNewDataArea(level, key3, int32_t(figures[0].records.size()), int32_t(islands.size()),
                                     islands.data());
    EXPECT_NE(h, nullptr);
    auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
    int32_t i = 0;
    for (const Figure& f : figures) {
      PzbHead& head = r[i++].head;
      head.kind = f.headKind;
      head.lineNo = lineNo;
      head.pinNo = -1;
      head.n = head.n2 = int32_t(f.records.size());
      head.ox = f.ox;
      head.oy = f.oy;
      head.phNet = -1;
      for (const Rec& p : f.records) {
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

  void SetPlaneLineWidth(int32_t k, int32_t width) {
    char* row = static_cast<char*>(DDM_Open_PlaneLineTable(ctx)) + kDataPHBytes + 16 + size_t(k) * 72;
    tables2_test::Put<int32_t>(row, 4, 0);  // no aperture: the row's own width
    tables2_test::Put<int32_t>(row, 10, width);
  }

  static PzbRec* Recs(const DataPH* h) { return static_cast<PzbRec*>(DAM_GetPageData(h)); }
};

}  // namespace void_test
