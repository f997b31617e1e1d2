// The signal copy panel made alone: its defaults, the sub-mode and copy-mode
// buttons with their answers, the note of the same-net copy shown once, the
// count through the value box, and the box and polygon buttons kept off in
// concurrent design.
#include "editor/routing/sig_copy_panel.h"

#include <gtest/gtest.h>

#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PanelAnswerOf;
using tolva::test::PanelHarness;
using Answer = std::pair<int, int>;
// The pair holds an answer code and the value sent with it. The buttons tried here all answer
// value 0, so the tests must read the record's words to tell which one was pressed.
constexpr Answer kPanelAnswer{DIN_ANS_PANEL, 0};

struct SigCopyPanelTest : ::testing::Test {
  void SetUp() override { ASSERT_EQ(DINinitialize(nullptr), 1); }
  // Concurrent mode, the scripted answers and the expected message boxes live outside the fixture,
  // so they are put back here or they would reach the next test.
  void TearDown() override {
    ENGENV_SetConcurrentMode(0);
    quillet::ClearScript();
    tolva::test::MsgBoxScript::Clear();
    DINending();
  }
};

TEST_F(SigCopyPanelTest, ButtonsSetTheirValuesAnswerAndTheSameNetNoteShowsOnce) {
  PanelHarness fresh(kSigCopyTemplate, kSigCopyPanelNo);
  EXPECT_EQ(fresh.record.words[0], 1);
  EXPECT_EQ(fresh.Text(kSigCopyCountEdit), "1");
  EXPECT_TRUE(fresh.Checked(kSigCopyChainRadio));
  EXPECT_TRUE(fresh.Checked(kSigCopyCurNetRadio));

  struct Case {
    int id;
    int word;
    int32_t value;
  };
  // Chain and current net are checked at the start, so they come last in their groups and each
  // click is a real change: word 1 goes 2, 3, 1 and word 2 goes 2, 0.
  const Case cases[] = {{kSigCopyBoxRadio, 1, 2},     {kSigCopyPolygonRadio, 1, 3}, {kSigCopyChainRadio, 1, 1},
                        {kSigCopyFigureRadio, 2, 2},  {kSigCopyCurNetRadio, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(PanelAnswerOf([&] { fresh.Click(c.id); }), kPanelAnswer);
    EXPECT_EQ(fresh.record.words[c.word], c.value);
    EXPECT_TRUE(fresh.Checked(c.id));
  }
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());

  // One expected note covers both clicks. The second click still answers, but the count of shown
  // boxes has to stay at 1.
  tolva::test::MsgBoxScript::Expect("［同ネット複写］");
  EXPECT_EQ(PanelAnswerOf([&] { fresh.Click(kSigCopySameNetRadio); }), kPanelAnswer);
  EXPECT_EQ(fresh.record.words[2], 1);
  EXPECT_EQ(PanelAnswerOf([&] { fresh.Click(kSigCopySameNetRadio); }), kPanelAnswer) << "no second note";
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
}

TEST_F(SigCopyPanelTest, TheCountComesFromTheValueBox) {
  PanelHarness p(kSigCopyTemplate, kSigCopyPanelNo);
  // The answer is queued before the focus, because focusing the edit opens the value box at once.
  quillet::ScriptAnswer({{"12"}});
  p.Focus(kSigCopyCountEdit);
  EXPECT_EQ(p.record.words[0], 12);
  EXPECT_EQ(p.Text(kSigCopyCountEdit), "12");
  quillet::ScriptAnswer({{}, 1101});  // the close key: the count stays
  p.Focus(kSigCopyCountEdit);
  EXPECT_EQ(p.record.words[0], 12);
}

TEST_F(SigCopyPanelTest, BoxAndPolygonStayOffInConcurrentDesign) {
  // Set before the panel is made, since the enabled states are read with no later show to refresh
  // them.
  ENGENV_SetConcurrentMode(1);
  PanelHarness p(kSigCopyTemplate, kSigCopyPanelNo);
  EXPECT_TRUE(p.Enabled(kSigCopyChainRadio));
  EXPECT_FALSE(p.Enabled(kSigCopyBoxRadio));
  EXPECT_FALSE(p.Enabled(kSigCopyPolygonRadio));
  EXPECT_TRUE(p.Enabled(kSigCopyFigureRadio));
}

}  // namespace
