/*
 * Exercises picking a via at a point: by its pad on one level, close to its centre, or on the
 * displayed levels, with filters for level, net and number. A catch returns a list, or null for
 * none, which the fixture reduces to one comparable number. Locked nets and vias with status marks
 * are tried against the same catches.
 */
#include "core/select/via_catch.h"

#include <gtest/gtest.h>

#include "tests/core/select/select_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::Beeps;

// Vias of row 1 with a round pad of 600 on level 1 only.
struct SigViaCatches : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
  }
  // Turns a catch into the caught via's x, or -1 for none. The tests place vias at x 0, 1000 and
  // 2000, so -1 is never a real hit.
  int32_t X(SelectObj* sel) {
    if (!sel) return -1;
    Keep(sel);
    return static_cast<SigVia*>(Record(sel))->x;
  }
};

TEST_F(SigViaCatches, ThePadOnTheConditionsLevelHoldsThePoint) {
  AddVia(1, 1, 0, 0);
  // The 600 pad has a radius of 300 and its edge counts as inside, so 300 hits and 301 misses. The
  // centre catch below reaches only 50, whatever the pad size.
  EXPECT_EQ(X(DDM_SigViaCatch(ctx, Cond(0, 1), 300, 0)), 0);
  EXPECT_EQ(X(DDM_SigViaCatch(ctx, Cond(0, 1), 301, 0)), -1);
  EXPECT_EQ(X(DDM_SigViaCatch(ctx, Cond(0, 0), 0, 0)), -1);  // level filter 0
  EXPECT_EQ(X(DDM_SigViaCatch(ctx, Cond(0, 2), 0, 0)), -1);
  EXPECT_EQ(X(DDM_SigViaCentreCatch(ctx, Cond(0, 1), 50, 0)), 0);
  EXPECT_EQ(X(DDM_SigViaCentreCatch(ctx, Cond(0, 1), 51, 0)), -1);
  EXPECT_EQ(X(DDM_SigViaCatch(ctx, Cond(0, 1, 0, 2), 0, 0)), -1);  // another net
}

TEST_F(SigViaCatches, DisplayedViasAreFoundOnAnyDisplayLevel) {
  // The fixture's pad on level 1 is taken away, so a hit can come only from level 3.
  ViaPad(1, 1, 0);
  ViaPad(1, 3, 2);  // a pad only on level 3, the third display slot
  DisplaySlots({1, 2, 3});
  AddVia(1, 1, 0, 0);
  // Level filter 0 lets the display catch try the displayed levels, whereas DDM_SigViaCatch finds
  // nothing with it.
  EXPECT_EQ(X(DDM_SigDispViaCatch(ctx, Cond(), 100, 0)), 0);
  EXPECT_EQ(X(DDM_SigDispViaCatch(ctx, Cond(0, 3), 100, 0)), 0);
  EXPECT_EQ(X(DDM_SigDispViaCatch(ctx, Cond(0, 2), 100, 0)), -1);
}

TEST_F(SigViaCatches, NumberKindOneComparesDefinedVias) {
  DisplaySlots({1});
  QNViaTblRec row{};
  row.defViaNo = 7;
  row.apt[1] = 2;
  int32_t no = 0;
  for (int i = 0; i < 7; ++i) no = TVT_AddViaTblRec(ctx, &row);
  ASSERT_EQ(no, 1030);
  AddVia(1, 1030, 0, 0);
  // With number kind 1 the filter 7 is compared with the row's defViaNo. With kind 0 it is
  // compared with the via's own row number, so 7 misses and 1030 hits.
  SelCondition* byDefVia = Cond(0, 0, 7);
  byDefVia->numberKind = 1;
  EXPECT_EQ(X(DDM_SigDispViaCatch(ctx, byDefVia, 0, 0)), 0);
  EXPECT_EQ(X(DDM_SigDispViaCatch(ctx, Cond(0, 0, 7), 0, 0)), -1);
  EXPECT_EQ(X(DDM_SigDispViaCatch(ctx, Cond(0, 0, 1030), 0, 0)), 0);
}

TEST_F(SigViaCatches, LockedNetsAreRefusedOnlyByTheNotLockCatch) {
  DisplaySlots({1});
  AddVia(3, 1, 0, 0);
  Lock(3);
  int32_t locked = 0;
  EXPECT_EQ(X(DDM_SigDispViaNotLockCatch(ctx, Cond(), 0, 0, &locked)), -1);
  // The refusal is reported to the caller through the flag and to the user by one beep.
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(X(DDM_SigDispViaCatch(ctx, Cond(), 0, 0)), 0);
  EXPECT_EQ(X(DDM_SigViaCatch(ctx, Cond(0, 1), 0, 0)), 0);
}

TEST_F(SigViaCatches, MarkedAndDeletedViasAreNotCaught) {
  AddVia(1, 1, 0, 0)->status = kSigStsDeleted;
  AddVia(1, 1, 1000, 0)->status = kSigStsInUse;
  AddVia(1, 1, 2000, 0);
  SelCondition* c = Cond(0, 1);
  EXPECT_EQ(X(DDM_SigViaCatch(ctx, c, 0, 0)), -1);
  EXPECT_EQ(X(DDM_SigViaCatch(ctx, c, 1000, 0)), -1);
  // The unmarked via is caught with the same condition, so the two misses above come from the
  // status bits.
  EXPECT_EQ(X(DDM_SigViaCatch(ctx, c, 2000, 0)), 2000);
}

}  // namespace
