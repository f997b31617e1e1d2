// Placement tests of a chain copy: pins at the moved ends, overlap, the work
// area, crossings with other nets and the rats path.
#include "core/editops/sig_copy_place.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/figures/work_area.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/select/select_obj.h"
#include "tests/core/editops/sig_copy_board.h"

namespace {

using sig_copy_test::CopyBoard;
using sig_copy_test::Pt;

// Checks where a chain copy may be placed: which pins its moved ends meet, whether it lies on
// existing traces, leaves the work area or crosses other nets, and whether rats join two points.
// The fixture holds new strings and vias that are not on the board, and the crossing and work area
// tests compare these with what is. Tests that try several placements empty data in between, since
// new items are added to those already there.
struct CopyPlace : CopyBoard {
  SigCopyNewData data;
  uint32_t result = 0;
  // A new string of the net on the level.
  void NewString(int32_t net, int16_t level, std::initializer_list<Pt> pts) {
    std::vector<SigPoint> p;
    for (const Pt& q : pts) {
      SigPoint s{};
      s.kind = q.kind;
      s.x = q.x;
      s.y = q.y;
      s.value = q.value;
      p.push_back(s);
    }
    SigCopyNewString ns;
    // The record is a byte buffer sized for the point count and zeroed, and it has to have its
    // full length before the call below writes the string into it.
    ns.record.assign(size_t(SigStringBytes(int32_t(p.size()))), 0);
    DDM_MakeFmtSigLine2(ctx, 1, level, -1, 0, int32_t(p.size()), int32_t(p.size()), p.data(), ns.record.data());
    ns.net = net;
    data.strings.push_back(ns);
  }
  void NewVia(int32_t net, int32_t viaNo, FmtXY c) {
    SigCopyNewVia v;
    DDM_MakeFmtSigVia(ctx, viaNo, -1, 0, c.x, c.y, &v.record);
    v.net = net;
    data.vias.push_back(v);
  }
  int Cross(int32_t net) {
    // Cleared on each call, so that the bits a test reads belong to its last crossing test.
    result = 0;
    return DDM_SigLineCopy_CrossTest(view, ctx, net, data, &result);
  }
};

TEST_F(CopyPlace, AMovedEndOnAPinTakesItsCentreAndNet) {
  Pin(1, 0, 0);
  Pin(1, 10000, 0);
  Pin(5, 0, 20000);
  Pin(0, 10000, 20000);
  Line(1, 1, {0, 0}, {10000, 0});
  SigCopyChainObj obj;
  ASSERT_EQ(DDM_SigLineCopy_MakeChainObjFromSelObj(view, ctx, LineEntry(nullptr, 1, 0, 0), &obj, 0, 0, 10000, 0), 1);
  FmtXY s{}, e{};
  int32_t netS = 0, netE = 0;
  int pinS = 0, pinE = 0;
  // Copy 2 moves the start by (240, 20100), close enough to the pin at (0, 20000) to snap to its
  // centre. The end snaps likewise to a pin of net 0, which gives net -1 but still counts as a
  // pin, so the net and the pin flag have to be read separately.
  DDM_SigLineCopy_GetCopyEnds(ctx, &obj, 0, 2, {120, 10050}, &s, &e, &netS, &netE, &pinS, &pinE);
  EXPECT_EQ(s, (FmtXY{0, 20000}));
  EXPECT_EQ(e, (FmtXY{10000, 20000}));
  EXPECT_EQ(std::vector<int32_t>({netS, netE, pinS, pinE}), std::vector<int32_t>({5, -1, 1, 1}));
  // Copy 1 puts the start at (120, 10050), where there is no pin. The moved point is then returned
  // as it is, with net -1 and flag 0.
  DDM_SigLineCopy_GetCopyEnds(ctx, &obj, 0, 1, {120, 10050}, &s, &e, &netS, &netE, &pinS, &pinE);
  EXPECT_EQ(s, (FmtXY{120, 10050}));
  EXPECT_EQ(std::vector<int32_t>({netS, pinS}), std::vector<int32_t>({-1, 0}));
  EXPECT_EQ(DDM_SigLineCopy_ChainLevel(ctx, &obj, 0, nullptr), 1);
  // The destination net: the start's pin net, else the end's.
  EXPECT_EQ(DDM_SigLineCopy_CopyEndsNet(ctx, 1, {0, 0}, 1, {10000, 0}, {0, 10000}, 2), 5);
  // With the ends swapped, the start meets the pin without a net and the end's net 5 is used
  // instead.
  EXPECT_EQ(DDM_SigLineCopy_CopyEndsNet(ctx, 1, {10000, 0}, 1, {0, 0}, {0, 10000}, 2), 5);
  // One step up there is no pin at either end, so there is no net to take.
  EXPECT_EQ(DDM_SigLineCopy_CopyEndsNet(ctx, 1, {10000, 0}, 1, {0, 0}, {0, 10000}, 1), -1);
  DDM_SigLineCopy_FreeChainLists(ctx, &obj);
}

TEST_F(CopyPlace, ACopyOnASegmentOfTheDestinationNetOverlapsInEitherOrder) {
  Line(1, 1, {0, 0}, {10000, 0});
  // Drawn from right to left, against the direction of the source, to show that the order of the
  // ends does not matter.
  Line(2, 1, {10000, 5000}, {0, 5000});
  Line(3, 2, {0, 10000}, {10000, 10000});
  SelectObj* src = LineEntry(nullptr, 1, 0, 0);
  const SelectGrpData& e = src->grp[0]->data[0];
  EXPECT_EQ(DDM_SigLineCopy_OverlapTest(ctx, 2, e, {0, 5000}, 1), 1);
  // Two steps up is y = 10000, where net 2 has nothing. Net 3 has a trace there, which the next
  // check asks about.
  EXPECT_EQ(DDM_SigLineCopy_OverlapTest(ctx, 2, e, {0, 5000}, 2), 0);
  EXPECT_EQ(DDM_SigLineCopy_OverlapTest(ctx, 3, e, {0, 5000}, 2), 0);  // another level
  EXPECT_EQ(DDM_SigLineCopy_OverlapTest(ctx, 1, e, {0, 0}, 1), 0);     // never the source itself
}

TEST_F(CopyPlace, TheWorkAreaEndsAt1500Millimetres) {
  // The limit itself is still inside and one unit more is outside, on the negative side too. The
  // string tries it in x and the via in y.
  for (auto [x, want] : {std::pair{kWorkAreaLimit, 1}, {kWorkAreaLimit + 1, 0}, {-kWorkAreaLimit - 1, 0}}) {
    data = {};
    NewString(1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, x, 0}});
    EXPECT_EQ(DDM_SigLineCopy_WorkAreaTest(ctx, data), want) << x;
    data = {};
    NewVia(1, 1, {0, x});
    EXPECT_EQ(DDM_SigLineCopy_WorkAreaTest(ctx, data), want) << x;
  }
}

TEST_F(CopyPlace, TouchingAPadOfTheSourceNetCrossesOnlyFromAFilletCorner) {
  // The pad belongs to net 1, the net the first two new strings carry, while the copy is to go to
  // net 3. A plain end on such a pad is allowed, but a segment that leaves a fillet corner for the
  // same pad is not.
  Pin(1, 0, 0);
  NewString(1, 1, {{kSigPointFirst, -5000, 0}, {kSigPointLine, 0, 0}});
  EXPECT_EQ(Cross(3), 1);
  EXPECT_EQ(result, 0u);
  data = {};
  NewString(1, 1, {{kSigPointFirst, -5000, -5000}, {kSigPointFillet, -5000, 0, 1000}, {kSigPointLine, 0, 0}});
  EXPECT_EQ(Cross(3), 0);
  EXPECT_EQ(result, kSigCopyCrossing);
  data = {};
  NewString(2, 1, {{kSigPointFirst, -5000, 0}, {kSigPointLine, 0, 0}});  // another net's pad
  EXPECT_EQ(Cross(3), 0);
}

TEST_F(CopyPlace, DataOfTheDestinationNetNeverCrosses) {
  Line(2, 1, {5000, -5000}, {5000, 5000});
  Via(2, 1, {2000, 0});
  Pin(2, 8000, 0);
  // The string runs through the trace, the via and the pin of net 2. As a copy into net 2 it
  // passes, and the same data as a copy into net 4 is refused.
  NewString(2, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10000, 0}});
  EXPECT_EQ(Cross(2), 1);
  EXPECT_EQ(Cross(4), 0);
  EXPECT_EQ(result, kSigCopyCrossing);
}

TEST_F(CopyPlace, ANewViaOverAnotherNetsTraceCrosses) {
  Line(2, 3, {0, -5000}, {0, 5000});
  NewVia(1, 1, {0, 0});
  EXPECT_EQ(Cross(1), 0);
  EXPECT_EQ(result, kSigCopyCrossing);
  data = {};
  // The pad reaches 300 to each side of x = 400, so its edge is at x = 100 and the trace's centre
  // line at x = 0.
  NewVia(1, 1, {400, 0});  // its pad of 600 ends 100 short
  EXPECT_EQ(Cross(1), 1);
}

TEST_F(CopyPlace, ANewSegmentCrossingAnotherNetsTraceOrFilletCrosses) {
  AddString(2, 1, 1, {{kSigPointFirst, 0, -5000}, {kSigPointFillet, 0, 0, 1000}, {kSigPointLine, 5000, 0}});
  // The fillet of 1000 takes the vertical part from y = -1000 up to the corner, so y = -2000 meets
  // the trace where it is still straight.
  NewString(1, 1, {{kSigPointFirst, -1000, -2000}, {kSigPointLine, 1000, -2000}});  // the straight part
  EXPECT_EQ(Cross(1), 0);
  data = {};
  // This line passes y = 0 at about x = 667, while the horizontal part starts only at x = 1000. A
  // test against the straight parts alone would miss it.
  NewString(1, 1, {{kSigPointFirst, 0, 1000}, {kSigPointLine, 1000, -500}});  // the arc only
  EXPECT_EQ(Cross(1), 0);
  data = {};
  NewString(1, 2, {{kSigPointFirst, -1000, -2000}, {kSigPointLine, 1000, -2000}});  // another level
  EXPECT_EQ(Cross(1), 1);
}

TEST_F(CopyPlace, TheRatsPathFollowsUnbranchedRatsAndChangesNothing) {
  AddRats(1, 5, 1, {0, 0}, {5000, 0});
  // Stored from its far end to the middle, so the path has to be followed whichever way round a
  // rats is kept.
  AddRats(1, 5, 1, {10000, 0}, {5000, 0});
  AddRats(1, 5, 1, {0, 0}, {0, 7000});
  TZMC_TestTakeReports();
  // A byte copy of all three records, compared after the searches. Together with the checks for
  // reports and paints it shows that a search leaves neither data nor screen changed.
  std::vector<unsigned char> before(kRatsBytes * 3);
  for (int32_t i = 0; i < 3; ++i) std::memcpy(&before[size_t(i) * kRatsBytes], Record(Sel(1, kPageCodeRats, i)), kRatsBytes);
  SelectObj* path = Keep(DDM_SigLineCopy_RatsPath(view, ctx, {0, 0}, {10000, 0}, 1));
  ASSERT_EQ(Count(path), 2);
  EXPECT_EQ(path->grp[0]->data[0].index, 0);
  EXPECT_EQ(path->grp[0]->data[1].index, 1);
  EXPECT_EQ(DDM_SigLineCopy_RatsPathExists(view, ctx, {0, 0}, {0, 7000}, 1), 1);
  EXPECT_EQ(DDM_SigLineCopy_RatsPathExists(view, ctx, {0, 0}, {10000, 0}, 2), 0);
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(std::memcmp(&before[size_t(i) * kRatsBytes], Record(Sel(1, kPageCodeRats, i)), kRatsBytes), 0) << i;
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_TRUE(port.Paints().empty());
  // A pin on the way, or a branch, leaves no path.
  AddRats(1, 5, 1, {5000, 0}, {5000, 9000});
  // Three rats now meet at (5000, 0), so the way on from there is no longer unique.
  EXPECT_EQ(DDM_SigLineCopy_RatsPathExists(view, ctx, {0, 0}, {10000, 0}, 1), 0);
  // The branch is marked as deleted again, which leaves the pin as the only thing in the way for
  // the last check.
  Record(Sel(1, kPageCodeRats, 3)) ? static_cast<Rats*>(Record(Sel(1, kPageCodeRats, 3)))->status = kSigStsDeleted : 0;
  Pin(1, 5000, 0);
  EXPECT_EQ(DDM_SigLineCopy_RatsPathExists(view, ctx, {0, 0}, {10000, 0}, 1), 0);
}

TEST_F(CopyPlace, TheLargestViaPadIsTakenOverTheRowsInUse) {
  SetAperture(3, 900, 100, 1);
  SetAperture(4, 100, 700, 1);
  ViaPad(3, 1, 3);
  ViaPad(4, 2, 4);
  const FmtXY max = DDM_SigLineCopy_GetViaMaxSize(ctx);
  // The maximum is taken for x and y separately: 900 comes from the pad of row 3 and 700 from that
  // of row 4, so no single pad needs to have this size.
  EXPECT_EQ(max, (FmtXY{900, 700}));
}

}  // namespace
