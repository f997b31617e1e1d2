// Plane pages for the void engine's tests: a design with its tables in a
// memory store, plane pages built from point lists, and plane-line widths.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace void_test {

using Rec = plane_test::Pt;
using Figure = plane_test::Contour;

constexpr uint16_t kP = kPzbPoint, kS = kPzbStartPoint, kCw = kPzbArcCw, kCcw = kPzbArcCcw;

// The counterclockwise (or clockwise) square of side s at (x, y).
inline Figure SquareFigure(uint16_t head, int32_t x, int32_t y, int32_t s, bool clockwise = false) {
  if (clockwise) return {head, 0, 0, {{kP, x, y}, {kS, x, y}, {kP, x, y + s}, {kP, x + s, y + s}, {kP, x + s, y}}};
  return {head, 0, 0, {{kP, x, y}, {kS, x, y}, {kP, x + s, y}, {kP, x + s, y + s}, {kP, x, y + s}}};
}

struct PlaneDesign : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
  }

  DataPH* Page(const std::vector<Figure>& figures, int32_t lineNo = 1, int16_t level = 3, int32_t key3 = 7) {
    return plane_test::BuildPlanePage(figures, lineNo, level, key3);
  }

  void SetPlaneLineWidth(int32_t k, int32_t width) {
    char* row = static_cast<char*>(DDM_Open_PlaneLineTable(ctx)) + kDataPHBytes + 16 + size_t(k) * 72;
    tables2_test::Put<int32_t>(row, 4, 0);  // no aperture: the row's own width
    tables2_test::Put<int32_t>(row, 10, width);
  }

  static PzbRec* Recs(const DataPH* h) { return static_cast<PzbRec*>(DAM_GetPageData(h)); }
};

}  // namespace void_test
