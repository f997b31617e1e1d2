/*
 * Covers the reading and editing of string points and the questions asked of a whole net. The
 * neighbour and cutting tests work on a loose StringBuf that is not registered, whereas the branch
 * and selection tests first register rats and strings through AddRats and AddString. The lock
 * tests share the fixture's grid, whose pitch is set in SetUp.
 */
#include "core/nets/sig_strings.h"

#include <gtest/gtest.h>

#include "core/base/grid/grid.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings_internal.h"
#include "core/select/select_obj.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using tolva::test::StringBuf;

bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

// A grid of 100 units that keeps every point the tests use.
struct SigStrings : tolva::test::NetDesign {
  GrdObject grid{};
  void SetUp() override {
    NetDesign::SetUp();
    grid.inp[0].pitchX = grid.inp[0].pitchY = 100;
  }
  void AddRats(int32_t net, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Rats r{};
    DDM_MakeFmtRats(ctx, 1, 1, x1, y1, x2, y2, 0, 0, &r);
    ASSERT_GT(DDM_RegistorRats(ctx, &r, net, "N", ""), 0);
  }
  void AddString(int32_t net, StringBuf& s) {
    DAMPageNo no;
    ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), net, "N", "", &no), 0);
  }
};

TEST_F(SigStrings, NthStringOfAPageIsFoundByWalking) {
  void* page = DDM_SigStringPageCreate(ctx, 3, 4);
  DAM_SetCount(dam(), page, 3);
  char* first = static_cast<char*>(page) + 16;
  EXPECT_EQ(DDM_GetSigStringData(ctx, page, 0), first);
  // Strings lie one after another from byte 16. With room for 4 points each takes 54 + 26 * 4 =
  // 158 bytes, so index 2 starts 316 bytes after the first.
  EXPECT_EQ(DDM_GetSigStringData(ctx, page, 2), first + 2 * (54 + 26 * 4));
  EXPECT_EQ(DDM_GetSigStringData(ctx, page, 3), nullptr);
  // The bytes of the third string are still there, but an index must be below the page's count.
  DAM_SetCount(dam(), page, 2);
  EXPECT_EQ(DDM_GetSigStringData(ctx, page, 2), nullptr);
}

TEST_F(SigStrings, NeighboursOfAFilletCorner) {
  StringBuf s(3);
  s.Add(0x111, 0, 0).Add(0x142, 100000, 0, 20000).Add(0x112, 100000, 100000);
  // The fillet of 20000 at (100000, 0) cuts the corner at (80000, 0) and (100000, 20000). A
  // neighbour that is a corner is answered with the cut point on the asking side, except that the
  // forLinChain form gives (80000, 0) even when asked from point 2. Past either end of the string
  // the answer is (0, 0).
  struct Case {
    FmtXY (*fn)(DDMContext*, const void*, int32_t);
    int32_t i;
    FmtXY want;
  } cases[] = {
      {SIG_GetNextPoint, 0, {80000, 0}},
      {SIG_GetNextPoint_forLinChain, 0, {80000, 0}},
      {SIG_GetPrevPoint, 2, {100000, 20000}},
      {SIG_GetPrevPoint_forLinChain, 2, {80000, 0}},
      {SIG_GetPrevPoint, 1, {0, 0}},
      {SIG_GetPrevPoint, 0, {0, 0}},
      {SIG_GetNextPoint, 2, {0, 0}},
      {SIG_GetNextPoint, 1, {100000, 100000}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Same(c.fn(ctx, s.data(), c.i), c.want)) << c.i;
}

TEST_F(SigStrings, NeighboursOfAChamferCornerAreItsCutPoints) {
  StringBuf s(3);
  s.Add(0x111, 0, 0).Add(0x141, 10000, 0, 2000).Add(0x112, 10000, 10000);
  EXPECT_TRUE(Same(SIG_GetNextPoint(ctx, s.data(), 0), {8000, 0}));
  EXPECT_TRUE(Same(SIG_GetPrevPoint(ctx, s.data(), 2), {10000, 2000}));
}

TEST_F(SigStrings, CuttingAStringKeepsElementNumbers) {
  StringBuf s(5);
  for (int i = 0; i < 5; ++i) {
    s.Add(i ? 0x112 : 0x111, i * 100, 0, 100);
    s.pt(i)->elementNo = 10 + i;
    s.pt(i)->marks = 0x80;
  }
  EXPECT_EQ(SIG_SetPointCount(ctx, s.data(), 2), 1);
  EXPECT_EQ(+s.head()->used, 2);
  EXPECT_EQ(+s.pt(1)->x, 100);
  // Dropped points are cleared apart from their element numbers, which stay in place: point 2
  // keeps 12.
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(+s.pt(i)->kind, 0);
    EXPECT_EQ(+s.pt(i)->x, 0);
    EXPECT_EQ(+s.pt(i)->marks, 0);
    EXPECT_EQ(+s.pt(i)->elementNo, 10 + i);
  }
  // The capacity of 5 does not count here: the string uses 2 points now, and the call can shorten
  // but not lengthen it.
  EXPECT_EQ(SIG_SetPointCount(ctx, s.data(), 3), 0);  // beyond the used points
}

TEST_F(SigStrings, RoundLockOfOneSegment) {
  // Codes run counter-clockwise in steps of 45 degrees, from 0 along +x to 7. The longer of the
  // two distances is kept: (1000, 700) goes to the diagonal as (1000, 1000), (1000, 300) to the
  // axis as (1000, 0), and (1000, -1800) becomes (1800, -1800).
  struct Case {
    FmtXY q;
    int16_t code;
    FmtXY want;
  } cases[] = {
      {{1000, 300}, 0, {1000, 0}},      {{1000, 700}, 1, {1000, 1000}}, {{0, 500}, 2, {0, 500}},
      {{-1000, -1000}, 5, {-1000, -1000}}, {{300, -1000}, 6, {0, -1000}}, {{-1000, 200}, 4, {-1000, 0}},
      {{-1000, 700}, 3, {-1000, 1000}}, {{1000, -1800}, 7, {1800, -1800}}, {{0, -500}, 6, {0, -500}},
  };
  for (const Case& c : cases) {
    FmtXY q = c.q;
    EXPECT_EQ(SIG_GetRoundLock(&grid, {0, 0}, &q), +c.code) << c.q.x << "," << c.q.y;
    EXPECT_TRUE(Same(q, c.want)) << q.x << "," << q.y;
  }
  // At a pitch of 100, 1049 goes to 1000 and 20 to 0, which already lies on direction 0. The
  // points above are multiples of 100, so the grid leaves them alone.
  FmtXY snapped{1049, 20};  // the grid point is taken
  EXPECT_EQ(SIG_GetRoundLock(&grid, {0, 0}, &snapped), 0);
  EXPECT_TRUE(Same(snapped, {1000, 0}));
}

TEST_F(SigStrings, RoundLockOfACorner) {
  FmtXY a{0, 0}, b{2000, 1000}, c{1000, 30};
  // The corner is the middle argument. From A a horizontal run to (1000, 0) leaves (1000, 1000) to
  // B, an exact diagonal, so C drops from y = 30 to 0.
  EXPECT_EQ(SIG_GetRoundLock_3p(&grid, &a, &c, &b), 1);
  EXPECT_TRUE(Same(c, {1000, 0}));
  EXPECT_TRUE(Same(a, {0, 0}));

  // Locked from B the direction code is the smaller: A and B are exchanged.
  FmtXY a2{2000, 1000}, b2{0, 0}, c2{1000, 30};
  EXPECT_EQ(SIG_GetRoundLock_3p(&grid, &a2, &c2, &b2), 1);
  EXPECT_TRUE(Same(c2, {1000, 0}));
  EXPECT_TRUE(Same(a2, {0, 0}));
  EXPECT_TRUE(Same(b2, {2000, 1000}));

  // Two horizontal runs at different heights cannot meet: C stays.
  FmtXY a3{0, 0}, b3{3000, 100}, c3{1500, 50};
  EXPECT_EQ(SIG_GetRoundLock_3p(&grid, &a3, &c3, &b3), 0);
  EXPECT_TRUE(Same(c3, {1500, 50}));
}

TEST_F(SigStrings, BranchPointNeedsThreeConnections) {
  AddRats(4, 0, 0, 1000, 0);
  AddRats(4, 1000, 0, 1000, 1000);
  EXPECT_EQ(DDM_SigTabunkiPointCheck(ctx, 4, 1000, 0, nullptr), 0);
  StringBuf s(2);
  s.Add(0x111, 1000, 0).Add(0x112, 2000, 0);
  s.head()->level = 3;
  AddString(4, s);
  EXPECT_EQ(DDM_SigTabunkiPointCheck(ctx, 4, 1000, 0, nullptr), 1);
  // Indexed by level, with 0 leaving that level's strings out. The rats still count while the
  // other entries are 0, or setting levels[3] alone could not bring the total back to three.
  int32_t levels[1001] = {};
  levels[3] = 0;  // the string's level left out
  EXPECT_EQ(DDM_SigTabunkiPointCheck(ctx, 4, 1000, 0, levels), 0);
  levels[3] = 1;
  EXPECT_EQ(DDM_SigTabunkiPointCheck(ctx, 4, 1000, 0, levels), 1);
  EXPECT_EQ(DDM_SigTabunkiPointCheck(ctx, 5, 1000, 0, nullptr), 0);  // another net
}

// The connections are counted over every group of the net, found among many
// nets by the net-number index: a second group of the same number (as a
// design file may carry) adds its own, other nets' never count, and a net
// added after a look-up is found.
TEST_F(SigStrings, BranchCountsEveryGroupOfTheNetAndNoOther) {
  for (int32_t net = 10; net < 40; ++net) AddRats(net, 1000, 0, 1000, -1000);  // at the point, other nets
  AddRats(4, 0, 0, 1000, 0);
  AddRats(4, 1000, 0, 1000, 1000);
  EXPECT_EQ(DDM_SigTabunkiPointCheck(ctx, 4, 1000, 0, nullptr), 0);
  AddRats(99, 1000, 0, 2000, 0);
  // Written straight into the record, past the index, which therefore has to be dropped before the
  // next look-up. The net then has 2 + 1 = 3 ends at the point.
  NetGrpFind(ctx, 99)->netNo = 4;  // a second group of net 4, listed last
  NetIndexForget(ctx);
  EXPECT_EQ(DDM_SigTabunkiPointCheck(ctx, 4, 1000, 0, nullptr), 1);
  EXPECT_EQ(DDM_SigTabunkiPointCheck(ctx, 10, 1000, 0, nullptr), 0);
  AddRats(50, 1000, 0, 0, 0);
  AddRats(50, 1000, 0, 2000, 0);
  AddRats(50, 1000, 0, 1000, 1000);  // a net of its own, after the look-ups
  EXPECT_EQ(DDM_SigTabunkiPointCheck(ctx, 50, 1000, 0, nullptr), 1);
}

TEST_F(SigStrings, ChainRectangleAndEndPointsOfASelection) {
  AddRats(2, -500, 100, 0, 0);
  StringBuf s(3);
  s.Add(0x111, 0, 0).Add(0x112, 1000, 0).Add(0x112, 1000, 3000);
  AddString(2, s);
  auto* grp = static_cast<NetGrpData*>(DAM_GetPage(dam(), NetList()[0]));
  // Entries 0 and 1 of the group's page list, in the order in which the rats and the string were
  // added.
  DAMPageNo rats = RecGet<DAMPageNo>(grp, 120), str = RecGet<DAMPageNo>(grp, 124);
  SelectObj* sel = DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(rats), 0, 0, 0, 0, int32_t(No(grp)), 0, 0, 0, 0);
  sel = DDM_SelectObj_AddData(ctx, sel, 0, int32_t(str), 0, 1, 0, 0, int32_t(No(grp)), 0, 0, 0, 0);
  LtrbRect r{};
  ASSERT_EQ(DDM_Sig_GetChaineMinMax(ctx, sel, 1, &r), 1);
  EXPECT_EQ(+r.left, -500);
  EXPECT_EQ(+r.right, 1000);
  EXPECT_EQ(+r.bottom, 0);
  EXPECT_EQ(+r.top, 3000);
  EXPECT_EQ(SIG_IsSelPointLast(ctx, sel, 0, 1), 0);  // point 1 of 3
  sel->grp[0]->data[1].pointIndex = 2;
  EXPECT_EQ(SIG_IsSelPointLast(ctx, sel, 0, 1), 1);
  sel->grp[0]->data[1].pageNo = 0x7FFFFC0A;  // a page that does not exist
  EXPECT_EQ(DDM_Sig_GetChaineMinMax(ctx, sel, 0, &r), 0);
  DDM_SelectObjFree(ctx, sel);
  EXPECT_EQ(DDM_Sig_GetChaineMinMax(ctx, nullptr, 0, &r), 0);
}

}  // namespace
