// One figure element's shown state and its level-change rubber band.
#include "editor/figure/fig_update_notify.h"

#include <gtest/gtest.h>

#include "core/concurrent/member_client_internal.h"
#include "editor/figure/by_flag_walk.h"

namespace {

// The record is built on its own and put on no page, so the tests show what the calls do to a bare
// record.
QNFigRec Rec(int16_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  QNFigRec r{};
  r.kind = kind;
  r.u.ends = {x1, y1, x2, y2};
  r.elementNo = 77;
  return r;
}

TEST(FigUpdateNotify, SetsTheBitsReportsAndAsksForARedraw) {
  TzmcReportRecorder recorder;
  // Empties the queue before the first case. Every case takes its own reports afterwards, so none
  // reaches the next.
  TZMC_TestTakeReports();
  struct Case {
    int16_t kind;
    uint32_t status;
    int select, highlight;
    uint32_t bits;
    // Pairs of operation and data code in the order sent. The lock or unlock comes first and the
    // redraw request with code 0 comes last. For the held via and the flash the request is the one
    // report left.
    std::vector<std::pair<int, uint32_t>> reports;
  } cases[] = {
      {kFigKindLine, 0, 0, 1, kMarkHighlighted, {{kTzmcLock, 0x24010}, {kTzmcUpdate, 0}}},
      {kFigKindArcCw, kMarkHighlighted, 1, 0, kMarkSelected, {{kTzmcUnlock, 0x24010}, {kTzmcUpdate, 0}}},
      {kFigKindVia, 0, 1, 1, kMarkSelected | kMarkHighlighted, {{kTzmcLock, 0x14000}, {kTzmcUpdate, 0}}},
      {kFigKindVia, 0x1000000, 0, 1, kMarkHighlighted, {{kTzmcUpdate, 0}}},  // held elsewhere: not reported
      {kFigKindFlash, 0, 1, 1, 0, {{kTzmcUpdate, 0}}},                      // another kind stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    QNFigRec r = Rec(c.kind, 0, 0, 10, 0);
    r.status = c.status;
    EXPECT_EQ(PdlUpdateNotify(nullptr, nullptr, nullptr, &r, c.select, c.highlight), 1);
    EXPECT_EQ(r.status & (kMarkSelected | kMarkHighlighted), c.bits);
    std::vector<std::pair<int, uint32_t>> got;
    for (const TzmcReport& rep : TZMC_TestTakeReports()) got.push_back({rep.operation, rep.dataCode});
    EXPECT_EQ(got, c.reports);
  }
}

TEST(FigUpdateNotify, TheLevelChangeBandStartsAtTheMiddleOfTheElement) {
  // The middle lies at 45 degrees, where 100 * cos 45 is about 70.7 and the expected value is 70.
  // Line middles round differently: 5.5 becomes 6 and -2.5 becomes -3. A via gives (0, 0) whatever
  // its position.
  QNFigRec arc = Rec(kFigKindArcCcw, 100, 0, 0, 100);  // a quarter circle about the origin
  arc.length = 100;
  struct Case {
    QNFigRec rec;
    FmtXY mid;
  } cases[] = {
      {Rec(kFigKindLine, 0, 0, 11, -5), {6, -3}},  // halves rounded away from zero
      {arc, {70, 70}},
      {Rec(kFigKindVia, 5, 5, 5, 5), {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rec.kind);
    RubberList* l = PdlMakeLayerChangeRubber(c.rec);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->colour, RUBBER_COLOUR_WHITE);
    ASSERT_EQ(l->stepCount, 2);
    const RubberStep* s = RubberListSteps(l);
    EXPECT_EQ(s[0].kind, RUBBER_MOVE);
    EXPECT_EQ(s[0].x, c.mid.x);
    EXPECT_EQ(s[0].y, c.mid.y);
    // The second step is a relative line of no length, so the band begins with both ends on the
    // middle point.
    EXPECT_EQ(s[1].kind, RUBBER_REL_LINE);
    EXPECT_EQ(s[1].x, 0);
    EXPECT_EQ(s[1].y, 0);
    // The list belongs to the caller once it is made, so each case frees its own.
    RubberListFree(nullptr, l, "test");
  }
  // The clockwise arc of the same ends sweeps the other way round.
  QNFigRec cw = arc;
  cw.kind = kFigKindArcCw;
  // The same ends taken clockwise cover three quarters of the circle, with the middle at 225
  // degrees, so both signs turn.
  const FmtXY m = PdlElementMidPoint(cw);
  EXPECT_EQ(m.x, -70);
  EXPECT_EQ(m.y, -70);
}

}  // namespace
