/*
 * Checks the searches that collect the rats lines, string segments, string points, vias and pins
 * of a net at one point, by level, by table of levels or by pad. Most tests place records at or
 * just beside 0, 0 and look at how many entries come back and which point or end each names. The
 * last two tests take a pin by its element number and follow the reports and repaints that its via
 * number calls for. Searches that find nothing return a null selection or 0.
 */
#include "core/select/same_point_catch.h"

#include <gtest/gtest.h>

#include "core/nets/sig_string.h"
#include "core/select/via_catch.h"
#include "core/tables/via_level_apertures.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/test_env.h"

namespace {

using select_test::Pt;

struct SamePoint : select_test::SelectDesign {
  // Counts the entries in group 0 of the selection, which holds the hits of the one net searched.
  int32_t Count(SelectObj* sel) { return DDM_GetSelectGrpDataNum(ctx, Keep(sel), 0); }
};

TEST_F(SamePoint, TwoHundredRatsAtAPointAreTheLimit) {
  // i moves the far end, so the 200 lines differ although they share the point 0, 0.
  for (int i = 0; i < 200; ++i) AddRats(1, 1, 1, {0, 0}, {1000, i});
  EXPECT_EQ(Count(DDM_SamePointRatsCatch(ctx, 0, 0, 1, 0)), 200);
  // The 201st line reaches the point with its second end, which counts as well. The search then
  // gives up its whole result and says so on stderr, so a caller never gets a list cut short.
  AddRats(1, 1, 1, {1000, 5000}, {0, 0});
  testing::internal::CaptureStderr();
  EXPECT_EQ(DDM_SamePointRatsCatch(ctx, 0, 0, 1, 0), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("more than 200"), std::string::npos);
}

TEST_F(SamePoint, RatsByLevelFilterAndByTable) {
  AddRats(1, 1, 1, {0, 0}, {10, 0});
  AddRats(1, 2, 1, {10, 10}, {0, 0});
  AddRats(2, 2, 1, {0, 0}, {10, 0});  // another net
  EXPECT_EQ(Count(DDM_SamePointRatsCatch(ctx, 0, 0, 1, 0)), 2);
  EXPECT_EQ(Count(DDM_SamePointRatsCatch(ctx, 0, 0, 1, 2)), 1);
  int32_t flags[kAptNoTblEntries] = {};
  // A level is let in when its own element is set: here level 1 alone. A null table lets in every
  // level.
  flags[1] = 1;
  EXPECT_EQ(Count(DDM_SamePointRatsCatch_Levels(ctx, 0, 0, 1, flags)), 1);
  EXPECT_EQ(Count(DDM_SamePointRatsCatch_Levels(ctx, 0, 0, 1, nullptr)), 2);
  EXPECT_EQ(DDM_SamePointRatsCatch(ctx, 5, 5, 1, 0), nullptr);
}

TEST_F(SamePoint, StringSegmentsMeetingAtThePointAndTheirWorkMarks) {
  AddString(1, 1, 1, {{kSigPointFirst, -100, 0}, {kSigPointLine, 0, 0}, {kSigPointLine, 100, 0}});
  SelectObj* sel = Keep(DDM_SamePointSigLineCatch(ctx, 0, 0, 1, 0));
  ASSERT_EQ(DDM_GetSelectGrpDataNum(ctx, sel, 0), 2);
  // An entry names its segment by the starting point. Segment 0 ends at 0, 0 and segment 1 starts
  // there, so the same place gives 0 and 1.
  EXPECT_EQ(Entry(sel, 0).pointIndex, 0);
  EXPECT_EQ(Entry(sel, 1).pointIndex, 1);
  EXPECT_EQ(DDM_SamePointSigLineCatch(ctx, 0, 0, 1, 2), nullptr);

  SelectObj* marked = Keep(DDM_SamePointSigLineCatch_Levels(ctx, 100, 0, 1, nullptr, 0));
  ASSERT_EQ(DDM_GetSelectGrpDataNum(ctx, marked, 0), 1);
  auto* s = static_cast<SigStringData*>(Record(marked));
  // Just the segment caught at 100, 0 bears 0x8000, on its starting point 1. Point 0 was caught by
  // the earlier search but has no mark now.
  EXPECT_FALSE(SigStringPoint(s, 0)->marks & 0x8000);
  EXPECT_TRUE(SigStringPoint(s, 1)->marks & 0x8000);
  EXPECT_FALSE(SigStringPoint(s, 2)->marks & 0x8000);
}

TEST_F(SamePoint, PadStringPointsTakeExactPointsButNeverAFilletCorner) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}});
  AddString(1, 1, 1, {{kSigPointFirst, 0, 1}, {kSigPointFillet, 0, 0, 500}, {kSigPointLine, 1000, 1000}});
  AddString(1, 2, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 0, 1000}});  // another level
  // Starts at 7 so that the 0 checked below must have been written.
  int32_t status = 7;
  SelectObj* sel = Keep(DDM_SamePadStringPointCatch(ctx, 0, 0, 1, 1, -1, 0, 0, nullptr, &status));
  EXPECT_EQ(status, 0);
  // Three strings have a point at 0, 0, but one is on level 2 and one has a fillet there, whose
  // track cuts the corner and never reaches it. That leaves one.
  ASSERT_EQ(DDM_GetSelectGrpDataNum(ctx, sel, 0), 1);
  EXPECT_EQ(Entry(sel).pointIndex, 0);
  SelectObj* wider = Keep(DDM_SamePadStringPointCatch(ctx, 0, 0, 0, 1, -1, 4, 4, nullptr, &status));
  EXPECT_EQ(DDM_GetSelectGrpDataNum(ctx, wider, 0), 2);  // the point 1 away, any net
}

TEST_F(SamePoint, RatsEndsCarryWhichEndIsThere) {
  AddRats(1, 1, 1, {0, 0}, {10, 0});
  AddRats(1, 1, 1, {10, 10}, {0, 0});
  AddRats(1, 1, 1, {0, 0}, {20, 0}, kSigStsHidden);  // in use: left
  SelectObj* sel = Keep(DDM_SamePointRatsEndCatch(ctx, 0, 0, 1, 0, 0, nullptr));
  ASSERT_EQ(DDM_GetSelectGrpDataNum(ctx, sel, 0), 2);
  // flags is 0 when the line's first end is at the point and 1 for its second, so a caller knows
  // which end to move.
  EXPECT_EQ(Entry(sel, 0).flags, 0);
  EXPECT_EQ(Entry(sel, 1).flags, 1);
  int16_t level = -1;
  int32_t lineNo = -1;
  EXPECT_EQ(DDM_GetSelRatsNetNo(ctx, sel, 0, 1, &level, &lineNo), 1);
  EXPECT_EQ(level, 1);
  // Entry 2 is past the two found. The level and line number are set to 0, not left at the values
  // of the call before.
  EXPECT_EQ(DDM_GetSelRatsNetNo(ctx, sel, 0, 2, &level, &lineNo), 0);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(lineNo, 0);
}

TEST_F(SamePoint, ViasAndStringPointsAtThePoint) {
  SetAperture(2, 600, 0, 0);
  ViaPad(1, 1, 2);
  AddVia(1, 1, 0, 0);
  AddString(1, 3, 1, {{kSigPointFirst, 5, 5}, {kSigPointLine, 50, 50}});
  EXPECT_EQ(Count(DDM_SameLgnetViaCatch_Point(ctx, 0, 0, 1, 1)), 1);
  EXPECT_EQ(DDM_SameLgnetViaCatch_Point(ctx, 0, 0, 1, 2), nullptr);  // no pad there
  EXPECT_EQ(DDM_SamePointViaCatch(ctx, 0, 0, 1, 0), 1);
  // This search wants the via's exact place: one unit off misses, though the pad reaches 300.
  EXPECT_EQ(DDM_SamePointViaCatch(ctx, 0, 1, 1, 0), 0);
  EXPECT_EQ(DDM_SigStringPointExist(ctx, 50, 50, 1, 3), 1);
  EXPECT_EQ(DDM_SigStringPointExist(ctx, 50, 50, 1, 1), 0);
}

TEST_F(SamePoint, PinsWithinAHundredUnits) {
  SetAperture(2, 600, 0, 0);
  ViaPad(1, 1, 2);
  AddPart({{1, 99, 0, 4, 501}, {1, 1000, 0, 4, 502}, {1, 0, 500, 5, 503}});
  // The pin at 99 is found and the one 100 away below is not, so the distance must be less than
  // 100. The pad's radius of 300 plays no part.
  EXPECT_EQ(DDM_SigPinCatch_Point(ctx, 0, 0, 4, 1), 1);
  EXPECT_EQ(DDM_SigPinCatch_Point(ctx, 1, 0, 4, 0), 1);
  EXPECT_EQ(DDM_SigPinCatch_Point(ctx, 1100, 0, 4, 0), 0);  // 100 away
  EXPECT_EQ(DDM_SigPinCatch_Point(ctx, 0, 0, 4, 2), 0);     // no pad on level 2
  EXPECT_EQ(DDM_SigPinCatch_Point(ctx, 0, 500, 0, 0), 1);   // any net
  EXPECT_EQ(Count(DDM_SamePointPinRefCatch(ctx, 1000, 0, 4, 1)), 1);
  int32_t element = 0;
  EXPECT_EQ(DDM_SigPinElementAtPoint(ctx, 4, FmtXY{1000, 99}, &element), 1);
  // Both points in these pin searches may be off the pin: 1000, 99 is 99 from the pin of element
  // 502. Asking for net 5 at the same place finds none.
  EXPECT_EQ(element, 502);
  EXPECT_EQ(DDM_SigPinElementAtPoint(ctx, 5, FmtXY{1000, 99}, &element), 0);
}

// Two points in one walk answer as each alone, also when a reference naming
// no pin ends the walk between the net's pins.
TEST_F(SamePoint, PinsAtTwoPointsAnswerAsEachAlone) {
  SetAperture(2, 600, 0, 0);
  ViaPad(1, 1, 2);
  SymPlace* part = AddPart({{1, 0, 0, 4, 501}, {1, 1000, 0, 4, 502}});
  PinRef none{};
  DDM_MakeFmtPinRef(&none, ctx, No(part), 7, -1);  // the part has no eighth pin
  // The order of registering matters: this reference must come after the pins of 501 and 502 and
  // before that of 503, so that it stands in the middle of the net's walk.
  DDM_RegistorPinRef(ctx, &none, 4, Name(4).c_str(), "");
  AddPart({{1, 2000, 0, 4, 503}});  // behind the reference naming none
  const FmtXY points[] = {{0, 0}, {50, 0}, {1000, 99}, {2000, 0}, {5000, 0}};
  for (const FmtXY a : points)
    for (const FmtXY b : points)
      for (int16_t level : {0, 1, 2}) {
        // Bit 0 answers for a and bit 1 for b. With a at 0, 0 and b at 1000, 99 on level 1 both
        // hit, giving 3; with b at 2000, 0 the walk ends too early and gives 1.
        const int alone = DDM_SigPinCatch_Point(ctx, a.x, a.y, 4, level) | DDM_SigPinCatch_Point(ctx, b.x, b.y, 4, level) << 1;
        EXPECT_EQ(SigPinCatchPoints(ctx, a, b, 4, level), alone) << a.x << "," << a.y << " " << b.x << "," << b.y << " level " << level;
      }
  EXPECT_EQ(DDM_SigPinCatch_Point(ctx, 1000, 0, 4, 1), 1);
  EXPECT_EQ(DDM_SigPinCatch_Point(ctx, 2000, 0, 4, 1), 0) << "the walk ends at the reference naming none";
}

struct PinVias : select_test::SelectDesign {};

TEST_F(PinVias, APinOfATableViaIsLeftAlone) {
  SymPlace* part = AddPart({{12, 0, 0, 4, 700}});
  // The result is 0 when no pin has the element number, 1 when the pin's via is a generated row
  // and 2 when it is a plain table via, which causes no report or repaint.
  EXPECT_EQ(DDM_SigPinExistCheck_GetPinElement(ctx, view, 1, 700), 2);
  // The first pin record begins 16 bytes into the page.
  EXPECT_EQ(reinterpret_cast<SymPin*>(static_cast<char*>(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin)) + 16)->viaNo,
            12);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_TRUE(port.Paints().empty());
  EXPECT_EQ(DDM_SigPinExistCheck_GetPinElement(ctx, view, 1, 999), 0);
}

TEST_F(PinVias, APinOfAGeneratedRowIsReportedAndRepaintedTwice) {
  QNViaTblRec row{};
  // The row must be added before the part, whose pin refers to it by the number 1024.
  row.defViaNo = 3;
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1024);
  AddPart({{1024, 10, 20, 4, 700}});
  EXPECT_EQ(DDM_SigPinExistCheck_GetPinElement(ctx, view, 2, 700), 1);
  std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 2u);
  // Two reports in a fixed order: the first registers the generated row, with its defViaNo 3 as
  // the element and 1024 among the values; the second is the update.
  EXPECT_EQ(r[0].operation, kTzmcRegister);
  EXPECT_EQ(r[0].dataCode, 0x2060u);
  EXPECT_EQ(r[0].levelOrMode, 2);
  EXPECT_EQ(r[0].elementNo, 3);
  EXPECT_EQ(r[0].values[1], 1024);
  EXPECT_EQ(r[0].values[2], 1);
  EXPECT_EQ(r[0].payload.size(), 60u);
  EXPECT_EQ(r[1].operation, kTzmcUpdate);
  EXPECT_EQ(r[1].payload.size(), 8u);
  ASSERT_EQ(port.Paints().size(), 2u);
  EXPECT_EQ(port.Paints()[0].wParam, 0x740A1u);
  // Both paints have the same code and differ in the first word of their bytes: bit 0x40000000 is
  // set in the first and clear in the second. memcpy reads the word without relying on the
  // buffer's alignment.
  uint32_t first, second;
  std::memcpy(&first, port.Paints()[0].bytes.data(), 4);
  std::memcpy(&second, port.Paints()[1].bytes.data(), 4);
  EXPECT_EQ(first & 0x40000000u, 0x40000000u);
  EXPECT_EQ(second & 0x40000000u, 0u);
}

}  // namespace
