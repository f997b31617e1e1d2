// Point snapping and the opening dialog in the running program: a click near
// a pad or a line end during a point request is taken onto it; a design
// opened from the opening dialog's 開く is the one ファイル → ＰＣＢ読み込み opens.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QTimer>

#include "core/db/figures/figure_counts.h"
#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/startup.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_snap.h"
#include "platform/paths.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

// The settings bar's switch (148 lead-in, 149 edge) turned on as a designer
// clicks it.
void SwitchOn(Editor& editor, const char* id) {
  auto* box = editor.MainWindow()->findChild<QCheckBox*>(id);
  ASSERT_NE(box, nullptr) << id;
  if (!box->isChecked()) box->click();
  EXPECT_TRUE(box->isChecked()) << id;
}

// The board with levels 1 and 2 on physical layers 1 and 2, as a design set
// up in the level table has them: a loaded design links each level to the
// via layer of its physical layer, and the lands of pins and vias on a level
// are found through that link.
bool BoardOnLayers(DDMContext* ctx) {
  int32_t last = 0;
  LevelRec* levels = TLV_LevelRows(DDM_Open_LevelTable(ctx), &last);
  if (!levels || last < 2) return false;
  levels[1].layer = 1;
  levels[2].layer = 2;
  return BuildBoard(ctx);
}

// Editors that other people run on this machine are none of the test's
// business: no other instance is seen.
struct Program : ::testing::Test {
  void SetUp() override {
    START_SetInstanceLister([] { return std::vector<EditorInstance>{}; });
  }
  void TearDown() override { START_SetInstanceLister(nullptr); }
};
using ProgramSnap = Program;
using ProgramOpening = Program;

TEST_F(ProgramSnap, AClickNearAPadOrALineEndDuringAPointRequestIsTakenOntoIt) {
  const std::string file = tolva::test::TempDir() + "board.tpw";
  ASSERT_TRUE(SaveDesign(BoardOnLayers, file));
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(file));
  SwitchOn(editor, "148");
  SwitchOn(editor, "149");
  // エリア指定ズーム asks for a box: its first corner stays in the request
  // while the second is awaited.
  ASSERT_TRUE(editor.Menu("エリア指定ズーム"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  struct Case {
    int32_t x, y;  // the element's point
    QPoint off;    // the click's offset from its pixel
    int code;
    const char* what;
  } cases[] = {
      {kPartX, kPartY, {-3, 0}, SNAP_PIN, "3 pixels left of the first pad's centre"},
      {kPartX, kPartY, {0, 3}, SNAP_PIN, "3 pixels below it"},
      {kBoardW, 0, {-3, 0}, SNAP_EDGE, "on the outline 3 pixels from its corner"},
      {kDiagX1, kDiagY1, {2, -1}, SNAP_EDGE, "on the level-2 diagonal near its start"},
      {kViaX, kViaY, {1, 1}, SNAP_EDGE, "inside the figure via's pad"},
  };
  for (const Case& c : cases) {
    editor.Click(editor.Pixel(c.x, c.y) + c.off);
    DinRequest* req = DIN_TopRequest();
    ASSERT_EQ(DIN_GetItemCount(req), 1) << c.what;
    EXPECT_EQ(DIN_GetItemSnapKind(req, 1), c.code) << c.what;
    int x = 0, y = 0;
    DIN_GetItemSnapPoint(req, 1, &x, &y);
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
    // A right click takes the corner back.
    editor.Click(editor.Pixel(c.x, c.y), true);
    ASSERT_EQ(DIN_GetItemCount(DIN_TopRequest()), 0) << c.what;
  }
  // Away from everything: the input grid.
  editor.Click(editor.Pixel(kBoardW / 2, kBoardH / 2 + 2 * kMm));
  EXPECT_EQ(DIN_GetItemSnapKind(DIN_TopRequest(), 1), SNAP_GRID);
  editor.Click(editor.Pixel(0, 0), true);
  editor.Click(editor.Pixel(0, 0), true);
  EXPECT_TRUE(editor.WaitIdle());
}

// Clicks the named buttons of the dialog called name once it shows.
void AnswerDialog(const char* name, const char* button) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, name, button] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QDialog*>(w);
      if (!d || !d->isVisible() || d->objectName() != name) continue;
      timer->stop();
      timer->deleteLater();
      if (auto* b = d->findChild<QAbstractButton*>(button)) b->click();
      return;
    }
  });
  timer->start(10);
}

// What the view shows and what the design holds after an open.
struct Opened {
  QImage view;
  int32_t elements;
  FmtXY min, max;
  std::string title;
};

Opened Look(Editor& editor) {
  Opened o{editor.ViewImage(), 0, {}, {}, editor.MainWindow()->windowTitle().toStdString()};
  if (DDMContext* ctx = DDM_Open(ENGENV_WorkStore())) {
    o.elements = FIG_AllDataCount(ctx, &o.max, &o.min, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    DDM_Close(ctx);
  }
  return o;
}

TEST_F(ProgramOpening, OpenAtTheStartGivesTheDesignTheMenuOpens) {
  const std::string file = tolva::test::TempDir() + "board.tpw";
  ASSERT_TRUE(SaveDesign(BuildBoard, file));
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Opened fromMenu;
  {
    Editor editor;
    ASSERT_TRUE(editor.Started());
    ASSERT_TRUE(editor.OpenDesign(file));
    fromMenu = Look(editor);
  }
  Opened atStart;
  {
    // 開く in the opening dialog: the file kind, then the file.
    tolva::test::FileDialogScript::Answer(plat::WindowsPath(file));
    AnswerDialog("328", "1");
    Editor editor(START_OPEN);
    ASSERT_TRUE(editor.Started());
    atStart = Look(editor);
  }
  EXPECT_NE(atStart.title.find("board"), std::string::npos) << atStart.title;
  EXPECT_EQ(atStart.title, fromMenu.title);
  EXPECT_GT(atStart.elements, 0);
  EXPECT_EQ(atStart.elements, fromMenu.elements);
  EXPECT_EQ(atStart.min.x, fromMenu.min.x);
  EXPECT_EQ(atStart.max.y, fromMenu.max.y);
  EXPECT_GT(LitPixels(atStart.view), 1000) << "the design is drawn";
  EXPECT_EQ(DifferentPixels(atStart.view, fromMenu.view), 0);
}

// The opening dialog as the start shows it: whether 継続 may be pressed,
// then the window manager's close button pressed. The main window the start
// made, or null.
plat::Hwnd StartAndCloseTheOpeningDialog(bool* continueEnabled) {
  *continueEnabled = true;
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, continueEnabled] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QDialog*>(w);
      if (!d || !d->isVisible() || d->objectName() != "156") continue;
      timer->stop();
      timer->deleteLater();
      if (auto* b = d->findChild<QAbstractButton*>("1035")) *continueEnabled = b->isEnabled();
      d->close();
      return;
    }
  });
  timer->start(10);
  plat::Hwnd window = nullptr;
  EditorStart("", &window);
  return window;
}

TEST_F(ProgramOpening, TheTitleBarCloseLeavesAndContinueNeedsAWorkFile) {
  ProgramFolder();
  bool continueEnabled = true;
  EXPECT_EQ(StartAndCloseTheOpeningDialog(&continueEnabled), nullptr) << "no work file";
  EXPECT_FALSE(continueEnabled) << "nothing to continue";
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  plat::Hwnd window = StartAndCloseTheOpeningDialog(&continueEnabled);
  EXPECT_TRUE(continueEnabled);
  EXPECT_EQ(window, nullptr) << "the close leaves, it never continues";
  if (window) EditorFinish(window);
}

}  // namespace
