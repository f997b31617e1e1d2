/*
 * Tests the edits that move, delete or swap the net of a part pin, and the name and rats queries
 * that go with them. Pins builds part U1, Pick catches the entries at a point, and the edit takes
 * those selections. The outcome is then read from several places that must agree: the figure
 * record's lgNet, the part pin's netPages, the net's references and its rats.
 */
#include "core/nets/pin_net_edit.h"

#include <gtest/gtest.h>

#include "core/db/figures/figure_record.h"
#include "core/nets/pin_catch.h"
#include "core/nets/pin_names.h"
#include "core/nets/sel_sym_pin.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

using rats_test::Seg;
using select_test::PinPlan;
constexpr uint16_t F = kSigPointFirst, L = kSigPointLine;
constexpr int16_t kRatsLevel = 4;

// Via row 1: a round pad of 600 on level 1; level 4 is the rats level.
struct PinNetEdit : rats_test::RatsDesign {
  // Set by Pins, which has to run before Fig or any direct use of the part.
  SymPlace* part = nullptr;
  void SetUp() override {
    RatsDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    SetLevel(kRatsLevel, kRatsLevel, 14);
  }
  // U1 with pins P1.. at the given places and nets (0: none).
  void Pins(std::initializer_list<PinPlan> pins) {
    part = NamedPart("U1", pins);
    std::strcpy(part->assignName, "U1");
    int32_t k = 0;
    for (const PinPlan& p : pins) {
      // Pin numbers count from 1 while record indexes count from 0, so P1 is record 0.
      SymPinAt(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin), k)->pinNo = static_cast<int16_t>(k + 1);
      // The part pin holds its net as a page number; a pin planned with net 0 keeps its slot as
      // AddPart left it.
      if (p.lgNet > 0) SymPinAt(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin), k)->netPages[0] = No(Net(p.lgNet));
      ++k;
    }
  }
  SelectObj* Pick(int32_t x, int32_t y) {
    SelectObj* sel = Keep(DDM_DefPinDataCatch(ctx, Cond(0, 1), x, y));
    EXPECT_NE(sel, nullptr) << x << "," << y;
    return sel;
  }
  QNFigRec* Fig(int32_t i) {
    return reinterpret_cast<QNFigRec*>(PinRecAt(ctx, DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure), i));
  }
  // Deleted strings stay in the page with a status bit, so the walk goes on past them and stops
  // only at a missing record or one of another kind.
  int32_t LiveStrings(int32_t net) {
    int32_t n = 0;
    for (int32_t i = 0;; ++i) {
      SigStringData* s = StringOf(net, i);
      if (!s || s->kind != kSigKindString) return n;
      n += !(s->status & kSigStsDeleted);
    }
  }
};

TEST_F(PinNetEdit, MovingAPinWithoutNetSkipsTheRipUpAndJoinsTheTargetWithRats) {
  Pins({{1, 0, 0, 0, 0}, {1, 5000, 0, 7, 0}});
  SelectObj* p = Pick(0, 0);
  SelectObj* q = Pick(5000, 0);
  ASSERT_EQ(p->grp[0]->count, 2);
  ASSERT_EQ(DDM_NetModify(ctx, view, p, q, kRatsLevel, 2, 0), 1);
  EXPECT_EQ(DDM_Get_SelSymPinNetNo(ctx, p, 0, 0), 7);
  EXPECT_EQ(Fig(0)->lgNet, 7);
  EXPECT_EQ(RatsOf(7), (std::vector<Seg>{{0, 0, 5000, 0}}));
  // Too few entries in the target.
  EXPECT_EQ(DDM_NetModify(ctx, view, q, p, kRatsLevel, 2, 0), 0);
}

TEST_F(PinNetEdit, DeletingThePinsNetReplacesItsSegmentByReunifiedRats) {
  Pins({{1, 0, 0, 5, 0}, {1, 5000, 0, 5, 0}});
  AddRats(5, kRatsLevel, 2, {0, 0}, {5000, 0});
  // The segment runs from P1 at (0, 0) to a free end at (0, 2500). With P1 out of the net, that
  // end and P2 at (5000, 0) are what the single remaining rats joins.
  AddString(5, 1, 1, {{F, 0, 0}, {L, 0, 2500}});
  SelectObj* p = Pick(0, 0);
  ASSERT_EQ(p->grp[0]->count, 3);
  ASSERT_EQ(DDM_JointSigRats_PinCheck(ctx, p), 0);  // its rats leads to a pin
  ASSERT_EQ(DDM_JointSigLineCheck(ctx, p), 1);
  ASSERT_EQ(DDM_NetDelete(ctx, view, p, kRatsLevel, 2, 0), 1);
  EXPECT_EQ(LiveStrings(5), 0);
  // The segment's rats and the pin's rats meet where no pin is left: one rats.
  const std::vector<Seg> rats = RatsOf(5);
  ASSERT_EQ(rats.size(), 1u);
  // Which end comes first is left open, so both directions are accepted.
  EXPECT_TRUE((rats[0] == Seg{5000, 0, 0, 2500}) || (rats[0] == Seg{0, 2500, 5000, 0})) << rats[0];
  // No net is written as -1 in the figure record but as page number 0 in the part pin.
  EXPECT_EQ(Fig(0)->lgNet, -1);
  EXPECT_TRUE(Refs(5)[0]->status & kSigStsDeleted);
  EXPECT_EQ(SymPinAt(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin), 0)->netPages[0], 0u);
}

TEST_F(PinNetEdit, SwappingWithAPinWithoutNetMovesTheRatsEnds) {
  Pins({{1, 0, 0, 5, 0}, {1, 5000, 0, 5, 0}, {1, 9000, 0, 0, 0}});
  AddRats(5, kRatsLevel, 2, {0, 0}, {5000, 0});
  SelectObj* a = Pick(0, 0);
  SelectObj* b = Pick(9000, 0);
  ASSERT_EQ(DDM_NetChange(ctx, view, a, b, kRatsLevel, 2, 0), 1);
  // Only the end at (0, 0) follows the net to (9000, 0); the end at P2 stays where it was.
  EXPECT_EQ(RatsOf(5), (std::vector<Seg>{{9000, 0, 5000, 0}}));
  EXPECT_EQ(Fig(0)->lgNet, -1);
  EXPECT_EQ(Fig(2)->lgNet, 5);
  EXPECT_EQ(DDM_Get_SelSymPinNetNo(ctx, b, 0, 0), 5);
  EXPECT_EQ(SymPinAt(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin), 0)->netPages[0], 0u);
}

TEST_F(PinNetEdit, NamesAndRatsQueries) {
  Pins({{1, 0, 0, 5, 0}, {1, 9000, 0, 0, 0}});
  // Starts non-empty so that the check for "" proves the failing call clears the buffer.
  char text[kAssPinNameBytes] = "x";
  EXPECT_EQ(DDM_DirectEditGetAssPinName(ctx, Pick(9000, 0), text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(DDM_DirectEditGetAssPinName(ctx, Pick(0, 0), text), 1);
  EXPECT_STREQ(text, "U1-P1");
  char assign[32], pin[32];
  // This variant answers 1 for the pin without a net, where the call above answered 0.
  ASSERT_EQ(DDM_DirectEditGetAssPinName2(ctx, Pick(9000, 0), assign, pin), 1);
  EXPECT_STREQ(pin, "P2");
  // No pin lies at (0, 4000), so the rats check answers 1 here, against 0 in the delete test,
  // where the rats ends on P2.
  AddRats(5, kRatsLevel, 2, {0, 0}, {0, 4000});  // leads nowhere
  EXPECT_EQ(DDM_JointSigRats_PinCheck(ctx, Pick(0, 0)), 1);
  EXPECT_EQ(DDM_JointSigLineCheck(ctx, Pick(0, 0)), 0);
}

}  // namespace
