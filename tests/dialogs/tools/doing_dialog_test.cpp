// The progress box on the offscreen platform, driven through the library's
// exports and the port: the bar's pixels, the texts, the cancel question
// (scripted, and real when another thread runs), one box at a time.
#include "dialogs/tools/tools_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

#include "dialogs/tools/doing_dialog.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PumpEventsUntil;
using zev::DoingDialog;

const QColor kBlue(0, 0, 255);

// Null when no box is open, as after DOING_End, so the helpers below that go through it may be
// used only between start and end.
DoingDialog* Box() { return zev::DoingBoxScreen().Dialog(); }

QString LineText() { return static_cast<QLabel*>(Box()->Control(zev::kDoingTextId))->text(); }
QPushButton* CancelButton() { return static_cast<QPushButton*>(Box()->Control(zev::kDoingCancelId)); }

// Counts among all top-level windows instead of asking for the current box, so a box left behind
// by a second start would be noticed.
int VisibleBoxes() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<DoingDialog*>(w) && w->isVisible()) ++n;
  return n;
}

// The colours of the bar's inner row, column by column (y in the middle).
std::vector<QColor> InnerRow(const QImage& bar) {
  std::vector<QColor> row;
  // Leaves out the first and last columns, which belong to the black frame.
  for (int x = 1; x < bar.width() - 1; ++x) row.push_back(bar.pixelColor(x, bar.height() / 2));
  return row;
}

// Each test may leave its box open. Ending here is harmless when the test has already done so,
// since DOING_End without a box does nothing.
struct DoingBoxTest : ::testing::Test {
  void TearDown() override {
    DOING_End();
    EXPECT_EQ(VisibleBoxes(), 0);
  }
};

TEST_F(DoingBoxTest, TheBarShowsTheCountsInBlueOnWhiteInABlackFrame) {
  ProgressPort* port = DOING_Start(nullptr, "保存", 0);
  ASSERT_NE(port, nullptr);
  zev::DlgBaseUnits base = Box()->BaseUnits();
  // The size is given in dialog units, a quarter of the base width and an eighth of the base
  // height: with a base of 8 by 16, 187 by 93 becomes 374 by 186 pixels.
  const QSize client(zev::DlgMulDiv(187, base.cx, 4), zev::DlgMulDiv(93, base.cy, 8));
  ASSERT_EQ(Box()->size(), client);
  EXPECT_EQ(Box()->Bar()->geometry(), QRect(20, client.height() - 40, client.width() - 40, 20));
  EXPECT_EQ(Box()->Bar()->objectName(), "100");

  struct Case {
    int done, total;
    int blue;  // inner columns drawn blue; the rest are white
  };
  // The bar's last column has index inner, so the frame takes columns 0 and inner and leaves inner
  // - 1 between them. A bar 334 wide has inner 333 and inside 332.
  const int inner = Box()->Bar()->width() - 1;  // the inner rectangle's width
  const int inside = inner - 1;                 // columns inside the frame
  // The blue width is inner * done / total, cut to the inside: with inner 333, 1 of 3 gives 111
  // columns, while 3 of 3 and 4 of 3 both fill all 332. A total of zero or below draws no blue at
  // all.
  const Case cases[] = {{0, 3, 0}, {1, 3, inner / 3}, {3, 3, inside}, {4, 3, inside}, {2, 0, 0}, {1, -1, 0}};
  // Before the first position the bar is empty.
  std::vector<QColor> row = InnerRow(Box()->Bar()->grab().toImage());
  EXPECT_EQ(std::count(row.begin(), row.end(), QColor(Qt::white)), inside);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.total));
    PROGRESS_Send(port, WM_DOING_SETPOS, c.done, c.total);
    QImage bar = Box()->Bar()->grab().toImage();  // a fresh paint from the stored counts
    ASSERT_EQ(bar.size(), QSize(inner + 1, 20));
    for (QPoint at : {QPoint(0, 0), QPoint(0, 10), QPoint(inner, 0), QPoint(inner, 19), QPoint(inner / 2, 0),
                      QPoint(inner / 2, 19)})
      EXPECT_EQ(bar.pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
    for (int y = 1; y < 19; ++y) {
      for (int x = 1; x < inner; ++x) {
        QColor want = x - 1 < c.blue ? kBlue : QColor(Qt::white);
        if (bar.pixelColor(x, y) != want) {
          ADD_FAILURE() << "pixel " << x << "," << y;
          // Ends the outer loop as well, so a wrong bar reports one pixel per case instead of
          // thousands.
          y = 19;
          break;
        }
      }
    }
  }
}

TEST_F(DoingBoxTest, TheLineTakesEachTextAndTheCaptionKeepsTheTitle) {
  ProgressPort* port = DOING_Start(nullptr, "ＴＰＷ合成", 1);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(Box()->windowTitle(), "ＴＰＷ合成");
  EXPECT_EQ(LineText(), "");
  EXPECT_EQ(CancelButton()->text(), "ｷｬﾝｾﾙ");
  EXPECT_TRUE(CancelButton()->isVisible());
  EXPECT_FALSE(Box()->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(Box()->objectName(), "171");
  EXPECT_EQ(CancelButton()->geometry(), Box()->ToPixels(68, 40, 50, 14));
  EXPECT_EQ(Box()->Control(zev::kDoingTextId)->geometry(), Box()->ToPixels(15, 10, 160, 15));
  EXPECT_EQ(Box()->font().family(), "IPAPGothic");

  // The message form carries the text as a pointer in its last argument. It has the same effect as
  // calling Text on the port, which the next step uses.
  PROGRESS_Send(port, WM_DOING_SETTEXT, 0, reinterpret_cast<intptr_t>("ファイルチェック中"));
  EXPECT_EQ(LineText(), "ファイルチェック中");
  port->Text("<b>a.tpw</b> をチェック中");
  EXPECT_EQ(LineText(), "<b>a.tpw</b> をチェック中");
  // Plain text keeps the label from reading a name such as "<b>a.tpw" as markup.
  EXPECT_EQ(static_cast<QLabel*>(Box()->Control(zev::kDoingTextId))->textFormat(), Qt::PlainText);
  EXPECT_EQ(Box()->windowTitle(), "ＴＰＷ合成");

  // Starts again without ending the first box: the new one replaces it and begins with an empty
  // line.
  DOING_Start(nullptr, "合成", 0);
  EXPECT_FALSE(CancelButton()->isVisible()) << "show command 0 hides the button";
  EXPECT_EQ(VisibleBoxes(), 1) << "the first box was ended";
  EXPECT_EQ(LineText(), "");
}

TEST_F(DoingBoxTest, EnterNeverClosesTheBoxAndEscapeAsksAsTheButtonDoes) {
  DOING_Start(nullptr, "T", 1);
  QTest::keyClick(Box(), Qt::Key_Return);
  QTest::keyClick(CancelButton(), Qt::Key_Enter);
  EXPECT_TRUE(Box()->isVisible());
  // No box was asked for, so Enter neither closed the window nor pressed the focused cancel
  // button.
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  // With the answer No, the box stays open and the run is not cancelled.
  MsgBoxScript::Expect("中断しますか？", plat::IDNO);
  QTest::keyClick(Box(), Qt::Key_Escape);
  EXPECT_TRUE(Box()->isVisible());
  EXPECT_EQ(DOING_IsCancel(), 0);

  DOING_Start(nullptr, "T", 0);
  QTest::keyClick(Box(), Qt::Key_Escape);  // no button, no question
  EXPECT_TRUE(Box()->isVisible());
  // Still one, the question from the first box: Escape asks only where the cancel button is shown.
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

TEST_F(DoingBoxTest, CancelOnTheUiThreadsRunIsAskedInsideTheNextReport) {
  QPushButton editor("view");
  int editorClicks = 0;
  QObject::connect(&editor, &QPushButton::clicked, [&] { ++editorClicks; });
  editor.show();
  ProgressPort* port = DOING_Start(nullptr, "手動ボイド", 1);
  EXPECT_EQ(Box()->windowModality(), Qt::ApplicationModal);
  // Clicks through the window system, where modality applies.
  auto clickEditor = [&] { QTest::mouseClick(editor.windowHandle(), Qt::LeftButton, {}, editor.rect().center()); };
  // Only queued here. The click is delivered while port->Pos lets events through, which is where
  // the modal box has to hold it back.
  QTimer::singleShot(0, &editor, clickEditor);
  port->Pos(0, 3);
  EXPECT_EQ(editorClicks, 0) << "the editor's other windows wait for the run";

  MsgBoxScript::Expect("中断しますか？", plat::IDNO);
  QTimer::singleShot(0, CancelButton(), [] { QTest::mouseClick(CancelButton(), Qt::LeftButton); });
  // Waits out one frame interval so that the next position report handles events and the queued
  // click reaches the button inside it.
  std::this_thread::sleep_for(zev::kDoingFrame);
  port->Pos(1, 3);  // a frame later: lets the click through
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(DOING_IsCancel(), 0);
  EXPECT_EQ(PROGRESS_Send(port, WM_DOING_ISCANCEL, 0, 0), 0);

  MsgBoxScript::Expect("中断しますか？", plat::IDYES);
  QTimer::singleShot(0, CancelButton(), [] { QTest::mouseClick(CancelButton(), Qt::LeftButton); });
  port->Text("ボイド処理中");
  const plat::MessageBoxCall& asked = MsgBoxScript::Shown().back();
  EXPECT_EQ(asked.text, "中断しますか？");
  EXPECT_EQ(asked.caption, "確認");
  EXPECT_EQ(asked.type, plat::MB_YESNO);
  EXPECT_EQ(asked.owner, Box());
  // Yes only sets the mark that the run polls; closing the box is left to DOING_End.
  EXPECT_EQ(DOING_IsCancel(), 1);
  EXPECT_EQ(PROGRESS_Send(port, WM_DOING_ISCANCEL, 0, 0), 1);
  EXPECT_TRUE(Box()->isVisible()) << "the run ends the box";

  DOING_End();
  EXPECT_EQ(Box(), nullptr);
  // The answer outlives the box, so a caller can still ask after the end. Only the next
  // DOING_Start resets it, as checked below.
  EXPECT_EQ(DOING_IsCancel(), 1);
  clickEditor();
  // One click, not two: the earlier one was dropped by the modal box, not kept for later.
  EXPECT_EQ(editorClicks, 1);
  port->Pos(2, 3);  // after the end: ignored
  DOING_End();      // no box: nothing
  EXPECT_EQ(DOING_IsCancel(), 1);
  DOING_Start(nullptr, "T", 1);
  EXPECT_EQ(DOING_IsCancel(), 0);
  EXPECT_FALSE(Box()->Bar() == nullptr);
  // A null port is accepted and reads as not cancelled.
  EXPECT_EQ(PROGRESS_Send(nullptr, WM_DOING_ISCANCEL, 0, 0), 0);
}

// A worker runs the box while this (the UI) thread pumps; the question is a
// real message box, and the worker's poll returns only after the answer.
TEST_F(DoingBoxTest, AWorkersBoxIsAskedAtItsNextPollAndWaitsForTheAnswer) {
  // Switches from scripted answers to real message boxes, because the waiting between two threads
  // is what is tested.
  tolva::test::RealMessageBoxes real;
  // The handshake: the worker sets 1 when its reports are done, and this thread sets 2 to let it
  // go on to the poll. In between, the box can be examined while the worker stands still.
  std::atomic<int> stage{0};
  std::atomic<bool> polled{false}, finished{false};
  std::atomic<int> answer{-1};
  std::thread worker([&] {
    ProgressPort* port = DOING_Start(nullptr, "同期", 1);
    port->Text("表データ読込中");
    for (int i = 1; i <= 50; ++i) port->Pos(i, 100);
    port->Text("基板データ読込中");
    stage = 1;
    while (stage != 2) std::this_thread::yield();
    answer = port->IsCancel();
    polled = true;
    port->Pos(60, 100);
    DOING_End();
    finished = true;
  });
  ASSERT_TRUE(PumpEventsUntil([&] { return stage == 1; }));
  // The stage alone does not show that the box has caught up, so this waits for the last text as
  // well before reading the bar.
  ASSERT_TRUE(PumpEventsUntil([&] { return LineText() == "基板データ読込中"; }));
  // Unlike a run on the UI thread, a worker's box leaves the other windows usable.
  EXPECT_EQ(Box()->windowModality(), Qt::NonModal);
  std::vector<QColor> row = InnerRow(Box()->Bar()->grab().toImage());
  // The last position was 50 of 100, so half of the inner width is blue.
  EXPECT_EQ(std::count(row.begin(), row.end(), kBlue), (Box()->Bar()->width() - 1) / 2);

  QTest::mouseClick(CancelButton(), Qt::LeftButton);  // marked only: no question yet
  // A condition that is never true pumps for the full 50 ms, giving a question time to appear if
  // the click alone opened one.
  PumpEventsUntil([] { return false; }, 50);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(DOING_IsCancel(), 0);

  bool seen = false;
  QTimer answerer;
  // Runs inside the message box's own event loop. It fires every 5 ms until the box is there, and
  // the flag makes sure it is answered once.
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || seen) return;
    seen = true;
    EXPECT_EQ(box->text(), "中断しますか？");
    EXPECT_EQ(box->windowTitle(), "確認");
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->parentWidget(), Box());
    // Gives the worker time to get past its poll, so that the next check would catch it if it did
    // not wait.
    QThread::msleep(20);
    EXPECT_FALSE(polled) << "the worker waits for the answer";
    box->button(QMessageBox::Yes)->click();
  });
  answerer.start(5);
  // From here the worker polls, so the timer that answers has to be running already.
  stage = 2;
  ASSERT_TRUE(PumpEventsUntil([&] { return finished.load(); }));
  // Joined only after pumping to the end: blocking here earlier would stop the thread that must
  // show the question while the worker waits for its answer.
  worker.join();
  EXPECT_TRUE(seen);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(DOING_IsCancel(), 1);
  EXPECT_EQ(VisibleBoxes(), 0);
}

}  // namespace
