/*
 * Tests what the ends of a new line meet: a pin's pad, a string vertex, a signal via, a figure via
 * or a figure line. Each test places objects, then Check builds a temporary line of net 1 and
 * hands it to DDM_SigPlace_PntObjCheck. The result is the code of the object met, negative when
 * the line may not connect to it, and 0 when the tested ends meet nothing. The outcome depends on
 * nets, levels, marks, the mode of the via row and a switch in the environment, which the tests
 * change between calls on the same objects.
 */
#include "core/editops/pnt_obj_check.h"

#include <gtest/gtest.h>

#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/sig_error_level.h"
#include "core/editops/sig_place_buffer.h"
#include "tests/core/editops/route_board.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

std::pair<int32_t, int32_t> Xy(FmtXY p) { return {p.x, p.y}; }

// Via row 1: a round pad of 600 on level 1; row 4: a rectangular pad of
// 600 x 0 (a square) on level 1; row 5: both on level 2 only.
struct PntObj : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    SetAperture(3, 600, 0, 1);
    ViaPad(1, 1, 2);
    ViaPad(4, 1, 3);
    ViaPad(5, 2, 2);
    // The level is kept outside the fixture, so a value left by an earlier test must not show
    // here.
    SetSigEntErrorLevel(0);
  }
  // Net 1 on level 1 from a to z, tested at the given ends.
  int Check(FmtXY a, FmtXY z, int ends = kPntObjStart | kPntObjEnd, int skip = 0, int all = 0, int16_t level = 1) {
    SigPlaceTmpItem it;
    DDM_SigPlace_MakeTmpLine(&it, ctx, 0, a.x, a.y, z.x, z.y, 1, -1, level, 1);
    // No test has an object at this point, so an untouched result can be told from a hit at (0,
    // 0).
    at = {-1, -1};
    return DDM_SigPlace_PntObjCheck(ctx, &it, ends, skip, all, &at);
  }
  void FigLine(int32_t net, FmtXY a, FmtXY z, int16_t level = 1) {
    QNFigRec r{};
    r.kind = kFigKindLine;
    r.tableNo = 1;
    r.lgNet = net;
    r.u.ends = {a.x, a.y, z.x, z.y};
    ASSERT_NE(PDL_InsertNewData_NoENo(level, &r, nullptr, 0), nullptr);
  }
  // Takes no level, because the via row decides on which levels there is a pad.
  void FigVia(int32_t net, int32_t viaNo, FmtXY c) {
    QNFigRec v{};
    v.kind = kFigKindVia;
    v.tableNo = viaNo;
    v.p.pos = {c.x, c.y};
    v.lgNet = net;
    ASSERT_NE(PDV_InsertNewData(&v, nullptr), nullptr);
  }
  // Relies on the net's list ending with the string added last.
  SigStringData* Newest(int32_t net) { return route_board::NetStrings(ctx, Net(net)).back(); }
  FmtXY at{};
};

// Net 2's pin and a vertex of net 1's string share (0, 0). The vertex alone would connect, so the
// conflict shows that the pin is found first.
TEST_F(PntObj, PinsComeFirstAndAnotherNetsPinConflicts) {
  AddPart({{1, 0, 0, 2, 5}});
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}});
  EXPECT_EQ(Check({-500, 0}, {0, 0}), -kPntObjPin);
  EXPECT_EQ(Xy(at), (std::pair<int32_t, int32_t>{0, 0}));
  AddPart({{1, 0, 5000, 1, 6}});
  // The end lies 100 off the centre, inside the pad's radius of 300, and the point given back is
  // the centre.
  EXPECT_EQ(Check({-500, 5000}, {100, 5000}), kPntObjPin);
  EXPECT_EQ(Xy(at), (std::pair<int32_t, int32_t>{0, 5000}));  // the pin's centre
}

// The pads reach 300 from their centres. The offset (200, 200) is about 283 away and hits the
// circle; (290, 290) is about 410 away and misses it, but lies inside the square. An offset of 310
// along x leaves the square too.
TEST_F(PntObj, RoundPadsByTheirCircleAndASquareForAHeightOfZero) {
  AddPart({{1, 0, 0, 1, 5}, {4, 10000, 0, 1, 6}});
  EXPECT_EQ(Check({-5000, 5000}, {200, 200}), kPntObjPin);
  EXPECT_EQ(Check({-5000, 5000}, {290, 290}), 0);  // in the square, off the circle
  EXPECT_EQ(Check({-5000, 5000}, {10290, 290}), kPntObjPin);
  EXPECT_EQ(Check({-5000, 5000}, {10310, 0}), 0);
  EXPECT_EQ(Check({-5000, 5000}, {200, 200}, kPntObjEnd, 0, 0, 2), 0);  // no pad on level 2
}

// The line ends on the pin and starts 5000 away, so a test of the start alone finds nothing.
TEST_F(PntObj, OnlyTheEndsAskedForAreTested) {
  AddPart({{1, 0, 0, 1, 5}});
  EXPECT_EQ(Check({-5000, 0}, {0, 0}, kPntObjStart), 0);
  EXPECT_EQ(Check({-5000, 0}, {0, 0}, kPntObjEnd), kPntObjPin);
  EXPECT_EQ(Xy(at), (std::pair<int32_t, int32_t>{0, 0}));
  EXPECT_EQ(Check({-5000, 0}, {1000, 1000}, kPntObjStart | kPntObjEnd), 0);
  EXPECT_EQ(Xy(at), (std::pair<int32_t, int32_t>{-1, -1}));  // untouched without a hit
}

TEST_F(PntObj, APinWithoutNetConnectsOnlyOnAnAnyNetRow) {
  AddPart({{1, 0, 0, -1, 5}});
  EXPECT_EQ(Check({-500, 0}, {0, 0}), -kPntObjPin);
  // The pin and the line stay the same; this mode on the pin's via row is what turns the conflict
  // into a connection.
  Via(1)->setMode = 0x300;
  EXPECT_EQ(Check({-500, 0}, {0, 0}), kPntObjPin);
}

TEST_F(PntObj, ARatsLevelHidesPadsUnlessAllLevelsAreAsked) {
  SetLevel(3, 3, 14);
  // Gives the row a pad on level 3, so that the miss below comes from the kind of level and not
  // from a lacking pad.
  ViaPad(1, 3, 2);
  AddPart({{1, 0, 0, 1, 5}});
  EXPECT_EQ(Check({-500, 0}, {0, 0}, 3, 0, 0, 3), 0);
  EXPECT_EQ(Check({-500, 0}, {0, 0}, 3, 0, 1, 3), kPntObjPin);
}

TEST_F(PntObj, StringVerticesAndFilletTangentPoints) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 1000, 0, 200}, {kSigPointLine, 1000, 1000}});
  AddString(2, 1, 1, {{kSigPointFirst, 5000, 0}, {kSigPointLine, 6000, 0}});
  // The corner at (1000, 0) is a right angle with a fillet of 200, so the trace touches its legs
  // 200 before and after it, at (800, 0) and (1000, 200).
  EXPECT_EQ(Check({800, -500}, {800, 0}), kPntObjLine);
  EXPECT_EQ(Xy(at), (std::pair<int32_t, int32_t>{800, 0}));
  EXPECT_EQ(Check({1000, 200}, {2000, 200}), kPntObjLine);
  EXPECT_EQ(Xy(at), (std::pair<int32_t, int32_t>{1000, 200}));
  EXPECT_EQ(Check({1000, 0}, {2000, 0}), 0);  // the sharp corner is no vertex of the trace
  EXPECT_EQ(Check({6000, 0}, {7000, 0}), -kPntObjLine);
  EXPECT_EQ(Check({0, 0}, {0, -500}, 3, 0, 0, 2), 0);  // another level
}

// The cases fit a mark that belongs to the segment starting at its vertex. An inner vertex is
// passed over when the segments on both sides are marked, the first when the first segment is, and
// the last when the segment before it is. A mark on the last vertex has no segment and changes
// nothing.
TEST_F(PntObj, MarkedStringsAndVerticesArePassedOverWhenAsked) {
  struct Case {
    uint16_t marks[4];
    FmtXY probe;
    int want;
  } cases[] = {
      {{2, 0, 0, 0}, {0, 0}, 0},             // a marked first vertex
      {{2, 0, 0, 0}, {1000, 0}, kPntObjLine},  // an unmarked vertex after it
      {{0, 2, 2, 0}, {2000, 0}, 0},          // marked after a marked one
      {{0, 2, 0, 0}, {2000, 0}, kPntObjLine},  // unmarked after a marked one
      {{0, 2, 0, 0}, {3000, 0}, 0},          // the last vertex after a marked one
      {{0, 0, 0, 2}, {3000, 0}, kPntObjLine},  // a last vertex marked alone counts
  };
  for (const Case& c : cases) {
    AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 2000, 0},
                        {kSigPointLine, 3000, 0}});
    SigStringData* s = Newest(1);
    for (int i = 0; i < 4; ++i) SigStringPoint(s, i)->marks = c.marks[i];
    SCOPED_TRACE(testing::Message() << c.probe.x);
    EXPECT_EQ(Check(c.probe, {c.probe.x, 500}, 3, 1), c.want);
    // Without the skip each probe hits, so a 0 above comes from the marks alone.
    EXPECT_EQ(Check(c.probe, {c.probe.x, 500}, 3, 0), kPntObjLine);
    // The next case puts its string at the same coordinates, so this one has to be out of the way.
    s->status = kSigStsDeleted;
  }
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}});
  Newest(1)->status = 0x2;  // a marked string
  EXPECT_EQ(Check({0, 0}, {0, 500}, 3, 1), 0);
  EXPECT_EQ(Check({0, 0}, {0, 500}, 3, 0), kPntObjLine);
}

// A via that connects leaves level 1 and a conflicting one leaves level 2. The second call asks on
// level 2, where row 5 has its pad.
TEST_F(PntObj, SignalViasSetTheErrorLevel) {
  AddVia(1, 1, 0, 0);
  AddVia(2, 5, 10000, 0);
  EXPECT_EQ(Check({-500, 0}, {100, 0}), kPntObjSigVia);
  EXPECT_EQ(Xy(at), (std::pair<int32_t, int32_t>{0, 0}));
  EXPECT_EQ(GetSigEntErrorLevel(), 1);
  EXPECT_EQ(Check({9500, 0}, {10000, 0}, 3, 0, 0, 2), -kPntObjSigVia);
  EXPECT_EQ(GetSigEntErrorLevel(), 2);
}

// With the switch off, figures conflict even when they have no net. With it on, the same figures
// connect, those of net 2 included.
TEST_F(PntObj, FigureViasAndLinesWithTheConnectSwitch) {
  FigVia(2, 1, {0, 0});
  FigVia(-1, 4, {5000, 0});
  FigLine(2, {9000, 0}, {9500, 0});
  FigLine(1, {9000, 5000}, {9500, 5000}, 2);
  EXPECT_EQ(Check({-500, 0}, {0, 0}), -kPntObjFigVia);
  EXPECT_EQ(Check({4500, 0}, {5000, 0}), -kPntObjFigVia);
  EXPECT_EQ(Check({9000, -500}, {9000, 0}), -kPntObjFigLine);
  EXPECT_EQ(Xy(at), (std::pair<int32_t, int32_t>{9000, 0}));
  EXPECT_EQ(Check({9500, 5000}, {9600, 5000}), 0);  // a figure line of another level
  env->sigToFigConnect = 1;
  EXPECT_EQ(Check({-500, 0}, {0, 0}), kPntObjFigVia);
  EXPECT_EQ(Check({4500, 0}, {5000, 0}), kPntObjFigVia);  // no net, and the row may change
  EXPECT_EQ(Check({9000, -500}, {9000, 0}), kPntObjFigLine);
  // The row's mode outweighs the switch in both directions: 0x400 refuses while the switch is 1,
  // and 0x300 accepts while it is 0.
  Via(4)->setMode = 0x400;
  EXPECT_EQ(Check({4500, 0}, {5000, 0}), -kPntObjFigVia);
  Via(4)->setMode = 0x300;
  env->sigToFigConnect = 0;
  EXPECT_EQ(Check({4500, 0}, {5000, 0}), kPntObjFigVia);
}

}  // namespace
