#include "core/nets/part_pin_report.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/nets/sym_place.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

// A part with three pins; the second repeats the first's pin number, so it
// has no part pin of its own.
struct PartPinReport : select_test::SelectDesign {};

TEST_F(PartPinReport, TellsThePartPinsOfTheKeyToItsSinkAndKeepsTheWorkWords) {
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
  tolva::test::RecordingSink sink;
  DDM_UpdatePin_SendSymPin(ctx, sink, figures, 1, pins);
  // Figure record 2 is part pin 1, whose kind is not the key.
  EXPECT_EQ(sink.told, (std::vector<std::string>{"u:a5000:0/0:70"}));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(figures[k].work, 500 + k);
  // Told to the members as they were told before: the whole part pin.
  DDM_UpdatePin_SendSymPin(ctx, EditSink_Members(), figures, 2, pins);
  const std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].operation, kTzmcUpdate);
  EXPECT_EQ(r[0].elementNo, 71);
  EXPECT_EQ(r[0].payload.size(), size_t(kSymPinBytes));
}

}  // namespace
