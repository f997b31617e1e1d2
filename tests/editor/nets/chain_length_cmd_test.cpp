// The chain length through the command thread on a routed net: the chain
// between two lines highlighted and measured, a single segment, a broken
// chain (message, beep, the end asked again with the start still marked)
// and the marks taken down again.
#include "editor/nets/chain_length_cmd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/records/sig_point.h"
#include "editor/edit/measure_panels.h"
#include "tests/editor/routing/route_cmd_fixture.h"

namespace {

constexpr int32_t kMm = 100000;
using tolva::test::PortCall;
constexpr int kStart = 159, kEnd = 160, kContinue = 60;

struct ChainCmd : tolva::test::RouteCmdFixture {
  SigStringData* s = nullptr;
  void SetUp() override {
    RouteCmdFixture::SetUp();
    // Three segments of 1 mm along y = 0 on level 1.
    s = Str({{0, 0}, {kMm, 0}, {2 * kMm, 0}, {3 * kMm, 0}});
    ASSERT_NE(s, nullptr);
  }
  ChainLengthPanelRec Panel() { return MeasureRecordGet<ChainLengthPanelRec>(PANEL_Record(main.get(), 96)); }
  // The points of s whose segment is marked as shown chain.
  std::vector<int> Shown() {
    std::vector<int> out;
    for (int k = 0; k < s->used; ++k)
      if (SigStringPoint(s, k)->marks & kSigPtMarkInUse) out.push_back(k);
    return out;
  }
  void PickAt(int32_t x, int type, int prompt) {
    ui->Points({{x, 0}});
    Wait(type, prompt);
  }
  int Beeps() { return int(ui->Calls(PortCall::kBeep).size()); }
};

TEST_F(ChainCmd, TheChainBetweenTwoLinesIsHighlightedMeasuredAndTakenDown) {
  ui->MenuRaw(40449);
  Wait(DIN_REQ_POINT, kStart);
  EXPECT_STREQ(Panel().netName, "no name");
  PickAt(-5 * kMm, DIN_REQ_POINT, kStart);  // nothing there: a beep, asked again
  EXPECT_EQ(Beeps(), 1);
  PickAt(kMm / 2, DIN_REQ_POINT, kEnd);
  EXPECT_STREQ(Panel().netName, "N");
  PickAt(5 * kMm / 2, DIN_REQ_CLICK, kContinue);
  EXPECT_DOUBLE_EQ(Panel().length, 3.0);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2})) << "the start line and the chain after it";
  ui->Click(true);
  Wait(DIN_REQ_POINT, kStart);
  EXPECT_TRUE(Shown().empty());
  EXPECT_STREQ(Panel().netName, "no name");
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(ChainCmd, OneSegmentShowsItsOwnLengthAndNothingElse) {
  ui->MenuRaw(40449);
  Wait(DIN_REQ_POINT, kStart);
  PickAt(3 * kMm / 2, DIN_REQ_POINT, kEnd);
  PickAt(3 * kMm / 2 + 100, DIN_REQ_CLICK, kContinue);
  EXPECT_DOUBLE_EQ(Panel().length, 1.0);
  EXPECT_EQ(Shown(), (std::vector<int>{1}));
  ui->Click(false);  // the right button ends the command
  Wait(DIN_REQ_NONE, 1);
  EXPECT_TRUE(Shown().empty()) << "nothing stays marked";
}

TEST_F(ChainCmd, ABrokenChainIsToldAndTheEndIsAskedAgain) {
  Str({{5 * kMm, 0}, {6 * kMm, 0}});  // the same net, not joined
  ui->MenuRaw(40449);
  Wait(DIN_REQ_POINT, kStart);
  PickAt(kMm / 2, DIN_REQ_POINT, kEnd);
  PickAt(11 * kMm / 2, DIN_REQ_POINT, kEnd);
  const std::vector<PortCall> boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "チェインが切れています");
  EXPECT_EQ(boxes[0].caption, "chain size");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Shown(), (std::vector<int>{0})) << "the start stays marked";
  ui->Back();
  Wait(DIN_REQ_POINT, kStart);
  EXPECT_TRUE(Shown().empty());
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
