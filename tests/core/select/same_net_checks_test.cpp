/*
 * Checks the searches that tell which net's pin, via or string lies at a point, and the marking of
 * a whole net. Check wraps the main search, whose result is 0 for nothing, 1 for a string, 2 for a
 * pin and 3 for a via, and leaves net, number, place and level in the fixture's fields. A
 * condition from Cond() carries the state of a search from call to call, so the tests reuse one to
 * step through overlapping hits and make a new one to start afresh.
 */
#include "core/select/same_net_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

// Via row 1: a round pad of 600 on levels 1 and 2 (a through-hole pad); via
// row 2: a pad on level 1 only. Display slots show levels 1 and 2.
struct SameNet : select_test::SelectDesign {
  // These hold the results of the last Check. level starts at -1, so the 0 expected for a first
  // pin hit must have been written by the search.
  int32_t net = 0, number = 0;
  FmtXY at{};
  int16_t level = -1;

  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    ViaPad(1, 2, 2);
    ViaPad(2, 1, 2);
    DisplaySlots({1, 2, 0, 0, 0, 0});
  }
  int Check(SelCondition* cond, int32_t x, int32_t y, int32_t tol = 10) {
    return DDM_SigDataCheck(ctx, cond, x, y, tol, tol, &net, &number, &at, &level);
  }
};

TEST_F(SameNet, PinsComeBeforeViasAndViasBeforeStrings) {
  AddString(3, 1, 1, {{kSigPointFirst, -1000, 0}, {kSigPointLine, 1000, 0}});
  AddVia(2, 1, 0, 0)->physNet = 77;
  AddPart({{1, 100, 0, 1, 0}});
  SelCondition* cond = Cond();
  // Pin, via and string all lie under 50, 0, each on its own net. The pads have radius 300: the
  // pin at 100 ends at -200, so -250 meets the via first, and -900 is past both and leaves the
  // string.
  EXPECT_EQ(Check(cond, 50, 0), 2);
  EXPECT_EQ(net, 1);
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(Check(cond, -250, 0), 3);
  EXPECT_EQ(net, 2);
  EXPECT_EQ(number, 77);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(Check(cond, -900, 5), 1);
  EXPECT_EQ(net, 3);
  EXPECT_EQ(at.x, -1000);  // the nearer end
  EXPECT_EQ(level, 1);
  EXPECT_EQ(DDM_SigDataPinViaLinCheck(ctx, 120, 0, 1, 1, 0, 0), 2);
  EXPECT_EQ(DDM_SigDataPinViaLinCheck(ctx, 120, 0, 1, 3, 0, 0), 0);
  EXPECT_EQ(DDM_SigDataPinViaLinCheck(ctx, -250, 0, 2, 1, 0, 0), 3);
  EXPECT_EQ(DDM_SigDataPinViaLinCheck(ctx, -950, 50, 3, 1, 1, 0), 1);
  EXPECT_EQ(DDM_SigDataPinViaLinCheck(ctx, -950, 50, 3, 1, 2, 0), 0);
  // Net 2's via reaches only to -300, and the string here belongs to net 3.
  EXPECT_EQ(DDM_SigDataPinViaLinCheck(ctx, -950, 50, 2, 1, 0, 0), 0);
}

TEST_F(SameNet, RepeatedChecksCycleAndFarEndsDoNotSnap) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000000, 0}});
  AddString(2, 2, 1, {{kSigPointFirst, 0, 10}, {kSigPointLine, 1000000, 10}});
  // One condition must serve all three calls, because it remembers the last hit. Both strings lie
  // 5 from the point, and with a new condition each time the search could not move on from net 1.
  SelCondition* cond = Cond();
  std::vector<int32_t> nets;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Check(cond, 200000, 5), 1);
    nets.push_back(net);
    EXPECT_EQ(at.x, 0);
  }
  EXPECT_EQ(nets, (std::vector<int32_t>{1, 2, 1}));
  // A new condition keeps the cycle out of this miss. The point lies on the same strings as
  // before, but no end is near enough to snap to.
  EXPECT_EQ(Check(Cond(), 500000, 5), 0);  // 5 mm from both ends
  EXPECT_EQ(level, 0);
  EXPECT_EQ(Check(Cond(0, 0, 0, 1), 200000, 5), 1);  // the net filter leaves net 1 out
  EXPECT_EQ(net, 2);
}

TEST_F(SameNet, VerticesAtAPointUpTo200) {
  tolva::test::StringBuf s(201);
  s.Add(kSigPointFirst, 0, 0);
  // All 200 vertices share one place, so a single string fills the selection exactly to its limit.
  for (int i = 1; i < 200; ++i) s.Add(kSigPointLine, 0, 0);
  s.head()->level = 1;
  s.head()->lineNo = 1;
  Net(1);
  DAMPageNo no{};
  ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), 1, "N1", "", &no), 0);
  SelectObj* all = Keep(DDM_SameLgnetStringPntCatch_Point(ctx, 0, 0, 1, 0, 2, 0));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->grp[0]->count, 200);
  EXPECT_EQ(all->grp[0]->data[199].pointIndex, 199);
  EXPECT_EQ(DDM_SameLgnetStringPntCatch_Point(ctx, 0, 0, 1, 2, 2, 0), nullptr);  // another level
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}});
  // The added string brings the 201st vertex at the point. The result is then no selection at all,
  // not the first 200.
  EXPECT_EQ(DDM_SameLgnetStringPntCatch_Point(ctx, 0, 0, 1, 0, 2, 0), nullptr);
  AddString(5, 2, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}});
  // The number after the level is a via row. Row 2 has no pad on the string's level 2, while row 1
  // has one there and finds the vertex.
  EXPECT_EQ(DDM_SameLgnetStringPntCatch_Point(ctx, 0, 0, 5, 0, 2, 0), nullptr);  // no pad on level 2
  EXPECT_NE(Keep(DDM_SameLgnetStringPntCatch_Point(ctx, 0, 0, 5, 0, 1, 0)), nullptr);
}

TEST_F(SameNet, SurfacePinsAndTheNearestPin) {
  AddPart({{1, 0, 0, 1, 0}, {2, 1000, 0, 1, 0}, {2, 5000, 0, 2, 0}});
  int16_t lv = 0;
  EXPECT_EQ(DDM_SMDPinCheck(ctx, 1, 0, 0, &lv), 0);  // pads on two routing levels
  EXPECT_EQ(DDM_SMDPinCheck(ctx, 1, 1000, 0, &lv), 1);
  EXPECT_EQ(lv, 1);
  // The place must match exactly: one unit off the pin at 1000 is a miss.
  EXPECT_EQ(DDM_SMDPinCheck(ctx, 1, 1001, 0, &lv), 0);
  FmtXY out{};
  EXPECT_EQ(DDM_GetNearPinPoint_Lgnet(ctx, 900, 0, 1, nullptr, &out), 1);
  EXPECT_EQ(out.x, 1000);
  const FmtXY skip{1000, 0};
  // The skipped point takes the pin 100 away out of the search, so the one at 0, 900 away, is
  // next. If the net's sole pin is skipped, nothing is found.
  EXPECT_EQ(DDM_GetNearPinPoint_Lgnet(ctx, 900, 0, 1, &skip, &out), 1);
  EXPECT_EQ(out.x, 0);
  const FmtXY only{5000, 0};
  EXPECT_EQ(DDM_GetNearPinPoint_Lgnet(ctx, 0, 0, 2, &only, &out), 0);
  EXPECT_EQ(DDM_GetNearPinPoint_Lgnet(ctx, 0, 0, 9, nullptr, &out), 0);
}

TEST_F(SameNet, MarkingANetRepaintsEveryElementAndMeasuresIt) {
  FmtXY lo{}, hi{};
  EXPECT_NE(DDM_SigDataInuse_Lgnet(ctx, view, 1, 1, 1, 1, &lo, &hi, 1), 0);
  // Before any element exists the box comes back inside out, with lo at the largest int32 and hi
  // at the smallest. A caller must not take it for a real extent.
  EXPECT_EQ(lo.x, 0x7FFFFFFF);
  EXPECT_EQ(hi.y, int32_t(0x80000000));
  AddPart({{2, 0, 0, 1, 0}});
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 2000}});
  AddTaper(1, StringOf(1), 0, kTaperStsAtFirst);
  AddRats(1, 1, 1, {0, 0}, {-3000, 0});
  // Paints add up over the test, so only those after this count belong to the call.
  const size_t before = port.Paints().size();
  DDM_SigDataInuse_Lgnet(ctx, view, 1, 1, 1, 0, &lo, &hi, 1);
  std::vector<uint32_t> codes;
  for (size_t i = before; i < port.Paints().size(); ++i) codes.push_back(port.Paints()[i].wParam);
  // Sorted so that the test doesn't depend on the order of repainting. Four codes are expected,
  // one each for the pin, string, taper and rats line.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<uint32_t>{0x740A1, 0xA5021, 0xA5031, 0xA50D1}));
  // The low x comes from the rats line's far end, the high corner from the string's end at 1000,
  // 2000.
  EXPECT_EQ(lo.x, -3000);
  EXPECT_EQ(hi.x, 1000);
  EXPECT_EQ(hi.y, 2000);
  EXPECT_EQ(StringOf(1)->status & 0x6, 0x6u);
  DDM_SigDataInuse_Lgnet(ctx, view, 1, 0, 0, 0, &lo, &hi, 1);
  EXPECT_EQ(StringOf(1)->status & 0x6, 0u);
}

TEST_F(SameNet, TheNetUnderThePoint) {
  AddString(4, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}});
  AddVia(6, 1, 5000, 0);
  AddPart({{2, 9000, 0, 7, 0}});
  EXPECT_EQ(DDM_GetLgnet_SearchData(ctx, 500, 5, 10, 10), 4);
  // 200 from the via's centre is far beyond the tolerance of 10 but within the pad's radius of
  // 300, so the pad's area counts.
  EXPECT_EQ(DDM_GetLgnet_SearchData(ctx, 5200, 0, 10, 10), 6);
  EXPECT_EQ(DDM_GetLgnet_SearchData(ctx, 9200, 0, 10, 10), 7);
  EXPECT_EQ(DDM_GetLgnet_SearchData(ctx, 3000, 3000, 10, 10), 0);
}

}  // namespace
