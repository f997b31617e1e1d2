// The outlines the automatic void writes for fills of straight edges with
// spikes narrower than the plane line: every region written is a valid
// polygon for GEOS (no outline crossing or touching itself or another).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/tables/level_table.h"
#include "core/void/passes/auto_void.h"
#include "core/void/plane_convert.h"
#include "tests/core/void/passes/void_design.h"
#include "tests/support/geos_oracle.h"

namespace {

using namespace void_passes_test;
using tolva::test::Geos;

constexpr int32_t kLineWidth = 20000;  // half width 0.1 mm

struct StraightFill {
  const char* name;
  std::vector<FmtXY> outline;
  std::vector<FmtXY> vias;  // pads of another net, 0.6 mm
};

// A star of n points between radii r1 and r2 about (300000, 300000).
std::vector<FmtXY> Star(int n, double r1, double r2) {
  std::vector<FmtXY> out;
  for (int k = 0; k < 2 * n; ++k) {
    double a = M_PI * k / n, r = k % 2 ? r1 : r2;
    out.push_back({300000 + int32_t(std::lround(r * std::cos(a))), 300000 + int32_t(std::lround(r * std::sin(a)))});
  }
  return out;
}

// Every other point of an n-gon of radius 'base' drawn in to a ragged
// radius between lo and hi times it.
std::vector<FmtXY> Spikes(int n, double base, double lo, double hi) {
  std::vector<FmtXY> out;
  for (int k = 0; k < n; ++k) {
    double a = 2 * M_PI * k / n, f = std::fmod(k * 0.618034, 1.0);
    double r = k % 2 ? base * (lo + (hi - lo) * f) : base;
    out.push_back({300000 + int32_t(std::lround(r * std::cos(a))), 300000 + int32_t(std::lround(r * std::sin(a)))});
  }
  return out;
}

// Spikes narrower than the plane line fold over when the fill is shrunk, and
// the grow-back's corners of neighbouring spikes run into each other.
std::vector<StraightFill> Cases() {
  return {
      {"Star24", Star(24, 60000, 250000), {}},
      {"Star60", Star(60, 150000, 250000), {{300000, 300000}}},
      {"Star80", Star(80, 180000, 250000), {}},
      {"Spikes100", Spikes(100, 250000, 0.3, 0.6), {}},
      {"Spikes120", Spikes(120, 250000, 0.3, 0.6), {{200000, 300000}}},
  };
}

struct VoidOutline : VoidDesign, testing::WithParamInterface<StraightFill> {
  void SetUp() override {
    VoidDesign::SetUp();
    SetPlaneLineWidth(1, kLineWidth);
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), kFillLevel);
  }
};

TEST_P(VoidOutline, EveryRegionWrittenIsValid) {
  const StraightFill& c = GetParam();
  DataPH* fill = PolygonFill(kFillLevel, c.outline, 9);
  fill->status |= kPageStsHighlighted;
  for (const FmtXY& v : c.vias) SigVia(5, kViaWithPad, v.x, v.y);
  VoidSettings vs = NoClearances();
  vs.viaClearance = 0.2;
  vs.maxPoints = 1 << 20;
  int code = -1;
  VoidOpeBack* ob = DDM_AutoVoid(nullptr, ctx, fill, &vs, nullptr, &code);
  ASSERT_EQ(code, kVoidDone);
  ASSERT_TRUE(ob && ob->newFills);
  Geos g;
  for (int32_t i = 0; i < ob->newFills->count; ++i) {
    void* page = DAM_GetPage(dam(), ob->newFills->Entries()[i].pageNo);
    NurisPtr made(NurisAppend(nullptr, PlanePageToNuri(ctx, 0, 0, 0, page)));
    for (int32_t k = 0; made && k < made->count; ++k) EXPECT_TRUE(g.IsValid(g.Polygon((*made)[k]).get())) << i;
  }
  DDM_AutoVoidOpeBackFlush(nullptr, ctx, ob);
}

INSTANTIATE_TEST_SUITE_P(StraightEdgedFills, VoidOutline, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<StraightFill>& info) { return std::string(info.param.name); });

}  // namespace
