// A chain's inner part moved to another net: the inner list, the feature
// code and counts, and the re-creation that is all or nothing.
#include "core/editops/sig_net_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/editops/sig_chain_inner.h"
#include "core/nets/net_group_query.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/rats_walk_internal.h"
#include "core/select/chain_catch.h"
#include "tests/core/editops/route_commit_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using route_commit_test::kNet;
constexpr int32_t kNewNet = 6;

// Net 5: S0 (0..10000), S1 (10000..30000, two segments), a via at 30000,
// S2 (30000..40000), a rats line 40000..50000, S3 (50000..60000), all on
// level 1 along y = 0; level 4 is the rats level.
struct NetChangeChain : route_commit_test::CommitBoard {
  // Kept so that tests can name a segment by its string and index, or change one of its points in
  // place.
  SigStringData *s0 = nullptr, *s1 = nullptr, *s2 = nullptr, *s3 = nullptr;
  FmtXY from{}, to{};
  MemberSink members;

  void SetUp() override {
    CommitBoard::SetUp();
    SetLevel(4, 4, 14);  // the rats level
    SetAperture(7, 6000, 6000, 0, 0);
    ViaPad(1, 1, 7);
    ViaPad(1, 2, 7);
    s0 = Str({{0, 0}, {10000, 0}});
    s1 = Str({{10000, 0}, {20000, 0}, {30000, 0}});
    // The numbers 77 here and 88 on the rats line are markers: a via or rats line made again in
    // the new net must carry a different one.
    Via(kNet, 1, 30000, 0)->elementNo = 77;
    s2 = Str({{30000, 0}, {40000, 0}});
    ::Rats r{};
    DDM_MakeFmtRats(ctx, 4, 1, 40000, 0, 50000, 0, 0, 0, &r);
    r.elementNo = 88;
    ASSERT_GT(DDM_RegistorRats(ctx, &r, kNet, "N", ""), 0);
    s3 = Str({{50000, 0}, {60000, 0}});
    // Takes the reports of the setup away, so that a test later compares just the reports of its
    // own edit.
    Reports();
  }
  // The new net, with a name or (to refuse new via pages) without one.
  void NewNet(const char* name) {
    NetGrpData* g = DDM_NetGrpCreate(ctx, kNewNet, name, "", 0);
    ASSERT_NE(g, nullptr);
    g->ratsLevel = 4;
    g->ratsLineNo = 2;
    DDM_PCBInf_AddNetPage(ctx, g);
  }
  // Catches the chain from the first segment of S0 to the first segment of S3, both on level 1.
  // The whole board is one run, so the chain has seven entries with S0 and S3 as its ends; from
  // and to are filled on the way.
  SelectObj* Chain() {
    int32_t status = 0;
    SelectObj* c = DDM_SigChaineDataCatch(ctx, Seg(s0, 0), Seg(s3, 0), 1, 1, &from, &to, &status);
    lists.push_back(c);
    return c;
  }
  struct Live {
    std::vector<route_commit_test::Points> strings;
    std::vector<SigVia> vias;
    std::vector<::Rats> rats;
  };
  // Copies what is live in a net, page by page, so a test can still compare the values after
  // further edits. A net that does not exist gives the same empty result as a net with nothing in
  // it.
  Live Of(int32_t net) {
    Live out;
    NetGrpData* grp = NetGrpFind(ctx, net);
    if (!grp) return out;
    ForEachLiveRats(ctx, grp, [&](const ::Rats& r) { out.rats.push_back(r); });
    for (int32_t i = 0; i < grp->count; ++i) {
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia))
        ForEachLiveViaOfPage(ctx, page, [&](const SigVia& v) {
          out.vias.push_back(v);
          return false;
        });
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k) {
          // The page hands out strings by index until it returns null, deleted ones and other
          // kinds included, so they have to be filtered out here.
          if (s->kind != kSigKindString || (s->status & kSigStsDeleted)) continue;
          out.strings.push_back(PointsOf(s));
        }
    }
    return out;
  }
};

TEST_F(NetChangeChain, TheInnerListHoldsTheInnerRatsAndSegmentsWithAPointEach) {
  SelectObj* chain = Chain();
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->grp[0]->count, 7) << "S0, S1 twice, the via, S2, the rats, S3";
  SelectObj* inner = nullptr;
  int32_t count = -1;
  SigPoint* points = DDM_SigChainInnerList(ctx, chain, &inner, &count);
  ASSERT_NE(points, nullptr);
  // Seven entries less the two ends and the via leave four: the two segments of S1, S2 and the
  // rats line.
  ASSERT_EQ(count, 4);
  lists.push_back(inner);
  ASSERT_EQ(DDM_GetSelectGrpDataNum(ctx, inner, 0), 4);
  route_commit_test::Points got;
  for (int32_t k = 0; k < count; ++k) got.push_back({points[k].x, points[k].y});
  // Each point is the end of its entry nearer the chain's start: 10000 and 20000 for S1, 30000 for
  // S2 and 40000 for the rats line.
  EXPECT_EQ(got, (route_commit_test::Points{{10000, 0}, {20000, 0}, {30000, 0}, {40000, 0}}));
  EXPECT_EQ(points[3].elementNo, 88) << "the rats line's own";
  // The points are the caller's here and go back to the heap. The tests that hand them on to
  // SigNetChangeRemake do not free them afterwards.
  MemFree(nullptr, points, nullptr);

  // A chain of two entries has no inner part.
  int32_t status = 0;
  SelectObj* two = DDM_SigChaineDataCatch(ctx, Seg(s0, 0), Seg(s1, 0), 1, 1, &from, &to, &status);
  lists.push_back(two);
  ASSERT_NE(two, nullptr);
  // inner and count still hold the earlier list and 4, so the null and 0 below show that a refusal
  // resets both outputs.
  EXPECT_EQ(DDM_SigChainInnerList(ctx, two, &inner, &count), nullptr);
  EXPECT_EQ(inner, nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(NetChangeChain, TheFeatureCodeIsLeftByTheLastFeaturedPointAndCountsTakeTheInnerEntries) {
  SelectObj* chain = Chain();
  int32_t lines = 0, vias = 0, rats = 0;
  EXPECT_EQ(SigNetChangeCheckChain(ctx, 0, chain, &lines, &vias, &rats), kNetChangeNoFeature);
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(vias, 1);
  EXPECT_EQ(rats, 1);
  // With 1 the two end segments count as well: three inner lines plus S0 and S3 make 5. The
  // variables still held 3 from the call before, so the counts are set anew and not added up.
  EXPECT_EQ(SigNetChangeCheckChain(ctx, 1, chain, &lines, &vias, &rats), kNetChangeNoFeature);
  EXPECT_EQ(lines, 5);

  // One feature on one point: set changes the point in place, and code is what the check must then
  // return for the whole chain.
  struct Case {
    const char* what;
    SigPoint* point;
    void (*set)(SigPoint*);
    int code;
  };
  // The last case sits on S0, an end of the chain. With 0 as the second argument S0 is left out of
  // the line count, yet its points are still searched for features.
  const Case cases[] = {
      {"fillet corner", SigStringPoint(s1, 1), [](SigPoint* p) { p->kind = kSigPointFillet; }, kNetChangeFillet},
      {"chamfer mark", SigStringPoint(s1, 1), [](SigPoint* p) { p->marks |= kSigPtMarkJoin; }, kNetChangeChamfer},
      {"line taper", SigStringPoint(s2, 1), [](SigPoint* p) { p->taperPage = 5; }, kNetChangeTaper},
      {"arc taper", SigStringPoint(s2, 1), [](SigPoint* p) { p->furtherMarks |= kSigPtTaperOnEndingSeg; },
       kNetChangeArcTaper},
      {"the first point of a first segment", SigStringPoint(s0, 0), [](SigPoint* p) { p->taperPage = 5; },
       kNetChangeTaper},
  };
  for (const Case& c : cases) {
    // The setters touch different fields, so the whole point is saved and put back. A feature left
    // behind would still be on the chain in the next case and could decide its code.
    const SigPoint saved = *c.point;
    c.set(c.point);
    EXPECT_EQ(SigNetChangeCheckChain(ctx, 0, chain, &lines, &vias, &rats), c.code) << c.what;
    *c.point = saved;
  }
  // Two features: the later segment's wins, even when it is the smaller code.
  SigStringPoint(s1, 1)->furtherMarks |= kSigPtTaperOnStartingSeg;
  // S3 is the last entry of the chain, so its fillet is met after the taper mark on S1 and
  // replaces the code found there.
  SigStringPoint(s3, 1)->kind = kSigPointFillet;
  EXPECT_EQ(SigNetChangeCheckChain(ctx, 0, chain, &lines, &vias, &rats), kNetChangeFillet);
}

TEST_F(NetChangeChain, TheInnerPartIsMadeAgainInTheNewNetAtItsPositions) {
  NewNet("M");
  SelectObj* chain = Chain();
  SelectObj* inner = nullptr;
  int32_t count = 0;
  SigPoint* points = DDM_SigChainInnerList(ctx, chain, &inner, &count);
  lists.push_back(inner);
  ASSERT_EQ(SigNetChangeRemake(ctx, members, chain, inner, kNewNet, points), 1);
  const Live made = Of(kNewNet);
  using Pts = route_commit_test::Points;
  ASSERT_EQ(made.strings.size(), 3u);
  // S1 was one string with two segments; its segments come back as two strings of two points. With
  // S2 that makes three strings, and their points run against the direction of the chain.
  EXPECT_EQ(made.strings[0], (Pts{{20000, 0}, {10000, 0}})) << "point k + 1 to point k";
  EXPECT_EQ(made.strings[1], (Pts{{30000, 0}, {20000, 0}}));
  EXPECT_EQ(made.strings[2], (Pts{{40000, 0}, {30000, 0}}));
  ASSERT_EQ(made.rats.size(), 1u);
  EXPECT_EQ(made.rats[0].level, 4) << "the new net's rats level and line";
  EXPECT_EQ(made.rats[0].lineNo, 2);
  EXPECT_EQ(made.rats[0].x1, 40000);
  EXPECT_EQ(made.rats[0].x2, 50000);
  EXPECT_NE(made.rats[0].elementNo, 88);
  ASSERT_EQ(made.vias.size(), 1u);
  // The via has no point among the four of the inner list, but it is made again at its old place
  // all the same.
  EXPECT_EQ(made.vias[0].x, 30000);
  EXPECT_NE(made.vias[0].elementNo, 77);
  // Registered and reported: rats and segments in chain order, then the via.
  const auto kinds = route_commit_test::KindsOf(Reports());
  const std::vector<route_commit_test::ReportKind> want{
      {1, kPageCodeSigString}, {1, kPageCodeSigString}, {1, kPageCodeSigString}, {1, kPageCodeRats},
      {1, kPageCodeSigVia}};
  EXPECT_EQ(kinds, want);
  // The old chain is the caller's to delete.
  EXPECT_EQ(Of(kNet).strings.size(), 4u);
}

TEST_F(NetChangeChain, AFailedReCreationTakesBackWhatItMadeAndLeavesTheChain) {
  NewNet("");  // a net without a name gets no new via page
  SelectObj* chain = Chain();
  SelectObj* inner = nullptr;
  int32_t count = 0;
  SigPoint* points = DDM_SigChainInnerList(ctx, chain, &inner, &count);
  lists.push_back(inner);
  // Told to the edit's sink alone: each record made, then each taken back.
  tolva::test::RecordingSink sink;
  // The via comes last and fails for want of a page, when three segments and the rats line already
  // exist in the new net. Those four have to be taken back before the call returns 0.
  EXPECT_EQ(SigNetChangeRemake(ctx, sink, chain, inner, kNewNet, points), 0);
  const Live left = Of(kNewNet);
  EXPECT_TRUE(left.strings.empty());
  EXPECT_TRUE(left.rats.empty());
  EXPECT_TRUE(left.vias.empty());
  EXPECT_TRUE(Reports().empty());
  std::string kinds;
  for (const std::string& n : sink.told) kinds += n[0];
  // The first letters give the order: four records made, then the same number taken back, with
  // nothing told for the via that was never made.
  EXPECT_EQ(kinds, "aaaadddd") << "each record made is told gone";
  const Live old = Of(kNet);
  EXPECT_EQ(old.strings.size(), 4u);
  EXPECT_EQ(old.vias.size(), 1u);
  EXPECT_EQ(old.rats.size(), 1u);

  // A missing new net makes nothing at all.
  points = DDM_SigChainInnerList(ctx, chain, &inner, &count);
  lists.push_back(inner);
  EXPECT_EQ(SigNetChangeRemake(ctx, members, chain, inner, 99, points), 0);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
