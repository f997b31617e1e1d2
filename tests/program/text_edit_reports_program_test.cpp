// The single-text delete, change and move in the running program, step by
// step: what they report to the other members (with the value that asks
// them to repaint the text at once), how they mark the text, what they
// repaint, and that the view shows the design after each step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "keyin/key_ids.h"
#include "tests/program/text_report_steps.h"

namespace {

using namespace tolva::program;

constexpr const char* kDeletePrompt = "削除する文字を指定して下さい";
constexpr const char* kConfirmPrompt = "よろしいですか？[Y|N]";
constexpr const char* kChangePrompt = "変更する文字を指定して下さい";
constexpr const char* kMovePrompt = "移動する文字を指定して下さい";
constexpr const char* kMoveToPrompt = "移動する位置を指定して下さい";

using ProgramTextEditReports = TextSteps;

TEST_F(ProgramTextEditReports, DeletePickDeclineConfirmAndBack) {
  ASSERT_TRUE(ed().MenuId(40092));
  ASSERT_TRUE(ed().WaitPrompt(kDeletePrompt)) << ed().Prompt();
  TZMC_TestTakeReports();

  // The pick: held, shown so, the hold told with the repaint value.
  EXPECT_EQ(Click(at, kConfirmPrompt), (std::vector<std::string>{"4:" + e + ",1"}));
  EXPECT_EQ(Text(no).status & kMarks, kTextHeld);
  ShowsDesign(at, __LINE__);

  // Declined: let go, told so and the members asked to redraw.
  EXPECT_EQ(Click(at, kDeletePrompt, true), (std::vector<std::string>{"5:" + e + ",1", "3:0/0"}));
  EXPECT_EQ(Text(no).status & kMarks, 0u);
  EXPECT_EQ(Text(no).status & kTextDeleted, 0u);
  ShowsDesign(at, __LINE__);

  // Picked again and confirmed: deleted, without a mark.
  Click(at, kConfirmPrompt);
  EXPECT_EQ(Click(at, kDeletePrompt), (std::vector<std::string>{"2:" + e + ",1", "3:0/0"}));
  EXPECT_NE(Text(no).status & kTextDeleted, 0u);
  EXPECT_EQ(Text(no).status & kMarks, 0u);
  ShowsDesign(at, __LINE__);

  // Back brings the text deleted last back as it was: held again, told
  // with its record, let go.
  port().Reset();
  ed().Click(at, true);
  ASSERT_TRUE(ed().WaitPrompt(kDeletePrompt));
  ed().Settle();
  const std::vector<TzmcReport> back = TZMC_TestTakeReports();
  EXPECT_EQ(Told(back), (std::vector<std::string>{"4:" + e + ",1", "3:" + e + "/1", "5:" + e + ",1", "3:0/0"}));
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[1].payload.size(), sizeof(TextRec));
  const TextRec restored = Text(no);
  EXPECT_EQ(restored.status & (kMarks | kTextDeleted), 0u);
  EXPECT_EQ(restored.x, first.x);
  EXPECT_EQ(String(restored), "TOLVA");
  ShowsDesign(at, __LINE__);

  // A second back ends the command.
  ed().Click(at, true);
  ASSERT_TRUE(ed().WaitIdle());
}

TEST_F(ProgramTextEditReports, ChangePickTypeAndLetGo) {
  // The string box answered: the picked text changed, then let go.
  quillet::ScriptAnswer({{"PCB1"}});
  ASSERT_TRUE(ed().MenuId(40155));
  ASSERT_TRUE(ed().WaitPrompt(kChangePrompt)) << ed().Prompt();
  TZMC_TestTakeReports();
  EXPECT_EQ(Click(at, kChangePrompt),
            (std::vector<std::string>{"4:" + e, "3:0/0", "3:" + e + "/1", "5:" + e, "3:0/0"}));
  EXPECT_EQ(String(Text(no)), "PCB1");
  EXPECT_EQ(Text(no).status & (kMarks | kTextDeleted), 0u);
  ShowsDesign(at, __LINE__);

  // The string box closed: the text let go as it was.
  quillet::ScriptAnswer({{}, quillet::kIdClose});
  EXPECT_EQ(Click(at, kChangePrompt), (std::vector<std::string>{"4:" + e, "3:0/0", "5:" + e, "3:0/0"}));
  EXPECT_EQ(String(Text(no)), "PCB1");
  EXPECT_EQ(Text(no).status & (kMarks | kTextDeleted), 0u);
  ShowsDesign(at, __LINE__);
  ed().Click(at, true);
  ASSERT_TRUE(ed().WaitIdle());
}

TEST_F(ProgramTextEditReports, MovePickPlaceAndBack) {
  ASSERT_TRUE(ed().MenuId(40091));
  ASSERT_TRUE(ed().WaitPrompt(kMovePrompt)) << ed().Prompt();
  TZMC_TestTakeReports();

  // The pick: in use (following the cursor, not drawn), the hold told.
  EXPECT_EQ(Click(at, kMoveToPrompt), (std::vector<std::string>{"4:" + e + ",1"}));
  EXPECT_NE(Text(no).status & kTextInUse, 0u);

  // Put down 10 mm to the right: its record told, let go, the members asked
  // to redraw.
  const QPoint to = ed().Pixel(first.x + 10 * kMm, first.y);
  const std::vector<std::string> placed = Click(to, kMovePrompt);
  EXPECT_EQ(placed, (std::vector<std::string>{"3:" + e + "/1", "5:" + e + ",1", "3:0/0"}));
  EXPECT_EQ(Text(no).x, first.x + 10 * kMm);
  EXPECT_EQ(Text(no).status & (kMarks | kTextDeleted), 0u);
  ShowsDesign(to, __LINE__);

  // Back at the pick step: the moved text held again, a copy of it as it
  // was stored on its level, the moved one deleted.
  const std::vector<std::string> back = Click(to, kMovePrompt, true);
  EXPECT_EQ(back, (std::vector<std::string>{"4:" + e + ",1", "1:0", "2:" + e + ",1", "3:0/0"}));
  EXPECT_NE(Text(no).status & kTextDeleted, 0u);
  std::vector<Found> live;
  for (const Found& f : Texts())
    if (!(f.rec.status & kTextDeleted)) live.push_back(f);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].rec.x, first.x);
  EXPECT_EQ(live[0].rec.status & kMarks, 0u);
  ShowsDesign(to, __LINE__);
  ed().Click(to, true);
  ASSERT_TRUE(ed().WaitIdle());
}

// Back from the destination: the picked text given back as it was, let go.
TEST_F(ProgramTextEditReports, MovePickAndBackFromTheDestination) {
  ASSERT_TRUE(ed().MenuId(40091));
  ASSERT_TRUE(ed().WaitPrompt(kMovePrompt)) << ed().Prompt();
  TZMC_TestTakeReports();
  Click(at, kMoveToPrompt);
  EXPECT_EQ(Click(at, kMovePrompt, true), (std::vector<std::string>{"5:" + e + ",1", "3:0/0"}));
  const TextRec back = Text(no);
  EXPECT_EQ(std::memcmp(&back, &first, sizeof back), 0) << "not as it was";
  ShowsDesign(at, __LINE__);
  ed().Click(at, true);
  ASSERT_TRUE(ed().WaitIdle());
}

}  // namespace
