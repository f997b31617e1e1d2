#include "core/nets/update_lookup.h"

#include <gtest/gtest.h>

#include "core/nets/sig_status.h"
#include "tests/core/tables/via_board_fixture.h"

namespace {

struct UpdateLookup : via_board::ViaBoard {
  void SetUp() override {
    ViaBoard::SetUp();
    Up();
  }
};

// A received update must reach a record whatever its marks: deleted ones
// (an unlock or a restore follows a delete) are found as well as held ones.
TEST_F(UpdateLookup, PinsAndViasAreFoundWhateverTheirStatus) {
  QNFigRec live = Pin(1, 0, 0, 1), gone = Pin(1, 1000, 0, 1), held = Pin(1, 2000, 0, 1), unnumbered = Pin(1, 3000, 0, 1);
  live.elementNo = 7, gone.elementNo = 8, held.elementNo = 9, unnumbered.elementNo = 0;
  gone.status = kFigDeleted;
  held.status = kFigDeleted | kFigHeldByOther;
  QNFigRec* first = Part({live, gone, held, unnumbered});
  // A second part reusing a number: the first part in list order wins.
  QNFigRec again = Pin(1, 5000, 0, 1);
  again.elementNo = 7;
  Part({again});

  SigVia* a = Via(2, 1, 0, 0);
  a->elementNo = 44;
  SigVia* b = Via(3, 1, 500, 0);
  b->elementNo = 45;
  b->status |= kSigStsDeleted;

  struct Case {
    int32_t elementNo;
    QNFigRec* pin;
    SigVia* via;
  } cases[] = {{7, &first[0], nullptr}, {8, &first[1], nullptr}, {9, &first[2], nullptr}, {44, nullptr, a},
               {45, nullptr, b},        {0, nullptr, nullptr},     {-1, nullptr, nullptr},    {12345, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elementNo);
    EXPECT_EQ(QNPINSearch_tzm(ctx, c.elementNo), c.pin);
    EXPECT_EQ(DDM_SigViaCatch_tzm(ctx, c.elementNo), c.via);
  }
  EXPECT_EQ(QNPINSearch_tzm(nullptr, 7), nullptr);
  EXPECT_EQ(DDM_SigViaCatch_tzm(nullptr, 44), nullptr);
}

}  // namespace
