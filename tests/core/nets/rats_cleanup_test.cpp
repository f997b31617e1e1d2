/*
 * Runs the rats clean-up and the rats level move on small designs and checks which rats lines
 * stay, which end flag they get and what the sink is told. The clean-up weighs the net a pin, via
 * or string belongs to against the physical net it is on, so the helpers write the physical nets
 * by hand. CleanUp returns the live rats of net 5, while AllRats also reads the deleted records,
 * whose end flags are still there afterwards. Changes must reach the sink alone, never the global
 * report list.
 */
#include "core/nets/rats_cleanup.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/nets/sym_pages.h"
#include "core/nets/sym_walk_internal.h"
#include "tests/core/nets/rats_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using rats_test::Seg;
using select_test::PinPlan;

struct RatsCleanup : rats_test::RatsDesign {
  // What the clean-ups tell: the run that calls them tells the members.
  tolva::test::RecordingSink sink;
  // The pin figure record k of a part.
  QNFigRec* Fig(SymPlace* part, int32_t k) {
    void* page = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
    return reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, k));
  }
  // A part of pins at the points, in net 5, physically on net 5 unless
  // listed in 'off'.
  SymPlace* Pins(std::initializer_list<FmtXY> at, std::initializer_list<int> off = {}) {
    // Takes one to three points; more than three would be cut to the first three by the default
    // case below.
    std::vector<PinPlan> defs;
    for (FmtXY p : at) defs.push_back({1, p.x, p.y, 5, 0});
    SymPlace* part = nullptr;
    // AddPart takes a braced list, whose length is fixed when compiled, so each number of pins
    // needs a call of its own.
    switch (defs.size()) {
      case 1: part = AddPart({defs[0]}); break;
      case 2: part = AddPart({defs[0], defs[1]}); break;
      default: part = AddPart({defs[0], defs[1], defs[2]}); break;
    }
    // Every pin is first put on physical net 5; those listed in 'off' are then moved to 9, which
    // makes them open pins of net 5.
    for (int32_t k = 0; k < int32_t(defs.size()); ++k) Fig(part, k)->phNet = 5;
    for (int k : off) Fig(part, k)->phNet = 9;
    return part;
  }
  void PhysString(std::initializer_list<select_test::Pt> pts) {
    AddString(5, 1, 1, pts);
    NetGrpData* grp = Net(5);
    // Goes over all string pages of the net and writes the first record of each, so a second call
    // only repeats the value on earlier pages.
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        static_cast<SigStringData*>(SigVarRecord(page, 0))->physNet = 5;
  }
  std::vector<Seg> CleanUp() {
    DDM_DrcSigRatsDelLine(ctx, sink, Cond(kPageCodeNetGroup), view);
    return RatsOf(5);
  }
};

TEST_F(RatsCleanup, RatsOnTwoPinsOfItsNetGoesToldToTheSinkAlone) {
  Pins({{0, 0}, {1000, 0}});
  AddRats(5, 1, 1, {0, 0}, {1000, 0});
  // Drops the reports made while building, so the empty check after the clean-up speaks for the
  // clean-up only.
  TZMC_TestTakeReports();
  EXPECT_TRUE(CleanUp().empty());
  // Both ends lie on pins, yet the flag names the first end only.
  EXPECT_EQ(AllRats(5)[0]->endFlags, kRatsEnd1OnPin);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(sink.told, (std::vector<std::string>{"d:a5020:0/1:" + std::to_string(AllRats(5)[0]->elementNo)}));
}

TEST_F(RatsCleanup, OneEndOnAPinGoesOnlyWhenTheNetIsWhollyOnItsPins) {
  // The second pin is away from the rats line but physically on net 5, so the net has no open pin
  // and one end on a pin is enough.
  Pins({{0, 0}, {5000, 5000}});
  AddRats(5, 1, 1, {0, 0}, {1000, 0});
  EXPECT_TRUE(CleanUp().empty());
  EXPECT_EQ(AllRats(5)[0]->endFlags, kRatsEnd1OnPin);

  // Net 6: a pin at the first end, and another pin of the net that the check
  // put on another physical net: the rats stays.
  AddRats(6, 1, 1, {20000, 0}, {21000, 0});
  // Pins puts both pins in net 5, so they are moved to net 6 here: pin 0 is on physical net 6 as
  // well, pin 1 stays on 9 and keeps net 6 open.
  SymPlace* part = Pins({{20000, 0}, {30000, 0}}, {1});
  Fig(part, 0)->lgNet = 6, Fig(part, 0)->phNet = 6;
  Fig(part, 1)->lgNet = 6;
  // Returns 1 although nothing is deleted, so the result is no sign that a rats line went.
  EXPECT_EQ(DDM_DrcSigRatsDelLine(ctx, sink, Cond(kPageCodeNetGroup), view), 1);
  EXPECT_EQ(RatsOf(6).size(), 1u);
  EXPECT_EQ(AllRats(6)[0]->endFlags, kRatsEnd1OnPin);
  // Once that pin is on net 6 too, it goes.
  Fig(part, 1)->phNet = 6;
  EXPECT_EQ(DDM_DrcSigRatsDelLine(ctx, sink, Cond(kPageCodeNetGroup), view), 1);
  EXPECT_TRUE(RatsOf(6).empty());
}

TEST_F(RatsCleanup, RatsOfLengthZeroStays) {
  // Both ends lie on the same pin, which would match the case of two pins; the zero length keeps
  // the line.
  Pins({{0, 0}});
  AddRats(5, 1, 1, {0, 0}, {0, 0});
  EXPECT_EQ(CleanUp().size(), 1u);
}

TEST_F(RatsCleanup, RatsBetweenStringPointsGoes) {
  // The rats line joins the last points of two strings that are both physically on net 5, so it
  // has nothing left to connect.
  PhysString({{1, 0, 0}, {2, 0, 3000}});
  PhysString({{1, 9000, 0}, {2, 9000, 3000}});
  AddRats(5, 1, 1, {0, 3000}, {9000, 3000});
  EXPECT_TRUE(CleanUp().empty());
}

TEST_F(RatsCleanup, RatsInEmptySpaceGoesAndOneAtAViaStays) {
  AddRats(5, 1, 1, {0, 0}, {1000, 0});
  EXPECT_TRUE(CleanUp().empty());
  AddVia(6, 1, 3000, 0);  // a via of another net
  AddRats(5, 1, 1, {3000, 0}, {4000, 0});
  EXPECT_EQ(CleanUp(), (std::vector<Seg>{{3000, 0, 4000, 0}}));
  // Index 1, because the deleted first line keeps its record at index 0. The via of net 6 keeps
  // the line alive but does not count as an end on a via.
  EXPECT_EQ(AllRats(5)[1]->endFlags, kRatsEndsFree);
}

TEST_F(RatsCleanup, RatsBetweenAViaAndAPinOfItsNetGoes) {
  Pins({{2000, 0}});
  SigVia* v = AddVia(5, 1, 0, 0);
  v->physNet = 5;
  AddRats(5, 1, 1, {0, 0}, {2000, 0});
  // The same line turned round: the flag follows whichever object is at the first end, so this one
  // gets the pin flag.
  AddRats(5, 1, 1, {2000, 0}, {0, 0});
  EXPECT_TRUE(CleanUp().empty());
  EXPECT_EQ(AllRats(5)[0]->endFlags, kRatsEnd1OnVia);
  EXPECT_EQ(AllRats(5)[1]->endFlags, kRatsEnd1OnPin);
}

TEST_F(RatsCleanup, LevelMoveSetsLiveRatsAndTheNetFromItsRowToldToTheSink) {
  AddRats(5, 1, 1, {0, 0}, {1000, 0});
  AddRats(5, 1, 1, {0, 0}, {2000, 0}, kSigStsDeleted);
  AddRats(6, 1, 1, {0, 0}, {3000, 0});
  // Room for the count and two rows, laid out by hand; the vector zeroes it, so fields not set
  // below are 0.
  std::vector<char> block(sizeof(int32_t) + 2 * sizeof(SigLinDlgRow));
  auto* table = reinterpret_cast<SigLinDlgTable*>(block.data());
  table->count = 2;
  table->rows[0].netNo = 5, table->rows[0].ratsLevel = 3, table->rows[0].ratsLineNo = 7;
  SigLinDlgRow* second = &table->rows[0] + 1;
  second->netNo = 5, second->ratsLevel = 4;  // a later row of the same net is not read
  TZMC_TestTakeReports();
  EXPECT_EQ(RatsLevelMoveIn(ctx, sink, table), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  std::vector<Rats*> rats = AllRats(5);
  // Only the live line is told; the deleted one keeps level 1 and line number 1.
  EXPECT_EQ(sink.told, (std::vector<std::string>{"u:a5020:0/1:" + std::to_string(rats[0]->elementNo)}));
  EXPECT_EQ(rats[0]->level, 3);
  EXPECT_EQ(rats[0]->lineNo, 7);
  EXPECT_EQ(rats[1]->level, 1);
  EXPECT_EQ(rats[1]->lineNo, 1);
  EXPECT_EQ(Net(5)->ratsLevel, 3);
  EXPECT_EQ(Net(5)->ratsLineNo, 7);
  // Net 6 has no row in the table, so its rats line is not touched.
  EXPECT_EQ(AllRats(6)[0]->level, 1);
}

}  // namespace
