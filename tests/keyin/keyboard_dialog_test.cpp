// The keyboard box's window under the offscreen platform: opened by the entry
// functions, driven by typed keys, input-method commits and clicks.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include "platform/clipboard.h"
#include "keyin/key_button.h"
#include "keyin/keyboard_dialog.h"
#include "keyin/quillet_history.h"
#include "tests/keyin/keyin_fixture.h"

namespace quillet::test {
namespace {

using tolva::test::Beeps;

KeyboardDialog* OpenDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<KeyboardDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

template <typename T = QWidget>
T* Child(QWidget* dlg, int id) {
  T* w = dlg->findChild<T*>(QString::number(id));
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}

void Commit(QWidget* edit, const QString& text) {
  QInputMethodEvent ev;
  ev.setCommitString(text);
  QApplication::sendEvent(edit, &ev);
}

class KeyboardDialogTest : public KeyinTest {
 protected:
  // Calls 'call' (which opens a box) while 'script' drives the open dialog;
  // a box the script leaves open is escaped so the test never hangs.
  int WithDialog(const std::function<void(KeyboardDialog*)>& script, const std::function<int()>& call) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      KeyboardDialog* dlg = OpenDialog();
      ran = dlg != nullptr;
      if (!dlg) return;
      script(dlg);
      if ((dlg = OpenDialog())) dlg->Press(kIdEsc);
    });
    int result = call();
    EXPECT_TRUE(ran) << "no keyboard box was shown";
    return result;
  }
};

TEST_F(KeyboardDialogTest, OpensWithPromptAcceptsTypedAndClickedKeys) {
  param_->pos_x = 123;
  param_->pos_y = 77;
  int32_t v = 0;
  int result = WithDialog(
      [](KeyboardDialog* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QString("画面キーボード"));
        EXPECT_EQ(Child<QLabel>(dlg, kIdPrompt)->text(), QString("数値を入力してください"));
        EXPECT_EQ(dlg->pos(), QPoint(123, 77));
        auto* edit = Child<QPlainTextEdit>(dlg, kIdEdit);
        QTest::keyClicks(edit, "-4x");  // x is not a digit: dropped
        QTest::mouseClick(Child(dlg, kIdDigit0 + 2), Qt::LeftButton);
        EXPECT_EQ(edit->toPlainText(), QString("-42"));
        EXPECT_FALSE(Child(dlg, kIdLetterA)->isEnabled());
        QTest::keyClick(edit, Qt::Key_Return);
      },
      [&] { return QuilletInteger(nullptr, &v, -100, 100, 1, 0); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(v, -42);
  EXPECT_EQ(param_->pos_x, 123);
  EXPECT_EQ(HistoryEntries(param_.get()), std::vector<std::string>{"-42"});
}

TEST_F(KeyboardDialogTest, JapaneseCommitIsTypedAndShownReadably) {
  param_->display_flags = kShowLists | kShowSymbols;
  for (const char* s : {"コンデンサ", "抵抗"}) PushRegisteredEntry(param_.get(), 1, plat::ToSjis(s));
  PushRegisteredEntry(param_.get(), 2, plat::ToSjis("電源"));
  char buf[32] = "";
  int result = WithDialog(
      [](KeyboardDialog* dlg) {
        auto* edit = Child<QPlainTextEdit>(dlg, kIdEdit);
        Commit(edit, "抵抗Ω");
        QTest::mouseClick(Child(dlg, kIdDigit0 + 1), Qt::LeftButton);
        EXPECT_EQ(edit->toPlainText(), QString("抵抗Ω1"));
        EXPECT_EQ(Child<QComboBox>(dlg, kIdCombo1)->count(), 2);
        QImage shot = dlg->grab().toImage();
        EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + "/keyboard_box.png"));
        QTest::keyClick(edit, Qt::Key_Return);
      },
      [&] { return QuilletString(nullptr, buf, 31, 0, 0); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(std::string(buf), plat::ToSjis("抵抗Ω1"));
  // The check saw each double-byte character as lead * 256 + trail.
  EXPECT_EQ(CheckCalls().front(), (std::pair<int, int>{0x92EF, 0}));
}

TEST_F(KeyboardDialogTest, RefusedCommitBeepsAndLeavesTheEditAlone) {
  char buf[16] = "";
  WithDialog(
      [](KeyboardDialog* dlg) {
        auto* edit = Child<QPlainTextEdit>(dlg, kIdEdit);
        Commit(edit, "表");
        EXPECT_EQ(edit->toPlainText(), QString());
        Commit(edit, "😀");  // no CP932 code at all
        EXPECT_EQ(edit->toPlainText(), QString());
      },
      [&] { return QuilletString(nullptr, buf, 15, 0, 1); });
  EXPECT_EQ(Beeps(), (std::vector<unsigned>{plat::MB_OK, plat::MB_OK}));
}

TEST_F(KeyboardDialogTest, RegisterChoosesTheClickedList) {
  param_->display_flags = kShowLists;
  char buf[16] = "";
  WithDialog(
      [](KeyboardDialog* dlg) {
        auto* edit = Child<QPlainTextEdit>(dlg, kIdEdit);
        QTest::keyClicks(edit, "C12");
        QTest::mouseClick(Child(dlg, kIdReg), Qt::LeftButton);
        EXPECT_EQ(Child<QLabel>(dlg, kIdPrompt)->text(), QString("登録1または2をクリックしてください"));
        QWidget* combo2 = Child(dlg, kIdCombo2);
        QTest::mouseClick(dlg, Qt::LeftButton, {}, combo2->geometry().center());
        EXPECT_EQ(Child<QLabel>(dlg, kIdPrompt)->text(), QString("文字列を入力してください"));
        EXPECT_EQ(Child<QComboBox>(dlg, kIdCombo2)->currentText(), QString("C12"));
      },
      [&] { return QuilletString(nullptr, buf, 15, 0, 0); });
  EXPECT_EQ(param_->list_count[1], 1);
  EXPECT_STREQ(param_->list[1][0], "C12");
  EXPECT_EQ(param_->list_count[0], 0);
}

TEST_F(KeyboardDialogTest, OptionalAreasFollowTheDisplayFlags) {
  char buf[16] = "";
  WithDialog(
      [this](KeyboardDialog* dlg) {
        int plain = dlg->height();
        QTest::mouseClick(Child(dlg, kIdSymbolRow), Qt::LeftButton);
        EXPECT_TRUE(Child(dlg, kIdSpecialFirst)->isVisible());
        EXPECT_GT(dlg->height(), plain);
        QTest::mouseClick(Child(dlg, kIdListArea), Qt::LeftButton);
        EXPECT_TRUE(Child(dlg, kIdCombo1)->isVisible());
        EXPECT_EQ(param_->display_flags, kShowLists | kShowSymbols);
        QPoint a = Child(dlg, kIdLetterA)->pos();
        QTest::mouseClick(Child(dlg, kIdLayout), Qt::LeftButton);  // QWERTY: A moves to the second row
        EXPECT_EQ(Child(dlg, kIdLetterA)->pos(), a + QPoint(10, 20));
      },
      [&] { return QuilletString(nullptr, buf, 15, 0, 0); });
  EXPECT_EQ(param_->key_layout, kLayoutQwerty);
}

TEST_F(KeyboardDialogTest, HistoryDialogInsertsTheChosenString) {
  for (const char* s : {"R1", "C7"}) {
    int n = AddHistoryEntry(param_.get(), s);
    param_->history_count = n;
  }
  char buf[16] = "";
  int result = WithDialog(
      [](KeyboardDialog* dlg) {
        QTimer::singleShot(0, [] {
          for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "102" && w->isVisible()) {
              auto* list = w->findChild<QListWidget*>("1001");
              ASSERT_NE(list, nullptr);
              EXPECT_EQ(list->count(), 2);
              list->setCurrentRow(1);
              QTest::keyClick(list, Qt::Key_Return);
            }
        });
        QTest::mouseClick(Child(dlg, kIdLog), Qt::LeftButton);
        EXPECT_EQ(Child<QPlainTextEdit>(dlg, kIdEdit)->toPlainText(), QString("R1"));
        QTest::mouseClick(Child(dlg, kIdEnter), Qt::LeftButton);
      },
      [&] { return QuilletString(nullptr, buf, 15, 0, 0); });
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(buf, "R1");
}

TEST_F(KeyboardDialogTest, PasteGoesThroughTheInsertionFilter) {
  plat::SetClipboardText("12abc");
  int32_t v = 0;
  int result = WithDialog(
      [](KeyboardDialog* dlg) {
        auto* edit = Child<QPlainTextEdit>(dlg, kIdEdit);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->toPlainText(), QString("12"));
        QTest::mouseClick(Child(dlg, kIdPaste), Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Return);
      },
      [&] { return QuilletInteger(nullptr, &v, 0, 10000, 1, 0); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(v, 1212);
}

TEST_F(KeyboardDialogTest, RightClickEndsTheBox) {
  struct Case {
    Qt::MouseButtons held;
    int want;
  } cases[] = {{Qt::NoButton, 0}, {Qt::LeftButton, 2}};
  for (const Case& c : cases) {
    char buf[16] = "keep";
    int result = WithDialog(
        [&](KeyboardDialog* dlg) {
          QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), dlg->mapToGlobal(QPointF(3, 3)),
                            Qt::RightButton, c.held | Qt::RightButton, Qt::NoModifier);
          QApplication::sendEvent(dlg, &press);
          EXPECT_FALSE(dlg->isVisible());
        },
        [&] { return QuilletString(nullptr, buf, 15, 1, 0); });
    EXPECT_EQ(result, c.want);
    EXPECT_STREQ(buf, "keep");
  }
}

TEST_F(KeyboardDialogTest, CaretMovedInTheWidgetIsWhereKeysInsert) {
  char buf[16] = "";
  WithDialog(
      [](KeyboardDialog* dlg) {
        auto* edit = Child<QPlainTextEdit>(dlg, kIdEdit);
        Commit(edit, "表示");
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::mouseClick(Child(dlg, kIdLetterA), Qt::LeftButton);
        EXPECT_EQ(edit->toPlainText(), QString("表A示"));
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->toPlainText(), QString("A示"));
        EXPECT_EQ(dlg->Box().Text(), plat::ToSjis("A示"));
      },
      [&] { return QuilletString(nullptr, buf, 15, 0, 0); });
}

}  // namespace
}  // namespace quillet::test
