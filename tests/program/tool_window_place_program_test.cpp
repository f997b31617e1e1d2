// Where the floating tool windows open in the running program on the sample
// design: the window map (表示 → マップウィンドウ), the bulletin board (表示 →
// 掲示板), the via structure (VIA詳細表示) and the design information (ＰＣＢ
// 情報). None covers the main window's title, menu and button bars; those
// never placed before open level with the view's top.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include "dialogs/tools/map_model.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/info/via_stack_dialog.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/sample_board_editor.h"

namespace {

using namespace tolva::program;

struct ProgramToolWindowPlace : SampleBoardEditor {
  void TearDown() override {
    ViaStackDlg_SetScript({});
    SampleBoardEditor::TearDown();
  }
  // The view's top on the screen: the bars lie between it and the main
  // window's top.
  int ViewTop() const { return editor->View()->mapToGlobal(QPoint(0, 0)).y(); }
  QRect Bars() const {
    const QRect main = editor->MainWindow()->frameGeometry();
    return QRect(main.left(), main.top(), main.width(), ViewTop() - main.top());
  }
  void ExpectBesideTheView(const QRect& r, const char* what) const {
    EXPECT_FALSE(r.intersects(Bars())) << what << " at " << r.x() << "," << r.y() << " covers the bars";
    EXPECT_EQ(r.top(), ViewTop()) << what << ": never placed, it opens level with the view";
  }
};

QRect Frame(plat::Hwnd w) { return static_cast<QWidget*>(w)->frameGeometry(); }

TEST_F(ProgramToolWindowPlace, ToolWindowsNeverPlacedOpenBesideTheViewBelowTheBars) {
  ASSERT_GT(Bars().height(), 0);

  ASSERT_TRUE(editor->MenuId(175));  // マップウィンドウ
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return MAP_GetWindow() != nullptr; }));
  ExpectBesideTheView(Frame(MAP_GetWindow()), "the window map");
  // Its caption is the system's own name for it.
  EXPECT_EQ(static_cast<QWidget*>(MAP_GetWindow())->windowTitle().toStdString(), "ＷｉｎｄｏｗＭａｐ");
  ASSERT_TRUE(editor->MenuId(175));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return MAP_GetWindow() == nullptr; }));
  ASSERT_TRUE(editor->WaitIdle());

  ASSERT_TRUE(editor->Button(200));  // 掲示板
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return BBS_GetWindow() != nullptr; }));
  ExpectBesideTheView(Frame(BBS_GetWindow()), "the bulletin board");
  qobject_cast<QDialog*>(static_cast<QWidget*>(BBS_GetWindow()))->reject();  // ｷｬﾝｾﾙ
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return BBS_GetWindow() == nullptr; }));
  ASSERT_TRUE(editor->WaitIdle());

  QRect stack;
  ViaStackDlg_SetScript([&](ViaStackDialog& d) { stack = QRect(d.pos(), d.size()); });
  ASSERT_TRUE(editor->Button(213));  // VIA詳細表示
  constexpr const char* kPick = "構成を表示するＶＩＡまたはピンを指定して下さい";
  const FmtXY via{sample_board::kVias[0].x, sample_board::kVias[0].y};
  QPoint last;
  ASSERT_TRUE(Play(*editor, {{kPick, via.x, via.y}}, &last));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return !stack.isNull(); }));
  ASSERT_TRUE(Play(*editor, {{kPick, via.x, via.y, Press::kFinish}}, &last));
  ASSERT_TRUE(editor->WaitIdle());
  ExpectBesideTheView(stack, "the via structure");
}

TEST_F(ProgramToolWindowPlace, TheDesignInformationStaysOffTheBars) {
  QRect info;
  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "157" && w->isVisible()) {
        info = w->frameGeometry();
        static_cast<QDialog*>(w)->reject();
      }
  });
  look.start();
  ASSERT_TRUE(editor->MenuId(40037));  // ＰＣＢ情報
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return !info.isNull(); }));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_FALSE(info.intersects(Bars())) << "at " << info.x() << "," << info.y() << ", " << info.height() << " high";
}

}  // namespace
