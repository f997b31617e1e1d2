// The fill pass against other fills of the level: whatever shape the other
// fill has (sharp tips, arms grown into each other, fills overlapping), no
// point of the voided fill lies nearer to it than the clearance.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/void/passes/void_passes.h"
#include "tests/core/void/passes/void_design.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/geos_oracle.h"

namespace {

using namespace void_passes_test;

// Fill clearance 0.1 mm at the factor 1.008 and both half widths: the
// distance between the two outlines.
constexpr int32_t kGap = 10080 + 1000;
constexpr int32_t kMm = 100000;

struct FillCase {
  const char* what;
  std::vector<std::vector<FmtXY>> others;  // fills of other nets on the level
};

struct VoidFillClearance : VoidDesign, ::testing::WithParamInterface<FillCase> {};

TEST_P(VoidFillClearance, TheVoidedFillKeepsTheClearanceToEveryOtherFill) {
  VoidSettings vs = NoClearances();
  vs.fillClearance = 0.1;
  DataPH* fill = BoardFill();
  fill->status |= kPageStsHighlighted;
  std::vector<DataPH*> others;
  for (const auto& pts : GetParam().others) others.push_back(PolygonFill(kFillLevel, pts, 3));
  VoidWork w = Work(fill);
  NurisPtr s(AutoVoidFigurePass(ctx, SetOf(fill), kFillLevel, &vs, &w, nullptr));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(w.failures, 0);

  tolva::test::Geos geos;
  auto voided = geos.MultiPolygon(s.get());
  ASSERT_TRUE(voided);
  ASSERT_FALSE(geos.IsEmpty(voided.get())) << "most of the board stays";
  for (size_t i = 0; i < others.size(); ++i) {
    NuriPtr outline(PlanePageToNuriRegular(ctx, DAM_GetPageData(others[i])));
    ASSERT_NE(outline, nullptr);
    auto other = geos.Polygon(outline.get());
    double d = -1;
    ASSERT_EQ(GEOSDistance_r(geos.ctx(), voided.get(), other.get(), &d), 1);
    // A unit or two of rounding where the cut's arcs are flattened.
    EXPECT_GE(d, kGap - 2) << "other fill " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, VoidFillClearance,
    ::testing::Values(
        FillCase{"a square", {{{5 * kMm, 5 * kMm}, {7 * kMm, 5 * kMm}, {7 * kMm, 7 * kMm}, {5 * kMm, 7 * kMm}}}},
        // A tip of about 2 degrees: its mitre reaches far past the cap.
        FillCase{"a needle", {{{5 * kMm, 5 * kMm}, {12 * kMm, 5 * kMm + 12000}, {5 * kMm, 5 * kMm + 25000}}}},
        // A U whose arms are closer than twice the clearance: their growths meet.
        FillCase{"a narrow U",
                 {{{5 * kMm, 5 * kMm}, {9 * kMm, 5 * kMm}, {9 * kMm, 9 * kMm}, {7 * kMm + 10000, 9 * kMm},
                   {7 * kMm + 10000, 6 * kMm}, {7 * kMm - 10000, 6 * kMm}, {7 * kMm - 10000, 9 * kMm},
                   {5 * kMm, 9 * kMm}}}},
        // Two fills overlapping each other.
        FillCase{"two overlapping",
                 {{{5 * kMm, 5 * kMm}, {8 * kMm, 5 * kMm}, {8 * kMm, 8 * kMm}, {5 * kMm, 8 * kMm}},
                  {{7 * kMm, 7 * kMm}, {10 * kMm, 7 * kMm}, {10 * kMm, 10 * kMm}, {7 * kMm, 10 * kMm}}}},
        // A notch whose inner corner the growth closes.
        FillCase{"an L with a sharp inner tip",
                 {{{5 * kMm, 5 * kMm}, {10 * kMm, 5 * kMm}, {10 * kMm, 5 * kMm + 20000}, {6 * kMm, 5 * kMm + 20000},
                   {10 * kMm, 9 * kMm}, {5 * kMm, 9 * kMm}}}}),
    [](const ::testing::TestParamInfo<FillCase>& i) {
      std::string n;
      for (const char* c = i.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
      return n;
    });

}  // namespace
