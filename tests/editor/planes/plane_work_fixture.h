// A design with levels 1-16, plane-line rows 1 (width 1000, active) and 3
// (width 400), active level 2, an environment page, a drawing view at 10
// design units a pixel (a pick tolerance of 30), plane pages built from point
// lists, the plane edit work allocated for each test and freed after it, and
// the member client's reports recorded.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/base/view/view_port_recording.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/db/planes/plane_page.h"
#include "core/db/store/page_lists.h"
#include "editor/planes/plane_edit_work.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/display/display_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/support/test_env.h"

namespace plane_work_test {

using plane_test::Contour;
using plane_test::Pt;

constexpr uint16_t P = kPzbPoint, S = kPzbStartPoint, CW = kPzbArcCw, CCW = kPzbArcCcw;

// The ring of a counterclockwise square of side d with its first vertex at
// (x, y), relative to the origin (0, 0): closing record, then 4 vertices.
inline std::vector<Pt> Square(int32_t x, int32_t y, int32_t d = 1000) {
  return {{P, x, y}, {S, x, y}, {P, x + d, y}, {P, x + d, y + d}, {P, x, y + d}};
}

struct PlaneWork : tables2_test::DesignTables {
  TzmcReportRecorder recorder;
  RecordingViewPort port;
  plat::Hwnd window = reinterpret_cast<plat::Hwnd>(static_cast<intptr_t>(0x7003));
  EnvironTable* env = nullptr;

  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    env = tolva::test::NewEnvTable(ctx);
    ASSERT_NE(env, nullptr);
    tolva::test::SetUpTestView(port, env);
    port.State()->unitsPerPixel = port.State()->unitsPerPixelY = 10;
    VPT_Register(window, &port);
    TZMC_TestSetMemberList(1);
    SetPlaneLineWidth(1, 1000);
    SetPlaneLineWidth(3, 400);
    tPL_SetActiveLTblNo(DDM_Open_PlaneLineTable(ctx), 1);
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 2);
    TZMC_TestSetElementCounter(100);
    TZMC_TestTakeReports();
    ASSERT_EQ(PzbEditWorkAlloc(nullptr), 1);
  }
  void TearDown() override {
    PzbEditWorkFree(nullptr, "test");
    TZMC_TestSetMemberList(1);
    VPT_Register(window, nullptr);
    DesignTables::TearDown();
  }

  void SetPlaneLineWidth(int32_t k, int32_t width) {
    char* row = static_cast<char*>(DDM_Open_PlaneLineTable(ctx)) + kDataPHBytes + 16 + size_t(k) * 72;
    tables2_test::Put<int32_t>(row, 4, 0);  // no aperture: the row's own width
    tables2_test::Put<int32_t>(row, 10, width);
  }

  // A plane page of the figures on the level, its area computed and an
  // element number given.
  DataPH* Plane(const std::vector<Contour>& figures, int16_t level = 2, int32_t lineNo = 1) {
    DataPH* p = plane_test::BuildPlanePage(figures, lineNo, level);
    MinMaxRect r{};
    PZB_ReCalcArea(&r, p);
    dam_Set_area_of_DataPH(p, r.minx, r.miny, r.maxx, r.maxy, nullptr);
    TZMC_ReqElementNo(TZMC_GetClient(), &Recs(p)[0].head.elementNo, 1);
    return p;
  }
  // A square plane of side d with its first vertex at (x, y).
  DataPH* SquarePlane(int32_t x, int32_t y, int32_t d = 1000, int16_t level = 2, int32_t lineNo = 1) {
    return Plane({{kPzbOutlineHead, x, y, Square(0, 0, d)}}, level, lineNo);
  }
  // A plane whose outline has n records: a strip from (0, 0) along y = 0
  // to (10 * (n - 3), 0), then up to y = 1000 and back.
  DataPH* StripPlane(int32_t n, int16_t level = 2) {
    std::vector<Pt> ring{{P, 0, 0}, {S, 0, 0}};
    for (int32_t i = 1; i <= n - 4; ++i) ring.push_back({P, 10 * i, 0});
    ring.push_back({P, 10 * (n - 4), 1000});
    ring.push_back({P, 0, 1000});
    return Plane({{kPzbOutlineHead, 0, 0, ring}}, level);
  }
  DataPH* Levels() { return DDM_Open_LevelTable(ctx); }
  static PzbRec* Recs(const DataPH* h) { return static_cast<PzbRec*>(DAM_GetPageData(h)); }
  static int16_t PageNo(const DataPH* p) { return dam_GetPageNo(p); }
  static PzbEditWork& W() { return PzbEditGet(); }
  static PzbRec& R(int32_t i) { return PzbEditRecs()[i]; }
};

}  // namespace plane_work_test
