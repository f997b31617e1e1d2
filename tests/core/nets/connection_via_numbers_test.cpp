/*
 * Checks how vias and part pins change their via number when a line of their net reaches them on a
 * level. A number that belongs to a defined via is replaced by a generated row, 1024 or higher,
 * whose pads fit the levels now connected; other numbers stay. The tests build a small board,
 * empty the reports, call one function and compare the stored number with the reports, paints and
 * message boxes that came of it. Return values differ between the functions: most of those called
 * here give 1 for success and 0 for failure or nothing found, while the renumbering of a whole net
 * gives 0 for success and 1 for failure.
 */
#include "core/nets/connection_via_numbers.h"

#include <gtest/gtest.h>

#include "core/tables/defvia_table.h"
#include "tests/core/editops/route_board.h"

namespace {

using route_board::Bytes;
using route_board::Head;
using route_board::ReportHead;
using via_board::Apt;

constexpr char kNoFlash[] = "定義ＶＩＡ表にフラッシュの設定が無いので接続できません";

// Net 1 has a line on level 1 from (0, 0) to (5000, 0).
struct ConnectionViaNumbers : route_board::RouteBoard {
  // The line on level 1 is what makes that level count as connected at (0, 0). Reading the reports
  // at the end discards those from building the board, so tests count just their own.
  void SetUp() override {
    RouteBoard::SetUp();
    Up();
    Line(1, 1, 0, 0, 5000, 0);
    Reports();
  }
  // Clears the four apertures of defined via 1 on level 2, so that no row with a connected pad
  // there can be derived.
  void NoPadOnLevel2() {
    for (int k = 0; k < 4; ++k) SetDefViaApt(1, 2, k, 0);
  }
  // Checks the via reports and the via's paint.
  void ExpectVia(const std::vector<TzmcReport>& r, size_t at, const SigVia& before, int16_t level) {
    // The report carries the via as it was before the change, so callers copy it before the call.
    // A failed ASSERT leaves this helper only, not the test that called it.
    ASSERT_GT(r.size(), at);
    EXPECT_EQ(Head(r[at]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 1, 1, 1, level, 1, 0}));
    EXPECT_EQ(r[at].payload, Bytes(before));
  }
};

TEST_F(ConnectionViaNumbers, ViaThenPinAtThePointAreRenumberedReportedAndPainted) {
  SigVia* via = Via(1, Plain(), 0, 0);
  const SigVia viaBefore = *via;
  QNFigRec* pin = PartPin1({Plain(), 0, 50, 1, 9});
  const QNFigRec pinBefore = *pin;
  // The point (0, 10) is near both the via at (0, 0) and the pin at (0, 50), so one call renumbers
  // both, the via first.
  ASSERT_EQ(DDM_SigTmpLine_DefViaViaNoUpdate(ctx, view, 1, 2, 0, 10), 1);
  EXPECT_EQ(Word(via->viaNo, 2), Connected(2));
  // The pin's number is held in two places, the part's pin and its figure record, and they must
  // agree.
  EXPECT_EQ(PartPin(pin, 0)->viaNo, pin->tableNo);
  EXPECT_EQ(pin->status, pinBefore.status);  // the selected bit is cleared again

  const auto r = Reports();
  ASSERT_EQ(r.size(), 3u);
  ExpectVia(r, 0, viaBefore, 2);
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 0, 1, 1, 2, pinBefore.tableNo, 1}));
  EXPECT_EQ(r[1].payload, Bytes(pinBefore));
  EXPECT_EQ(Head(r[2]), (ReportHead{kTzmcUpdate, kPageCodeDefViaTable, 0, 1, pin->tableNo, 2, 0, 0}));
  const int32_t point[2] = {0, 10};  // the point given, not the pin's centre
  EXPECT_EQ(r[2].payload, Bytes(point));

  const auto& paints = port.Paints();
  ASSERT_EQ(paints.size(), 3u);
  EXPECT_EQ(paints[0].wParam, 0xA5041u);
  int32_t head[2] = {};
  ASSERT_GE(paints[0].bytes.size(), sizeof head);
  std::memcpy(head, paints[0].bytes.data(), sizeof head);
  EXPECT_EQ(head[1], 1);  // one display entry
  EXPECT_EQ(paints[1].wParam, 0x740A1u);
  EXPECT_EQ(paints[2].wParam, 0x740A1u);
  QNFigRec first{}, second{};
  std::memcpy(&first, paints[1].bytes.data(), sizeof first);
  std::memcpy(&second, paints[2].bytes.data(), sizeof second);
  // The pin is painted twice, with this status bit set and then without it; the second paint
  // already carries the new number.
  EXPECT_TRUE(first.status & 0x40000000u);
  EXPECT_FALSE(second.status & 0x40000000u);
  EXPECT_EQ(second.tableNo, pin->tableNo);
}

// The via is tried first, and its failure ends the call: the pin at the same point keeps its
// number, and one box is shown.
TEST_F(ConnectionViaNumbers, AFailedViaStopsBeforeThePinAndSendsNothing) {
  NoPadOnLevel2();
  SigVia* via = Via(1, Plain(), 0, 0);
  const int32_t viaOld = via->viaNo;
  QNFigRec* pin = PartPin1({Plain(), 0, 0, 1, 9});
  const int32_t pinOld = pin->tableNo;
  EXPECT_EQ(DDM_SigTmpLine_DefViaViaNoUpdate(ctx, view, 1, 2, 0, 0), 0);
  EXPECT_EQ(via->viaNo, viaOld);
  EXPECT_EQ(pin->tableNo, pinOld);
  ExpectOneBox(kNoFlash, "ＶＩＡ番号更新", plat::MB_ICONSTOP);
  EXPECT_EQ(Boxes()[0].owner, view);
  EXPECT_TRUE(Reports().empty());
  EXPECT_TRUE(port.Paints().empty());
}

TEST_F(ConnectionViaNumbers, AFailedPinShowsTheBoxAndSendsNothing) {
  NoPadOnLevel2();
  QNFigRec* pin = PartPin1({Plain(), 0, 0, 1, 9});
  EXPECT_EQ(DDM_ViaPinExistReMakeDefVia(ctx, view, 1, 0, 0), 1);  // level 0 needs no pad on level 2
  Reports();
  port.Paints();
  // Read after the level 0 call, since that call may itself give the pin a new number.
  const int32_t old = pin->tableNo;
  EXPECT_EQ(DDM_SigTmpLine_DefViaViaNoUpdate(ctx, view, 1, 2, 0, 0), 0);
  EXPECT_EQ(pin->tableNo, old);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "ＶＩＡ番号更新");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ConnectionViaNumbers, RowsWithoutDefinedViaAreLeftAlone) {
  SigVia* via = Via(1, 3, 0, 0);  // user row 3 belongs to no defined via
  PartPin1({3, 0, 0, 1, 9});
  // Finding nothing to renumber counts as success, so the result is 1 without a report or a paint.
  EXPECT_EQ(DDM_SigTmpLine_DefViaViaNoUpdate(ctx, view, 1, 2, 0, 0), 1);
  EXPECT_EQ(DDM_SigTmpLine_DefViaViaNoUpdate_PlnCheck(ctx, view, 1, 2, 1, 0, 0), 1);
  EXPECT_EQ(DDM_ViaPinExistReMakeDefVia(ctx, view, 1, 0, 0), 1);
  EXPECT_EQ(via->viaNo, 3);
  EXPECT_TRUE(Reports().empty());
  EXPECT_TRUE(port.Paints().empty());
}

// Here success returns the new number itself, 1024 or more, where a row of no defined via gives
// plain 1. The via is asked first and the pin after it.
TEST_F(ConnectionViaNumbers, ThePlaneVariantGivesTheNewNumber) {
  SigVia* via = Via(1, Plain(), 0, 0);
  const int32_t n = DDM_SigTmpLine_DefViaViaNoUpdate_PlnCheck(ctx, view, 1, 2, 1, 0, 0);
  EXPECT_GE(n, 1024);
  EXPECT_EQ(n, via->viaNo);
  // A via of no defined via lets the pin be looked at.
  via->viaNo = 3;
  QNFigRec* pin = PartPin1({Plain(), 0, 0, 1, 9});
  const int32_t p = DDM_SigTmpLine_DefViaViaNoUpdate_PlnCheck(ctx, view, 1, 2, 1, 0, 0);
  EXPECT_GE(p, 1024);
  EXPECT_EQ(p, pin->tableNo);
}

// The order is the reverse of the line update: with a pin at the point the via is left alone.
// Where neither is found the result is 0, and no box appears.
TEST_F(ConnectionViaNumbers, PinFirstAndNothingWithoutPinOrVia) {
  SigVia* via = Via(1, Plain(), 0, 0);
  const int32_t viaOld = via->viaNo;
  QNFigRec* pin = PartPin1({Plain(), 0, 0, 1, 9});
  const int32_t pinOld = pin->tableNo;
  EXPECT_EQ(DDM_ViaPinExistReMakeDefVia(ctx, view, 1, 0, 0), 1);
  EXPECT_EQ(via->viaNo, viaOld);  // the via is looked at only without a pin
  EXPECT_NE(pin->tableNo, pinOld);
  EXPECT_EQ(Word(pin->tableNo, 1), Connected(1));
  EXPECT_EQ(Word(pin->tableNo, 2), Unconnected(2));  // level 0 adds no pad
  Reports();
  EXPECT_EQ(DDM_ViaPinExistReMakeDefVia(ctx, view, 1, 3000, 3000), 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(Reports().empty());
}

// The number goes both ways: with n at 0 the via's number is read into it, with another value that
// number is written to the via and reported. A via 50 away is found, one 100 away is not.
TEST_F(ConnectionViaNumbers, ViaNumberByPoint) {
  SigVia* via = Via(1, 3, 0, 0);
  int32_t n = 0;
  EXPECT_EQ(DDM_ViaPinExistCheckGet(ctx, view, 1, 0, 50, 0, &n), 1);
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(Reports().empty());
  n = 5;
  EXPECT_EQ(DDM_ViaPinExistCheckGet(ctx, view, 1, 0, 0, 0, &n), 1);
  EXPECT_EQ(via->viaNo, 5);
  const auto r = Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcUpdate, 0xA5040u, 1, 0, 0, 0, 0, 0}));
  // Unlike the renumbering reports, this one carries the via after the change.
  EXPECT_EQ(r[0].payload, Bytes(*via));
  EXPECT_EQ(DDM_ViaPinExistCheckGet(ctx, view, 1, 0, 100, 0, &n), 0);
}

TEST_F(ConnectionViaNumbers, RenumberingANetsViasReportsEachWithoutPaint) {
  SigVia* a = Via(1, Plain(), 0, 0);
  const SigVia aBefore = *a;
  SigVia* other = Via(2, Plain(), 9000, 0);
  const int32_t otherOld = other->viaNo;
  EXPECT_EQ(DDM_SetViaNewViaNolgnet(ctx, 1), 0);
  EXPECT_EQ(Word(a->viaNo, 1), Connected(1));
  EXPECT_EQ(other->viaNo, otherOld);
  const auto r = Reports();
  ASSERT_EQ(r.size(), 1u);
  ExpectVia(r, 0, aBefore, 0);
  EXPECT_TRUE(port.Paints().empty());
  EXPECT_TRUE(Boxes().empty());
}

// The walk starts at the head of the net list even when net 2 is asked for. The user row on net 1
// ends it before net 2 is reached, and the result is still 0.
TEST_F(ConnectionViaNumbers, RenumberingStopsAtAUserRowEarlierInTheWalk) {
  Via(1, 3, 7000, 0);  // net 1 comes first in the net list
  Line(2, 1, 9000, 0, 9500, 0);
  SigVia* v = Via(2, Plain(), 9000, 0);
  const int32_t old = v->viaNo;
  Reports();
  EXPECT_EQ(DDM_SetViaNewViaNolgnet(ctx, 2), 0);
  EXPECT_EQ(v->viaNo, old);
  EXPECT_TRUE(Reports().empty());
  SetMode(3, 0x300);  // a row of set mode 3xx is passed over
  EXPECT_EQ(DDM_SetViaNewViaNolgnet(ctx, 2), 0);
  EXPECT_NE(v->viaNo, old);
}

TEST_F(ConnectionViaNumbers, RenumberingStopsWithOneWhenADerivationFails) {
  // The line touches the via on level 1, so without a pad there no row can be derived; the number
  // stays, and the caller learns of it by the result alone.
  for (int k = 0; k < 4; ++k) SetDefViaApt(1, 1, k, 0);  // no pad for the line's level
  SigVia* v = Via(1, Plain(), 0, 0);
  const int32_t old = v->viaNo;
  EXPECT_EQ(DDM_SetViaNewViaNolgnet(ctx, 1), 1);
  EXPECT_EQ(v->viaNo, old);
  EXPECT_TRUE(Reports().empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ConnectionViaNumbers, PadSearchesTakeGeneratedRowsWhosePadHoldsThePoint) {
  SetAperture(Apt(2, 1), 2000, 2000, 0, 0);  // round, 2000 across
  // User row 3 gets the same pad on level 2, so a search that passes over its via does so because
  // of the row, not for want of a pad.
  ViaPad(3, 2, TVT_MakeAptNo(0, 2, Apt(2, 1)));
  SigVia* user = Via(1, 3, 0, 0);
  SigVia* generated = Via(1, Plain(), 0, 0);
  QNFigRec* pin = PartPin1({Plain(), 10000, 0, 1, 9});
  // The pad is 1000 in radius: 999 lies inside it and 1001 outside. The user via was made first at
  // the same point and must still not be returned.
  EXPECT_EQ(DDM_SigTmpLine_GetLevelPadVia(ctx, 1, 2, 999, 0), generated);
  EXPECT_EQ(DDM_SigTmpLine_GetLevelPadVia(ctx, 1, 2, 1001, 0), nullptr);
  EXPECT_EQ(DDM_SigTmpLine_GetLevelPadVia(ctx, 2, 2, 0, 0), nullptr);
  void* page = nullptr;
  int32_t index = -1;
  // The page and index are optional results; the calls further down pass null for both.
  EXPECT_EQ(DDM_SigTmpLine_GetLevelPadPin(ctx, 1, 2, 10500, 0, &page, &index), pin);
  EXPECT_EQ(page, static_cast<void*>(pin));
  EXPECT_EQ(index, 0);
  generated->status = kSigStsDeleted;
  EXPECT_EQ(DDM_SigTmpLine_GetLevelPadVia(ctx, 1, 2, 0, 0), nullptr);  // never the user row
  (void)user;
  // A negative level whose defined-via level has a name takes the plane pad.
  SetNegative(2);
  NameDefViaLevel(2, "GND");
  // Aperture 1 still has its size, but the plane pad takes aperture 3, which has none until the
  // next line sets it.
  EXPECT_EQ(DDM_SigTmpLine_GetLevelPadPin(ctx, 1, 2, 10500, 0, nullptr, nullptr), nullptr);
  SetAperture(Apt(2, 3), 2000, 2000, 0, 0);
  EXPECT_EQ(DDM_SigTmpLine_GetLevelPadPin(ctx, 1, 2, 10500, 0, nullptr, nullptr), pin);
}

TEST_F(ConnectionViaNumbers, TheLevelVariantRenumbersWhatItsPadSearchesFind) {
  SetAperture(Apt(2, 1), 2000, 2000, 0, 0);
  SigVia* v = Via(1, Plain(), 0, 0);
  const int32_t old = v->viaNo;
  EXPECT_EQ(DDM_SigTmpLine_DefViaViaNoUpdate_Level(ctx, view, 1, 2, 1500, 0), 1);  // outside the pad
  EXPECT_EQ(v->viaNo, old);
  EXPECT_TRUE(Reports().empty());
  // At 500 the via is beyond the reach of the search by point but within the pad's radius of 1000,
  // so the pad search finds it. At 1500 neither does, which is no failure.
  EXPECT_EQ(DDM_SigTmpLine_DefViaViaNoUpdate_Level(ctx, view, 1, 2, 500, 0), 1);  // not near, but in the pad
  EXPECT_EQ(Word(v->viaNo, 2), Connected(2));
  EXPECT_EQ(Reports().size(), 1u);
}

}  // namespace
