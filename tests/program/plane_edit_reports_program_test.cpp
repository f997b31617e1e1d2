// The plane edit command in the running program, step by step: what its
// vertex and void modes report to the other members, how they mark the
// plane, what they repaint, and that the view shows the design after each
// step that ends an edit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "core/db/planes/plane_record.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/option_panels.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/plane_steps.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;
using namespace tolva::program::plane_steps;

constexpr const char* kPickToEdit = "編集する塗り込みを指定して下さい";
constexpr const char* kPickCorner = "コーナーを指定して下さい";
constexpr const char* kPickTarget = "移動先を指定して下さい";
constexpr const char* kPickVoid = "ボイドを指定して下さい";
constexpr const char* kPickVoidTo = "移動する位置を指定して下さい";
constexpr int kPlaneEdit = 40371;

struct PlaneEditSteps : PlaneSteps {
  // The command started; it opens in the corner move.
  void Start() {
    ASSERT_TRUE(ed().MenuId(kPlaneEdit));
    ASSERT_TRUE(ed().WaitPrompt(kPickToEdit)) << ed().Prompt();
  }
  // The panel's mode button clicked; the mode's first prompt waits.
  void ModeButton(int id, const char* next) {
    TZMC_TestTakeReports();
    port().Reset();
    auto* panel = static_cast<QWidget*>(PANEL_Window(MAIN_GetState(), kPlaneEditPanelNo));
    ASSERT_NE(panel, nullptr);
    auto* button = panel->findChild<QAbstractButton*>(QString::number(id));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return button->isEnabled(); }));
    button->click();
    ASSERT_TRUE(ed().WaitPrompt(next)) << ed().Prompt();
  }
  // A click at (x, y) mm; the command's next prompt waits.
  void ClickAt(int32_t x, int32_t y, const char* next) {
    TZMC_TestTakeReports();
    port().Reset();
    at = ed().Pixel(x * kMm, y * kMm);
    ed().Click(at);
    ASSERT_TRUE(ed().WaitPrompt(next)) << ed().Prompt();
  }
  void FinishTo(const char* next) {
    TZMC_TestTakeReports();
    port().Reset();
    ed().Click(at, true, true);
    ASSERT_TRUE(ed().WaitPrompt(next)) << ed().Prompt();
  }
  void BackTo(const char* next) {
    TZMC_TestTakeReports();
    port().Reset();
    ed().Click(at, true);
    ASSERT_TRUE(ed().WaitPrompt(next)) << ed().Prompt();
  }
  int32_t Right() { return Plane() ? Plane()->area[2] : -1; }
  int32_t Records() { return Plane() ? Plane()->cnt : -1; }
};

using ProgramPlaneEditModeReports = PlaneEditSteps;

TEST_F(ProgramPlaneEditModeReports, CornerMovedTakenBackMovedAgainAndFinished) {
  Start();

  // The pick: marked, locked, the members asked to redraw; its area drawn.
  ClickAt(40, 5, kPickCorner);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + e, "3:0/0"}));
  EXPECT_EQ(Marks(), kMarks);
  ExpectRepaints(1, 0);
  const QPoint picked = at;
  ed().Settle();
  const QImage held = ed().ViewImage();

  // The corner and where it goes: the plane changes at once, the members
  // hear nothing yet.
  ClickAt(55, 5, kPickTarget);
  EXPECT_TRUE(Reports().empty());
  ClickAt(58, 5, kPickCorner);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Right(), 58 * kMm);
  EXPECT_EQ(Marks(), kMarks);

  // Back: the corner where it was, still nothing told; the moved outline,
  // drawn at once beyond the plane's old area, is gone: the view is as it
  // was at the pick.
  at = picked;
  BackTo(kPickCorner);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Right(), 55 * kMm);
  EXPECT_EQ(Marks(), kMarks);
  ed().Settle();
  EXPECT_EQ(DifferentPixelsBesides(ed().ViewImage(), held, at), 0);

  // Moved again and the mode finished: the plane as it stands, its unlock,
  // the redraw request; one repaint of the plane.
  ClickAt(55, 5, kPickTarget);
  ClickAt(58, 5, kPickCorner);
  FinishTo(kPickToEdit);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"3:" + e + "/0", "5:" + e, "3:0/0"}));
  EXPECT_EQ(Right(), 58 * kMm);
  EXPECT_EQ(Marks(), 0u);
  ExpectRepaints(1, 0);
  ExpectViewShowsDesign(ed(), at);

  // The command ends: nothing held, nothing told.
  Finish();
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Marks(), 0u);
}

TEST_F(ProgramPlaneEditModeReports, PickedAndFinishedUnchanged) {
  Start();
  ClickAt(40, 5, kPickCorner);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + e, "3:0/0"}));
  FinishTo(kPickToEdit);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"3:" + e + "/0", "5:" + e, "3:0/0"}));
  EXPECT_EQ(Right(), 55 * kMm);
  EXPECT_EQ(Marks(), 0u);
  ExpectRepaints(1, 0);
  ExpectViewShowsDesign(ed(), at);
  Finish();
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ProgramPlaneEditModeReports, VoidDeletedAndFinished) {
  Start();
  ClickAt(40, 5, kPickCorner);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + e, "3:0/0"}));
  const int32_t records = Records();

  // Another mode: the plane stays held, nothing is told.
  ModeButton(kPeVoidDelete, kPickVoid);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Marks(), kMarks);

  ClickAt(42, 12, kSure);
  EXPECT_TRUE(Reports().empty());
  ClickAt(42, 12, kPickVoid);
  EXPECT_TRUE(Reports().empty());
  EXPECT_LT(Records(), records) << "the island gone";

  // Back: the island again, shown at once and told at the end.
  BackTo(kPickVoid);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Records(), records);
  ExpectRepaints(1, 0);
  ClickAt(42, 12, kSure);
  ClickAt(42, 12, kPickVoid);
  EXPECT_LT(Records(), records);

  FinishTo(kPickToEdit);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"3:" + e + "/0", "5:" + e, "3:0/0"}));
  EXPECT_EQ(Marks(), 0u);
  ExpectRepaints(1, 0);
  ExpectViewShowsDesign(ed(), at);
  Finish();
  EXPECT_TRUE(Reports().empty());
}

// The void move keeps the picked point from its pick to its target within
// the command's run: the island goes by the two clicks' difference, and only
// there is it caught again.
TEST_F(ProgramPlaneEditModeReports, VoidMovedByTheDifferenceOfItsTwoPoints) {
  Start();
  ClickAt(40, 5, kPickCorner);
  const int32_t records = Records();

  ModeButton(kPeVoidMove, kPickVoid);
  ClickAt(42, 12, kPickVoidTo);
  ClickAt(45, 13, kPickVoid);
  EXPECT_EQ(Records(), records);
  EXPECT_TRUE(Reports().empty());

  // The island's left side now runs at 45 mm: a click on its old place
  // catches nothing, one on the new place asks to delete it.
  ModeButton(kPeVoidDelete, kPickVoid);
  ClickAt(42, 12, kPickVoid);
  ClickAt(45, 14, kSure);
  ClickAt(45, 14, kPickVoid);
  EXPECT_LT(Records(), records) << "the moved island deleted";

  FinishTo(kPickToEdit);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"3:" + e + "/0", "5:" + e, "3:0/0"}));
  Finish();
}

// The modes the walks above do not reach, each on a fresh board: picked in
// the corner move, switched to the mode, changed, taken back, changed again
// and finished. Every change shows at once and is told only at the finish.
struct Act {
  enum Kind { kClick, kBack, kFinish } kind;
  int32_t x, y;      // mm, for a click
  const char* next;  // the prompt after it
  int records;       // the plane's records after it, less those at the pick
};
struct ModeWalk {
  const char* name;
  int mode;
  const char* first;  // the mode's first prompt
  std::vector<Act> acts;
};

constexpr const char* kPickLine = "ラインを指定して下さい";
constexpr const char* kAddCorner = "コーナーを追加して下さい";
constexpr const char* kFirstPoint = "１点目を指定して下さい";
constexpr const char* kSecondPoint = "２点目を指定して下さい";

struct ProgramPlaneEditModeWalks : PlaneEditSteps, ::testing::WithParamInterface<ModeWalk> {};

TEST_P(ProgramPlaneEditModeWalks, ChangeBackChangeAgainAndFinish) {
  const ModeWalk& w = GetParam();
  Start();
  ClickAt(40, 5, kPickCorner);
  const int32_t records = Records();
  ModeButton(w.mode, w.first);
  for (const Act& a : w.acts) {
    switch (a.kind) {
      case Act::kClick: ClickAt(a.x, a.y, a.next); break;
      case Act::kBack: BackTo(a.next); break;
      case Act::kFinish: FinishTo(a.next); break;
    }
    EXPECT_EQ(Records() - records, a.records) << "after the act at (" << a.x << ", " << a.y << ")";
    if (std::string(a.next) != kPickToEdit) {
      EXPECT_TRUE(Reports().empty());
    }
  }
  EXPECT_EQ(Reports(), (std::vector<std::string>{"3:" + e + "/0", "5:" + e, "3:0/0"}));
  EXPECT_EQ(Marks(), 0u);
  ExpectViewShowsDesign(ed(), at);
  Finish();
  EXPECT_TRUE(Reports().empty());
}

const ModeWalk kWalks[] = {
    {"CornerAdd", kPeCornerAdd, kPickLine,
     {{Act::kClick, 45, 5, kAddCorner, 0},
      {Act::kClick, 45, 2, kPickLine, 1},
      {Act::kBack, 0, 0, kPickLine, 0},
      {Act::kClick, 45, 5, kAddCorner, 0},
      {Act::kClick, 45, 2, kPickLine, 1},
      {Act::kFinish, 0, 0, kPickToEdit, 1}}},
    {"CornerDelete", kPeCornerDelete, kPickCorner,
     {{Act::kClick, 55, 20, kSure, 0},
      {Act::kClick, 55, 20, kPickCorner, -1},
      {Act::kBack, 0, 0, kPickCorner, 0},
      {Act::kClick, 55, 20, kSure, 0},
      {Act::kClick, 55, 20, kPickCorner, -1},
      {Act::kFinish, 0, 0, kPickToEdit, -1}}},
    {"ChainDelete", kPeChainDelete, kFirstPoint,
     {{Act::kClick, 45, 5, kSecondPoint, 0},
      {Act::kClick, 55, 12, kSure, 0},
      {Act::kClick, 55, 12, kFirstPoint, -1},
      {Act::kBack, 0, 0, kFirstPoint, 0},
      {Act::kClick, 45, 5, kSecondPoint, 0},
      {Act::kClick, 55, 12, kSure, 0},
      {Act::kClick, 55, 12, kFirstPoint, -1},
      {Act::kFinish, 0, 0, kPickToEdit, -1}}},
    {"MakeUp", kPeMakeup, kPickLine,
     {{Act::kClick, 45, 20, kAddCorner, 0},
      {Act::kClick, 40, 24, kAddCorner, 1},
      {Act::kClick, 50, 24, kAddCorner, 2},
      {Act::kBack, 0, 0, kAddCorner, 1},
      {Act::kClick, 50, 24, kAddCorner, 2},
      {Act::kFinish, 0, 0, kPickLine, 2},
      {Act::kFinish, 0, 0, kPickToEdit, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Modes, ProgramPlaneEditModeWalks, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<ModeWalk>& i) { return std::string(i.param.name); });

}  // namespace
