/*
 * Exercises marking the elements named by a selection list as in use. The calls go from each entry
 * to its record and switch display bits in string points, rats lines and, in the second variant,
 * the tapers of a segment. Bits outside the display pair must survive, and the recording view port
 * shows whether anything was repainted.
 */
#include "core/select/sig_sel_inuse.h"

#include <gtest/gtest.h>

#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

struct SigInUse : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100, 0}, {kSigPointLine, 200, 0}});
    // Status 0x8800 supplies bits outside the display pair, to show that marking leaves them
    // alone.
    AddRats(1, 1, 1, {0, 0}, {0, 100}, 0x8800);
  }
  uint16_t Marks(int32_t i) { return SigStringPoint(StringOf(1), i)->marks; }
};

TEST_F(SigInUse, OnlyTheTwoDisplayBitsChangeAndEveryElementIsRepainted) {
  // The inner call runs first, so entry 0 is string point 1 and entry 1 is the rats line.
  SelectObj* sel = Sel(1, kPageCodeRats, 0, 0, Sel(1, kPageCodeSigString, 0, 1));
  SigStringPoint(StringOf(1), 1)->marks = 0x8001;
  EXPECT_EQ(DDM_SigSelDataInuse(ctx, view, sel, 1, 1), 1);
  // Marking sets 0x2 and 0x4, so 0x8001 becomes 0x8007. The later call with 0 drops only 0x2,
  // which leaves 0x8005, and the rats line goes from 0x8806 to 0x8804 in the same way.
  EXPECT_EQ(Marks(1), 0x8007);
  EXPECT_EQ(static_cast<Rats*>(Record(sel, 1))->status, 0x8806u);
  EXPECT_EQ(port.Paints().size(), 2u);
  EXPECT_EQ(DDM_SigSelDataInuse(ctx, view, sel, 0, 1), 1);
  EXPECT_EQ(Marks(1), 0x8005);
  EXPECT_EQ(static_cast<Rats*>(Record(sel, 1))->status, 0x8804u);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  // Without a net group for the first entry nothing is done.
  sel->grp[0]->data[0].ownerPageNo = MakeDAMPageNo(0, 0);
  EXPECT_EQ(DDM_SigSelDataInuse(ctx, view, sel, 1, 1), 0);
  EXPECT_EQ(Marks(1), 0x8005);
  // Null and empty lists.
  EXPECT_EQ(DDM_SigSelDataInuse(ctx, view, nullptr, 1, 1), 1);
  EXPECT_EQ(DDM_SigSelDataInuse2(ctx, view, Keep(DDM_SelectObjCreate(ctx)), 1, 1, 1), 1);
  EXPECT_EQ(DDM_SigSelDataInuse2_forLinChain(ctx, view, nullptr, 1, 1, 1), 1);
}

TEST_F(SigInUse, TheSecondVariantMarksTheSegmentsTapers) {
  SigStringData* s = StringOf(1);
  SigTaper* start = AddTaper(1, s, 0, kTaperStsAtFirst);
  SigTaper* end = AddTaper(1, s, 1, kTaperStsAtSecond);
  SigTaper* last = AddTaper(1, s, 2, kTaperStsAtFirst);
  const size_t before = port.Paints().size();
  // Point 0 stands for the segment from point 0 to point 1, so the taper at each end is marked.
  // With the last two flags 0, bit 0x4 stays off and nothing is painted.
  EXPECT_EQ(DDM_SigSelDataInuse2(ctx, view, Sel(1, kPageCodeSigString, 0, 0), 1, 0, 0), 1);
  EXPECT_EQ(start->status & 0x6, 0x2u);
  EXPECT_EQ(end->status & 0x6, 0x2u);
  EXPECT_EQ(port.Paints().size(), before);
  // Point 2 ends the string and no segment starts there, yet its own mark and its taper are still
  // set.
  EXPECT_EQ(DDM_SigSelDataInuse2(ctx, view, Sel(1, kPageCodeSigString, 0, 2), 0, 1, 1), 1);
  EXPECT_EQ(last->status & 0x6, 0x4u);
  EXPECT_EQ(Marks(2), 0x4);
  // A missing data page ends the marking.
  SelectObj* gone = Sel(1, kPageCodeSigString, 0, 0);
  gone->grp[0]->data[0].pageNo = MakeDAMPageNo(0, 0x7777);
  EXPECT_EQ(DDM_SigSelDataInuse2(ctx, view, gone, 1, 1, 1), 0);
  EXPECT_EQ(DDM_SigSelDataInuse2_forLinChain(ctx, view, gone, 1, 1, 1), 0);
}

TEST_F(SigInUse, LineChainsMarkStringsOnly) {
  SelectObj* sel = Sel(1, kPageCodeRats, 0, 0, Sel(1, kPageCodeSigString, 0, 1));
  // The rats entry is passed over without failing the call: the result is 1 and its status stays
  // 0x8800.
  EXPECT_EQ(DDM_SigSelDataInuse2_forLinChain(ctx, view, sel, 0, 1, 1), 1);
  EXPECT_EQ(Marks(1), 0x4);
  EXPECT_EQ(static_cast<Rats*>(Record(sel, 1))->status, 0x8800u);
}

}  // namespace
