// The trace-editing board itself: two nets, one with a filleted string from
// a pin to a blind via, and what one via-number update there reports.
#include <gtest/gtest.h>

#include <cstring>

#include "core/nets/connection_via_numbers.h"
#include "core/nets/route_end_checks.h"
#include "core/nets/sig_register.h"
#include "core/tables/defvia_table.h"
#include "tests/core/editops/route_board.h"

namespace {

// Net 1: a pin at (0, 0), a string on level 1 from it with a fillet of 200
// at (1000, 0) up to a blind via (holes of layers 1-2) at (1000, 1000).
// Net 2: a straight string on level 2 and a pin of its own.
struct Board : route_board::RouteBoard {
  SigVia* via = nullptr;
  QNFigRec* pin = nullptr;
  void SetUp() override {
    RouteBoard::SetUp();
    SetDrills(1, {2});
    Up();
    pin = PartPin1({Plain(), 0, 0, 1, 40});
    tolva::test::StringBuf s(3);
    s.Add(kSigPointFirst, 0, 0).Add(kSigPointFillet, 1000, 0, 200).Add(kSigPointLine, 1000, 1000);
    s.head()->level = 1;
    Net(1);
    ASSERT_GT(DDM_RegistorSigLine(ctx, s.data(), 1, "N", ""), 0);
    QNViaTblRec blind{};
    blind.defViaNo = 1;
    blind.drlNo = 2;
    for (int v = 1; v <= 2; ++v) blind.apt[v] = Unconnected(v);
    via = Via(1, TVT_AddViaTblRec(ctx, &blind), 1000, 1000);
    via->elementNo = 41;
    Line(2, 2, 5000, 0, 9000, 0);
    PartPin1({3, 9000, 0, 2, 42});
    Reports();
  }
};

TEST_F(Board, TwoNetsWithAFilletedStringABlindViaAndAPin) {
  EXPECT_EQ(DDM_SigLineSamePointCheck(ctx, 1, 1000, 1000, 1), 1);
  EXPECT_EQ(DDM_SigLineSamePointCheck(ctx, 1, 800, 0, 1), 1);  // the fillet's tangent point
  EXPECT_EQ(DDM_SigLineSamePointCheck(ctx, 2, 9000, 0, 2), 1);
  EXPECT_EQ(+Via(via->viaNo)->drlNo, 2);
}

TEST_F(Board, OneViaNumberUpdateIsReportedByteForByte) {
  const int32_t old = via->viaNo;
  ASSERT_EQ(DDM_SigTmpLine_DefViaViaNoUpdate(ctx, view, 1, 2, 1000, 1000), 1);
  ASSERT_NE(via->viaNo, old);
  EXPECT_EQ(Word(via->viaNo, 1), Connected(1));
  EXPECT_EQ(Word(via->viaNo, 2), Connected(2));

  // The via as it was: length 36, kind 4, status 0, the old row, physical
  // net 0 (as the board makes its vias), no pin, a reserved word, element 41,
  // the centre.
  unsigned char want[36] = {};
  const int32_t words[] = {0, old, 0, 0, 0, 41, 1000, 1000};
  want[0] = 36;
  want[2] = 4;
  std::memcpy(want + 4, words, sizeof words);
  const auto r = Reports();
  ASSERT_EQ(r.size(), 1u);  // no pin near the via
  EXPECT_EQ(route_board::Head(r[0]), (route_board::ReportHead{kTzmcRegister, 0x2060u, 1, 1, 1, 2, 1, 0}));
  EXPECT_EQ(r[0].payload, std::vector<unsigned char>(want, want + sizeof want));
  ASSERT_EQ(port.Paints().size(), 1u);
  EXPECT_EQ(port.Paints()[0].wParam, 0xA5041u);
}

}  // namespace
