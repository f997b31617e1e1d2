/*
 * Checks the catches that find string corners: a plain pick, box picks, fillet and chamfer picks,
 * and the two that prepare deleting or moving a corner. Each test registers strings, picks with a
 * selection condition and reduces the answer to a pair of string key and corner index. A condition
 * carries the position of the last pick, so reusing one steps through candidates while a new one
 * starts over. The delete and move catches also report through status, corner and pin outputs,
 * which tests preset to see whether they were written.
 */
#include "core/select/corner_catch.h"

#include <gtest/gtest.h>

#include "core/nets/sig_string.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/test_env.h"

namespace {

using select_test::Pt;
using tolva::test::Beeps;
using tolva::test::MsgBoxScript;

struct SigCorners : select_test::SelectDesign {
  // {first point's x of the string, corner point} of the pick, {-1, -1} none.
  std::pair<int32_t, int32_t> Of(SelectObj* sel, int32_t c = 0) {
    if (!sel) return {-1, -1};
    Keep(sel);
    // The x of the first point serves as the string's name in expectations, so strings that must
    // be told apart by it need different first points.
    return {SigStringPoint(Record(sel, c), 0)->x, Entry(sel, c).pointIndex};
  }
  std::pair<int32_t, int32_t> Corner(SelCondition* c, FmtXY p, int32_t r = 10) {
    return Of(DDM_SigCornerCatch(ctx, view, c, p.x, p.y, r, r));
  }
};

TEST_F(SigCorners, APickOnASegmentSnapsToTheNearerEndWithinReach) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000000, 0}});
  EXPECT_EQ(Corner(Cond(), {100000, 0}), std::make_pair(0, 0));
  EXPECT_EQ(Corner(Cond(), {900000, 0}), std::make_pair(0, 1));
  EXPECT_EQ(Corner(Cond(), {300000, 0}).first, -1);  // 300000 from both ends... and beyond 254000
  EXPECT_EQ(Corner(Cond(), {500000, 0}).first, -1);
  // The reach is exclusive: 253999 from the end still snaps, 254000 does not. The midpoint pick
  // above fails for the same reason, being 500000 from both ends.
  EXPECT_EQ(Corner(Cond(), {253999, 0}), std::make_pair(0, 0));
  EXPECT_EQ(Corner(Cond(), {254000, 0}).first, -1);
}

TEST_F(SigCorners, RepeatedPicksVisitTheCornersUnderThePoint) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 2000, 0}});
  // This string ends at (1000, 5), 5 units from the pick and so inside the catch size of 10, which
  // makes it a second candidate beside the joint.
  AddString(2, 1, 1, {{kSigPointFirst, 1000, -1000}, {kSigPointLine, 1000, 5}});
  SelCondition* c = Cond();
  // The first string's joint (its later segment starts past the cursor),
  // the second string's end, then round again.
  EXPECT_EQ(Corner(c, {1000, 0}), std::make_pair(0, 1));
  EXPECT_EQ(Corner(c, {1000, 0}), std::make_pair(1000, 1));
  EXPECT_EQ(Corner(c, {1000, 0}), std::make_pair(0, 1));
}

TEST_F(SigCorners, CornersOfLockedNetsBeepButBoxAndFilletCatchesSkipThemSilently) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 100000, 0, 20000}, {kSigPointLine, 100000, 100000}});
  Lock(1);
  EXPECT_EQ(Corner(Cond(), {0, 0}).first, -1);
  EXPECT_EQ(Beeps().size(), 1u);
  // The beep count is checked again after both box catches; it stays at 1, which shows they refuse
  // the locked net without a sound.
  EXPECT_EQ(DDM_SigCornerBoxCatch(ctx, view, Cond(), nullptr, -10, -10, 10, 10, 0), nullptr);
  EXPECT_EQ(DDM_SigFilletChamferBoxCatch(ctx, view, Cond(), nullptr, 0, 0, 200000, 200000, 0, 1, 1), nullptr);
  EXPECT_EQ(Beeps().size(), 1u);
  // Unlocking in place and repeating the same kind of catch shows that the lock, not the geometry,
  // caused the refusals.
  Net(1)->status &= ~kNetGrpLocked;
  EXPECT_EQ(Of(DDM_SigCornerBoxCatch(ctx, view, Cond(), nullptr, -10, -10, 10, 10, 0)), std::make_pair(0, 0));
  // The box is given from its upper corner to its lower one here, so the catch must accept the
  // corners in either order.
  EXPECT_EQ(Of(DDM_SigFilletChamferBoxCatch(ctx, view, Cond(), nullptr, 200000, 200000, 0, 0, 0, 1, 1)),
            std::make_pair(0, 1));
}

TEST_F(SigCorners, FilletAndChamferCornersAreCaughtOnTheirArcOrCut) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 100000, 0, 20000}, {kSigPointLine, 100000, 100000}});
  AddString(2, 1, 1, {{kSigPointFirst, 0, 500000}, {kSigPointChamfer, 100000, 500000, 20000},
                      {kSigPointLine, 100000, 600000}});
  // The fillet's arc passes 20000 - 20000/sqrt(2) inside the corner.
  const FmtXY onArc{80000 + 14142, 20000 - 14142};
  EXPECT_EQ(Of(DDM_SigFilletChamferCatch(ctx, view, Cond(), onArc.x, onArc.y, 20, 20, 1, 0)), std::make_pair(0, 1));
  EXPECT_EQ(Of(DDM_SigFilletChamferCatch(ctx, view, Cond(), onArc.x, onArc.y, 20, 20, 0, 1)).first, -1);
  // The cut runs from (80000, 500000) to (100000, 520000), and (90000, 510000) is its middle. Both
  // strings start at x 0, so the last two arguments decide the kind: 1, 0 takes fillets and 0, 1
  // takes chamfers.
  EXPECT_EQ(Of(DDM_SigFilletChamferCatch(ctx, view, Cond(), 90000, 510000, 20, 20, 0, 1)), std::make_pair(0, 1));
  EXPECT_EQ(Of(DDM_SigFilletChamferCatch(ctx, view, Cond(), 90000, 510000, 20, 20, 1, 0)).first, -1);
}

struct CornerEditCatches : SigCorners {
  int32_t status = 0;
  SelectObj* Delete(FmtXY p) {
    const int32_t at[2] = {p.x, p.y};
    return Keep(DDM_SigCDelConrnerCatch(ctx, view, Cond(), at, 10, 10, &status));
  }
};

TEST_F(CornerEditCatches, DeletingACornerNeedsExactlyTwoSegmentEnds) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 2000, 1000}});
  AddString(1, 1, 2, {{kSigPointFirst, 5000, 0}, {kSigPointLine, 6000, 0}});
  AddString(1, 1, 3, {{kSigPointFirst, 6000, 0}, {kSigPointLine, 7000, 0}});  // another line row
  SelectObj* middle = Delete({1000, 0});
  ASSERT_NE(middle, nullptr);
  // A joint inside one string is a single corner and gives one entry; where two strings meet, as
  // at x 6000, the end of each is listed, so there are two.
  EXPECT_EQ(DDM_GetSelectGrpDataNum(ctx, middle, 0), 1);
  SelectObj* joint = Delete({6000, 0});
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(DDM_GetSelectGrpDataNum(ctx, joint, 0), 2);
  // Cleared so that the -1 below must come from this call: only one segment ends at (0, 0).
  status = 0;
  EXPECT_EQ(Delete({0, 0}), nullptr);
  EXPECT_EQ(status, -1);
  AddString(1, 1, 1, {{kSigPointFirst, 9000, 0}, {kSigPointLine, 9000, 1000}});
  AddString(1, 1, 1, {{kSigPointFirst, 9000, 0}, {kSigPointLine, 8000, 0}});
  AddString(1, 1, 1, {{kSigPointFirst, 9000, 0}, {kSigPointLine, 9000, -1000}});
  EXPECT_EQ(Delete({9000, 0}), nullptr);
  EXPECT_EQ(status, -2);  // three strings meet there
  status = 9;
  EXPECT_EQ(Delete({90000, 90000}), nullptr);
  EXPECT_EQ(status, 9);  // nothing caught: untouched
}

TEST_F(CornerEditCatches, AViaOrAPinAtTheCornerRefusesTheDelete) {
  SetAperture(2, 600, 0, 0);
  ViaPad(1, 1, 2);
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 2000, 0}});
  AddString(2, 1, 1, {{kSigPointFirst, 0, 5000}, {kSigPointLine, 1000, 5000}, {kSigPointLine, 2000, 5000}});
  AddVia(1, 1, 1000, 0);
  AddPart({{1, 1000, 5000, 2, 800}});
  EXPECT_EQ(Delete({1000, 0}), nullptr);
  EXPECT_EQ(status, -3);
  // The message must be scripted before the delete that raises it. Only the pin case shows a box;
  // the count of 1 below also proves that the via refusal was silent.
  MsgBoxScript::Expect("コーナーにピンが存在します。");
  EXPECT_EQ(Delete({1000, 5000}), nullptr);
  EXPECT_EQ(status, -4);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警　告");
}

TEST_F(CornerEditCatches, MovingACornerBesideAViaTakesTheViaFirstAndSnaps) {
  SetAperture(2, 600, 0, 0);
  ViaPad(1, 1, 2);
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 2000, 0}});
  AddString(1, 1, 1, {{kSigPointFirst, 1050, 100}, {kSigPointLine, 1050, 3000}});
  AddRats(1, 1, 1, {1050, 50}, {9000, 9000});
  // The via's centre is 50 off the picked corner in x and y, beyond the catch size of 10, so it is
  // found through its pad and not by the pick itself.
  AddVia(1, 1, 1050, 50);
  const int32_t at[2] = {1000, 0};
  // corner and pin start at values other than the expected ones, so the checks prove that the call
  // wrote them.
  int32_t corner[2] = {0, 0}, pin = -1;
  SelectObj* sel = Keep(DDM_SigCMoveCornerCatch(ctx, view, Cond(), at, 10, 10, 0, corner, &pin));
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(corner[0], 1050);
  EXPECT_EQ(corner[1], 50);
  EXPECT_EQ(pin, 0);
  // The string points are (1000, 0) and (1050, 100), each within 50 of the via's centre in both
  // axes. The order matters too: the via leads, then the rats, then the strings.
  ASSERT_EQ(DDM_GetSelectGrpDataNum(ctx, sel, 0), 4);  // via, rats, two string points in the pad
  uint32_t code = 0;
  Record(sel, 0, &code);
  EXPECT_EQ(code, kPageCodeSigVia);
  Record(sel, 1, &code);
  EXPECT_EQ(code, kPageCodeRats);
  Record(sel, 2, &code);
  EXPECT_EQ(code, kPageCodeSigString);
}

}  // namespace
