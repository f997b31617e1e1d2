// A panel field opens its value box when the user puts the focus there, and
// only then: after the automatic void's confirmation closed, Qt handed the
// focus along the chain to the void panel's first field (the control that
// had it was disabled while the void ran) and the box came up by itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "keyin/quillet_test_hook.h"
#include "tests/program/sample_board_editor.h"

namespace {

using tolva::program::SampleBoardEditor;

constexpr int kAutoVoidMenu = 40238;
constexpr const char* kFirstField = "1399";  // the void panel's PIN clearance

struct ProgramPanelFocus : SampleBoardEditor {
  QLineEdit* field = nullptr;
  QLineEdit* next = nullptr;

  void SetUp() override {
    SampleBoardEditor::SetUp();
    QWidget* main = editor->MainWindow();
    main->activateWindow();
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(editor->MenuId(kAutoVoidMenu));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Settle();
    field = main->findChild<QLineEdit*>(kFirstField);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible());
  }

  void TearDown() override {
    if (editor) {
      editor->Click(editor->Pixel(0, 0), true, true);  // the void command's finish
      EXPECT_TRUE(editor->WaitIdle());
    }
    SampleBoardEditor::TearDown();
  }

  // Runs the step and counts the value boxes the panel opens meanwhile
  // (each left unanswered, as an escape).
  int BoxesDuring(const std::function<void()>& step) {
    int boxes = 0;
    quillet::SetBoxHook([&](quillet::KeyboardBox&) { ++boxes; });
    QApplication::setActiveWindow(editor->MainWindow());  // focus events need the window active
    step();
    tolva::test::PumpEventsUntil([&] { return boxes > 0; }, 400);
    quillet::SetBoxHook({});
    return boxes;
  }
};

TEST_F(ProgramPanelFocus, FocusPassedAlongTheChainOpensNoBox) {
  // A control just before the field in the chain has the focus and is
  // disabled, as the side menu's are while a command runs.
  auto* holder = new QPushButton("x", field->parentWidget());
  holder->show();
  QWidget::setTabOrder(holder, field);
  holder->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return holder->hasFocus(); }));
  EXPECT_EQ(BoxesDuring([&] { holder->setEnabled(false); }), 0);
  EXPECT_TRUE(field->hasFocus()) << "Qt passed the focus on";
  delete holder;
}

TEST_F(ProgramPanelFocus, AClickOrATabKeyIntoTheFieldOpensItsBox) {
  EXPECT_EQ(BoxesDuring([&] { QTest::mouseClick(field, Qt::LeftButton); }), 1) << "a click";
  editor->Settle();
  field->setFocus(Qt::ActiveWindowFocusReason);  // back on the field without a box
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return field->hasFocus(); }));
  EXPECT_EQ(BoxesDuring([&] { QTest::keyClick(field, Qt::Key_Tab); }), 1) << "a Tab key";
}

}  // namespace
