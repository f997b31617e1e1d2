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

#include <array>
#include <functional>

#include "platform/clipboard.h"
#include "keyin/key_button.h"
#include "keyin/keyboard_dialog.h"
#include "keyin/quillet_history.h"
#include "tests/keyin/keyin_fixture.h"

namespace quillet::test {
namespace {

using tolva::test::Beeps;

// Finds the box through Qt's list of top-level windows, since the entry functions do not hand out
// a pointer. The visibility test skips a box that has been closed but not yet destroyed; null
// means none is open.
KeyboardDialog* OpenDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<KeyboardDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// Controls carry their numeric id as object name, which is how they are found. A missing control
// is reported with EXPECT because the ASSERT macros work just in functions returning void.
template <typename T = QWidget>
T* Child(QWidget* dlg, int id) {
  T* w = dlg->findChild<T*>(QString::number(id));
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}

// Delivers text the way an input method does, as one committed string without key events.
// sendEvent runs the handler before it returns and does not take ownership, so the event can live
// on the stack.
void Commit(QWidget* edit, const QString& text) {
  QInputMethodEvent ev;
  ev.setCommitString(text);
  QApplication::sendEvent(edit, &ev);
}

// Runs the real entry functions, which do not return until the box closes. Each test is therefore
// split in two: a script that acts on the open window, and the call that opens it and yields the
// result.
class KeyboardDialogTest : public KeyinTest {
 protected:
  // Calls 'call' (which opens a box) while 'script' drives the open dialog;
  // a box the script leaves open is escaped so the test never hangs.
  int WithDialog(const std::function<void(KeyboardDialog*)>& script, const std::function<int()>& call) {
    bool ran = false;
    // The timer has to be set before call(), which blocks in the box's own event loop. A delay of
    // 0 lets the script run as soon as that loop starts turning, when the window is already there
    // to be found.
    QTimer::singleShot(0, [&] {
      KeyboardDialog* dlg = OpenDialog();
      ran = dlg != nullptr;
      if (!dlg) return;
      script(dlg);
      // The dialog is looked up again because the script may have closed it. Escape is pressed
      // just when a visible box is still there.
      if ((dlg = OpenDialog())) dlg->Press(kIdEsc);
    });
    int result = call();
    // Without this check a call that never opened a box would skip the script, and the
    // expectations inside it, unnoticed.
    EXPECT_TRUE(ran) << "no keyboard box was shown";
    return result;
  }

  // Opens a string box once for each of the four display-flag layouts
  // (neither area, lists, symbol row, both), each with both letter layouts,
  // and runs 'check' on it.
  void ForEachLayout(const std::function<void(KeyboardDialog*, uint32_t flags, bool qwerty)>& check) {
    // Four flag settings times two letter layouts open eight boxes. The flags and the layout are
    // written to the page before each opening, since the box takes its look from there; the trace
    // names the combination in a failure message.
    for (uint32_t flags : {0u, kShowLists, kShowSymbols, kShowLists | kShowSymbols}) {
      for (int32_t layout : {kLayoutAlphabetical, kLayoutQwerty}) {
        SCOPED_TRACE(testing::Message() << "flags " << flags << " layout " << layout);
        param_->displayFlags = flags;
        param_->keyLayout = layout;
        char buf[16] = "";
        WithDialog([&](KeyboardDialog* dlg) { check(dlg, flags, layout == kLayoutQwerty); },
                   [&] { return QuilletString(nullptr, buf, 15, 0, 0); });
      }
    }
  }
};

// Typed and clicked keys meet in one edit: "-4x" loses its x, the clicked 2 follows, and Return
// accepts -42. The saved position must both place the window and still be there after it closes,
// and the accepted text must land in the history.
TEST_F(KeyboardDialogTest, OpensWithPromptAcceptsTypedAndClickedKeys) {
  param_->posX = 123;
  param_->posY = 77;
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
  EXPECT_EQ(param_->posX, 123);
  EXPECT_EQ(HistoryEntries(param_.get()), std::vector<std::string>{"-42"});
}

TEST_F(KeyboardDialogTest, JapaneseCommitIsTypedAndShownReadably) {
  param_->displayFlags = kShowLists | kShowSymbols;
  // The page holds CP932 bytes while Qt works in Unicode, so strings are converted before they are
  // stored.
  for (const char* s : {"コンデンサ", "抵抗"}) PushRegisteredEntry(param_.get(), 1, plat::ToSjis(s));
  PushRegisteredEntry(param_.get(), 2, plat::ToSjis("電源"));
  char buf[32] = "";
  int result = WithDialog(
      [](KeyboardDialog* dlg) {
        auto* edit = Child<QPlainTextEdit>(dlg, kIdEdit);
        // The commit arrives as one string of three characters, but each is checked singly. This
        // is why the first recorded call is 0x92EF, the code of 抵 alone.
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

// The last argument, 1, is the check mode, which refuses double-byte characters. A character
// without a CP932 code never gets a value to check, yet it must end the same way: one beep,
// nothing inserted. Hence two beeps for two commits.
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
  param_->displayFlags = kShowLists;
  char buf[16] = "";
  WithDialog(
      [](KeyboardDialog* dlg) {
        auto* edit = Child<QPlainTextEdit>(dlg, kIdEdit);
        QTest::keyClicks(edit, "C12");
        QTest::mouseClick(Child(dlg, kIdReg), Qt::LeftButton);
        EXPECT_EQ(Child<QLabel>(dlg, kIdPrompt)->text(), QString("登録1または2をクリックしてください"));
        QWidget* combo2 = Child(dlg, kIdCombo2);
        // The click is sent to the dialog at the combo's centre, not to the combo itself, so the
        // dialog has to work out the list from the position. geometry() is relative to the parent,
        // so the point is already in the dialog's coordinates.
        QTest::mouseClick(dlg, Qt::LeftButton, {}, combo2->geometry().center());
        EXPECT_EQ(Child<QLabel>(dlg, kIdPrompt)->text(), QString("文字列を入力してください"));
        // The new string becomes the current entry of the chosen list, while the other list stays
        // empty.
        EXPECT_EQ(Child<QComboBox>(dlg, kIdCombo2)->currentText(), QString("C12"));
      },
      [&] { return QuilletString(nullptr, buf, 15, 0, 0); });
  EXPECT_EQ(param_->listCount[1], 1);
  EXPECT_STREQ(param_->list[1][0], "C12");
  EXPECT_EQ(param_->listCount[0], 0);
}

TEST_F(KeyboardDialogTest, OptionalAreasFollowTheDisplayFlags) {
  char buf[16] = "";
  WithDialog(
      [this](KeyboardDialog* dlg) {
        // The height with both areas hidden is the measure; showing the symbol row has to enlarge
        // the window rather than squeeze the keys. Both switches must also be written to the page,
        // so that the next box opens the same way.
        int plain = dlg->height();
        QTest::mouseClick(Child(dlg, kIdSymbolRow), Qt::LeftButton);
        EXPECT_TRUE(Child(dlg, kIdSpecialFirst)->isVisible());
        EXPECT_GT(dlg->height(), plain);
        QTest::mouseClick(Child(dlg, kIdListArea), Qt::LeftButton);
        EXPECT_TRUE(Child(dlg, kIdCombo1)->isVisible());
        EXPECT_EQ(param_->displayFlags, kShowLists | kShowSymbols);
        // Taken after both areas are open, so the move measured below comes from the layout key
        // alone.
        QPoint a = Child(dlg, kIdLetterA)->pos();
        QTest::mouseClick(Child(dlg, kIdLayout), Qt::LeftButton);  // QWERTY: A moves to the second row
        EXPECT_EQ(Child(dlg, kIdLetterA)->pos(), a + QPoint(10, 20));
      },
      [&] { return QuilletString(nullptr, buf, 15, 0, 0); });
  EXPECT_EQ(param_->keyLayout, kLayoutQwerty);
}

// Brings pictures to one pixel format, because QImage's comparison finds images of different
// formats unequal even where they look alike.
QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

TEST_F(KeyboardDialogTest, EachLayoutDrawsEveryControlWholeAndApart) {
  ForEachLayout([](KeyboardDialog* dlg, uint32_t flags, bool qwerty) {
    bool lists = flags & kShowLists, symbols = flags & kShowSymbols;
    for (int id : {kIdCombo1, kIdCombo2, kIdLabel1, kIdLabel2, kIdSort1, kIdChoose2})
      EXPECT_EQ(Child(dlg, id)->isVisible(), lists) << id;
    for (int id : {kIdSpecialFirst, kIdSpecialLast, kIdStripSymbols})
      EXPECT_EQ(Child(dlg, id)->isVisible(), symbols) << id;
    // The whole window is captured once, and each key is later compared with its cut-out from this
    // picture. The file name carries flags and layout, so the eight runs do not overwrite one
    // another's pictures.
    QImage shot = Rgb(dlg->grab().toImage());
    shot.save(QCoreApplication::applicationDirPath() +
              QString("/keyboard_box_flags%1%2.png").arg(flags).arg(qwerty ? "_qwerty" : ""));
    std::vector<QWidget*> shown;
    // Just the dialog's direct children are compared. The inner parts of a combo or the edit lie
    // on top of their own parent and would be reported as overlaps.
    for (QWidget* w : dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible()) shown.push_back(w);
    ASSERT_GE(shown.size(), 70u);  // the keys at least
    // Starting the inner loop at i + 1 tests each pair once and never a control against itself.
    // Rectangles that merely touch do not intersect, so keys may stand edge to edge.
    for (size_t i = 0; i < shown.size(); ++i) {
      QRect r = shown[i]->geometry();
      EXPECT_TRUE(dlg->rect().contains(r)) << shown[i]->objectName().toStdString();
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(r.intersects(shown[j]->geometry()))
            << shown[i]->objectName().toStdString() << " and " << shown[j]->objectName().toStdString();
      // In the window's own picture each key looks as it draws itself:
      // nothing covers it and the window's edge does not cut it.
      if (auto* key = dynamic_cast<KeyButton*>(shown[i])) {
        EXPECT_TRUE(Rgb(key->grab().toImage()) == shot.copy(r)) << key->objectName().toStdString();
      }
    }
  });
}

TEST_F(KeyboardDialogTest, EachLayoutPlacesTheKeysOnTheirGrid) {
  ForEachLayout([](KeyboardDialog* dlg, uint32_t flags, bool qwerty) {
    auto at = [dlg](int id) { return Child(dlg, id)->geometry(); };
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row below the
    // prompt and + 5 the gap. The other bottom() + 1 and right() + 1 sums work alike.
    int row = at(kIdPrompt).bottom() + 1 + 5;
    // Measured from the first symbol key rather than fixed, so the rows below are tested relative
    // to it wherever the edit above them ends.
    int s = at(kIdSymbolFirst).y();
    // Gives a letter key's corner from its offset in the letter block, which starts one row under
    // the symbols. A in QWERTY is letter(10, 20), that is x = 15, y = s + 40.
    auto letter = [&](int dx, int dy) { return QPoint(5 + dx, s + 20 + dy); };
    // Alphabetical letters stand nine to a row, 20 pixels apart: P has index 15, so it is in the
    // second row at (15 - 9) * 20 = 120. In QWERTY it is the tenth key of the top row, at 9 * 20 =
    // 180, and the second and third rows start 10 and 20 pixels further in.
    struct Want {
      int id;
      QRect rect;
    } wants[] = {
        {kIdReg, {5, row, 20, 20}},
        {kIdNumUp, {85, row, 30, 20}},
        {kIdSymbolRow, {125, row, 20, 20}},  // 10 pixels after "*UP"
        {kIdDate, {265, row, 20, 20}},
        {kIdSymbolFirst, {5, s, 20, 20}},
        {kIdSymbolLast, {165, s, 20, 20}},
        {kIdLetterA, {qwerty ? letter(10, 20) : letter(0, 0), QSize(20, 20)}},
        {kIdLetterA + 8, {qwerty ? letter(140, 0) : letter(160, 0), QSize(20, 20)}},   // I
        {kIdLetterA + 15, {qwerty ? letter(180, 0) : letter(120, 20), QSize(20, 20)}},  // P
        {kIdLetterZ, {qwerty ? letter(20, 40) : letter(140, 40), QSize(20, 20)}},
        {kIdCase, {letter(qwerty ? 20 : 0, 60), QSize(20, 20)}},
        {kIdPeriod1, {letter(qwerty ? 100 : 80, 60), QSize(30, 20)}},
        {kIdDigit0 + 7, {210, s, 20, 20}},
        {kIdDigit0 + 3, {250, s + 40, 20, 20}},
        {kIdMinus, {270, s, 20, 20}},
        {kIdComma2, {270, s + 20, 20, 20}},
        {kIdPeriod2, {270, s + 40, 20, 30}},
        {kIdSpace2, {210, s + 60, 20, 20}},
        {kIdDigit0, {230, s + 60, 20, 20}},
        {kIdHash, {250, s + 60, 20, 20}},
        {kIdSpecialFirst, {5, s + 105, 20, 20}},
        {kIdSpecialLast, {265, s + 105, 20, 20}},
    };
    for (const Want& w : wants) EXPECT_EQ(at(w.id), w.rect) << w.id;
    QRect edit = at(kIdEdit);
    EXPECT_EQ(edit.topLeft(), QPoint(5, row + 25));
    // Del stands 5 pixels right of the edit but never left of x = 280, which keeps it in place
    // when the edit is narrow.
    EXPECT_EQ(at(kIdDel).x(), std::max(280, edit.right() + 1 + 5));
    EXPECT_EQ(at(kIdAc).bottom(), edit.bottom());
    // Each list: "選択" at the right end of the label's line, the combo
    // below the label, "ｿｰﾄ" to the combo's right; below every key.
    for (auto [label, choose, combo, sort] : {std::array{kIdLabel1, kIdChoose1, kIdCombo1, kIdSort1},
                                               std::array{kIdLabel2, kIdChoose2, kIdCombo2, kIdSort2}}) {
      EXPECT_EQ(at(choose).y(), at(label).y());
      EXPECT_GT(at(choose).left(), at(label).right());
      EXPECT_GT(at(combo).top(), at(label).bottom());
      EXPECT_GT(at(sort).left(), at(combo).right());
      // The special keys start at s + 105 and are 20 high, so with the symbol row shown the lists
      // may not begin above s + 125. Without it, s + 100 is enough.
      EXPECT_GE(at(label).top(), s + ((flags & kShowSymbols) ? 125 : 100));
    }
  });
}

TEST_F(KeyboardDialogTest, HistoryDialogInsertsTheChosenString) {
  for (const char* s : {"R1", "C7"}) {
    // AddHistoryEntry returns the new number of entries but leaves storing it to the caller, so it
    // is written back before the next string is added.
    int n = AddHistoryEntry(param_.get(), s);
    param_->historyCount = n;
  }
  char buf[16] = "";
  int result = WithDialog(
      [](KeyboardDialog* dlg) {
        // The history window is opened by the click further down and blocks there in its own loop.
        // Its driver must be queued first, and the click returns when the choice has been made.
        QTimer::singleShot(0, [] {
          for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "102" && w->isVisible()) {
              auto* list = w->findChild<QListWidget*>("1001");
              ASSERT_NE(list, nullptr);
              EXPECT_EQ(list->count(), 2);
              // The history lists the newest first, so row 0 is C7 and row 1 is R1.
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

// Ctrl+V and the paste key must go through the same filter. Each cuts "12abc" to "12", and the
// second paste lands behind the first, giving 1212.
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

// With no other button down a right click returns 0; with the left button held it returns 2. The
// text is shown on opening (fourth argument 1), so the caller's string survives both ways of
// leaving.
TEST_F(KeyboardDialogTest, RightClickEndsTheBox) {
  struct Case {
    Qt::MouseButtons held;
    int want;
  } cases[] = {{Qt::NoButton, 0}, {Qt::LeftButton, 2}};
  for (const Case& c : cases) {
    char buf[16] = "keep";
    int result = WithDialog(
        [&](KeyboardDialog* dlg) {
          // Qt's set of pressed buttons includes the one that caused the event, so the right
          // button is added to those held. Building the event by hand allows a second button to be
          // down at the same time.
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

// The widget counts characters and the box counts bytes, so each caret move has to be translated.
// One step left from the end of "表示" is position 1 in the widget but byte 2 in the box; A must go
// in there, between the two characters.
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
        // Shift+Right selects 表, and Backspace must then remove the selection, both bytes of it,
        // rather than the character before the caret.
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->toPlainText(), QString("A示"));
        // The box's own text is compared as well, because the widget could look right while the
        // two had drifted apart.
        EXPECT_EQ(dlg->Box().Text(), plat::ToSjis("A示"));
      },
      [&] { return QuilletString(nullptr, buf, 15, 0, 0); });
}

}  // namespace
}  // namespace quillet::test
