// The plane work design made ready for the plane check: the work store
// known to the editor, plane-line row 1 on aperture 5 (round, 400 wide,
// D-code 10), the figure pages, the plane check switched on (short lines
// off, no offset copy), and polygon outlines made from corner lists.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "editor/shell/engine_env.h"
#include "tests/editor/planes/plane_edit_ops_fixture.h"

namespace plane_work_test {

struct PlaneDrcDesign : PlaneEdit {
  void SetUp() override {
    PlaneEdit::SetUp();
    ENGENV_SetWorkStore(store);
    ASSERT_EQ(PDL_ModuleInit(ctx), 1);
    SetAperture(5, 400, 400, 0);
    SetDcode(5, 10);
    SetPlaneLineAperture(1, 5);
    SYS_SetPlaneDrc_OnOff(ctx, 1);
    SYS_SetPlaneDrc_ShortLineCheck(ctx, 0);
    SYS_SetFigPlaneMethod_Offset(ctx, 0);
  }
  void TearDown() override {
    ENGENV_SetWorkStore(nullptr);
    PlaneEdit::TearDown();
  }
  void SetDcode(int32_t k, int16_t code) { tables2_test::Put<int16_t>(Aperture(k), 12, code); }
  void SetPlaneLineAperture(int32_t k, int32_t apt) {
    char* row = static_cast<char*>(DDM_Open_PlaneLineTable(ctx)) + kDataPHBytes + 16 + size_t(k) * 72;
    tables2_test::Put<int32_t>(row, 4, apt);
  }
  // A contour through the corners (absolute), relative to the first one.
  static Contour Poly(uint16_t head, const std::vector<std::pair<int32_t, int32_t>>& corners) {
    const int32_t ox = corners[0].first, oy = corners[0].second;
    std::vector<Pt> ring{{P, 0, 0}, {S, 0, 0}};
    for (size_t i = 1; i < corners.size(); ++i) ring.push_back({P, corners[i].first - ox, corners[i].second - oy});
    return {head, ox, oy, ring};
  }
  static Contour Outline(const std::vector<std::pair<int32_t, int32_t>>& c) { return Poly(kPzbOutlineHead, c); }
  static Contour Island(const std::vector<std::pair<int32_t, int32_t>>& c) { return Poly(kPzbIslandHead, c); }
  static Contour Box(uint16_t head, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return Poly(head, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
  }
  // Line-table row 0 as bytes (the check lends it the plane line's aperture).
  std::vector<unsigned char> RowZero() {
    const auto* row = reinterpret_cast<const unsigned char*>(TLL_Get_TllClass());
    const unsigned char* p = row + kDataPHBytes;
    return {p, p + 256};
  }
};

}  // namespace plane_work_test
