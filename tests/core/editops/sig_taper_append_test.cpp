// One taper where a picked segment runs into a pad.
#include "core/editops/sig_taper_append.h"

#include <gtest/gtest.h>

#include "tests/core/editops/taper_fixture.h"

namespace {

using namespace taper_test;

// Append tapers one segment, named by its starting point, against the given pad flash. The 1500 in
// the panel values reappears as setting2 of the stored taper.
struct TaperAppend : TaperDesign {
  PanelValues pv{0, 1500, 0, 0, 0, 0, 0};
  int Append(SigStringData* s, int32_t point, const QNFigRec& flash, int32_t net = 5) {
    return DDM_SigTaperAppendSingle(ctx, view, pv, SegSel(net, s, point), &flash, net);
  }
};

// Segment 1 runs from (-10000, 0) into the pad at the origin, so the taper belongs to point 2, the
// end inside the pad, and faces back along the segment. The far end is kept in farX.
TEST_F(TaperAppend, AnEndInThePadGivesATaperOwnedByThatPointReportedAndPainted) {
  SigStringData* s = Str(5, 1, {{F, -20000, 0}, {L, -10000, 0}, {L, 0, 0}});
  const QNFigRec flash = ViaFlash(5, 0, 0);
  TZMC_TestTakeReports();
  const size_t paints = port.Paints().size();
  EXPECT_EQ(Append(s, 1, flash), 1);
  const auto at = TapersAt(s, 2);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0].status, kTaperStsAtSecond);
  EXPECT_EQ(at[0].farX, -10000);
  EXPECT_EQ(at[0].padX, 0);
  EXPECT_EQ(at[0].halfLineWidth, 50);
  EXPECT_EQ(at[0].halfPadWidth, 300);
  EXPECT_EQ(at[0].setting2, 1500);
  const auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].operation, kTzmcRegister);
  EXPECT_EQ(r[0].dataCode, kPageCodeSigTaper);
  EXPECT_EQ(r[0].levelOrMode, 5);
  EXPECT_EQ(r[0].elementNo, s->elementNo);
  // This is the index of the owning point, not of the picked segment, which is 1.
  EXPECT_EQ(r[0].values[1], 2);
  EXPECT_EQ(r[0].payload.size(), size_t(kSigTaperBytes));
  ASSERT_EQ(port.Paints().size(), paints + 1);
  EXPECT_EQ(port.Paints().back().wParam, kPageCodeSigTaper);
}

// With a half pad width of 300, the ends at -100 and 100 both lie inside and those at 1000 and
// 5000 both outside. A taper needs exactly one end in the pad.
TEST_F(TaperAppend, BothEndsOrNeitherInThePadGiveNoTaper) {
  SigStringData* inside = Str(5, 1, {{F, -100, 0}, {L, 100, 0}});
  SigStringData* outside = Str(5, 1, {{F, 1000, 0}, {L, 5000, 0}});
  const QNFigRec flash = ViaFlash(5, 0, 0);
  EXPECT_EQ(Append(inside, 0, flash), 0);
  EXPECT_EQ(Append(outside, 0, flash), 0);
  EXPECT_TRUE(TapersAt(inside, 0).empty());
  EXPECT_TRUE(TapersAt(outside, 0).empty());
}

// Point 1 lies in the pad and is shared by both segments, so it can own two tapers, one for each
// side. Repeating segment 0 is refused without blocking segment 1.
TEST_F(TaperAppend, ASecondTaperOnASideIsRefusedAndTheOtherSideIsTheSecondRecord) {
  SigStringData* s = Str(5, 1, {{F, -10000, 0}, {L, 0, 0}, {L, 10000, 0}});
  const QNFigRec flash = ViaFlash(5, 0, 0);
  EXPECT_EQ(Append(s, 0, flash), 1);
  EXPECT_EQ(Append(s, 0, flash), 0);
  EXPECT_EQ(Append(s, 1, flash), 1);
  const auto at = TapersAt(s, 1);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0].status, kTaperStsAtSecond);
  EXPECT_EQ(at[1].status, kTaperStsAtFirst);
}

TEST_F(TaperAppend, ALineAsWideAsThePadAMarkedSideOrANoTaperStringGetsNone) {
  SigStringData* wide = Str(5, 2, {{F, -10000, 0}, {L, 0, 0}});
  SigStringData* marked = Str(5, 1, {{F, -10000, 1000}, {L, 0, 0}});
  SigStringData* excluded = Str(5, 1, {{F, 0, 0}, {L, 0, 10000}});
  SigStringPoint(marked, 1)->furtherMarks |= kSigPtTaperOnEndingSeg;
  excluded->status |= 0x100000;
  const QNFigRec flash = ViaFlash(5, 0, 0);
  EXPECT_EQ(Append(wide, 0, flash), 0);
  EXPECT_EQ(Append(marked, 0, flash), 0);
  EXPECT_EQ(Append(excluded, 0, flash), 0);
  // Clearing the mark makes the same call succeed, which proves that the mark alone held the taper
  // back.
  SigStringPoint(marked, 1)->furtherMarks = 0;
  EXPECT_EQ(Append(marked, 0, flash), 1);
}

// The corner at (-5000, 0) is a right angle with radius 1000, so the straight part begins 1000
// further on, at -4000. The taper starts there and not at the corner point.
TEST_F(TaperAppend, ASegmentFromAFilletCornerIsTaperedFromItsTangentPoint) {
  SigStringData* s = Str(5, 1, {{F, -5000, -5000}, {Fil, -5000, 0, 1000}, {L, 0, 0}});
  const QNFigRec flash = ViaFlash(5, 0, 0);
  EXPECT_EQ(Append(s, 1, flash), 1);
  const auto at = TapersAt(s, 2);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0].farX, -4000);
  EXPECT_EQ(at[0].farY, 0);
}

// A null selection and an empty one both return 1, and neither sends a report.
TEST_F(TaperAppend, AnEmptySelectionChangesNothing) {
  const QNFigRec flash = ViaFlash(5, 0, 0);
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_SigTaperAppendSingle(ctx, view, pv, nullptr, &flash, 5), 1);
  SelectObj* empty = Keep(DDM_SelectObjCreate(ctx));
  EXPECT_EQ(DDM_SigTaperAppendSingle(ctx, view, pv, empty, &flash, 5), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

// Segment 1 takes its status from the marks of its starting point but its element number from the
// point before it, here 31. Segment 0 has no such point and uses the string's own number. The
// lengths are 4000 for the vertical segment and 5000 for the one spanning 3000 by 4000.
TEST_F(TaperAppend, TheFigureLineOfASegmentCarriesItsStringAndElementWords) {
  SigStringData* s = Str(5, 1, {{F, 0, 0}, {L, 3000, 4000}, {L, 3000, 8000}});
  SigStringPoint(s, 0)->elementNo = 31;
  SigStringPoint(s, 1)->marks = 0x8004;
  QNFigRec line{};
  ASSERT_EQ(DDM_SigTaper1SigLineToQNLine(ctx, s, 7, 1, &line), 1);
  EXPECT_EQ(line.kind, kFigKindLine);
  EXPECT_EQ(line.status, 0x8004u);
  EXPECT_EQ(line.tableNo, 1);
  EXPECT_EQ(line.length, 4000);
  EXPECT_EQ(line.p.d.dy, 4000);
  EXPECT_EQ(line.work, 7);
  EXPECT_EQ(line.elementNo, 31);
  ASSERT_EQ(DDM_SigTaper1SigLineToQNLine(ctx, s, 7, 0, &line), 1);
  EXPECT_EQ(line.elementNo, s->elementNo);
  EXPECT_EQ(line.length, 5000);
}

}  // namespace
