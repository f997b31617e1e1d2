// The single-text delete, change and move, the box text delete and move, and
// the place's take back, in the running program, step by step: what they report to the other members (with the value that asks
// them to repaint the text at once), how they mark the text, what they
// repaint, and that the view shows the design after each step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/shell/din_request.h"
#include "keyin/key_ids.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/live_design.h"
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

TEST_F(ProgramTextEditReports, BoxDeleteDeclineConfirmAndBack) {
  ASSERT_TRUE(ed().MenuId(40172));
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_BOX));
  TZMC_TestTakeReports();
  const std::initializer_list<QPoint> box = {ed().Pixel(4 * kMm, 29 * kMm), ed().Pixel(8 * kMm, 34 * kMm)};

  // The box: its text held and told so, then the members' redraw request.
  EXPECT_EQ(Clicks(box, DIN_REQ_CLICK), (std::vector<std::string>{"4:" + e, "3:0/0"}));
  EXPECT_EQ(Text(no).status & kMarks, kTextHeld);
  ShowsDesign(at, __LINE__);

  // Declined: let go and told so.
  EXPECT_EQ(Clicks({at}, DIN_REQ_BOX, true), (std::vector<std::string>{"5:" + e, "3:0/0"}));
  EXPECT_EQ(Text(no).status & (kMarks | kTextDeleted), 0u);
  ShowsDesign(at, __LINE__);

  // Boxed again and confirmed: deleted, without a mark, told as the single
  // delete tells it (no let-go and redraw before the delete).
  Clicks(box, DIN_REQ_CLICK);
  EXPECT_EQ(Clicks({at}, DIN_REQ_BOX), (std::vector<std::string>{"2:" + e, "3:0/0"}));
  EXPECT_NE(Text(no).status & kTextDeleted, 0u);
  EXPECT_EQ(Text(no).status & kMarks, 0u);
  ShowsDesign(at, __LINE__);

  // Back offers the deletion back; taken, the text is told back with its record.
  EXPECT_TRUE(Clicks({at}, DIN_REQ_CLICK, true).empty());
  port().Reset();
  ed().Click(at);
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_BOX));
  ed().Settle();
  const std::vector<TzmcReport> back = TZMC_TestTakeReports();
  EXPECT_EQ(Told(back), (std::vector<std::string>{"3:" + e + "/1", "3:0/0"}));
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back[0].payload.size(), sizeof(TextRec));
  EXPECT_EQ(Text(no).status & (kMarks | kTextDeleted), 0u);
  EXPECT_EQ(String(Text(no)), "TOLVA");
  ShowsDesign(at, __LINE__);

  ed().Click(at, true, true);
  ASSERT_TRUE(ed().WaitIdle());
}

// The box move holds its texts from the box to the let-go: one lock, each
// move told with the record, one unlock; the operation back gives the text
// its record from before the last move under its own number.
TEST_F(ProgramTextEditReports, BoxMoveTwiceBackAndLetGo) {
  ASSERT_TRUE(ed().MenuId(40171));
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_BOX));
  TZMC_TestTakeReports();
  const auto box = {ed().Pixel(4 * kMm, 29 * kMm), ed().Pixel(8 * kMm, 34 * kMm)};
  const std::vector<std::string> held = {"4:" + e, "3:0/0"};
  EXPECT_EQ(Clicks(box, DIN_REQ_FROM_TO), held);
  EXPECT_EQ(Text(no).status & kMarks, kTextHeld);
  ShowsDesign(*(box.end() - 1), __LINE__);

  // Each move: the text told with its record, the members asked to redraw;
  // it stays held.
  const std::vector<std::string> move = {"3:" + e + "/1", "3:0/0"};
  const QPoint from = ed().Pixel(10 * kMm, 10 * kMm), to = ed().Pixel(20 * kMm, 5 * kMm);
  EXPECT_EQ(Clicks({from, to}, DIN_REQ_FROM_TO), move);
  EXPECT_EQ(Text(no).x, first.x + 10 * kMm);
  EXPECT_EQ(Text(no).status & kMarks, kTextHeld);
  EXPECT_EQ(port().wholes.load(), 0);  // the view shows the from-to rubber line
  const std::vector<std::string> design = LiveDesign();
  const QPoint further = ed().Pixel(22 * kMm, 5 * kMm);
  EXPECT_EQ(Clicks({to, further}, DIN_REQ_FROM_TO), move);
  EXPECT_EQ(Text(no).x, first.x + 12 * kMm);

  // Back asks; yes gives the text its record from before the last move and
  // lets the box go.
  port().Reset();
  ed().Click(at, true);
  ed().Settle();
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(Clicks({at}, DIN_REQ_BOX), (std::vector<std::string>{"3:" + e + "/1", "5:" + e, "3:0/0"}));
  ASSERT_EQ(Texts().size(), 1u) << "no record stored anew";
  EXPECT_EQ(Text(no).x, first.x + 10 * kMm);
  EXPECT_EQ(Text(no).y, first.y - 5 * kMm);
  EXPECT_EQ(Text(no).status & (kMarks | kTextDeleted), 0u);
  EXPECT_EQ(LiveDesign(), design) << "the last move taken back";
  ShowsDesign(at, __LINE__);

  // Boxed again and let go without a move: one lock, one unlock.
  const auto again = {ed().Pixel(14 * kMm, 24 * kMm), ed().Pixel(18 * kMm, 29 * kMm)};
  EXPECT_EQ(Clicks(again, DIN_REQ_FROM_TO), held);
  EXPECT_EQ(Clicks({at}, DIN_REQ_BOX, true), (std::vector<std::string>{"5:" + e, "3:0/0"}));
  EXPECT_EQ(Text(no).status & kMarks, 0u);
  ShowsDesign(at, __LINE__);

  ed().Click(at, true, true);
  ASSERT_TRUE(ed().WaitIdle());
}

// Two texts placed, then back and yes twice: each takes the text placed last
// back out of the design (told as the delete command tells a deletion), the
// design as it was before that text; a third back ends the command.
TEST_F(ProgramTextEditReports, PlaceTwoThenEachTakenBack) {
  quillet::ScriptAnswer({{"TX1"}});
  quillet::ScriptAnswer({{"TX2"}});
  for (int i = 0; i < 3; ++i) quillet::ScriptAnswer({{}});  // escaped: back
  const std::vector<std::string> before = LiveDesign();
  ASSERT_TRUE(ed().MenuId(40090));
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  ed().Settle();
  TZMC_TestTakeReports();

  EXPECT_EQ(Clicks({ed().Pixel(20 * kMm, 20 * kMm)}, DIN_REQ_POINT).size(), 2u) << "TX1 registered";
  const std::string tx1 = std::to_string(Texts().back().rec.elementNo);
  const std::vector<std::string> one = LiveDesign();
  ASSERT_EQ(one.size(), before.size() + 1);
  Clicks({ed().Pixel(20 * kMm, 10 * kMm)}, DIN_REQ_CLICK);  // TX2, then back's question
  const std::string tx2 = std::to_string(Texts().back().rec.elementNo);
  ASSERT_NE(tx1, tx2);

  // Yes: the text placed last held, deleted, let go, the redraw request.
  EXPECT_EQ(Clicks({at}, DIN_REQ_CLICK), (std::vector<std::string>{"4:" + tx2 + ",1", "2:" + tx2 + ",1", "3:0/0"}));
  EXPECT_EQ(LiveDesign(), one);
  port().Reset();
  ed().Click(at);
  ASSERT_TRUE(ed().WaitIdle());
  EXPECT_EQ(Told(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + tx1 + ",1", "2:" + tx1 + ",1", "3:0/0"}));
  EXPECT_EQ(LiveDesign(), before);
  ShowsDesign(at, __LINE__);
}

}  // namespace
