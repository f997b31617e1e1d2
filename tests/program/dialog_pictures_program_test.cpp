// The dialogs' pictures and inert controls in the running program: each
// dialog opened from its menu shows its pictures at their sizes (the rule
// table keeps its corner picture hidden), and the Gerber output dialog shows
// its option-file row, base-size button and four boxes disabled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "platform/paths.h"
#include "tests/core/display/redraw_board.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

// Opens four dialogs in turn from their menu commands and checks each while it is up. The checks
// run from a polling timer, which finds the active modal dialog, compares its pictures and
// disabled controls with the table row, and closes it. The test body meanwhile pumps events until
// the timer has played and no modal widget remains, then goes on to the next row. Board gives the
// design a name and a library folder that exists on disk.
bool Board(DDMContext* ctx) {
  if (!redraw_board::Build(ctx, {8, 2, 10, 3})) return false;
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(env, &design);
  std::filesystem::create_directories(tolva::test::TempDir() + "lib/");
  ENV_SetPLBpathname(env, plat::WindowsPath(tolva::test::TempDir() + "lib/").c_str());
  return true;
}

// resource is the number the picture is looked up by, size is that of its pixmap, and hidden tells
// whether the widget itself is hidden.
struct Shown {
  int resource;
  QSize size;
  bool hidden;
};

TEST(ProgramDialogPictures, EachDialogFromItsMenuShowsItsPicturesAndInertControls) {
  const struct {
    const char* what;
    int menu, dialog, endCode;
    std::vector<Shown> pictures;
    std::vector<int> disabled;
  } cases[] = {
      {"DRC設定", 40246, 158, 2, {{358, {32, 32}, false}, {347, {96, 48}, false}}, {}},
      {"ルール表", 40242, 157, 0, {{350, {32, 32}, true}}, {}},
      {"旧部品変換",
       40328,
       175,
       0,
       {{358, {32, 32}, false}, {352, {64, 112}, false}, {313, {64, 56}, false}, {312, {40, 160}, false}},
       {}},
      {"ガーバーデータ作成", 40233, 131, 0, {}, {1106, 1031, 1050, 1060, 1061, 1062, 1063}},
  };
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  tolva::test::MsgBoxScript::AllowAll();
  for (const auto& c : cases) {
    bool played = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // The object name holds the dialog's number; toInt gives 0 for a name that is no number, so
      // such a dialog is passed over. The played flag keeps later ticks from checking the same
      // dialog twice.
      if (!dlg || played || dlg->objectName().toInt() != c.dialog) return;
      played = true;
      for (const Shown& s : c.pictures) {
        QLabel* pic = tolva::test::Picture(dlg, s.resource);
        ASSERT_NE(pic, nullptr) << c.what << ": " << s.resource;
        EXPECT_EQ(pic->pixmap().size(), s.size) << c.what << ": " << s.resource;
        EXPECT_EQ(pic->isHidden(), s.hidden) << c.what << ": " << s.resource;
      }
      for (int id : c.disabled) {
        // Only direct children are searched, so a control of the same number nested deeper is not
        // taken.
        QWidget* w = dlg->findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
        ASSERT_NE(w, nullptr) << c.what << ": " << id;
        EXPECT_TRUE(w->isVisible()) << c.what << ": " << id;
        EXPECT_FALSE(w->isEnabled()) << c.what << ": " << id;
      }
      // Closing with the row's own end code, 2 for the first and 0 for the others, lets the wait
      // below finish.
      dlg->done(c.endCode);
    });
    poll.start(20);
    ASSERT_TRUE(editor.MenuId(c.menu)) << c.what;
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return played && !QApplication::activeModalWidget(); }, 20000))
        << c.what;
    poll.stop();
    ASSERT_TRUE(editor.WaitIdle()) << c.what;
  }
}

}  // namespace
