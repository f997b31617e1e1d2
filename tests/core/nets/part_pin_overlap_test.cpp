#include "core/nets/part_pin_overlap.h"

#include <gtest/gtest.h>

#include "core/db/figures/record_pages.h"
#include "tests/core/nets/part_move_fixture.h"

namespace {

struct PinOverlap : part_move_test::PartMoveDesign {
  DataPH* sym = nullptr;
  void SetUp() override {
    PartMoveDesign::SetUp();
    SetAperture(2, 600, 600);
    ViaPad(1, 1, 2);
  }
  // The part to move: pins of via row 1 at (900, 0) and (1100, 0) with nets.
  void Part(int32_t net1, int32_t net2 = 0) {
    sym = SymbolOf(AddPart({{1, 900, 0, net1, 0}, {1, 1100, 0, net2, 0}}), 3, 1000, 0);
  }
  // The check for a move that puts the first pin at (x, y).
  int Check(int32_t x, int32_t y) {
    PdpPlacement none{};
    return DDM_MoveSymPinConnectCheck(ctx, nullptr, 900, 0, x, y, &none, &none, sym);
  }
};

TEST_F(PinOverlap, OwnNetPinAsksAndOwnNetViaRefuses) {
  Part(5);
  AddPart({{1, 20000, 0, 5, 0}});
  AddVia(5, 1, 50000, 0);
  EXPECT_EQ(Check(20000, 200), 1);  // within the pad radius of 300
  EXPECT_EQ(Check(20000, 301), 0);
  EXPECT_EQ(Check(50000, 0), -2);
}

struct OverlapCase {
  int32_t moved, other;
  int pin, via;
};

struct PinOverlapCodes : PinOverlap, ::testing::WithParamInterface<OverlapCase> {};

TEST_P(PinOverlapCodes, ByTheNetsOfPinAndObject) {
  const OverlapCase c = GetParam();
  Part(c.moved);
  AddPart({{1, 20000, 0, c.other, 0}});
  AddVia(c.other, 1, 50000, 0);  // net group 0 counts as no net
  EXPECT_EQ(Check(20000, 0), c.pin);
  EXPECT_EQ(Check(50000, 0), c.via);
}

INSTANTIATE_TEST_SUITE_P(Nets, PinOverlapCodes,
                         ::testing::Values(OverlapCase{5, 5, 1, -2}, OverlapCase{5, 0, 2, 3}, OverlapCase{5, 6, -1, -3},
                                           OverlapCase{0, 6, 12, 14}, OverlapCase{0, 0, 13, 15}));

TEST_F(PinOverlap, FigureViasCountByTheirOwnNet) {
  Part(5);
  QNFigRec rec{};
  rec.kind = kFigKindVia, rec.tableNo = 1, rec.p.pos = {50000, 0}, rec.lgNet = 6;
  QNFigRec* v = PDV_InsertNewData(&rec, nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Check(50000, 0), -3);
  v->lgNet = 5;
  EXPECT_EQ(Check(50000, 0), -2);
  v->status |= kFigDeleted;
  EXPECT_EQ(Check(50000, 0), 0);
}

TEST_F(PinOverlap, PadsOnRatsLevelsNeverOverlap) {
  SetLevel(2, 2, 14);
  ViaPad(3, 2, 2);
  ViaPad(1, 2, 2);
  Part(5);
  AddPart({{3, 20000, 0, 6, 0}});
  EXPECT_EQ(Check(20000, 0), 0);
}

TEST_F(PinOverlap, AStringEndOfAnyNetIsNothingForAPinWithoutNet) {
  AddString(6, 1, 1, {{kSigPointFirst, 20000, 0}, {kSigPointLine, 30000, 0}});
  Part(0);
  EXPECT_EQ(Check(20000, 0), 0);
}

TEST_F(PinOverlap, AStringPointOfAnotherNetRefusesAPinWithNet) {
  AddString(6, 1, 1, {{kSigPointFirst, 20000, 0}, {kSigPointLine, 30000, 0}});
  AddString(5, 1, 1, {{kSigPointFirst, 40000, 0}, {kSigPointLine, 45000, 0}});
  Part(5);
  EXPECT_EQ(Check(20000, 0), -4);
  EXPECT_EQ(Check(20000, 301), 0);  // outside the 600 box
  EXPECT_EQ(Check(40000, 0), 0);    // its own net
}

TEST_F(PinOverlap, FarCandidatesAreNotTestedHoweverLargeThePads) {
  SetAperture(2, 400000, 400000);
  Part(5);
  // Measured from the first pin at (900, 0); the second lies farther.
  AddVia(6, 1, 900 - 100001, 0);
  EXPECT_EQ(Check(900, 0), 0);
  AddVia(6, 1, 900 - 100000, 50);
  EXPECT_EQ(Check(900, 0), -3);
}

TEST_F(PinOverlap, AnUncomputableFilletIsIgnored) {
  // A straight run: the corner has no fillet.
  AddString(6, 1, 1, {{kSigPointFirst, 10000, 0}, {kSigPointFillet, 20000, 0, 500}, {kSigPointLine, 30000, 0}});
  Part(5);
  EXPECT_EQ(Check(20000, 0), 0);
}

TEST_F(PinOverlap, TheFirstNegativeCodeEndsTheCheck) {
  Part(5, 5);
  AddPart({{1, 20000, 0, 5, 0}});
  AddVia(7, 1, 20200, 0);
  // First pin onto its own net's pin (1), second onto another net's via.
  EXPECT_EQ(Check(20000, 0), -3);
}

}  // namespace
