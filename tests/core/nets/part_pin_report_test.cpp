#include "core/nets/part_pin_report.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/nets/sym_place.h"
#include "tests/core/select/select_fixture.h"

namespace {

// A part with three pins; the second repeats the first's pin number, so it
// has no part pin of its own.
struct PartPinReport : select_test::SelectDesign {};

TEST_F(PartPinReport, ReportsThePartPinsOfTheKeyAndKeepsTheWorkWords) {
  SymPlace* part = AddPart({{1, 0, 0, -1, 40}, {1, 1000, 0, -1, 41}, {1, 2000, 0, -1, 42}});
  auto* figures = static_cast<QNFigRec*>(DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure));
  void* pins = DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin);
  auto* partPins = reinterpret_cast<SymPin*>(static_cast<char*>(pins) + 16);
  figures[1].pinNo = figures[0].pinNo;
  for (int k = 0; k < 3; ++k) {
    partPins[k].elementNo = 70 + k;
    figures[k].work = 500 + k;
  }
  partPins[1].kind = 2;
  TZMC_TestTakeReports();
  DDM_UpdatePin_SendSymPin(ctx, figures, 1, pins);
  std::vector<int32_t> reported;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    EXPECT_EQ(r.operation, kTzmcUpdate);
    EXPECT_EQ(r.dataCode, kPageCodeSymPin);
    EXPECT_EQ(r.payload.size(), size_t(kSymPinBytes));
    reported.push_back(r.elementNo);
  }
  // Figure record 2 is part pin 1, whose kind is not the key.
  EXPECT_EQ(reported, (std::vector<int32_t>{70}));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(figures[k].work, 500 + k);
  DDM_UpdatePin_SendSymPin(ctx, figures, 2, pins);
  ASSERT_EQ(TZMC_TestTakeReports().size(), 1u);
}

}  // namespace
