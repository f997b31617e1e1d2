// The automatic void's confirmation dialog run modally: both level texts
// shown, what each way out writes into the answer, the result 0 always, the
// dialog centred on the given point even off the screen's edge, the pointer
// put on 実行.
#include "editor/nets/auto_void_confirm_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>

#include "platform/clipboard.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace {

// Connects the confirmation to its real Qt window and records each pointer move through a hook in
// place of the desktop's pointer.
struct AutoVoidConfirmDialog : ::testing::Test {
  std::vector<QPoint> pointer;

  void SetUp() override {
    AutoVoidConfirm_SetWindow(AutoVoidConfirmDlg_Run, AutoVoidConfirmDlg_Centre);
    plat::ClipboardHooks hooks;
    hooks.pointer = [this](int x, int y) { pointer.emplace_back(x, y); };
    plat::SetClipboardHooks(hooks);
  }
  // The hook holds this fixture's address, so it must be gone before the fixture is destroyed. The
  // window functions are taken out as well.
  void TearDown() override {
    AutoVoidConfirm_SetWindow(nullptr, nullptr);
    plat::SetClipboardHooks({});
  }
  // The number is set right-aligned in three places with two blanks behind it, so level 3 reads "
  // 3  内層３" and level 12 reads " 12  BOTTOM".
  static AutoVoidConfirm Record(int cx, int cy) {
    AutoVoidConfirm c{};
    AutoVoidConfirm_SetLevel(c.sourceLevel, 3, plat::ToSjis("内層３").c_str());
    AutoVoidConfirm_SetLevel(c.outputLevel, 12, "BOTTOM");
    c.centreX = cx, c.centreY = cy;
    return c;
  }
  // Runs the dialog; 'steps' plays on it once it is up. The dialog's result.
  static int Run(AutoVoidConfirm& c, const std::function<void(QDialog*)>& steps) {
    bool played = false;
    // Queued before the modal call, which does not return until the dialog has ended; the timer
    // fires inside the dialog's own event loop. The ASSERT leaves only this lambda, so played
    // stays false and the check after the call fails too.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      steps(d);
      played = true;
    });
    const int result = AutoVoidConfirmDlg(nullptr, &c);
    EXPECT_TRUE(played);
    return result;
  }
  // The widgets carry their control numbers as object names, which is how the buttons and labels
  // are found.
  static QPushButton* Button(QWidget* d, int id) { return d->findChild<QPushButton*>(QString::number(id)); }
  static std::string Text(QWidget* d, int id) {
    auto* l = d->findChild<QLabel*>(QString::number(id));
    // A missing label gives a readable mismatch instead of a null pointer crash.
    return l ? l->text().toStdString() : "<none>";
  }
};

TEST_F(AutoVoidConfirmDialog, ShowsBothLevelTextsAndEachWayOutWritesItsAnswer) {
  const struct {
    const char* name;
    std::function<void(QDialog*)> out;
    const char* answer;
  } cases[] = {
      {"実行", [](QDialog* d) { Button(d, kAvcRun)->click(); }, "1"},
      {"ｷｬﾝｾﾙ", [](QDialog* d) { Button(d, kAvcCancel)->click(); }, "0"},
      {"close box", [](QDialog* d) { d->close(); }, "0"},
      {"Escape", [](QDialog* d) { d->reject(); }, "0"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    AutoVoidConfirm c = Record(700, 450);
    std::memcpy(c.answer, "1", 2);  // a stale answer is overwritten
    std::string source, output;
    const int result = Run(c, [&](QDialog* d) {
      // The texts are copied while the dialog is up, because the way out ends it.
      source = Text(d, kAvcSourceLevel);
      output = Text(d, kAvcOutputLevel);
      k.out(d);
      EXPECT_FALSE(d->isVisible()) << "the dialog has ended";
    });
    EXPECT_EQ(source, "  3  内層３");
    EXPECT_EQ(output, " 12  BOTTOM");
    EXPECT_STREQ(c.answer, k.answer);
    EXPECT_EQ(AutoVoidConfirm_Go(c), k.answer[0] == '1');
    // The result is the same for running and cancelling, so a caller has to read the answer
    // instead.
    EXPECT_EQ(result, 0);
  }
}

TEST_F(AutoVoidConfirmDialog, StandsCentredOnThePointEvenPartlyOffTheScreenWithThePointerOnRun) {
  // The second point lies so near the corner that the frame must start off the screen: a width of
  // 300 would put its left edge at 3 - 150 = -147. A dialog pushed back onto the screen would fail
  // here.
  for (QPoint centre : {QPoint(700, 450), QPoint(3, 2)}) {
    AutoVoidConfirm c = Record(centre.x(), centre.y());
    pointer.clear();
    QRect frame, run;
    Run(c, [&](QDialog* d) {
      // Both rectangles are taken before the click, in screen coordinates like the recorded
      // pointer.
      frame = d->frameGeometry();
      QPushButton* b = Button(d, kAvcRun);
      run = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
      b->click();
    });
    EXPECT_EQ(frame.left(), centre.x() - frame.width() / 2);
    EXPECT_EQ(frame.top(), centre.y() - frame.height() / 2);
    ASSERT_EQ(pointer.size(), 1u);
    EXPECT_TRUE(run.contains(pointer[0]));
  }
}

TEST(AutoVoidConfirmModel, OnlyTheTwoButtonsEndTheDialogAndANonZeroNumberGoesOn) {
  AutoVoidConfirm c{};
  // A number that belongs to neither button does not end the dialog.
  EXPECT_FALSE(AutoVoidConfirm_Command(c, 1769));
  EXPECT_FALSE(AutoVoidConfirm_Go(c)) << "an empty answer";
  std::memcpy(c.answer, "12", 3);
  EXPECT_TRUE(AutoVoidConfirm_Go(c));
  // The number and its blanks take 5 of the 63 characters, so 58 of the 100 x remain, and the
  // ending zero still fits.
  AutoVoidConfirm_SetLevel(c.sourceLevel, 1, std::string(100, 'x').c_str());
  EXPECT_EQ(std::strlen(c.sourceLevel), 63u) << "a long name is cut to the field";
}

TEST(AutoVoidConfirmModel, WithoutAWindowTheAnswerIsCancel) {
  AutoVoidConfirm_SetWindow(nullptr, nullptr);
  AutoVoidConfirm c{};
  // Starts from the answer that means run, so the check below passes only if the call itself has
  // overwritten it.
  std::memcpy(c.answer, "1", 2);
  EXPECT_EQ(AutoVoidConfirmDlg(nullptr, &c), 0);
  EXPECT_FALSE(AutoVoidConfirm_Go(c));
}

}  // namespace
