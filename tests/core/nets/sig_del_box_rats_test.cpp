/*
 * Cuts marked segments out of strings and puts rats in their place. A test marks points, runs Cut,
 * and then walks the net's pages for what is left. The cut string is not shortened: it is flagged
 * as deleted, and the runs before and after the removed segments become new strings. Each removed
 * segment can give one rats, takes its tapers with it, and is reported as the walk goes along.
 */
#include "core/nets/sig_del_box_rats.h"

#include <gtest/gtest.h>

#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

using rats_test::Seg;
using XY = std::pair<int32_t, int32_t>;
constexpr uint16_t F = kSigPointFirst, L = kSigPointLine;
constexpr int16_t kRatsLevel = 4;

struct BoxRats : rats_test::RatsDesign {
  void SetUp() override {
    RatsDesign::SetUp();
    SetLevel(kRatsLevel, kRatsLevel, 14);
  }
  DAMPageNo NetPage(int32_t net = 5) { return No(Net(net)); }
  DAMPageNo StringPage(int32_t net = 5) {
    NetGrpData* grp = Net(net);
    // The pages of a net are of mixed kinds, so the first one that answers to the string code is
    // taken; a net without any gives an empty page number.
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString)) return No(page);
    return DAMPageNo{};
  }
  // Marks segment j of string n of the net's first string page.
  void Mark(int32_t n, int32_t j, int32_t net = 5) { SigStringPoint(StringOf(net, n), j)->marks |= kSigPtMarkWork; }
  // The defaults are the settings under which rats are made; a level or line of 0 turns them off
  // even in rats mode.
  int Cut(int ratsMode, int16_t level = kRatsLevel, int32_t line = 2, int32_t net = 5) {
    return dDM_SigDelBox_ChangeRats_SigLine(ctx, EditSink_Members(), view, NetPage(net), StringPage(net), ratsMode,
                                            level, line, 0);
  }
  std::vector<SigStringData*> LiveStrings(int32_t net) {
    std::vector<SigStringData*> out;
    ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
      // Returning false keeps the walk going, here and in the inner visitor, so pages of other
      // nets are merely skipped.
      if (grp->netNo != net) return false;
      return ForEachStringOf(ctx, page, [&](SigStringData* s) {
        // Deleted strings keep their place on the page, so they have to be filtered out by status.
        if (!(s->status & kSigStsDeleted)) out.push_back(s);
        return false;
      });
    });
    return out;
  }
  // Live strings of the net as point lists.
  std::vector<std::vector<XY>> Live(int32_t net = 5) {
    std::vector<std::vector<XY>> out;
    for (SigStringData* s : LiveStrings(net)) {
      std::vector<XY> pts;
      for (int32_t k = 0; k < s->used; ++k) pts.push_back({SigStringPoint(s, k)->x, SigStringPoint(s, k)->y});
      out.push_back(pts);
    }
    return out;
  }
};

TEST_F(BoxRats, AMarkedMiddleSegmentLeavesHeadAndTailAndARatsInItsPlace) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 2000, 0}, {L, 3000, 0}});
  StringOf(5)->lgpin = 77;
  SigStringPoint(StringOf(5), 1)->marks |= kSigPtMarkJoin;  // chamfer mark where the cut begins
  // A mark on point j stands for the segment from j to j + 1, here (1000, 0) to (2000, 0). Points
  // 0 and 1 form the head piece, points 2 and 3 the tail piece.
  Mark(0, 1);
  // Empties the list so that the sequence compared at the end holds the reports of the cut alone.
  TZMC_TestTakeReports();
  ASSERT_EQ(Cut(1), 1);
  EXPECT_EQ(Live(), (std::vector<std::vector<XY>>{{{0, 0}, {1000, 0}}, {{2000, 0}, {3000, 0}}}));
  // StringOf still finds the old string, since the pieces were added as further records.
  EXPECT_TRUE(StringOf(5)->status & kSigStsDeleted);
  EXPECT_FALSE(SigStringPoint(StringOf(5), 1)->marks & kSigPtMarkJoin);
  ASSERT_EQ(RatsOf(5), (std::vector<Seg>{{1000, 0, 2000, 0}}));
  const Rats* r = AllRats(5)[0];
  EXPECT_EQ(r->status, kRatsStsForTrace | kRatsStsEditMark);
  EXPECT_EQ(r->level, kRatsLevel);
  EXPECT_EQ(r->lineNo, 2);
  // The rats takes over the lgpin of the string it replaces.
  EXPECT_EQ(r->lgpin, 77);
  EXPECT_NE(r->elementNo, 0);
  // The pieces: new strings with kind 273 first, fresh element numbers, no
  // work marks and no chamfer mark at the cut.
  for (SigStringData* s : LiveStrings(5)) {
    EXPECT_EQ(SigStringPoint(s, 0)->kind, kSigPointFirst);
    EXPECT_EQ(s->physNet, 0);
    EXPECT_NE(s->elementNo, 0);
    for (int32_t k = 0; k < s->used; ++k) EXPECT_EQ(SigStringPoint(s, k)->marks, 0) << k;
  }
  // Reports in walk order: the head piece, the rats and the string update of
  // the removed segment, the tail piece, the final update of the old string.
  std::vector<std::pair<int, uint32_t>> kinds;
  for (const TzmcReport& rep : TZMC_TestTakeReports()) kinds.push_back({rep.operation, rep.dataCode});
  EXPECT_EQ(kinds, (std::vector<std::pair<int, uint32_t>>{{kTzmcRegister, kPageCodeSigString},
                                                          {kTzmcRegister, kPageCodeRats},
                                                          {kTzmcUpdate, kPageCodeSigString},
                                                          {kTzmcRegister, kPageCodeSigString},
                                                          {kTzmcUpdate, kPageCodeSigString}}));
}

TEST_F(BoxRats, AStringWhollyInTheBoxYieldsNoPieceAndOneRatsPerSegment) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 1000, 1000}});
  AddString(5, 1, 1, {{F, 0, 5000}, {L, 1000, 5000}});  // unmarked: untouched
  // With both segments marked no run is left over, and the two rats are not joined into one from
  // (0, 0) to (1000, 1000).
  Mark(0, 0);
  Mark(0, 1);
  ASSERT_EQ(Cut(1), 1);
  EXPECT_EQ(Live(), (std::vector<std::vector<XY>>{{{0, 5000}, {1000, 5000}}}));
  EXPECT_EQ(RatsOf(5), (std::vector<Seg>{{0, 0, 1000, 0}, {1000, 0, 1000, 1000}}));
}

TEST_F(BoxRats, WithoutRatsModeOrRatsSettingsOnlyTheCopperGoes) {
  struct Case {
    int mode;
    int16_t level;
    int32_t line;
  };
  int32_t net = 5;
  // Rats mode off, no level, and no line number: each alone is enough to suppress the rats, while
  // the segment is removed all the same.
  for (const Case& c : {Case{0, kRatsLevel, 2}, Case{1, 0, 2}, Case{1, kRatsLevel, 0}}) {
    AddString(net, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 2000, 0}});
    Mark(0, 0, net);
    ASSERT_EQ(Cut(c.mode, c.level, c.line, net), 1);
    EXPECT_EQ(Live(net), (std::vector<std::vector<XY>>{{{1000, 0}, {2000, 0}}})) << net;
    EXPECT_TRUE(RatsOf(net).empty()) << net;
    // Each case works on a net of its own, so strings left by an earlier one do not enter the
    // comparison.
    ++net;
  }
}

TEST_F(BoxRats, TapersOfARemovedSegmentAreTakenOutAndReported) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 2000, 0}});
  AddTaper(5, StringOf(5), 0, kTaperStsAtFirst)->elementNo = 41;
  // The taper at the second end of segment 0 is stored on point 1, the same point that holds the
  // one starting segment 1. Only the status bit tells them apart, so the cut must not clear point
  // 1 as a whole.
  AddTaper(5, StringOf(5), 1, kTaperStsAtSecond)->elementNo = 42;
  AddTaper(5, StringOf(5), 1, kTaperStsAtFirst)->elementNo = 43;  // on the kept segment
  Mark(0, 0);
  TZMC_TestTakeReports();
  ASSERT_EQ(Cut(1), 1);
  std::vector<int32_t> deleted;
  for (const TzmcReport& rep : TZMC_TestTakeReports())
    if (rep.operation == kTzmcDelete && rep.dataCode == kPageCodeSigTaper) deleted.push_back(rep.elementNo);
  EXPECT_EQ(deleted, (std::vector<int32_t>{41, 42}));
  // The taper at the start of segment 1 is still there after its neighbour on the same point has
  // gone.
  EXPECT_EQ(DDM_SigTaper_CheckStatus(ctx, SigStringPoint(StringOf(5), 1), kTaperStsAtFirst), kTaperStsAtFirst);
}

TEST_F(BoxRats, RatsAppendMarksTheEndsThatLieOnPinsOfTheNet) {
  ViaPad(3, 1, 1);
  AddPart({{3, 5000, 0, 5, 21}});
  // The pin of net 5 sits at (5000, 0) and nothing at (0, 0). Drawn towards the pin, end 2 is
  // anchored; drawn the other way round, end 1.
  ASSERT_EQ(DDM_SigDelBox_RatsAppend(ctx, view, NetPage(), 5, 0, 0, 5000, 0, kRatsLevel, 2, 0, 1), 1);
  ASSERT_EQ(DDM_SigDelBox_RatsAppend(ctx, view, NetPage(), 5, 5000, 0, 0, 0, kRatsLevel, 2, 0, 1), 1);
  ASSERT_EQ(AllRats(5).size(), 2u);
  EXPECT_EQ(AllRats(5)[0]->endFlags, kRatsEnd2Anchored);
  EXPECT_EQ(AllRats(5)[1]->endFlags, kRatsEnd1Anchored);
  // The page must be a net page; a string page is refused with 0.
  EXPECT_EQ(DDM_SigDelBox_RatsAppend(ctx, view, StringPage(), 5, 0, 0, 1, 1, kRatsLevel, 2, 0, 1), 0);
}

}  // namespace
