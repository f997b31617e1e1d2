// The text split through the command thread, the dialog answered by a
// scripted window: the two pieces and where the second one stands (turned
// with the text, missing glyphs adding nothing), the refusals, cancel, the
// finish that asks for the next text, and the moves with their back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/text_kind.h"
#include "core/tables/text_line_table.h"
#include "editor/nets/text_split_model.h"
#include "editor/shell/din_request.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/parts/text_test_fixture.h"

namespace {

using tolva::test::PortCall;

constexpr int kMenu = 40334, kPromptSplit = 96, kPromptMoveText = 27, kPromptMoveTo = 18;

// The scripted dialog: clicks before character 'at' and presses OK, or
// cancels; what it was shown is kept.
struct Script {
  static inline int at = 2;
  static inline bool cancel = false;
  static inline int runs = 0;
  static inline std::string shown;
  static int Run(plat::Hwnd, TextSplitParam* p) {
    // Two-character texts of these tests are split in their middle.
    if (TextSplit_CharCount(p->text) == 2) at = 1;
    ++runs;
    shown = p->text;
    if (cancel) return 1;
    TextSplit_Click(*p, at);
    TextSplit_Ok(*p);
    return 1;
  }
};

struct TextSplitCmd : tolva::test::CommandThread<tolva::test::TextFixture> {
  void SetUp() override {
    CommandThread::SetUp();
    Script::at = 2, Script::cancel = false, Script::runs = 0, Script::shown.clear();
    TextSplit_SetWindow(&Script::Run);
  }
  void TearDown() override {
    TextSplit_SetWindow(nullptr);
    CommandThread::TearDown();
  }
  static std::string Str(const TextRec& t) {
    std::string s;
    for (int i = 0; i < t.count; ++i) s += char(t.codes[i]);
    return s;
  }
  // The live texts as "string@x,y".
  std::vector<std::string> Live() {
    std::vector<std::string> out;
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) {
      if (!(t.status & kTextDeleted))
        out.push_back(Str(t) + "@" + std::to_string(t.x) + "," + std::to_string(t.y));
      return true;
    });
    return out;
  }
  void SplitAt(int32_t x, int32_t y) {
    ui->MenuRaw(kMenu);
    Wait(DIN_REQ_POINT, kPromptSplit);
    ui->Points({{x, y}});
    Wait(DIN_REQ_POINT, kPromptMoveText);
  }
  int32_t Gap() { return TTL_GetFontGap(ctx, 1); }
};

TEST_F(TextSplitCmd, FiveCharactersSplitBetweenTheSecondAndThirdGiveTwoAndThree) {
  const int32_t no = Put(1, "ABIAB", 10, 20);
  TZMC_TestTakeReports();
  SplitAt(15, 25);
  EXPECT_EQ(Script::shown, "ABIAB");
  const TextRec& first = Rec(no);
  EXPECT_EQ(Str(first), "AB") << "the record keeps its element number";
  const int32_t advance = 20 + Gap() + 20 + Gap();  // 'A' and 'B' advance 20 each
  const std::vector<std::string> live = Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[1], "IAB@" + std::to_string(10 + advance) + ",20");
  int16_t level = 0;
  const TextRec* second = nullptr;
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t l, TextRec& t) {
    if (t.elementNo != no) second = &t, level = l;
    return true;
  });
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(level, 1);
  EXPECT_GT(second->elementNo, no);
  EXPECT_EQ(second->height, first.height);
  EXPECT_EQ(second->flags, first.flags);
  // Held while the dialog asks, the second piece registered, the first
  // updated while still held, then let go.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + std::to_string(no), "3:flush",
                                                 "1:" + std::to_string(second->elementNo), "3:" + std::to_string(no),
                                                 "5:" + std::to_string(no), "3:flush"}));
  // Right after a split no other command may close this one.
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0);
}

TEST_F(TextSplitCmd, TheSecondPieceFollowsTheTurnAndMissingGlyphsAddNothing) {
  TextRec turned = Make("AB", 100, 100, 32, 90000u << 8);
  const int32_t no = Put(1, turned);
  SplitAt(Rec(no).corner[1].x - 5, Rec(no).corner[1].y + 5);
  std::vector<std::string> live = Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[1], "B@100," + std::to_string(100 + 20 + Gap())) << "turned by 90 degrees: up";
  ui->Space();  // the next text to split
  Wait(DIN_REQ_POINT, kPromptSplit);
  // "A", then a double-byte code no font has (an unassigned row, so a font
  // read from the font file by an earlier test cannot give it a glyph), then
  // "B": only A advances.
  const int32_t other = Put(2, "A\x85\x40" "B", 300, 20);
  Script::at = 2;
  ui->Points({{305, 25}});
  Wait(DIN_REQ_POINT, kPromptMoveText);
  ASSERT_EQ(Rec(other).count, 2);
  EXPECT_EQ(Rec(other).codes[1], 0x8540);
  live = Live();
  EXPECT_EQ(live.back(), "B@" + std::to_string(300 + 20 + Gap()) + ",20");
}

TEST_F(TextSplitCmd, NoTextBeepsOneCharacterIsRefusedAndCancelAsksAgain) {
  const int32_t one = Put(1, "A", 10, 20), two = Put(1, "AB", 200, 20);
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_POINT, kPromptSplit);
  ui->Points({{-500, -500}});
  Wait(DIN_REQ_POINT, kPromptSplit);
  EXPECT_EQ(ui->Calls(PortCall::kBeep).size(), 1u);
  tolva::test::MsgBoxScript::Expect("分割できません");
  ui->Points({{15, 25}});
  Wait(DIN_REQ_POINT, kPromptSplit);
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "分割できません 他の文字を指定して下さい");
  EXPECT_EQ(boxes[0].caption, "文字分割");
  EXPECT_EQ(Script::runs, 0);
  Script::cancel = true;
  ui->Points({{205, 25}});
  Wait(DIN_REQ_POINT, kPromptSplit);
  EXPECT_EQ(Script::runs, 1);
  EXPECT_EQ(Str(Rec(two)), "AB");
  EXPECT_EQ(Rec(two).status & (kTextHeld | kTextInUse), 0u);
  EXPECT_EQ(Live().size(), 2u);
  EXPECT_EQ(Str(Rec(one)), "A");
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(TextSplitCmd, AfterASplitAFinishAsksForTheNextTextAndASecondFinishEnds) {
  Put(1, "AB", 10, 20);
  SplitAt(15, 25);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptSplit);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(TextSplitCmd, AMoveIsTakenBackOnceAtTheNextPick) {
  const int32_t no = Put(1, "AB", 10, 20);
  const std::string e = std::to_string(no);
  SplitAt(15, 25);
  TZMC_TestTakeReports();
  ui->Points({{15, 25}});
  Wait(DIN_REQ_POINT, kPromptMoveTo);
  EXPECT_TRUE(Rec(no).status & kTextInUse);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + e})) << "held while it follows the cursor";
  ui->Points({{115, 125}});
  Wait(DIN_REQ_POINT, kPromptMoveText);
  EXPECT_EQ(Rec(no).x, 115) << "the origin where the click put the cursor";
  EXPECT_EQ(Rec(no).y, 125);
  EXPECT_EQ(Rec(no).status & (kTextInUse | kTextHeld), 0u);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"3:" + e, "5:" + e, "3:flush"}));
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptMoveText);
  EXPECT_EQ(Rec(no).x, 10);
  EXPECT_EQ(Rec(no).y, 20);
  EXPECT_EQ(Rec(no).status & (kTextInUse | kTextHeld), 0u);
  // The kept edit given back: the text told once, with its record from
  // before the move, then the redraw request; no hold is taken for it.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"3:" + e, "3:flush"}));
  ui->Back();  // nothing more to take back
  Wait(DIN_REQ_POINT, kPromptMoveText);
  EXPECT_EQ(Rec(no).x, 10);
  TZMC_TestTakeReports();
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptSplit);
}

TEST_F(TextSplitCmd, ATerminateWhileATextIsOnTheCursorPutsItDown) {
  const int32_t no = Put(1, "AB", 10, 20);
  SplitAt(15, 25);
  ui->Points({{15, 25}});
  Wait(DIN_REQ_POINT, kPromptMoveTo);
  TZMC_TestTakeReports();
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(Rec(no).status & (kTextInUse | kTextHeld | kTextDeleted), 0u);
  EXPECT_EQ(Rec(no).x, 10);
  // Put down unchanged: let go only.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"5:" + std::to_string(no), "3:flush"}));
}

}  // namespace
