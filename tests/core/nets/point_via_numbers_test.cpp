/*
 * Drives the updates that give a pin or via at a point another via-table row so that it connects
 * on a further level, together with the pad checks that only look. A test puts pins or vias on the
 * net 1 line of the fixture, makes the call, and reads back the row number, the reports and the
 * message boxes. Pins and vias differ in how a failed derivation comes back: the pin update shows
 * a box itself and returns 0, while the via update returns 1 and leaves the box to the combined
 * update.
 */
#include "core/nets/point_via_numbers.h"

#include <gtest/gtest.h>

#include "core/tables/defvia_table.h"
#include "tests/core/editops/route_board.h"

namespace {

using route_board::BoardPin;
using route_board::Bytes;
using route_board::Head;
using route_board::ReportHead;

constexpr char kNoFlash[] = "定義ＶＩＡ表にフラッシュの設定が無いので接続できません";
constexpr int16_t kNoViaLayer = 7;  // a level without layer and via layer

// Net 1 has a line on level 1 from (0, 0) to (5000, 0).
struct PointViaNumbers : route_board::RouteBoard {
  void SetUp() override {
    RouteBoard::SetUp();
    Up();
    Line(1, 1, 0, 0, 5000, 0);
    // Takes whatever reports the building left behind, so the exact counts and the empty checks in
    // the tests concern only the call under test.
    Reports();
  }
};

TEST_F(PointViaNumbers, AGeneratedPinOfTheNetIsRenumberedAndReported) {
  const int32_t old = Plain();
  QNFigRec* pin = PartPin1({old, 0, 0, 1, 77});
  // The update writes into the record in place, and the register report must carry the record as
  // it was, so a copy is kept for the comparison.
  const QNFigRec before = *pin;
  int32_t element = 0;
  ASSERT_EQ(DDM_SigPlace_PinViaNoUpdate(ctx, 1, 0, 0, 2, &element), 0);
  const int32_t now = pin->tableNo;
  ASSERT_NE(now, old);
  EXPECT_EQ(Word(now, 1), Connected(1));  // the line ends there
  EXPECT_EQ(Word(now, 2), Connected(2));  // the level asked for
  EXPECT_EQ(Word(now, 3), Unconnected(3));
  EXPECT_EQ(element, 77);
  // The part's own pin record holds the number a second time and has to follow the pin figure.
  EXPECT_EQ(PartPin(pin, 0)->viaNo, now);

  const auto r = Reports();
  ASSERT_EQ(r.size(), 2u);
  // The third field is 0 for a pin and 1 for a via. The register report carries the old number
  // whole and also its upper 16 bits; the update report that follows carries the new number and
  // the point.
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 0, 1, old >> 16, 2, old, 0}));
  EXPECT_EQ(r[0].payload, Bytes(before));  // the record as it was
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcUpdate, kPageCodeDefViaTable, 0, 1, now, 2, 0, 0}));
  const int32_t point[2] = {0, 0};
  EXPECT_EQ(r[1].payload, Bytes(point));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(PointViaNumbers, PinsThatAreLeftAlone) {
  ViaPad(3, 2, 9);  // user row 3: a pad on level 2 only
  // Both pins lie on the point asked for: one is left alone because it is in net 2, the other
  // because its row, though in net 1, is a user row.
  QNFigRec* other = PartPin1({3, 0, 0, 2, 5});
  QNFigRec* user = PartPin1({3, 0, 0, 1, 6});
  // Starts at -1 so that a write to the out value would show even if it wrote 0.
  int32_t element = -1;
  EXPECT_EQ(DDM_SigPlace_PntViaNoUpdate(ctx, 1, 0, 0, 2, &element, nullptr, 1), 0);
  EXPECT_EQ(other->tableNo, 3);
  EXPECT_EQ(user->tableNo, 3);  // a user row is never derived
  EXPECT_EQ(element, -1);
  EXPECT_TRUE(Reports().empty());
  // Asked one unit beside the pins: the level without a via layer is refused only where a pin is
  // found, so this gives 0.
  EXPECT_EQ(DDM_SigPlace_PntViaNoUpdate(ctx, 1, 1, 0, kNoViaLayer, nullptr, nullptr, 1), 0);  // nothing there
}

TEST_F(PointViaNumbers, ALevelWithoutViaLayerRefusesAnyPinThatMayChange) {
  // The pin is in net 2 while net 1 is asked for, and the refusal still comes: on such a level the
  // net of the pin makes no difference.
  PartPin1({3, 0, 0, 2, 5});
  EXPECT_EQ(DDM_SigPlace_PntViaNoUpdate(ctx, 1, 0, 0, kNoViaLayer, nullptr, nullptr, 1), kPntViaNoPinLacksPad);
  SetMode(3, 0x400);  // rows that are never updated are not looked at
  EXPECT_EQ(DDM_SigPlace_PntViaNoUpdate(ctx, 1, 0, 0, kNoViaLayer, nullptr, nullptr, 1), 0);
}

TEST_F(PointViaNumbers, APinWithoutNetCountsOnlyOnAnAnyNetRow) {
  PartPin1({3, 0, 0, -1, 5});
  EXPECT_EQ(DDM_SigPlace_PinViaNoUpdate(ctx, 1, 0, 0, 2, nullptr), 0);
  // With this mode the row serves any net, so the pin without a net now counts. Row 3 is a user
  // row and cannot be derived, so the missing pad on level 2 is answered with 1 until ViaPad adds
  // one.
  SetMode(3, 0x300);
  EXPECT_EQ(DDM_SigPlace_PinViaNoUpdate(ctx, 1, 0, 0, 2, nullptr), 1);
  EXPECT_EQ(DDM_SigPlace_PinPadLackCheck(ctx, 1, 0, 0, 2), 1);
  ViaPad(3, 2, 9);
  EXPECT_EQ(DDM_SigPlace_PinViaNoUpdate(ctx, 1, 0, 0, 2, nullptr), 0);
  EXPECT_EQ(DDM_SigPlace_PinPadLackCheck(ctx, 1, 0, 0, 2), 0);
}

TEST_F(PointViaNumbers, AFailedPinDerivationShowsTheWarningAndEndsWithZero) {
  // Clears slots 0 to 3 of defined via 1 on level 2, so the derivation finds no aperture there
  // whichever of them it reads.
  for (int k = 0; k < 4; ++k) SetDefViaApt(1, 2, k, 0);  // no pad for level 2
  const int32_t old = Plain();
  QNFigRec* pin = PartPin1({old, 0, 0, 1, 77});
  // The result is 0 as after a success; only the box and the unchanged number show that the
  // derivation failed.
  EXPECT_EQ(DDM_SigPlace_PinViaNoUpdate(ctx, 1, 0, 0, 2, nullptr), 0);
  EXPECT_EQ(pin->tableNo, old);
  ExpectOneBox(kNoFlash, "警　告", plat::MB_ICONINFORMATION);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(PointViaNumbers, AGeneratedViaOfTheNetIsRenumberedAndReported) {
  const int32_t old = Plain();
  SigVia* via = Via(1, old, 5000, 0);
  via->elementNo = 31;
  const SigVia before = *via;
  int32_t element = 0;
  ASSERT_EQ(DDM_SigPlace_SigViaNoUpdate(ctx, 1, 5000, 0, 2, &element), 0);
  EXPECT_EQ(Word(via->viaNo, 1), Connected(1));
  EXPECT_EQ(Word(via->viaNo, 2), Connected(2));
  EXPECT_EQ(element, 31);
  const auto r = Reports();
  // A via makes a single register report, without the update report that follows for a pin.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 1, 1, 1, 2, 1, 0}));  // the defined via
  EXPECT_EQ(r[0].payload, Bytes(before));
}

TEST_F(PointViaNumbers, AUserRowViaAtThePointEndsTheViaUpdate) {
  // The order matters: the user row via is placed first, and meeting it ends the update before the
  // generated via at the same point is reached.
  Via(1, 3, 5000, 0);
  SigVia* generated = Via(1, Plain(), 5000, 0);
  const int32_t old = generated->viaNo;
  EXPECT_EQ(DDM_SigPlace_SigViaNoUpdate(ctx, 1, 5000, 0, 2, nullptr), 0);
  EXPECT_EQ(generated->viaNo, old);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(PointViaNumbers, AFailedViaDerivationShowsTheStopBox) {
  for (int k = 0; k < 4; ++k) SetDefViaApt(1, 2, k, 0);
  Via(1, Plain(), 5000, 0);
  EXPECT_EQ(DDM_SigPlace_SigViaNoUpdate(ctx, 1, 5000, 0, 2, nullptr), 1);
  EXPECT_TRUE(Boxes().empty());  // the box is the combined update's
  // The flag at the end decides whether vias are updated at all; with 0 the failing via is not
  // tried and no box appears.
  EXPECT_EQ(DDM_SigPlace_PntViaNoUpdate(ctx, 1, 5000, 0, 2, nullptr, nullptr, 0), 0);
  EXPECT_TRUE(Boxes().empty());  // vias not asked for
  EXPECT_EQ(DDM_SigPlace_PntViaNoUpdate(ctx, 1, 5000, 0, 2, nullptr, nullptr, 1), 0);
  ExpectOneBox(kNoFlash, "警　告", plat::MB_ICONSTOP);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(PointViaNumbers, ViaPadOnLevelLooksAtLiveViasOfTheNetOnly) {
  ViaPad(3, 2, 9);
  SigVia* via = Via(1, 3, 5000, 0);
  // Has the same row and pad as the first via but is in net 2, so asking for net 1 at its point
  // must give 0.
  Via(2, 3, 6000, 0);
  EXPECT_EQ(DDM_SigPlace_ViaPadOnLevelCheck(ctx, 1, 5000, 0, 2), 1);
  EXPECT_EQ(DDM_SigPlace_ViaPadOnLevelCheck(ctx, 1, 5000, 0, 1), 0);
  EXPECT_EQ(DDM_SigPlace_ViaPadOnLevelCheck(ctx, 1, 5001, 0, 2), 0);  // at means exactly there
  EXPECT_EQ(DDM_SigPlace_ViaPadOnLevelCheck(ctx, 1, 6000, 0, 2), 0);
  via->status = kSigStsDeleted;
  EXPECT_EQ(DDM_SigPlace_ViaPadOnLevelCheck(ctx, 1, 5000, 0, 2), 0);
}

}  // namespace
