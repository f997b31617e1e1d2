// The same-net figure line clean-up and its two point searches, on the small
// routed board with a part of two pins.
#include "editor/drc/drc_same_net_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "tests/editor/drc/drc_conv_fixture.h"

namespace {

// Board coordinates per millimetre, which makes one unit 10 nm.
constexpr int32_t kMm = 100000;

// Each test starts from a board with one two-pin part; Line and Via add the stored figures that
// the clean-up and the searches then read.
struct SameNetLines : drc_test::ConvBoard {
  void SetUp() override {
    ConvBoard::SetUp();
    // Pins "1" at (10, 10) mm and "2" at (20, 10) mm.
    Place(NewShape({{"1", 1, 1, 0, 0}, {"2", 2, 1, 10 * kMm, 0}}), 10 * kMm, 10 * kMm);
    // Physical and logical net are both 5, the default net of Line, so a line from pin to pin
    // starts out as a same-net line.
    for (int i = 0; i < 2; ++i) Pin(i).phNet = Pin(i).lgNet = 5;
  }
  // Returns the record as stored on level 1, not the local copy, so that a test can read its
  // deletion mark later.
  QNFigRec* Line(FmtXY a, FmtXY b, int32_t net = 5, uint32_t status = kDrcSameNetCandidate) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, net, net, -1, a.x, a.y, b.x, b.y);
    r.status |= status;
    DataPH* page = nullptr;
    return PDL_InsertNewData(1, &r, &page);
  }
  void Via(FmtXY at, int32_t net) {
    // The net passed in ends up as the logical net; the loop copies it to the physical net of
    // every VIA on the board.
    board.AddFigureVia(at.x, at.y, net);
    for (DataPH* p = dam_PrevPage(nullptr, kKindFigVias, 0, 0); p; p = dam_PrevPage(p, kKindFigVias, 0, 0))
      for (int32_t i = 0; i < p->cnt; ++i) PdpRecords<QNFigRec>(p)[i].phNet = PdpRecords<QNFigRec>(p)[i].lgNet;
  }
};

constexpr FmtXY kPin1{10 * kMm, 10 * kMm}, kPin2{20 * kMm, 10 * kMm}, kFree{15 * kMm, 15 * kMm};

TEST_F(SameNetLines, OnlyMarkedLinesWithBothEndsOnTheirOwnNetGo) {
  struct Case {
    const char* what;
    FmtXY a, b;
    int32_t net;
    uint32_t status;
    bool viaAtFree;
    int pin2PhysNet;
    bool deleted;
  };
  const Case cases[] = {
      {"pin to pin of its net", kPin1, kPin2, 5, kDrcSameNetCandidate, false, 5, true},
      {"one end free stays", kPin1, kFree, 5, kDrcSameNetCandidate, false, 5, false},
      {"pin to a VIA of its net", kPin1, kFree, 5, kDrcSameNetCandidate, true, 5, true},
      {"a pin of another physical net does not qualify", kPin1, kPin2, 5, kDrcSameNetCandidate, false, 6, false},
      {"an unmarked line stays", kPin1, kPin2, 5, 0, false, 5, false},
      {"a line of another net stays", kPin1, kPin2, 7, kDrcSameNetCandidate, false, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilding the board keeps one case's line, VIA and pin net out of the next.
    TearDown();
    SetUp();
    // Only the physical net changes. With 6 here the logical net is still 5, yet the line must
    // stay.
    Pin(1).phNet = c.pin2PhysNet;
    if (c.viaAtFree) Via(kFree, 5);
    QNFigRec* line = Line(c.a, c.b, c.net, c.status);
    TzmcReportRecorder recorder;
    // Empties the report list, so the count below covers this call alone.
    TZMC_TestTakeReports();
    EXPECT_EQ(DrcLine_DeleteSameNetLines(1), 0);
    EXPECT_EQ(FigIsDeleted(*line), c.deleted);
    EXPECT_EQ(TZMC_TestTakeReports().size(), c.deleted ? 1u : 0u) << "a deletion is reported";
  }
}

TEST_F(SameNetLines, ASearchReturnsEveryMatchOnceThenNone) {
  for (int i = 0; i < 3; ++i) Via(kFree, 5 + i);
  // A VIA away from the searched point, whose net 9 must not turn up among the results.
  Via(kPin1, 9);
  DataPH* page = nullptr;
  std::vector<int32_t> nets;
  // Start 1 opens a round and 0 continues it from the cursor kept in page; null ends the round.
  for (int start = 1;; start = 0) {
    const QNFigRec* v = DrcFind_ViaAtPoint(start, kFree.x, kFree.y, &page);
    if (!v) break;
    ASSERT_NE(page, nullptr);
    nets.push_back(v->lgNet);
    ASSERT_LT(nets.size(), 10u) << "the search must come back to its first match";
  }
  std::sort(nets.begin(), nets.end());
  EXPECT_EQ(nets, (std::vector<int32_t>{5, 6, 7}));

  // Started again from where the cursor stands, the round is whole again.
  EXPECT_NE(DrcFind_ViaAtPoint(1, kFree.x, kFree.y, &page), nullptr);
  // Three VIAs share the point and the restart has already returned one, which leaves two.
  int more = 0;
  while (DrcFind_ViaAtPoint(0, kFree.x, kFree.y, &page)) ++more;
  EXPECT_EQ(more, 2);

  // Pins: mode 1 looks at the point, any other mode takes every pin; a held
  // pin is passed over only when asked.
  int any = 0;
  for (int start = 1; DrcFind_PinAtPoint(start, 0, 1, 0, 0, 0, &page); start = 0) ++any;
  EXPECT_EQ(any, 2);
  Pin(0).status |= 0x20000000u;
  EXPECT_EQ(DrcFind_PinAtPoint(1, 0, 1, 1, kPin1.x, kPin1.y, &page), nullptr);
  EXPECT_EQ(DrcFind_PinAtPoint(1, 0, 0, 1, kPin1.x, kPin1.y, &page), &Pin(0));
}

}  // namespace
