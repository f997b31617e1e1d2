#include "core/editops/corner_edit_catches.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/editops/chamfer_catches.h"
#include "core/editops/corner_edit_marks.h"
#include "tests/core/select/select_fixture.h"

namespace {

constexpr uint16_t F = kSigPointFirst, L = kSigPointLine, R = kSigPointFillet;

// Net 5 on level 1, line 1: a staircase with corners at (100000, 0) and
// (100000, 100000); a round pad of 600 on level 1 for vias and pins.
struct CornerCatches : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    SetWidth(1, 100);
  }
  void Staircase(uint16_t firstCorner = L, int32_t radius = 0) {
    AddString(5, 1, 1, {{F, 0, 0}, {firstCorner, 100000, 0, radius}, {L, 100000, 100000}, {L, 200000, 100000}});
  }
  // The corner index a single catch gives at p, or -1.
  int32_t Single(FmtXY p, int32_t size, int32_t numberKind = 0) {
    SelCondition* c = Cond();
    c->numberKind = numberKind;
    SelectObj* sel = DDM_SigCEditConrnerCatch(ctx, view, c, p.x, p.y, 50, 50, size);
    return sel ? Entry(Keep(sel)).pointIndex : -1;
  }
  // {point index, kind word} of the entries of a box catch over the board
  // that name the first string.
  std::vector<std::pair<int32_t, int32_t>> Box() {
    std::vector<std::pair<int32_t, int32_t>> out;
    SelectObj* sel = Keep(DDM_SigCEditConrnerBoxCatch(ctx, view, nullptr, Cond(), -1000, -1000, 300000, 300000));
    for (int32_t i = 0; sel && i < sel->grp[0]->count; ++i)
      if (Record(sel, i) == StringOf(5)) out.push_back({Entry(sel, i).pointIndex, Entry(sel, i).flags});
    return out;
  }
};

using Entries = std::vector<std::pair<int32_t, int32_t>>;
constexpr int32_t X = kCEditRefused;

TEST_F(CornerCatches, AFreeCornerIsCaughtWhenTheFilletOrChamferFits) {
  Staircase();
  EXPECT_EQ(Single({100000, 0}, 20000), 1);
  EXPECT_EQ(Single({100000, 100000}, 20000, 1), 2);
  // The tangent length of the radius is longer than the segments.
  EXPECT_EQ(Single({100000, 0}, 200000), -1);
  // A cut as long as a segment does not fit either.
  EXPECT_EQ(Single({100000, 0}, 100000, 1), -1);
  // String ends are never corners.
  EXPECT_EQ(Single({0, 0}, 10), -1);
  EXPECT_EQ(Single({200000, 100000}, 10), -1);
  EXPECT_EQ(Box(), (Entries{{0, X}, {1, 0}, {2, 0}, {3, X}}));
}

// Corner 1 refused by what stands on it; corner 2 stays free.
void ExpectCornerOneRefused(CornerCatches& t) {
  EXPECT_EQ(t.Single({100000, 0}, 20000), -1);
  EXPECT_EQ(t.Single({100000, 100000}, 20000), 2);
  EXPECT_EQ(t.Box(), (Entries{{0, X}, {1, X}, {2, 0}, {3, X}}));
}

TEST_F(CornerCatches, ACornerUnderAViaOfTheNetIsRefused) {
  Staircase();
  AddVia(5, 1, 100000, 0);
  ExpectCornerOneRefused(*this);
}

TEST_F(CornerCatches, ACornerUnderAPinPadOfTheNetIsRefused) {
  Staircase();
  AddPart({{1, 100000, 0, 5, 0}});
  ExpectCornerOneRefused(*this);
}

TEST_F(CornerCatches, ABranchPointIsRefused) {
  Staircase();
  AddString(5, 1, 1, {{F, 100000, 0}, {L, 100000, -50000}});
  ExpectCornerOneRefused(*this);
}

TEST_F(CornerCatches, ABoxWhoseEveryCornerIsRefusedKeepsThemAll) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 100000, 0}});
  EXPECT_EQ(Box(), (Entries{{0, X}, {1, X}}));
  EXPECT_EQ(DDM_SigCEditConrnerBoxCatch(ctx, view, nullptr, Cond(), 500000, 500000, 600000, 600000), nullptr);
}

TEST_F(CornerCatches, StringsThatContinueEachOtherAreJoinedAndTheOthersTold) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 100000, 0}});
  AddString(5, 1, 1, {{F, 100000, 0}, {L, 100000, 100000}});
  TZMC_TestTakeReports();
  EXPECT_EQ(Single({100000, 0}, 20000), 1);
  const std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].operation, kTzmcUpdate);
  EXPECT_EQ(r[0].dataCode, 5u);
  EXPECT_EQ(r[0].subMode, 1);
  EXPECT_EQ(r[0].levelOrMode, 0);
  EXPECT_EQ(r[0].elementNo, 5);
  EXPECT_TRUE(r[0].payload.empty());
}

TEST_F(CornerCatches, FilletAndChamferCornersFollowTheSameRulesWithoutTheBranchTest) {
  Staircase(R, 20000);
  auto pick = [&](FmtXY p) {
    SelectObj* sel = DDM_SigCEditFilletChamferCatch(ctx, view, Cond(), p.x, p.y, 100, 100, 1, 0);
    return sel ? Entry(Keep(sel)).pointIndex : -1;
  };
  auto box = [&]() {
    Entries out;
    SelectObj* sel =
        Keep(DDM_SigCEditFilletChamferBoxCatch(ctx, view, nullptr, Cond(), -1000, -1000, 300000, 300000, 1, 0));
    for (int32_t i = 0; sel && i < sel->grp[0]->count; ++i) out.push_back({Entry(sel, i).pointIndex, Entry(sel, i).flags});
    return out;
  };
  // The middle of the arc about (80000, 20000).
  EXPECT_EQ(pick({94142, 5858}), 1);
  EXPECT_EQ(box(), (Entries{{1, 0}}));
  AddString(5, 1, 1, {{F, 100000, 0}, {L, 100000, -50000}});
  EXPECT_EQ(pick({94142, 5858}), 1);
  AddVia(5, 1, 100000, 0);
  EXPECT_EQ(pick({94142, 5858}), -1);
  EXPECT_EQ(box(), (Entries{{1, X}}));
}

// Net 5: a chamfered corner, the cut from (80000, 0) to (100000, 20000).
struct ChamferCatches : CornerCatches {
  void SetUp() override {
    CornerCatches::SetUp();
    AddString(5, 1, 1, {{F, 0, 0}, {L, 80000, 0}, {L, 100000, 20000}, {L, 100000, 100000}});
    SigStringPoint(StringOf(5), 1)->marks |= kCEditChamferSeg;
  }
  // {string's first x, cut's first point} of a pick, {-1, -1} for none.
  std::pair<int32_t, int32_t> Pick(SelCondition* c, FmtXY p) {
    SelectObj* sel = DDM_SigChamferCatch(ctx, nullptr, c, p.x, p.y, 100, 100);
    if (!sel) return {-1, -1};
    Keep(sel);
    return {SigStringPoint(Record(sel), 0)->x, Entry(sel).pointIndex};
  }
};

TEST_F(ChamferCatches, RepeatedPicksGiveTheOnlyCutAgainOrAlternateBetweenTwo) {
  SelCondition* c = Cond();
  EXPECT_EQ(Pick(c, {90000, 10000}), std::make_pair(0, 1));
  EXPECT_EQ(Pick(c, {90000, 10000}), std::make_pair(0, 1));
  EXPECT_EQ(Pick(c, {50000, 0}), std::make_pair(-1, -1));  // an unmarked segment
  // A second cut crossing the first one at the pick.
  AddString(6, 1, 1, {{F, 70000, 30000}, {L, 80000, 20000}, {L, 100000, 0}, {L, 200000, 0}});
  SigStringPoint(StringOf(6), 1)->marks |= kCEditChamferSeg;
  const auto first = Pick(c, {90000, 10000});
  const auto second = Pick(c, {90000, 10000});
  EXPECT_NE(first, second);
  EXPECT_EQ(Pick(c, {90000, 10000}), first);
}

TEST_F(ChamferCatches, ABoxTakesEveryCutInsideAndFreesAnEmptyList) {
  AddString(6, 1, 1, {{F, 0, 500000}, {L, 80000, 500000}, {L, 100000, 520000}});
  SigStringPoint(StringOf(6), 1)->marks |= kCEditChamferSeg;
  SelCondition* c = Cond();
  SelectObj* sel = Keep(DDM_SigCEditChamferBoxCatch(ctx, view, c, nullptr, 0, 0, 200000, 600000));
  ASSERT_NE(sel, nullptr);
  ASSERT_EQ(sel->grp[0]->count, 2);
  EXPECT_EQ(Entry(sel, 0).pointIndex, 1);
  EXPECT_EQ(NetOf(sel, 1), 6);
  EXPECT_EQ(Entry(sel, 1).pointIndex, 1);
  EXPECT_EQ(c->cursor[3], 2);
  EXPECT_EQ(DDM_SigCEditChamferBoxCatch(ctx, view, c, nullptr, 0, 0, 50000, 50000), nullptr);
  EXPECT_EQ(DDM_SigCEditChamferBoxCatch(ctx, view, c, DDM_SelectObjCreate(ctx), 0, 0, 50000, 50000), nullptr);
}

}  // namespace
