/*
 * Runs the box search over a small board and checks which segments, pins, vias, rats and tapers it
 * marks, and which nets it flags as holding them. The marks stay in the records, and the bit
 * setting, min-max and repaint calls work from them, so the order of calls matters and old marks
 * must be cleared before a new search. One test covers the separate check that marks tapers in
 * use. The last one compares the search with the plain segment test on random strings.
 */
#include "core/select/box_search.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "core/base/geometry/segment_box.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/select/taper_inuse_check.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

// The box (-10, -10) - (50, 10) over: net 1 a string whose first segment
// starts inside, a pin at (10, 0); net 2 a via inside and one outside; net 3 a
// string far away; net 4 a fillet corner inside the box.
struct BoxSearch : select_test::SelectDesign {
  SigVia* inside = nullptr;
  SigVia* outside = nullptr;
  SymPlace* part = nullptr;

  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    DisplaySlots({1});
    AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100, 0}, {kSigPointLine, 100, 1000}});
    part = AddPart({{1, 10, 0, 1, 0}});
    AddVia(2, 1, 20, 0);
    AddVia(2, 1, 500, 500);
    AddString(3, 1, 1, {{kSigPointFirst, 5000, 0}, {kSigPointLine, 6000, 0}});
    AddString(4, 1, 1, {{kSigPointFirst, 0, 2}, {kSigPointFillet, 30, 2, 5}, {kSigPointLine, 30, 8}});
  }
  // Returns a slot of the first via page in the net's group, or null if the group has none. The
  // index is not checked, so it must name a via that was added.
  SigVia* ViaOf(int32_t net, int32_t index) {
    NetGrpData* grp = Net(net);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia))
        return static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, index));
    return nullptr;
  }
  QNFigRec* PinFigure() {
    QNFigRec* found = nullptr;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) { found = static_cast<QNFigRec*>(page); });
    return found;
  }
  uint16_t Marks(int32_t net, int32_t point) { return SigStringPoint(StringOf(net), point)->marks; }
  bool NetMarked(int32_t net) { return (Net(net)->status & 0x8000) != 0; }
  // As the box commands do: every mark cleared, then the search.
  int32_t Search(int rats = 0, int taper = 0) {
    // Page code 0 covers strings, pins and vias alike, and the 1 before the masks clears the bits
    // where a 0 would set them.
    DDM_SigData_BitSet(ctx, 0, 0, 1, kBoxSearchMark, kBoxSearchPinMark);
    // The y values go in with the larger one first. The search accepts corners in either order,
    // and the locked net test passes them the other way round.
    return DDM_SearchSigData_Box(ctx, -10, 10, 50, -10, 0, 0, taper, rats);
  }
};

TEST_F(BoxSearch, MarksWhatLiesInTheBoxAndTellsTheNetsThatHoldIt) {
  EXPECT_EQ(Search(), 3);                  // segment, pin, via
  // The mark of a segment sits on its first point, so point 0 stands for (0, 0) - (100, 0).
  EXPECT_EQ(Marks(1, 0), 0x8004);
  EXPECT_EQ(Marks(1, 1), 0);
  EXPECT_EQ(PinFigure()->status & kBoxSearchPinMark, kBoxSearchPinMark);
  EXPECT_EQ(ViaOf(2, 0)->status & kBoxSearchMark, kBoxSearchMark);
  EXPECT_EQ(ViaOf(2, 1)->status & kBoxSearchMark, 0u);
  // Segments that end or start at a fillet corner stay unmarked.
  EXPECT_EQ(Marks(4, 0), 0);
  EXPECT_EQ(Marks(4, 1), 0);
  EXPECT_TRUE(NetMarked(1));
  EXPECT_TRUE(NetMarked(2));
  EXPECT_FALSE(NetMarked(3));
  EXPECT_FALSE(NetMarked(4));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  // A record highlighted by another command is passed over.
  ViaOf(2, 0)->status = 0x4;
  // Search() is not used because its clearing would remove the 0x4. The segment and pin still
  // carry their marks from the first search and are counted again, but the via with 0x4 alone is
  // not: 3 - 1 = 2.
  EXPECT_EQ(DDM_SearchSigData_Box(ctx, -10, 10, 50, -10, 0, 0, 0, 0), 2);
  ViaOf(2, 0)->status = 0;
  // Without shown via levels neither pins nor vias are taken.
  DisplaySlots({0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Search(), 1);
  EXPECT_FALSE(NetMarked(2));
}

TEST_F(BoxSearch, RatsAndTapersOnlyWithTheirFlags) {
  AddRats(3, 1, 1, {0, -5}, {40, -5});
  SigStringData* s = StringOf(1);
  SigTaper* start = AddTaper(1, s, 0, kTaperStsAtFirst);
  SigTaper* end = AddTaper(1, s, 1, kTaperStsAtSecond);
  ASSERT_TRUE(start && end);
  EXPECT_EQ(Search(), 3);
  EXPECT_EQ(start->status & kBoxSearchMark, 0u);
  EXPECT_FALSE(NetMarked(3));
  // The rat of net 3 raises the count from 3 to 4. The two tapers are marked along with their
  // segment but add nothing to the count.
  EXPECT_EQ(Search(1, 1), 4);
  EXPECT_EQ(start->status & kBoxSearchMark, kBoxSearchMark);
  EXPECT_EQ(end->status & kBoxSearchMark, kBoxSearchMark);
  EXPECT_TRUE(NetMarked(3));
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  ENV_SetRatsDisp(env, 0);
  // With rats display switched off, the rats flag alone does not bring the rat back.
  EXPECT_EQ(Search(1, 1), 3);
}

TEST_F(BoxSearch, LockedNetsAreLeftAlone) {
  Lock(2);
  // Marks are put on the locked net beforehand to show that the search neither adds nor removes
  // any there. The count of 2 is the segment and the pin of net 1.
  ViaOf(2, 1)->status |= kBoxSearchMark;
  Net(2)->status |= 0x8000;
  EXPECT_EQ(DDM_SearchSigData_Box_NotLock(ctx, -10, -10, 50, 10, 0, 0, 0, 0), 2);
  EXPECT_EQ(ViaOf(2, 0)->status & kBoxSearchMark, 0u);
  EXPECT_EQ(ViaOf(2, 1)->status & kBoxSearchMark, kBoxSearchMark);
  EXPECT_TRUE(NetMarked(2));
}

TEST_F(BoxSearch, BitsRepaintsAndTheBoxOfMarkedData) {
  FmtXY lo{}, hi{};
  // Nothing is marked yet, so the result is an inverted box, with its low corner at the largest
  // int32_t and its high corner at the smallest. A caller has to expect this before using it.
  DDM_GetMinMax_SearchSigData(ctx, 0x8000, 2, &lo, &hi);
  EXPECT_EQ(lo.x, 0x7FFFFFFF);
  EXPECT_EQ(lo.y, 0x7FFFFFFF);
  EXPECT_EQ(hi.x, int32_t(0x80000000));
  EXPECT_EQ(hi.y, int32_t(0x80000000));
  Search();
  DDM_GetMinMax_SearchSigData(ctx, 0x8000, 2, &lo, &hi);
  const FmtXY pad = PDV_GetViaMaxSize(ctx, 1);
  // The marked segment spans x from 0 to 100. The pin at 10 and the via at 20 widen that by the
  // pad size on their outer sides.
  EXPECT_EQ(lo.x, std::min(0, 10 - pad.x));
  EXPECT_EQ(hi.x, std::max(100, 20 + pad.x));
  const size_t before = port.Paints().size();
  EXPECT_EQ(DDM_NetData_Dsp(ctx, view, 0x8000, 2), NetListCount(ctx));
  EXPECT_EQ(port.Paints().size() - before, 3u);
  // Clearing the marks everywhere; setting only on marked records.
  EXPECT_EQ(DDM_SigData_BitSet(ctx, 0, 0, 1, kBoxSearchMark, kBoxSearchPinMark), NetListCount(ctx));
  EXPECT_EQ(Marks(1, 0), 0);
  EXPECT_EQ(PinFigure()->status & kBoxSearchPinMark, 0u);
  SigStringPoint(StringOf(1), 1)->marks |= 0x8000;
  // The 1 after the page code limits the change to records that already carry the mark, so point 1
  // goes from 0x8000 to 0x8002 and point 0 stays 0.
  DDM_SigData_BitSet(ctx, kPageCodeSigString, 1, 0, 0x2, 0);
  EXPECT_EQ(Marks(1, 1), 0x8002);
  EXPECT_EQ(Marks(1, 0), 0);
  EXPECT_TRUE(NetMarked(1));
  EXPECT_FALSE(NetMarked(3));
  // Without that limit the unmarked via gets the bit as well, while the page code keeps strings
  // out of it.
  DDM_SigData_BitSet(ctx, kPageCodeSigVia, 0, 0, 0x2, 0);
  EXPECT_EQ(ViaOf(2, 1)->status & 0x2, 0x2u);
  EXPECT_EQ(Marks(1, 0), 0);
}

TEST_F(BoxSearch, TheNetCheckMarksTheTapersOfAString) {
  SigStringData* s = StringOf(1);
  SigTaper* a = AddTaper(1, s, 0, kTaperStsAtFirst);
  SigTaper* b = AddTaper(1, s, 2, kTaperStsAtSecond);
  DrcSigLineRec line{0, 1297, s};
  EXPECT_EQ(DDM_DrcNetCheck_SigTaperInuse(ctx, &line, 1), 1);
  EXPECT_EQ(a->status & 4, 4u);
  EXPECT_EQ(b->status & 4, 4u);
  // The last argument picks the direction: 1 sets bit 4 on the tapers, 0 takes it off.
  EXPECT_EQ(DDM_DrcNetCheck_SigTaperInuse(ctx, &line, 0), 1);
  EXPECT_EQ(a->status & 4, 0u);
  s->status |= kSigStsDeleted;
  // A deleted string still returns 1, but its tapers are left as they are. Only a missing string
  // gives 0.
  EXPECT_EQ(DDM_DrcNetCheck_SigTaperInuse(ctx, &line, 1), 1);
  EXPECT_EQ(a->status & 4, 0u);
  line.string = nullptr;
  EXPECT_EQ(DDM_DrcNetCheck_SigTaperInuse(ctx, &line, 1), 0);
  QNFigRec fig{};
  // A figure without a taper page counts as done and gives 1, while a page number that leads to no
  // page gives 0.
  EXPECT_EQ(DDM_DrcNetCheck_FigTaperInuse(ctx, &fig, 1), 1);
  fig.taperPage = MakeDAMPageNo(0, 0x7777);
  EXPECT_EQ(DDM_DrcNetCheck_FigTaperInuse(ctx, &fig, 1), 0);
}

// Strings in three clusters, one at each end of the coordinate range where
// the grown rectangles are clamped, on lines of three widths, against boxes
// in each cluster with margins about as large as the gaps: a straight
// segment is marked exactly when the segment test, with the margins grown by
// the line's width, catches it.
TEST_F(BoxSearch, EachSegmentIsMarkedAsTheSegmentTestAnswers) {
  // The fixed seed repeats the same run with a given standard library. The distribution's
  // algorithm is left to the implementation, so another library may draw other numbers.
  std::mt19937 rng(83);
  auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  // The outer centres lie 1500 inside the int32_t limits, exactly the largest offset drawn, so
  // `near` can reach a limit but never overflow.
  const int32_t centres[] = {0, INT32_MAX - 1500, INT32_MIN + 1500};
  auto near = [&](int32_t c) { return c + pick(-1500, 1500); };
  SetWidth(2, 300);
  SetWidth(3, 1);
  const int32_t grownBy[] = {0, 1, 300, 1};  // by line: a width below 2 grows the margins by 1
  for (int32_t net = 10; net < 100; ++net) {
    std::vector<Pt> pts;
    // The two remainders pair each x cluster with each y cluster. The 90 nets and the 90 rounds
    // use the same rule, so each of the nine pairs gets ten of both.
    const int32_t cx = centres[net % 3], cy = centres[net / 3 % 3];
    for (int i = 0, n = pick(2, 5); i < n; ++i) pts.push_back({uint16_t(i ? kSigPointLine : kSigPointFirst), near(cx), near(cy)});
    AddString(net, 1, 1 + net % 3, pts);
  }
  int hits = 0, misses = 0;
  for (int round = 0; round < 90; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const int32_t cx = centres[round % 3], cy = centres[round / 3 % 3];
    const int32_t x1 = near(cx), y1 = near(cy), x2 = near(cx), y2 = near(cy), mx = pick(0, 400), my = pick(0, 400);
    // Marks from the round before would otherwise be read as hits of this one.
    DDM_SigData_BitSet(ctx, 0, 0, 1, kBoxSearchMark, kBoxSearchPinMark);
    DDM_SearchSigData_Box(ctx, x1, y1, x2, y2, mx, my, 0, 0);
    for (int32_t net = 10; net < 100; ++net) {
      const SigStringData* s = StringOf(net);
      const int32_t w = grownBy[s->lineNo];
      // A string of n points has n - 1 segments, so the last point is never looked at as the start
      // of one.
      for (int32_t i = 0; i + 1 < s->used; ++i) {
        const SigPoint* a = SigStringPoint(s, i);
        const SigPoint* b = SigStringPoint(s, i + 1);
        const bool caught = DDM_BoxCatch_SegmentCheck(ctx, a->x, a->y, b->x, b->y, x1, y1, x2, y2, mx + w, my + w) > 0;
        EXPECT_EQ((a->marks & kBoxSearchMark) == kBoxSearchMark, caught) << "net " << net << " segment " << i;
        ++(caught ? hits : misses);
      }
    }
  }
  // The comparison would also hold if nothing were ever caught, so enough results of both kinds
  // are required.
  EXPECT_GT(hits, 100) << "the boxes must catch segments to compare";
  EXPECT_GT(misses, 100);
}

}  // namespace
