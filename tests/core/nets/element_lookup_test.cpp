#include "core/nets/element_lookup.h"

#include <gtest/gtest.h>

#include "core/nets/sig_status.h"
#include "tests/core/tables/via_board_fixture.h"

namespace {

struct ElementLookup : via_board::ViaBoard {
  void SetUp() override {
    ViaBoard::SetUp();
    Up();
  }
};

// Deleted records are passed over (a pin held by another designer counts as
// present); element 0 names nothing, even where a record carries it.
TEST_F(ElementLookup, PinsAndViasByElementNumber) {
  QNFigRec a = Pin(1, 0, 0, 1), b = Pin(1, 1000, 0, 1), held = Pin(1, 2000, 0, 1), none = Pin(1, 3000, 0, 1);
  a.elementNo = 7, b.elementNo = 8, held.elementNo = 9, none.elementNo = 0;
  b.status = kFigDeleted;
  held.status = kFigDeleted | kFigHeldByOther;
  QNFigRec* page = Part({a, b, held, none});
  EXPECT_EQ(QNPINSearch_tdm(ctx, 7), &page[0]);
  EXPECT_EQ(QNPINSearch_tdm(ctx, 8), nullptr);
  EXPECT_EQ(QNPINSearch_tdm(ctx, 9), &page[2]);
  EXPECT_EQ(QNPINSearch_tdm(ctx, 0), nullptr);

  SigVia* live = Via(2, 1, 0, 0);
  live->elementNo = 44;
  SigVia* gone = Via(3, 1, 500, 0);
  gone->elementNo = 45;
  gone->status |= kSigStsDeleted;
  EXPECT_EQ(DDM_SigViaCatch_tdm(ctx, 44), live);
  EXPECT_EQ(DDM_SigViaCatch_tdm(ctx, 45), nullptr);
  EXPECT_EQ(DDM_SigViaCatch_tdm(ctx, 0), nullptr);
  EXPECT_EQ(QNPINSearch_tdm(nullptr, 7), nullptr);
}

}  // namespace
