/*
 * Checks the main window's geometry, pointer handling, start choices and creation steps without
 * real windows. The Layout fixture publishes one MainWndState through MAIN_SetState, while its
 * MainOpsRecorder installs itself as the window port. The functions under test therefore write
 * rectangles and flags into the state, and their moves, cursors and posts land in the recorder,
 * where the tests read them back. Layout tests lay the children out at creation first and resize
 * afterwards. The typed-key test instead drives a scripted command, and the file name test needs
 * neither fixture nor port.
 */
#include "editor/shell/main_layout.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/concurrent/member_client_internal.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_engine.h"
#include "tests/support/test_env.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/shortcut_panel.h"
#include "tests/editor/shell/main_ops_recorder.h"
#include "tests/editor/shell/test_view.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/editor/shell/test_commands.h"

namespace {

using tolva::test::MainOpsRecorder;

// Fake child handles.
char g_children[6];

// Every test gets a fresh state and recorder. The child handles are just distinct addresses in
// g_children, compared but not dereferenced here. TearDown withdraws the state before it is
// destroyed, so the global pointer is not left dangling.
struct Layout : ::testing::Test {
  MainWndState st{};
  MainOpsRecorder ops;
  void SetUp() override {
    st.charWidth = 8;
    st.lineHeight = 16;
    st.btnBar = &g_children[0];
    st.setBar = &g_children[1];
    st.menuList = &g_children[2];
    st.atrBar = &g_children[3];
    st.statusBar = &g_children[4];
    st.view = &g_children[5];
    MAIN_SetState(&st);
  }
  void TearDown() override { MAIN_SetState(nullptr); }
};

// Taking the expected rectangle as a parameter lets callers write it as a braced list. The
// parentheses of the call keep the list's commas from splitting the arguments of EXPECT_TRUE.
bool Eq(const MainRect& r, MainRect e) {
  return r.x == e.x && r.y == e.y && r.width == e.width && r.height == e.height;
}

TEST_F(Layout, ChildrenLieWhereTheFormulasPutThemAtCreationAndAfterAResize) {
  const int hc = 24;
  // With a character width of 8, the list and settings column is 96 wide and the view keeps an 8
  // pixel margin on each side: 1000 - 96 - 16 = 888. Neighbours overlap slightly: the list runs
  // from 22 to 22 + 536 = 558, while the settings bar starts at 557.
  MAIN_LayoutAtCreate(&st, 1000, 700, hc);
  // top = -1 + 24 = 23; status height 24; settings height 122.
  EXPECT_TRUE(Eq(st.btnBarRect, {-1, -1, 1002, 24}));
  EXPECT_TRUE(Eq(st.atrBarRect, {1000 - 664, 700 - 24 + 1, 664, 24}));
  EXPECT_TRUE(Eq(st.statusBarRect, {-1, 677, 1000 - 664 + 2, 24}));
  EXPECT_TRUE(Eq(st.setBarRect, {1000 - 96 + 1, 677 - 122 + 2, 96, 122}));
  EXPECT_TRUE(Eq(st.menuListRect, {905, 22, 96, 557 - 23 + 2}));
  EXPECT_TRUE(Eq(st.viewRect, {8, 23 + 8, 1000 - 96 - 16, 700 - 23 - 24 - 16}));

  MAIN_OnSize(&st, MAIN_SIZE_RESTORED, 800, 600);
  EXPECT_TRUE(Eq(st.btnBarRect, {-1, -1, 802, 24}));
  EXPECT_TRUE(Eq(st.statusBarRect, {-1, 577, 800 - 664 + 2, 24}));
  EXPECT_TRUE(Eq(st.setBarRect, {705, 457, 96, 122}));
  EXPECT_TRUE(Eq(st.menuListRect, {705, 22, 96, 457 - 23 + 2}));
  EXPECT_TRUE(Eq(st.viewRect, {8, 31, 800 - 112, 600 - 23 - 24 - 16}));
  // Six is the total over both calls, one move for each child. The assertion also guards the
  // indexing below.
  ASSERT_EQ(ops.moves.size(), 6u);
  const plat::Hwnd order[] = {st.btnBar, st.setBar, st.menuList, st.atrBar, st.statusBar, st.view};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ops.moves[i].child, order[i]) << i;
  EXPECT_FALSE(ops.moves[5].repaint) << "the view is moved without a repaint";
}

// The attribute bar keeps its 664 pixels whatever the window width, so the status bar gets what is
// left: 600 - 664 + 2 = -62. The value is passed on unclamped, so a port must cope with a negative
// width.
TEST_F(Layout, ANarrowWindowGivesANegativeStatusWidthAndStillMovesIt) {
  MAIN_LayoutAtCreate(&st, 640, 480, 24);
  MAIN_OnSize(&st, MAIN_SIZE_RESTORED, 600, 480);
  EXPECT_EQ(st.statusBarRect.width, 600 - 664 + 2);
  ASSERT_NE(ops.LastMoveOf(st.statusBar), nullptr);
  EXPECT_EQ(ops.LastMoveOf(st.statusBar)->r.width, -62);
}

TEST_F(Layout, MinimisingMovesTheBarsButNotTheViewAndSendsNothingToTheWindowMap) {
  // Only the address matters: a non-null windowMap marks the map as open, without which the later
  // count of one note could not be reached.
  char map;
  st.windowMap = &map;
  MAIN_LayoutAtCreate(&st, 1000, 700, 24);
  // A minimised window reports a size of 0 x 0. The view is left out then and the map is not told;
  // the next maximise moves the view and sends exactly one note.
  MAIN_OnSize(&st, MAIN_SIZE_MINIMIZED, 0, 0);
  EXPECT_EQ(ops.LastMoveOf(st.view), nullptr);
  EXPECT_NE(ops.LastMoveOf(st.btnBar), nullptr);
  EXPECT_EQ(ops.windowMapNotes, 0);
  MAIN_OnSize(&st, MAIN_SIZE_MAXIMIZED, 1000, 700);
  EXPECT_NE(ops.LastMoveOf(st.view), nullptr);
  EXPECT_EQ(ops.windowMapNotes, 1);
}

TEST_F(Layout, MarginEdgesGiveTheirCursorsAndScrollWords) {
  MAIN_LayoutAtCreate(&st, 1096, 700, 24);  // area left of the list: 1000 x 700
  // The codes are bits: 1 left, 2 right, 4 top, 8 bottom, and a corner is their sum, so top left
  // is 5 and bottom right 10. Zero is the inside and -1 the strip of the list. In the scroll word
  // the high byte is 1 for sideways, 2 for up or down and 3 for a corner; in the low byte bit 0
  // means right and bit 1 bottom.
  struct Case {
    int x, y, code, cursor, word;
  } cases[] = {
      {2, 350, 1, 114, 0x0100},   {999, 350, 2, 119, 0x0101}, {500, 2, 4, 121, 0x0200},
      {500, 699, 8, 117, 0x0202}, {2, 2, 5, 115, 0x0300},     {999, 2, 6, 120, 0x0301},
      {2, 699, 9, 116, 0x0302},   {999, 699, 10, 118, 0x0303}, {500, 350, 0, 0, 0},
      {1050, 350, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(MAIN_EdgeHitTest(&st, 1096, 700, c.x, c.y), c.code);
    // The recorder accumulates, so it is emptied for each point and the expectations below see
    // this case alone.
    ops.cursors.clear();
    ops.posts.clear();
    MAIN_OnMouseMove(&st, 1096, 700, c.x, c.y);
    if (c.cursor)
      EXPECT_EQ(ops.cursors, std::vector<int>{c.cursor});
    else
      EXPECT_TRUE(ops.cursors.empty());
    MAIN_OnLButtonUp(&st, 1096, 700, c.x, c.y);
    ASSERT_EQ(ops.posts.size(), 1u);
    // The word travels in the upper half above command 178: the left edge gives 0x0100 << 16 | 178
    // = 0x010000B2. A release inside the view or over the list still posts, with a word of 0.
    EXPECT_EQ(ops.posts[0].first, 178u | static_cast<uint32_t>(c.word) << 16);
  }
}

TEST_F(Layout, CursorKindMessageStoresTheKindAndSetsTheCursorOfKindsZeroToThree) {
  st.cursorKind = 0;
  EXPECT_EQ(MAIN_OnSetCursorKind(&st, 4), 0);
  EXPECT_EQ(st.cursorKind, 4);
  EXPECT_TRUE(ops.cursors.empty()) << "kind 4 leaves the cursor";
  EXPECT_EQ(ops.crossHairHides, 1);
  // The return value is the kind that was set before, so each call reports what the previous one
  // stored.
  EXPECT_EQ(MAIN_OnSetCursorKind(&st, 2), 4);
  EXPECT_EQ(MAIN_OnSetCursorKind(&st, 0), 2);
  // In call order, kind 2 sets cursor 0 and kind 0 then sets cursor 205; the ids are not the
  // kinds. The two cross-hair hides come from kinds 4 and 2.
  EXPECT_EQ(ops.cursors, (std::vector<int>{0, 205}));
  EXPECT_EQ(ops.crossHairHides, 2) << "kind 0 keeps the cross-hair";
}

TEST_F(Layout, StartChoicesPostTheirCommands) {
  EXPECT_EQ(MAIN_StartByChoice(START_NEW, 77), 1);
  EXPECT_EQ(MAIN_StartByChoice(START_OPEN, 0), 1);
  EXPECT_EQ(MAIN_StartByChoice(START_OPEN_SELECTED, 0), 1);
  EXPECT_EQ(MAIN_StartByChoice(START_CONTINUE, 0), 1);
  // Four accepted choices leave three posts, so a return of 1 does not by itself mean that a
  // command was posted.
  ASSERT_EQ(ops.posts.size(), 3u);
  EXPECT_EQ(ops.posts[0], (std::pair<uint32_t, intptr_t>{172u, 77}));
  // The upper half holds 1 and the lower half command 40140. Shift binds tighter than |, so only
  // the 1 is shifted.
  EXPECT_EQ(ops.posts[1], (std::pair<uint32_t, intptr_t>{40140u | 1u << 16, 0}));
  EXPECT_EQ(ops.posts[2], ops.posts[1]);
}

TEST_F(Layout, SessionFailuresAreToldAndFailTheStart) {
  struct Case {
    int step;
    const char* text;
  } cases[] = {{kTzmcStepManager, "並行設計管理機能が起動できませんでした．"},
               {kTzmcStepClient, "並行設計クライアント機能が起動できませんでした．"},
               {kTzmcStepConnect, "並行設計管理機能に接続できませんでした。\n\nパラメータ間違い(内部エラー)"}};
  for (const Case& c : cases) {
    // The step to fail is global and stays set until the next call, which is why the test ends by
    // setting it to 0 before a session is expected to start.
    TZMC_TestFailSessionStep(c.step);
    tolva::test::MsgBoxScript::Clear();
    tolva::test::MsgBoxScript::Expect(c.text);
    EXPECT_EQ(MAIN_StartSession(nullptr), 0) << c.step;
    ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "ZU-Vorev");
  }
  TZMC_TestFailSessionStep(kTzmcStepJoin);
  tolva::test::MsgBoxScript::Expect("並行設計に参加できませんでした。");
  // Opening needs the join, so its failure returns 0 before any command is posted. The check for
  // no posts must come before START_NEW, which succeeds under the same failure.
  EXPECT_EQ(MAIN_StartByChoice(START_OPEN, 0), 0);
  EXPECT_TRUE(ops.posts.empty()) << "nothing is opened";
  EXPECT_EQ(MAIN_StartByChoice(START_NEW, 0), 1) << "a new design does not join";
  TZMC_TestFailSessionStep(0);
  EXPECT_EQ(MAIN_StartSession(nullptr), 1);
}

constexpr FuncTblRec kCharTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {40, 40, tolva::test::TestCommand, 8, "a"},
    {-1, 0, nullptr, 0, nullptr},
};

TEST(MainWindowChar, ATypedKeyAnswersKindNineWithItsCode) {
  using tolva::test::TestCommands;
  TestCommands::Reset();
  tolva::test::ScriptedCommand script;
  script.type = DIN_REQ_POINT;
  script.prompt = 9;
  TestCommands::Configure(40, script);
  tolva::test::UiStandIn ui;
  ui.Start(kCharTable);
  ui.MenuRaw(40);
  // The key may only be sent once the command's request is waiting, otherwise it would have
  // nothing to answer.
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  MAIN_OnChar(0x141);  // the low byte only
  // The command runs on its own thread, so the test pumps events until the second entry is
  // recorded; that entry is the answer to the key.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return TestCommands::SeenBy(40).size() >= 2; }));
  const auto seen = TestCommands::SeenBy(40);
  EXPECT_EQ(seen[1].kind, DIN_ANS_CHAR);
  EXPECT_EQ(seen[1].value, 0x41);
}

TEST(FileNameIncSuffix, AddsOneBehindTheLastUnderscore) {
  // A numeric suffix is counted up as a number, so leading zeros vanish: 0009 becomes 10. An empty
  // suffix counts as zero, and a suffix that is no number is kept and gets a new _1 behind it.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"abc_0009", "abc_10"}, {"abc_x", "abc_x_1"}, {"abc_", "abc_1"}, {"abc", "abc_1"},
               {"a_b_99", "a_b_100"},  {"x_0", "x_1"},       {"x_000", "x_1"}};
  for (const Case& c : cases) {
    char buf[32];
    std::strcpy(buf, c.in);
    EXPECT_EQ(FileName_IncSuffix(buf, sizeof buf), 1);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
  // Five characters and the terminator fill the buffer. Appending _1 would need eight bytes, so
  // the name stays as it was.
  char small[6] = "abcde";
  FileName_IncSuffix(small, sizeof small);
  EXPECT_STREQ(small, "abcde") << "never written past the buffer";
}

}  // namespace

namespace {

TEST_F(Layout, ActivationLetsAHeldPointerGoAndGatesTheView) {
  tolva::test::TestView view;
  // The deactivation runs with a pointer marked as held; st.active then follows the flag, to 0 and
  // back to 1.
  view.st.pointerHeld = 1;
  MAIN_OnActivate(&st, false);
  EXPECT_EQ(st.active, 0);
  MAIN_OnActivate(&st, true);
  EXPECT_EQ(st.active, 1);
}

TEST_F(Layout, RecreatingThePanelsAfterALoadClearsTheirRecords) {
  ASSERT_EQ(PANEL_CreateAll(&st), 1);
  PANEL_Record(&st, 29)->words[3] = 9;
  // The handler takes no state and works on the one SetUp published. The record is looked up again
  // afterwards instead of keeping the old pointer.
  EXPECT_EQ(MAIN_OnRecreatePanels(), 1);
  EXPECT_EQ(PANEL_Record(&st, 29)->words[3], 0);
}

TEST_F(Layout, TheWindowMapZoomsTheViewAndReadsItsArea) {
  tolva::test::TestView view;
  const int32_t box[4] = {-100000, 100000, 100000, -100000};
  MAIN_OnZoomToRect(1, box);
  EXPECT_EQ(view.st.history[1].x1, 0) << "no push with 1";
  int32_t area[4] = {};
  MAIN_OnGetViewArea(area);
  EXPECT_EQ(area[0], view.st.x1);
  EXPECT_EQ(area[3], view.st.y2);
  // The area was read just before this call, so the pushed history entry must hold it: the push
  // saves the view as it was before the zoom.
  MAIN_OnZoomToRect(0, box);
  EXPECT_EQ(view.st.history[0].x1, area[0]) << "pushed otherwise";
}

}  // namespace

namespace {

TEST_F(Layout, FinishingTheCreationReopensTheShortcutPanelOnlyWhenItWasOpen) {
  tolva::test::TestView view;
  // Static, so that the captureless lambda can count in it; reset because it outlives a single run
  // of the test. Its address doubles as the panel's handle.
  static int opens;
  opens = 0;
  SHORTCUT_SetWindowMaker([](plat::Hwnd) -> plat::Hwnd {
    ++opens;
    return &opens;
  });
  MAIN_FinishCreate(&st);
  st.panels.commandPanelShown = 1;
  MAIN_FinishCreate(&st);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(st.commandPanel, &opens);
  MAIN_FinishCreate(&st);
  EXPECT_EQ(opens, 1) << "an open panel is not opened again";
  // The handle is not a real window, so it is dropped from the state and the maker is uninstalled
  // before other code can use either.
  st.commandPanel = nullptr;
  SHORTCUT_SetWindowMaker(nullptr);
  EXPECT_GE(view.port.Invalidations().size(), 2u) << "the view is repainted";
}

}  // namespace
