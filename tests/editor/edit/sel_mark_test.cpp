// The selection engine's marking: polygon, single pick, box and chain, and
// the shown states with their reports.
#include "editor/edit/sel_mark.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/tables/level_table.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_search.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

using SelMarkTest = tolva::test::SelEngineFixture;

// Lays lines, vias and texts on a small design, marks them by polygon, click, box or chain, and
// reads kSelMark and the counts per kind back. SelMarkSetAll then turns marked records into shown
// ones and sends the reports, and SelClear drops the marks. Records already highlighted are passed
// over by a later polygon. A chain needs two calls, which share the pick count and the item list
// held by the caller. Square hands back an open list of four corners, which the caller has to
// free.
RubberList* Square(int32_t lo, int32_t hi) {
  RubberList* l = nullptr;
  for (FmtXY p : {FmtXY{lo, lo}, FmtXY{hi, lo}, FmtXY{hi, hi}, FmtXY{lo, hi}}) l = SelPolyPointAdd(l, p.x, p.y);
  return l;
}

bool Marked(uint32_t status) { return (status & kSelMark) != 0; }

TEST_F(SelMarkTest, APolygonTakesByEachKindsRule) {
  Hide(3);
  // One end inside the square of 0 to 1000 is enough for a line.
  const int32_t oneEnd = Line(1, 500, 500, 5000, 500);
  const int32_t outside = Line(1, 2000, 2000, 3000, 2000);
  const int32_t crossing = Line(1, -100, 500, 1100, 500);  // crosses, both ends out
  const int32_t hidden = Line(3, 100, 100, 200, 200);
  const int32_t held = Line(1, 100, 100, 200, 100);
  // A highlighted line counts as already shown, so the polygon must leave it out although both its
  // ends are inside.
  LineRec(held).status |= kMarkHighlighted;
  // The centre lies exactly on the edge at x 1000, and the edge belongs to the polygon.
  const int32_t onEdge = ViaAt(5, 1000, 500);
  const int32_t notShown = ViaAt(6, 500, 500);
  const int32_t locked = ViaAt(5, 400, 400, kViaLocked);
  const int32_t text = Text(1, 900, 900, 500, 300);  // one corner inside
  const int32_t textOut = Text(1, 1100, 1100, 50, 50);
  RubberList* poly = Square(0, 1000);
  // Read before the call, because the call itself adds the closing point.
  const int32_t steps = poly->stepCount;
  SelKindCounts counts{};
  counts.count[kSelLine] = 7;  // reset asked: zeroed first
  // The address of the list pointer is passed because the call closes the polygon on the caller's
  // own list.
  ASSERT_EQ(SelPolygonMark(ctx, nullptr, &poly, 1, AllKinds(), counts), 1);
  EXPECT_EQ(poly->stepCount, steps + 1);  // closed on the list
  EXPECT_TRUE(Marked(LineRec(oneEnd).status));
  EXPECT_FALSE(Marked(LineRec(outside).status));
  EXPECT_FALSE(Marked(LineRec(crossing).status));
  EXPECT_FALSE(Marked(LineRec(hidden).status));
  EXPECT_FALSE(Marked(LineRec(held).status));
  EXPECT_TRUE(Marked(ViaRec(onEdge).status));
  EXPECT_FALSE(Marked(ViaRec(notShown).status));
  EXPECT_FALSE(Marked(ViaRec(locked).status));
  EXPECT_TRUE(Marked(TextRecOf(text).status));
  EXPECT_FALSE(Marked(TextRecOf(textOut).status));
  // One of each kind: the via on the edge, the line with one end inside and the text with one
  // corner inside. The 7 set before is gone.
  EXPECT_EQ(counts.count[kSelVia], 1);
  EXPECT_EQ(counts.count[kSelLine], 1);
  EXPECT_EQ(counts.count[kSelText], 1);

  // Shown (highlighted) records are not taken twice; the All form takes the
  // locked via.
  SelMarkSetAll(ctx, nullptr, 2);
  SelKindCounts more{};
  // The list is already closed from the first call and is used again as it stands. Only the locked
  // via is new, hence one via and no line or text.
  EXPECT_EQ(SelPolygonMarkAll(ctx, nullptr, &poly, 1, AllKinds(), more), 1);
  EXPECT_EQ(more.count[kSelVia], 1);
  EXPECT_EQ(more.count[kSelLine], 0);
  EXPECT_EQ(more.count[kSelText], 0);
  EXPECT_TRUE(Marked(ViaRec(locked).status));
  MemFree(nullptr, poly, "test");
}

TEST_F(SelMarkTest, LockedLevelsAreTakenOnlyByTheAllForms) {
  TLV_SetLevStatus(levelTable, 2, kLevStatusLock);
  // Makes sure the lock took hold, so that the 0 from the plain box below is due to the lock and
  // not to the position of the line.
  ASSERT_NE(TLV_CheckLevelLock(levelTable, 2), 0u);
  const int32_t a = Line(2, 100, 100, 200, 100);
  SelKindCounts call{}, totals{};
  EXPECT_EQ(SelBoxMark(ctx, nullptr, 0, 0, 1000, 1000, AllKinds(), call, totals), 0);
  EXPECT_EQ(SelBoxMarkAll(ctx, nullptr, 0, 0, 1000, 1000, AllKinds(), call, totals), 1);
  EXPECT_TRUE(Marked(LineRec(a).status));
}

TEST_F(SelMarkTest, AClickMarksAtMostOneOfEachKind) {
  // Both lines start at the clicked point, so the click has two candidates of one kind.
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 0, 0, 0, 1000);
  const int32_t v = ViaAt(5, 0, 0);
  SelKindFilter f = AllKinds();
  SelKindCounts call{}, totals{};
  // A value of 4 beforehand shows that the totals are added to, giving 5, while the counts of the
  // call start afresh.
  totals.count[kSelLine] = 4;
  ASSERT_EQ(SelPointMark(ctx, nullptr, 0, 0, f, call, totals), 1);
  EXPECT_EQ(call.count[kSelLine], 1);
  EXPECT_EQ(call.count[kSelVia], 1);
  EXPECT_EQ(totals.count[kSelLine], 5);
  // Exactly one of the two is marked; which one is left open.
  EXPECT_NE(Marked(LineRec(a).status), Marked(LineRec(b).status));
  EXPECT_TRUE(Marked(ViaRec(v).status));
  f.kinds[kSelLine] = 0;
  // The via's pad reaches only to x 500, so with lines switched off nothing is left to take at x
  // 800.
  EXPECT_EQ(SelPointMark(ctx, nullptr, 800, 0, f, call, totals), 0);  // on line a only
  EXPECT_EQ(call.count[kSelLine], 0);
}

TEST_F(SelMarkTest, ABoxTakesTheLinesItMeetsAndTheTextsWhollyInside) {
  const int32_t in = Line(1, 100, 100, 900, 100), half = Line(1, 500, 500, 1500, 500);
  const int32_t crossing = Line(1, -500, 700, 1500, 700), outside = Line(1, 2000, 0, 3000, 0);
  const int32_t text = Text(1, 200, 200, 100, 100), textHalf = Text(1, 900, 900, 300, 300);
  SelKindCounts call{}, totals{};
  SelKindFilter f = AllKinds();
  f.addSelect = 1;
  // The corners are given from high to low, so the box has to put them in order itself.
  ASSERT_EQ(SelBoxMark(ctx, nullptr, 1000, 1000, 0, 0, f, call, totals), 1);
  // The crossing line has both ends outside and is still taken, unlike with the polygon, because a
  // box asks only whether the line meets it.
  for (int32_t no : {in, half, crossing}) EXPECT_TRUE(Marked(LineRec(no).status)) << no;
  EXPECT_FALSE(Marked(LineRec(outside).status));
  EXPECT_TRUE(Marked(TextRecOf(text).status));
  // The text runs from 900 to 1200 and so sticks out past 1000; a single corner inside is not
  // enough for a box.
  EXPECT_FALSE(Marked(TextRecOf(textHalf).status));
  EXPECT_EQ(totals.count[kSelLine], 3);
  EXPECT_EQ(totals.count[kSelText], 1);
}

TEST_F(SelMarkTest, ChainPicks) {
  // The three lines share end points at (1000, 0) and (1000, 1000), which is how the middle one is
  // found from the two picked.
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 1000, 1000), c = Line(1, 1000, 1000, 0, 1000);
  const int32_t stray = Line(1, 5000, 0, 6000, 0);
  const int32_t other = Line(2, 0, 5000, 1000, 5000);
  SelKindCounts call{}, totals{};
  PdlChainItem* list = nullptr;
  int32_t picks = 0;
  // Nothing under the point.
  EXPECT_EQ(SelChainMark(ctx, nullptr, 3000, 3000, kSelMark, picks, list, call, totals), 0);
  EXPECT_EQ(picks, 0);
  // A chain of three: both ends picked, the middle found.
  ASSERT_EQ(SelChainMark(ctx, nullptr, 500, 0, kSelMark, picks, list, call, totals), 1);
  EXPECT_EQ(picks, 1);
  EXPECT_FALSE(Marked(LineRec(a).status));  // the first pick marks nothing
  ASSERT_EQ(SelChainMark(ctx, nullptr, 500, 1000, kSelMark, picks, list, call, totals), 1);
  // A finished chain gives its list back and resets the pick count, so the same two variables can
  // start the next one.
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(picks, 0);
  EXPECT_EQ(call.count[kSelLine], 3);
  for (int32_t no : {a, b, c}) EXPECT_TRUE(Marked(LineRec(no).status)) << no;
  EXPECT_FALSE(Marked(LineRec(stray).status));

  // One line picked twice is its own chain.
  SelKindCounts t2{};
  ASSERT_EQ(SelChainMark(ctx, nullptr, 5500, 0, kSelMark, picks, list, call, t2), 1);
  ASSERT_EQ(SelChainMark(ctx, nullptr, 5500, 0, kSelMark, picks, list, call, t2), 1);
  EXPECT_EQ(t2.count[kSelLine], 1);
  EXPECT_TRUE(Marked(LineRec(stray).status));

  // Across levels: refused, the first pick kept.
  const int32_t d = Line(1, 0, 3000, 1000, 3000);
  ASSERT_EQ(SelChainMark(ctx, nullptr, 500, 3000, kSelMark, picks, list, call, t2), 1);
  // A refused second pick leaves the count at 1 and the list in place, so another second line can
  // still be picked.
  EXPECT_EQ(SelChainMark(ctx, nullptr, 500, 5000, kSelMark, picks, list, call, t2), 0);
  EXPECT_EQ(picks, 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(PdlFoundRecord(list[0].at)->elementNo, d);
  EXPECT_FALSE(Marked(LineRec(other).status));
  // The chain was left half done, so its list is still held and must be freed here.
  PdlChainFree(list);
}

TEST_F(SelMarkTest, AViaAtAJunctionStopsAChain) {
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 2000, 0), c = Line(1, 2000, 0, 3000, 0);
  SetLevel(1, 1, 2);  // level 1 on the layer of via layer 1: the via has a pad there
  TVT_Get_TvtViaLayerTbl(Vias())[1].levelCode = 2;
  // Placed where the second and third lines meet, so a chain from the first to the third would
  // have to pass it.
  ViaAt(5, 2000, 0);
  SelKindCounts call{}, totals{};
  PdlChainItem* list = nullptr;
  int32_t picks = 0;
  ASSERT_EQ(SelChainMark(ctx, nullptr, 500, 0, kSelMark, picks, list, call, totals), 1);
  EXPECT_EQ(SelChainMark(ctx, nullptr, 2500, 0, kSelMark, picks, list, call, totals), 0);
  EXPECT_EQ(picks, 1);
  for (int32_t no : {a, b, c}) EXPECT_FALSE(Marked(LineRec(no).status)) << no;
  // The part of the chain on this side of the via still joins.
  ASSERT_EQ(SelChainMark(ctx, nullptr, 1500, 0, kSelMark, picks, list, call, totals), 1);
  EXPECT_EQ(call.count[kSelLine], 2);
  for (int32_t no : {a, b}) EXPECT_TRUE(Marked(LineRec(no).status)) << no;
  EXPECT_FALSE(Marked(LineRec(c).status));
  PdlChainFree(list);
}

TEST_F(SelMarkTest, ModesSetTheBitsAndReportEachElement) {
  const int32_t l = Line(1, 0, 0, 10, 0), v = ViaAt(5, 0, 0), t = Text(1, 0, 0, 5, 5);
  LineRec(l).status |= kSelMark;
  ViaRec(v).status |= kSelMark;
  // The text gets the other mark bit, which splits the modes: 1 to 3 act on the line and the via,
  // 4 and 5 on the text.
  TextRecOf(t).status |= kSelNewMark;
  TZMC_TestTakeReports();
  // The cases run in this order on the same records, each from the state the last one left: mode 3
  // turns the highlight of mode 2 into a selection and mode 1 clears it. An operation of 0 means
  // no report for that kind.
  struct Case {
    int mode;
    uint32_t lineBits, textBits;
    int lineOp, viaOp, textOp;
  } cases[] = {
      {2, kMarkHighlighted, 0, kTzmcLock, kTzmcLock, 0},
      {3, kMarkSelected, 0, kTzmcUpdate, kTzmcUnlock, 0},
      {1, 0, 0, kTzmcUnlock, kTzmcUnlock, 0},
      {5, 0, kMarkSelected, 0, 0, kTzmcUnlock},
      {4, 0, 0, 0, 0, kTzmcUnlock},
      {9, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SelMarkSetAll(ctx, nullptr, c.mode);
    EXPECT_EQ(LineRec(l).status & (kMarkSelected | kMarkHighlighted), c.lineBits);
    EXPECT_EQ(ViaRec(v).status & (kMarkSelected | kMarkHighlighted), c.lineBits);
    EXPECT_EQ(TextRecOf(t).status & (kMarkSelected | kMarkHighlighted), c.textBits);
    const auto reports = TZMC_TestTakeReports();
    auto opOf = [&](uint32_t code) {
      for (const auto& r : reports)
        if (r.dataCode == code) return r.operation;
      return 0;
    };
    EXPECT_EQ(opOf(0x24010), c.lineOp);
    EXPECT_EQ(opOf(0x14000), c.viaOp);
    EXPECT_EQ(opOf(0x34020), c.textOp);
    for (const auto& r : reports) {
      if (r.operation == kTzmcUpdate) {
        ASSERT_EQ(r.payload.size(), sizeof(QNFigRec));
        // The payload equals the record as it stands after the mode, so it must be taken once the
        // new bits are set.
        EXPECT_EQ(std::memcmp(r.payload.data(), &LineRec(l), sizeof(QNFigRec)), 0);
      } else {
        EXPECT_TRUE(r.payload.empty());
      }
    }
  }
}

TEST_F(SelMarkTest, ClearDropsMarksAndCounts) {
  const int32_t l = Line(1, 0, 0, 10, 0);
  // The new mark is set as well to show that SelClear leaves it alone; it takes SelMarkBitsClear
  // with 2 to drop it.
  LineRec(l).status |= kSelMark | kSelNewMark | kMarkHighlighted;
  SelKindCounts counts{};
  counts.count[kSelLine] = 1;
  SelClear(ctx, nullptr, counts);
  EXPECT_EQ(SelCountsSum(counts), 0);
  EXPECT_EQ(LineRec(l).status & (kSelMark | kMarkHighlighted), 0u);
  EXPECT_EQ(LineRec(l).status & kSelNewMark, kSelNewMark);
  SelMarkBitsClear(ctx, nullptr, 2);
  EXPECT_EQ(LineRec(l).status & kSelNewMark, 0u);
}

}  // namespace
