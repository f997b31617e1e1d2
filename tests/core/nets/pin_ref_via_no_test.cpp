#include "core/nets/pin_ref_via_no.h"

#include <gtest/gtest.h>

#include "core/nets/sym_place.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

struct PinRefViaNo : select_test::SelectDesign {};

// The via number edit that calls it tells the members: the part pin it
// writes is told to that edit's sink alone.
TEST_F(PinRefViaNo, ThePartPinTakesTheViaNumberToldToTheSinkAlone) {
  SymPlace* part = AddPart({{1, 0, 0, -1, 40}, {1, 1000, 0, -1, 41}});
  auto* figures = static_cast<QNFigRec*>(DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure));
  void* pins = DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin);
  auto* partPins = reinterpret_cast<SymPin*>(static_cast<char*>(pins) + 16);
  partPins[1].elementNo = 71;
  figures[1].tableNo = 9;
  TZMC_TestTakeReports();
  tolva::test::RecordingSink sink;
  DDM_UpdatePin_SetPinRefViaNo(ctx, sink, figures, &figures[1]);
  EXPECT_EQ(partPins[1].viaNo, 9);
  EXPECT_EQ(sink.told, (std::vector<std::string>{"u:a5000:0/0:71"}));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());

  // An address between two of the page's records names no pin: nothing is
  // told.
  sink.told.clear();
  const auto* between = reinterpret_cast<const QNFigRec*>(reinterpret_cast<const char*>(&figures[1]) + 4);
  DDM_UpdatePin_SetPinRefViaNo(ctx, sink, figures, between);
  EXPECT_TRUE(sink.told.empty());
}

}  // namespace
