// The taper BOX commands: catches of lines, vias and pins, the highlighted
// display of the caught lines, and the box appends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/editops/taper_box_append.h"
#include "core/editops/taper_box_catch.h"
#include "core/editops/taper_box_lines.h"
#include "core/nets/sig_disp_tmp.h"
#include "tests/core/editops/taper_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using namespace taper_test;

struct TaperBox : TaperDesign {
  PanelValues pv{0, 0, 0, 0, 0, 0, 1};
  // Segment i runs from point i to point i + 1, and its work mark sits on point i.
  bool Caught(const SigStringData* s, int32_t i) { return SigStringPoint(s, i)->marks & kSigPtMarkWork; }
  bool NetCaught(int32_t net) { return Net(net)->status & 0x8000; }
  // The box covers the strings of these tests whole. Line number 0 takes every line, another value
  // just the lines with that number.
  int32_t CatchAll(int32_t lineNo = 0) {
    return DDM_SigData_BoxCatch_Line(ctx, pv, -100000, -100000, 100000, 100000, 10, 10, lineNo);
  }
};

TEST_F(TaperBox, TheLineCatchMarksSegmentsOfShownUnusedStringsOfTheFilter) {
  SigStringData* plain = Str(5, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 1000, 1000}});
  SigStringData* erased = Str(5, 1, {{F, 0, 2000}, {L, 1000, 2000}});
  SigStringData* inUse = Str(5, 1, {{F, 0, 3000}, {L, 1000, 3000}});
  SigStringData* three = Str(5, 3, {{F, 0, 4000}, {L, 1000, 4000}});
  erased->status |= kSigStsHidden;
  inUse->status |= kSigStsInUse;
  // Two segments of plain and one of three make 3; the hidden string and the one in use are passed
  // over.
  EXPECT_EQ(CatchAll(), 3);
  EXPECT_TRUE(Caught(plain, 0));
  EXPECT_TRUE(Caught(plain, 1));
  EXPECT_FALSE(Caught(erased, 0));
  EXPECT_FALSE(Caught(inUse, 0));
  EXPECT_EQ(CatchAll(3), 1);
  EXPECT_FALSE(Caught(plain, 0)) << "the work marks are cleared first";
  EXPECT_TRUE(Caught(three, 0));
  // A box over the first segment only.
  EXPECT_EQ(DDM_SigData_BoxCatch_Line(ctx, pv, 400, -100, 600, 100, 10, 10, 0), 1);
  EXPECT_TRUE(Caught(plain, 0));
  EXPECT_FALSE(Caught(plain, 1));
  // Hiding level 1 takes all the strings here out of the catch, as they lie on that level.
  Hide(1);
  EXPECT_EQ(CatchAll(), 0);
}

TEST_F(TaperBox, LockedNetsAreCaughtOnlyWithLockAndLaterNetsGetTheCaughtMark) {
  Str(5, 1, {{F, 0, 0}, {L, 1000, 0}});
  Str(6, 1, {{F, 50000, 50000}, {L, 51000, 50000}});
  Lock(5);
  // The box reaches the string of net 5 but not that of net 6 at 50000, so with net 5 locked
  // nothing is hit.
  EXPECT_EQ(DDM_SigData_BoxCatch_Line(ctx, pv, -100, -100, 2000, 100, 10, 10, 0), 0);
  EXPECT_FALSE(NetCaught(6));
  EXPECT_EQ(DDM_SigData_BoxCatch_Line_WithLock(ctx, pv, -100, -100, 2000, 100, 10, 10, 0), 1);
  EXPECT_TRUE(NetCaught(5));
  // The net mark alone does not prove that a segment of that net was caught; that has to be read
  // from the work marks of its points.
  EXPECT_TRUE(NetCaught(6)) << "walked after a net with a hit";
}

TEST_F(TaperBox, TheViaCatchUsesTheFullWidthSquareAndTheViaFilter) {
  SigVia* a = AddVia(5, 1, 0, 0);
  QNViaTblRec row{};
  // The new row has defined via 5 and uses aperture 2, the round pad of 600, on level 1. Both vias
  // thus have the same pad there and differ by their row.
  row.defViaNo = 5;
  row.apt[1] = 2;
  const int32_t ofFive = TVT_AddViaTblRec(ctx, &row);
  SigVia* b = AddVia(6, ofFive, 0, 0);
  // 500 from the centre: outside the round pad of 600, inside the square
  // reaching the full width.
  EXPECT_EQ(DDM_SigData_BoxCatch_Via(ctx, pv, 500, 500, 700, 700), 2);
  EXPECT_TRUE(a->status & kSigPtMarkWork);
  // The square ends at 600, so a box starting at 700 misses it, and the marks of the catch before
  // are cleared even though nothing is hit.
  EXPECT_EQ(DDM_SigData_BoxCatch_Via(ctx, pv, 700, 700, 800, 800), 0);
  EXPECT_FALSE(a->status & kSigPtMarkWork);
  // With numberingKind 1 the filter compares the defined via of the row: 2 fits neither via, 5
  // fits b.
  pv.numberingKind = 1;
  pv.defViaNo = 2;
  EXPECT_EQ(DDM_SigData_BoxCatch_Via(ctx, pv, -10, -10, 10, 10), 0) << "row 1 has no defined via";
  pv.defViaNo = 5;
  EXPECT_EQ(DDM_SigData_BoxCatch_Via(ctx, pv, -10, -10, 10, 10), 1);
  EXPECT_TRUE(b->status & kSigPtMarkWork);
  // This filter lets through a, which is on row 1, and leaves out b at the same place.
  pv = PanelValues{0, 0, 0, 1, 0, 0, 1};
  EXPECT_EQ(DDM_SigData_BoxCatch_Via(ctx, pv, -10, -10, 10, 10), 1);
  EXPECT_TRUE(a->status & kSigPtMarkWork);
}

TEST_F(TaperBox, ThePickedViasAreShownAndTakenBack) {
  SigVia* a = AddVia(5, 1, 0, 0);
  SigVia* b = AddVia(5, 1, 9000, 0);
  ASSERT_EQ(DDM_SigData_BoxCatch_Via(ctx, pv, -10, -10, 10, 10), 1);
  const size_t paints = port.Paints().size();
  EXPECT_EQ(DDM_SigViaCripDataInuse(ctx, view, 1, 0, 1, 0), 1);
  EXPECT_TRUE(a->status & kSigStsInUse);
  EXPECT_FALSE(b->status & kSigStsInUse);
  EXPECT_EQ(port.Paints().size(), paints + 1);
  // Taking the via back paints twice, after the one paint of the pick, which makes three in all.
  // It ends neither in use nor hidden.
  EXPECT_EQ(DDM_SigViaCripDataInuse(ctx, view, 0, 0, 1, 1), 1);
  EXPECT_EQ(a->status & (kSigStsInUse | kSigStsHidden), 0u);
  EXPECT_EQ(port.Paints().size(), paints + 3);
}

TEST_F(TaperBox, AnEmptyViaPageDoesNotStopTheViaWalksHalfWay) {
  AddVia(5, 1, 0, 0);
  SigVia* later = AddVia(6, 1, 9000, 0);
  // The catch runs before the page is emptied, so the via of net 6 already has the work mark the
  // later walks look for.
  ASSERT_EQ(DDM_SigData_BoxCatch_Via(ctx, pv, 8990, -10, 9010, 10), 1);
  NetGrpData* grp = Net(5);
  // The via pages of net 5 stay listed in the net but hold no records, so each walk meets an empty
  // page before it gets to net 6.
  for (int32_t i = 0; i < grp->count; ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia)) DAM_SetCount(dam(), page, 0);
  // The result 0 tells of the empty page, but it does not mean that nothing was done: the later
  // via is in use.
  EXPECT_EQ(DDM_SigViaCripDataInuse(ctx, view, 1, 0, 0, 0), 0);
  EXPECT_TRUE(later->status & kSigStsInUse);
  EXPECT_EQ(DDM_SigTaperAppendBoxVia(ctx, view, pv), 0);
}

TEST_F(TaperBox, StackedPinsAlternateUnderThePinCatch) {
  // Three pins lie at the origin, two of net 5 and one of net 6.
  AddPart({{1, 0, 0, 5, 40}, {1, 0, 0, 5, 41}, {1, 0, 0, 6, 42}});
  std::vector<int32_t> got;
  for (int i = 0; i < 3; ++i) {
    void* page = nullptr;
    QNFigRec* pin = DDM_SigTaperPinCatch(ctx, pv, 5, 0, FmtXY{0, 0}, &page);
    // The pin is read just below, so a missed catch has to end the test here.
    ASSERT_NE(pin, nullptr);
    EXPECT_NE(page, nullptr);
    got.push_back(pin->elementNo);
  }
  // Each call moves on to the next pin of net 5 at the point and wraps round after the last. Pin
  // 42 is never returned, as it belongs to net 6.
  EXPECT_EQ(got, (std::vector<int32_t>{40, 41, 40}));
  void* page = nullptr;
  EXPECT_EQ(DDM_SigTaperPinCatch(ctx, pv, 5, 0, FmtXY{5000, 0}, &page), nullptr);
}

// Net 5: a string on line 1 along x through (0, 0), three segments, and a
// string of net 6 far away.
struct TaperBoxLines : TaperBox {
  SigStringData* s = nullptr;
  SigDispTmp* buf = nullptr;
  void SetUp() override {
    TaperBox::SetUp();
    s = Str(5, 1, {{F, -3000, 0}, {L, -1000, 0}, {L, 1000, 0}, {L, 3000, 0}});
    Str(6, 1, {{F, 0, 80000}, {L, 1000, 80000}});
    buf = DDM_Sig_DispTmpStart(ctx);
    // A fatal failure in SetUp skips the test body, so the tests can rely on having a buffer.
    ASSERT_NE(buf, nullptr);
  }
  void TearDown() override {
    // The buffer is ended while ctx is still alive, before the base TearDown.
    DDM_Sig_DispTmpEnd(ctx, buf);
    TaperBox::TearDown();
  }
  // The box holds the whole string of net 5, giving three segments, and stays clear of net 6 at y
  // = 80000.
  int32_t CatchNet5() { return DDM_SigData_BoxCatch_Line(ctx, pv, -5000, -100, 5000, 100, 10, 10, 0); }
  // Returns copies of the line items, so a test has to call it again after each change to see the
  // new flags.
  std::vector<SigPlaceTmpItem> Lines() {
    std::vector<SigPlaceTmpItem> out;
    for (int32_t i = 0; i < buf->count; ++i)
      if (buf->items[i].type == kPlaceItemLine) out.push_back(buf->items[i]);
    return out;
  }
};

TEST_F(TaperBoxLines, ThreeCaughtSegmentsGiveThreeItemsLockedOnceEach) {
  ASSERT_EQ(CatchNet5(), 3);
  // The change turns the work marks of the catch into buffer items, so the catch has to come
  // first. The returned buffer takes the place of the old one.
  buf = DDM_SigTaperBoxSelLine_DispTmpChange(ctx, buf);
  ASSERT_NE(buf, nullptr);
  auto items = Lines();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].u.line.lastWord, s->elementNo);
  EXPECT_EQ(items[2].u.line.lastWord, s->elementNo);
  // The items follow the order of the segments, so the second is the middle one, from -1000 to
  // 1000.
  EXPECT_EQ(items[1].u.line.x1, -1000);
  EXPECT_EQ(items[1].u.line.x2, 1000);
  EXPECT_EQ(items[1].net, 5);
  TZMC_TestTakeReports();
  DDM_SigTaperBoxSelLine_DispStsSet(ctx, EditSink_Members(), buf, 1);
  for (const auto& it : Lines()) EXPECT_TRUE(it.flags & kPlaceItemSelected);
  auto r = TZMC_TestTakeReports();
  // One lock for each of the three items, although all belong to one string, and a closing update
  // with data code 0.
  ASSERT_EQ(r.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r[i].operation, kTzmcLock);
    EXPECT_EQ(r[i].dataCode, kPageCodeSigString);
    EXPECT_EQ(r[i].values[0], 1);
  }
  EXPECT_EQ(r[3].operation, kTzmcUpdate);
  EXPECT_EQ(r[3].dataCode, 0u);
  DDM_SigTaperBoxSelLine_DispStsSet(ctx, EditSink_Members(), buf, 0);
  for (const auto& it : Lines()) EXPECT_EQ(it.flags, 0u);
  r = TZMC_TestTakeReports();
  int unlocks = 0;
  // Counts the unlocks alone, since the release may be followed by other reports.
  for (const auto& x : r) unlocks += x.operation == kTzmcUnlock;
  EXPECT_EQ(unlocks, 3);
  DDM_SigTaperBoxSelLine_CripStsClear(ctx, buf);
  for (const auto& it : Lines()) EXPECT_EQ(it.sourcePoint, 0u);
}

TEST_F(TaperBoxLines, TheHighlightIsToldToItsSinkAlone) {
  ASSERT_EQ(CatchNet5(), 3);
  buf = DDM_SigTaperBoxSelLine_DispTmpChange(ctx, buf);
  ASSERT_NE(buf, nullptr);
  TZMC_TestTakeReports();
  for (int set : {1, 0}) {
    // A fresh sink for each pass keeps the held entries of the first apart from the let-go entries
    // of the second.
    tolva::test::RecordingSink sink;
    DDM_SigTaperBoxSelLine_DispStsSet(ctx, sink, buf, set);
    EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "the members heard it besides the sink";
    char line[40];
    std::snprintf(line, sizeof line, "%s:%x:0/0:%d", set ? "h" : "g", kPageCodeSigString, s->elementNo);
    // The three entries are equal because each segment is told by the element number of its
    // string; the repaint request comes last.
    EXPECT_EQ(sink.told, (std::vector<std::string>{line, line, line, "r"})) << set;
  }
}

TEST_F(TaperBoxLines, AnErasedStringGetsNoItemAndAViaOnlyBufferStaysAsItWas) {
  ASSERT_EQ(CatchNet5(), 3);
  // The string is hidden after the catch, so its marks are still set and it is the change that has
  // to leave it out.
  s->status |= kSigStsHidden;
  buf = DDM_SigTaperBoxSelLine_DispTmpChange(ctx, buf);
  ASSERT_NE(buf, nullptr);
  EXPECT_TRUE(Lines().empty());
  TZMC_TestTakeReports();
  DDM_SigTaperBoxSelLine_DispStsSet(ctx, EditSink_Members(), buf, 1);
  const auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u) << "only the repaint request";
}

// Net 5 with a via at (0, 0): a string arriving along x and one leaving
// along y, both caught.
struct TaperBoxAppend : TaperBox {
  PanelValues pv{0, 0, 0, 0, 0, 0, 1};
};

TEST_F(TaperBoxAppend, TwoSegmentsMeetingAtAViaEachGetATaper) {
  SigStringData* s = Str(5, 1, {{F, -10000, 0}, {L, 0, 0}, {L, 0, 10000}});
  s->status |= 0x100000;  // no taper at pins; vias still get them
  AddVia(5, 1, 0, 0);
  ASSERT_EQ(CatchAll(), 2);
  ASSERT_EQ(DDM_SigData_BoxCatch_Via(ctx, pv, -10, -10, 10, 10), 1);
  EXPECT_EQ(DDM_SigTaperAppendBoxVia(ctx, view, pv), 1);
  const auto at = TapersAt(s, 1);
  ASSERT_EQ(at.size(), 2u);
  // One taper belongs to the arriving segment and one to the leaving segment, so together their
  // side bits give both sides.
  EXPECT_EQ(at[0].status | at[1].status, kTaperStsBothSides);
  // Again: both sides are taken.
  TZMC_TestTakeReports();
  // With nothing left to add the call still returns 1, and it sends no report.
  EXPECT_EQ(DDM_SigTaperAppendBoxVia(ctx, view, pv), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(TaperBoxAppend, AnEndInsideTwoPadsIsTaperedByTheFirstPadWalked) {
  // The end at x = 50 lies inside both pads, which reach 300 to each side of x = 0 and x = 100.
  SigStringData* s = Str(5, 1, {{F, -10000, 0}, {L, 50, 0}});
  AddVia(5, 1, 0, 0);
  AddVia(5, 1, 100, 0);
  ASSERT_EQ(CatchAll(), 1);
  ASSERT_EQ(DDM_SigData_BoxCatch_Via(ctx, pv, -10, -10, 110, 10), 2);
  EXPECT_EQ(DDM_SigTaperAppendBoxVia(ctx, view, pv), 1);
  const auto at = TapersAt(s, 1);
  // A side of a point takes one taper, so the second pad finds it taken and the centre stays that
  // of the via at x = 0.
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0].cx, 0);
}

TEST_F(TaperBoxAppend, PinsTaperOnlyTheirOwnNetAndNotNoTaperStrings) {
  SigStringData* mine = Str(5, 1, {{F, -10000, 0}, {L, 0, 0}});
  SigStringData* other = Str(6, 1, {{F, 0, 10000}, {L, 0, 0}});
  SigStringData* excluded = Str(5, 1, {{F, 10000, 0}, {L, 0, 0}});
  excluded->status |= 0x100000;
  SymPlace* part = AddPart({{1, 0, 0, 5, 40}});
  // Sets bit 0x2 on the pin, the same bit that is passed to the append below to pick out the pins
  // it works on.
  ForEachPartPage(ctx, part, kPageCodePinFigure,
                  [&](void* page) { reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, 0))->status |= 0x2; });
  // All three lines are caught, so a missing taper below comes from the net or the string's
  // no-taper bit and not from the catch.
  ASSERT_EQ(CatchAll(), 3);
  EXPECT_EQ(DDM_SigTaperAppendBoxPin(ctx, view, pv, 0x2), 1);
  EXPECT_EQ(TapersAt(mine, 1).size(), 1u);
  EXPECT_TRUE(TapersAt(other, 1).empty());
  EXPECT_TRUE(TapersAt(excluded, 1).empty());
}

TEST_F(TaperBoxAppend, ANarrowLineEndingExactlyOnAWideOneGetsATaper) {
  SigStringData* wide = Str(5, 3, {{F, -10000, 0}, {L, 0, 0}});
  SigStringData* narrow = Str(5, 1, {{F, 0, 0}, {L, 10000, 0}});
  // This string starts at y = 1, one unit beside the first point of the wide line, to show that
  // the ends must match exactly.
  SigStringData* off = Str(5, 1, {{F, -10000, 1}, {L, -10000, 10000}});
  ASSERT_EQ(CatchAll(), 3);
  EXPECT_EQ(DDM_SigTaperAppendBoxLine(ctx, view, pv), 1);
  const auto at = TapersAt(narrow, 0);
  ASSERT_EQ(at.size(), 1u);
  // The narrow line starts at the meeting point, so its taper is a start-side one. Its half width
  // of 300 is half the 600 of the wide line.
  EXPECT_EQ(at[0].status, kTaperStsAtFirst);
  EXPECT_EQ(at[0].halfPadWidth, 300);
  EXPECT_TRUE(TapersAt(off, 0).empty()) << "one unit off the wide end";
  EXPECT_TRUE(TapersAt(wide, 1).empty());
}

TEST_F(TaperBoxAppend, AWideLineWhoseNeighbourWasNotCaughtGetsNoTaper) {
  Str(5, 3, {{F, -10000, 0}, {L, 0, 0}});
  SigStringData* narrow = Str(5, 1, {{F, 0, 0}, {L, 10000, 0}});
  // The box from x = -6000 to -5000 touches the wide line and misses the narrow one, which starts
  // at x = 0.
  ASSERT_EQ(DDM_SigData_BoxCatch_Line(ctx, pv, -6000, -100, -5000, 100, 10, 10, 0), 1);
  // Both lines have to be caught before a taper is made; without the second the call still returns
  // 1.
  EXPECT_EQ(DDM_SigTaperAppendBoxLine(ctx, view, pv), 1);
  EXPECT_TRUE(TapersAt(narrow, 0).empty());
}

}  // namespace
