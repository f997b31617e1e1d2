/*
 * Checks how a pin is picked at a point and what can be read or set through the selection. A catch
 * walks the parts, tests the pads on the asked level and returns the part pin, the pin figure and,
 * for a pin with a net, its reference as entries of one group. The condition passed to a catch
 * remembers the last hit, so repeated picks step through overlapping pins. Part pins and pin
 * figures are linked by pin number, and further pads of the same number resolve to the first. The
 * lower tests take the pad checks alone: sides, levels, shapes and boxes.
 */
#include "core/nets/pin_catch.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/nets/pin_distinct.h"
#include "core/nets/pin_hit.h"
#include "core/nets/sel_sym_pin.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::PinPlan;

// Via row 1: a round pad of 600 on level 1. Level 1 and level 2 are a swap
// pair.
struct PinCatch : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    tables2_test::Put<int16_t>(Level(1), 32, 2);
    tables2_test::Put<int16_t>(Level(2), 32, 1);
  }

  // Gives the part a name, because the ordinary catches pass over unnamed parts, and numbers its
  // pins from 1, because pin number 0 counts as no pin. A net above 0 is also entered in the first
  // net page slot.
  SymPlace* Part(const char* assign, std::initializer_list<PinPlan> pins) {
    SymPlace* part = AddPart(pins);
    std::strcpy(part->assignName, assign);
    int32_t k = 0;
    for (const PinPlan& p : pins) {
      SymPinAt(PinPage(part), k)->pinNo = static_cast<int16_t>(k + 1);
      if (p.lgNet > 0) SymPinAt(PinPage(part), k)->netPages[0] = No(Net(p.lgNet));
      ++k;
    }
    return part;
  }
  void* PinPage(SymPlace* p) { return DDM_SymGetPageByCode(ctx, p, kPageCodeSymPin); }
  void* FigPage(SymPlace* p) { return DDM_SymGetPageByCode(ctx, p, kPageCodePinFigure); }
  QNFigRec* Fig(SymPlace* p, int32_t i) { return reinterpret_cast<QNFigRec*>(PinRecAt(ctx, FigPage(p), i)); }
  // A catch that finds nothing returns null, which counts as 0 entries.
  int32_t Count(SelectObj* sel) { return sel ? sel->grp[0]->count : 0; }
};

TEST_F(PinCatch, EachCatchListsThePinsThreeRecordsInItsOrder) {
  SymPlace* part = Part("U1", {{1, 0, 0, 0, 0}, {1, 1000, 0, 7, 0}});
  const DAMPageNo partNo = No(part);
  const DAMPageNo refPage = NetGrpPageAt(Net(7), 0);

  // The pick is 100 off the second pin's centre at (1000, 0), well within the pad radius of 300,
  // and 1100 from the first pin.
  SelectObj* def = Keep(DDM_DefPinDataCatch(ctx, Cond(0, 1), 1100, 0));
  ASSERT_EQ(Count(def), 3);
  // The first two entries hold the pin's index 1 and are owned by the part; the third is the
  // reference, index 0 on its own page, owned by the net.
  const SelectGrpData expectDef[] = {
      {0, No(PinPage(part)), 1, 0, 0, 0, partNo, {}},
      {0, No(FigPage(part)), 1, 0, 0, 0, partNo, {}},
      {0, refPage, 0, 0, 0, 0, No(Net(7)), {}},
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Entry(def, i).pageNo, expectDef[i].pageNo) << i;
    EXPECT_EQ(Entry(def, i).index, expectDef[i].index) << i;
    EXPECT_EQ(Entry(def, i).ownerPageNo, expectDef[i].ownerPageNo) << i;
    EXPECT_EQ(Entry(def, i).flags, 0) << i;
  }

  SelectObj* qn = Keep(DDM_QnPinDataCatch(ctx, Cond(0, 1), 1100, 0));
  ASSERT_EQ(Count(qn), 3);
  // The pin figure comes first here and the part pin second, the reverse of the other catch. Code
  // reading entry 0 must know which catch made the selection.
  EXPECT_EQ(Entry(qn, 0).pageNo, No(FigPage(part)));
  EXPECT_EQ(Entry(qn, 1).pageNo, No(PinPage(part)));
  EXPECT_EQ(Entry(qn, 1).index, 1);
  EXPECT_EQ(Entry(qn, 2).pageNo, refPage);

  // The picked part pin's net, name and position.
  EXPECT_EQ(DDM_Get_SelSymPinNetNo(ctx, def, 0, 0), 7);
  EXPECT_STREQ(DDM_Get_SelSymPinNetName(ctx, def, 0, 0), "N7");
  FmtXY pos{};
  EXPECT_EQ(DDM_Get_SelSymPinPos(ctx, def, 0, 0, &pos), 1);
  EXPECT_EQ(pos.x, 1000);
  EXPECT_EQ(DDM_Get_SameNetNo_SymPin(ctx, def, 0, 2), 1);
  EXPECT_EQ(DDM_Get_SameNetNo_SymPin(ctx, def, 0, 3), 0);

  EXPECT_EQ(DDM_DefPinDataCatch(ctx, Cond(0, 1), 5000, 0), nullptr);
  EXPECT_EQ(DDM_DefPinDataCatch(ctx, Cond(0, 2), 1000, 0), nullptr);  // no pad on level 2
}

TEST_F(PinCatch, RepeatedCatchesCycleThroughEveryPinAtThePoint) {
  SymPlace* a = Part("U1", {{1, 0, 0, 0, 0}, {1, 100, 0, 0, 0}, {1, 5000, 0, 0, 0}});
  SymPlace* b = Part("U2", {{1, 0, 100, 0, 0}});
  // Each catch keeps one condition through all rounds, so the two cycles advance side by side
  // without disturbing each other.
  SelCondition* def = Cond(0, 1);
  SelCondition* qn = Cond(0, 1);
  // Pins follow in part order and then by index. The point (50, 50) is about 71 from each of these
  // three centres; the pin at 5000 is out of reach.
  const std::pair<DAMPageNo, int32_t> order[] = {{No(FigPage(a)), 0}, {No(FigPage(a)), 1}, {No(FigPage(b)), 0}};
  // Seven rounds are two full cycles of three and one more, so the wrap from last to first is seen
  // twice.
  for (int round = 0; round < 7; ++round) {
    SelectObj* d = Keep(DDM_DefPinDataCatch(ctx, def, 50, 50));
    SelectObj* q = Keep(DDM_QnPinDataCatch(ctx, qn, 50, 50));
    ASSERT_TRUE(d && q);
    EXPECT_EQ(Entry(d, 1).pageNo, order[round % 3].first) << round;
    EXPECT_EQ(Entry(d, 1).index, order[round % 3].second) << round;
    EXPECT_EQ(Entry(q, 0).pageNo, order[round % 3].first) << round;
    EXPECT_EQ(Entry(q, 0).index, order[round % 3].second) << round;
  }
  // A lone pin is caught on every pick.
  SelCondition* lone = Cond(0, 1);
  // With one candidate the cycle returns to it at once, instead of giving nothing on every second
  // pick.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Entry(Keep(DDM_QnPinDataCatch(ctx, lone, 5000, 0)), 0).index, 2);
}

TEST_F(PinCatch, APinWithoutNetGivesTwoEntriesAndTheNetFilterPassesItOver) {
  Part("U1", {{1, 0, 0, 0, 0}, {1, 0, 0, 3, 0}});
  EXPECT_EQ(Count(Keep(DDM_DefPinDataCatch(ctx, Cond(0, 1), 0, 0))), 2);
  // Both pins lie at the same point. The filter for net 3 skips the first, which has no net, and
  // so reaches index 1 with its reference entry.
  SelectObj* onNet = Keep(DDM_DefPinDataCatch(ctx, Cond(0, 1, 0, 3), 0, 0));
  ASSERT_EQ(Count(onNet), 3);
  EXPECT_EQ(Entry(onNet, 0).index, 1);
  EXPECT_EQ(DDM_DefPinDataCatch(ctx, Cond(0, 1, 0, 4), 0, 0), nullptr);
}

TEST_F(PinCatch, PassedOverPartsAndPins) {
  SymPlace* unnamed = Part("", {{1, 0, 0, 0, 0}});
  EXPECT_EQ(DDM_DefPinDataCatch(ctx, Cond(0, 1), 0, 0), nullptr);
  EXPECT_EQ(DDM_QnPinDataCatch(ctx, Cond(0, 1), 0, 0), nullptr);
  // This variant accepts a part without a name, where the two before it find nothing.
  EXPECT_NE(Keep(DDM_QnPinDataCatch2(ctx, Cond(0, 1), 0, 0)), nullptr);
  // The held bit sits on the pin figure and stops even the variant that accepts unnamed parts.
  Fig(unnamed, 0)->status |= 0x20000000;  // held
  EXPECT_EQ(DDM_QnPinDataCatch2(ctx, Cond(0, 1), 0, 0), nullptr);
  std::strcpy(unnamed->assignName, "U1");
  SymPinAt(PinPage(unnamed), 0)->status = 0x4;
  EXPECT_EQ(DDM_DefPinDataCatch(ctx, Cond(0, 1), 0, 0), nullptr);
  SymPinAt(PinPage(unnamed), 0)->status = 0;
  unnamed->flags |= kSymPlaceDeleted;
  EXPECT_EQ(DDM_DefPinDataCatch(ctx, Cond(0, 1), 0, 0), nullptr);
}

TEST_F(PinCatch, PadsOfOnePinNumberAreOnePinAndPinNumberZeroIsNone) {
  SymPlace* part = Part("U1", {{1, 0, 0, 0, 0}, {1, 2000, 0, 0, 0}, {1, 4000, 0, 0, 0}});
  Fig(part, 1)->pinNo = 1;  // a second pad of pin 1
  Fig(part, 2)->pinNo = 0;
  EXPECT_EQ(DDM_GetSymPinIdx_QnPin(ctx, FigPage(part), 0, nullptr), 0);
  // The second pad repeats number 1 and number 0 names no pin, so both give -1. A caller must test
  // for that before using the result as an index.
  EXPECT_EQ(DDM_GetSymPinIdx_QnPin(ctx, FigPage(part), 1, nullptr), -1);
  EXPECT_EQ(DDM_GetSymPinIdx_QnPin(ctx, FigPage(part), 2, nullptr), -1);
  int32_t index = -1;
  EXPECT_EQ(DDM_GetUniquePinRec(ctx, nullptr, 0, FigPage(part), &index), PinRecAt(ctx, FigPage(part), 0));
  EXPECT_EQ(index, 0);
  // Null tells a repeated pad from the first one, which lets a walk over the pads handle each pin
  // once.
  EXPECT_EQ(DDM_GetUniquePinRec(ctx, nullptr, 1, FigPage(part), &index), nullptr);

  // Catching the pad of pin number 0: an empty part-pin entry, no reference.
  SelectObj* none = Keep(DDM_QnPinDataCatch(ctx, Cond(0, 1), 4000, 0));
  ASSERT_EQ(Count(none), 2);
  // The place in the group is kept even without a part pin, with an empty page and index -1, so
  // the pin figure and part pin entries stay at fixed positions.
  EXPECT_TRUE(IsPagenoEmpty(Entry(none, 1).pageNo));
  EXPECT_EQ(Entry(none, 1).index, -1);
  // The part pin's pin figure record is the first pad of its number.
  SelectObj* def = Keep(DDM_DefPinDataCatch(ctx, Cond(0, 1), 0, 0));
  ASSERT_GE(Count(def), 2);
  EXPECT_EQ(Entry(def, 1).index, 0);
}

TEST_F(PinCatch, ThePinNameGoesFromThePinFigureToItsPartPin) {
  SymPlace* part = Part("U1", {{1, 0, 0, 0, 0}, {1, 10, 0, 0, 0}});
  std::strcpy(Fig(part, 1)->u.via.name, "A12");
  // A pair is the header of the pin figure page and a pointer to one record in it; the index of
  // the part pin is worked out from these.
  PinPair pair{DAM_GetPageHeader(FigPage(part)), reinterpret_cast<char*>(Fig(part, 1))};
  EXPECT_EQ(DDM_SetSymPinPinName_FromQnPin(ctx, pair), 1);
  EXPECT_STREQ(SymPinAt(PinPage(part), 1)->pinName, "A12");
  // Now the record is a second pad of pin 1. The call returns 0, so a further pad cannot overwrite
  // the name of the first.
  Fig(part, 1)->pinNo = 1;  // no longer a pin of its own
  EXPECT_EQ(DDM_SetSymPinPinName_FromQnPin(ctx, pair), 0);
}

TEST_F(PinCatch, ThePartPinsNetPageSlotsAreWrittenTogether) {
  SymPlace* part = Part("U1", {{1, 0, 0, 0, 0}});
  SelectObj* sel = Keep(DDM_DefPinDataCatch(ctx, Cond(0, 1), 0, 0));
  EXPECT_EQ(DDM_Get_SelSymPinNetNo(ctx, sel, 0, 0), -1);
  EXPECT_EQ(DDM_Get_SelSymPinNetName(ctx, sel, 0, 0), nullptr);
  EXPECT_EQ(DDM_Set_SelSymPinNetPage(ctx, sel, 0, 0, 0, No(Net(9))), 1);
  // One call fills each slot of the pin with the same net page, whichever slot the pin figures
  // look at.
  for (DAMPageNo slot : SymPinAt(PinPage(part), 0)->netPages) EXPECT_EQ(slot, No(Net(9)));
  EXPECT_EQ(DDM_Get_SelSymPinNetNo(ctx, sel, 0, 0), 9);
  // Entry 5 does not exist and gives 0, while a pin without net gave -1 above; the two cases can
  // be told apart.
  EXPECT_EQ(DDM_Get_SelSymPinNetNo(ctx, sel, 0, 5), 0);
  EXPECT_EQ(DDM_Set_SelSymPinNetPage(ctx, sel, 0, 1, 0, No(Net(9))), 0);  // a pin figure entry
  FmtXY pos{};
  EXPECT_EQ(DDM_Get_SelSymPinPos(ctx, nullptr, 0, 0, &pos), 0);
}

// Pad tests on levels, with the part on the other side: via row 1 (a
// through row) has its pad on level 2 only; row 1024 too.
struct PinSides : PinCatch {
  void SetUp() override {
    PinCatch::SetUp();
    ViaPad(1, 1, 0);
    ViaPad(1, 2, 2);
    // Puts the pad of the added row on level 2 alone, matching row 1. The returned number must be
    // 1024, the first one at which levels are no longer swapped.
    QNViaTblRec row{};
    row.apt[2] = 2;
    ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1024);
  }
};

TEST_F(PinSides, AFlippedPartSwapsTheLevelOnlyBelowVia1024) {
  SymPin through{}, generated{};
  through.viaNo = 1;
  generated.viaNo = 1024;
  // Side 1 is the flipped part. For the through row a test on level 1 then looks at level 2 and
  // hits, and level 2 looks at level 1 and misses. Row 1024 gives the same answer as unflipped.
  struct Case {
    const SymPin* pin;
    int16_t level;
    int side;
    int hit;
  } cases[] = {
      {&through, 1, 0, 0}, {&through, 1, 1, 1}, {&through, 2, 0, 1}, {&through, 2, 1, 0},
      {&generated, 1, 1, 0}, {&generated, 2, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DDM_DefPinHitLevel(ctx, c.pin, c.level, 0, 0, c.side), c.hit)
        << c.pin->viaNo << " level " << c.level << " side " << c.side;

  QNFigRec rec{};
  rec.tableNo = 1;
  EXPECT_EQ(pDP_PointOnPin(ctx, 1, FmtXY{0, 0}, &rec), 0);
  // For a pin figure the flip comes from this status bit instead of a side argument, with the same
  // limit at 1024.
  rec.status = kPinRecSwapped;
  EXPECT_EQ(pDP_PointOnPin(ctx, 1, FmtXY{0, 0}, &rec), 1);
  rec.tableNo = 1024;
  EXPECT_EQ(pDP_PointOnPin(ctx, 1, FmtXY{0, 0}, &rec), 0);
  EXPECT_EQ(pDP_PointOnPin(ctx, 2, FmtXY{0, 0}, &rec), 1);
}

TEST_F(PinSides, LevelZeroTriesTheViaDisplayLevels) {
  SymPin pin{};
  pin.viaNo = 1;
  DisplaySlots({1, 1, 1});
  EXPECT_EQ(DDM_DefPinHitLevel(ctx, &pin, 0, 0, 0, 0), 0);
  EXPECT_EQ(DDM_DefPinHitLevel(ctx, &pin, 0, 0, 0, 1), 1);  // slot level 1 swapped to 2
  // One display slot with a pad under the point is enough: slot level 1 misses and level 2 hits.
  DisplaySlots({1, 2});
  EXPECT_EQ(DDM_DefPinHitLevel(ctx, &pin, 0, 0, 0, 0), 1);
}

TEST_F(PinCatch, PointOnPinByShape) {
  SetAperture(3, 600, 200, 1);   // rectangle 600 x 200
  SetAperture(4, 600, 0, 9);     // a shape the test does not know
  SetAperture(5, 0, 0, 0);       // no width
  QNFigRec rec{};
  rec.tableNo = 1;
  // Off the origin, so that a test forgetting to subtract the pad position would fail. For the
  // round pad, 212 both ways gives 89888, within 300 squared = 90000, and 213 gives 90738,
  // outside. The rectangle reaches 300 by 100 from its centre. The unknown shape hits at any
  // distance, and the pad without width misses even at its centre.
  rec.p.pos = {1000, 1000};
  struct Case {
    int32_t aperture, x, y, hit;
  } cases[] = {
      {2, 1300, 1000, 1}, {2, 1301, 1000, 0}, {2, 1212, 1212, 1}, {2, 1213, 1213, 0},
      {3, 1300, 1100, 1}, {3, 1300, 1101, 0}, {4, -90000, 70000, 1}, {5, 1000, 1000, 0},
  };
  for (const Case& c : cases) {
    ViaPad(1, 1, c.aperture);
    EXPECT_EQ(pDP_PointOnPin(ctx, 1, FmtXY{c.x, c.y}, &rec), c.hit) << c.aperture << " " << c.x << "," << c.y;
  }
  EXPECT_EQ(pDP_PointOnPin(ctx, 0, FmtXY{1000, 1000}, &rec), 0);
}

TEST_F(PinCatch, PinInABoxOverlapsThePadRectangle) {
  QNFigRec rec{};
  rec.tableNo = 1;
  rec.p.pos = {0, 0};
  const FmtXY inside[] = {{200, 200}, {1000, 1000}};
  // The pad spans -300 to 300 both ways. A box starting at x = 300 shares just an edge with it,
  // and that does not count as overlap.
  const FmtXY touching[] = {{300, -50}, {900, 50}};
  const FmtXY apart[] = {{301, -50}, {900, 50}, {600, 10}};
  EXPECT_EQ(pDP_PinInBox(ctx, 1, 2, inside, &rec), 1);
  EXPECT_EQ(pDP_PinInBox(ctx, 1, 2, touching, &rec), 0);
  EXPECT_EQ(pDP_PinInBox(ctx, 1, 3, apart, &rec), 0);
  EXPECT_EQ(pDP_PinInBox(ctx, 2, 2, inside, &rec), 0);
  DisplaySlots({2, 3, 3});
  // Level 0 stands for the display levels here too, and the box is met as soon as one of them
  // holds a pad, as the next setting shows.
  EXPECT_EQ(pDP_PinInBox(ctx, 0, 2, inside, &rec), 0);  // no display level holds a pad
  DisplaySlots({2, 1});
  EXPECT_EQ(pDP_PinInBox(ctx, 0, 2, inside, &rec), 1);
}

}  // namespace
