/*
 * Checks message boxes answered by a script and real ones on screen, asked for by the UI thread
 * and by workers. A RealMessageBoxes object in scope selects the real ones, and a repeating timer
 * then plays the user, since event loops go on delivering its timeouts while a box is open. Beeps
 * are recorded rather than judged by ear.
 */
#include "platform/msgbox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

TEST(MessageBox, ScriptAnswersAndRecordsBoxesFromAnyThread) {
  // A part of the box's text is enough: the question mark is missing here.
  MsgBoxScript::Expect("中断しますか", plat::IDYES);
  int answer = 0;
  std::thread([&] {
    // The UI thread is blocked in join() meanwhile, so a scripted answer cannot depend on its
    // event loop.
    answer = plat::MessageBox(nullptr, "中断しますか？", "DRC", plat::MB_YESNO | plat::MB_ICONQUESTION);
  }).join();
  EXPECT_EQ(answer, plat::IDYES);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DRC");
  EXPECT_EQ(MsgBoxScript::Shown()[0].type, plat::MB_YESNO | plat::MB_ICONQUESTION);
}

TEST(MessageBox, WorkersBoxIsShownOnTheUiThread) {
  tolva::test::RealMessageBoxes real;
  std::atomic<bool> done{false};
  std::atomic<int> answer{0};
  QString seen_text, seen_title;
  QMessageBox::Icon seen_icon = QMessageBox::NoIcon;
  bool seen_on_ui = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The first ticks may come before the box is up; the timer simply tries again 10 ms later.
    if (!box) return;
    seen_on_ui = box->thread() == QApplication::instance()->thread();
    seen_text = box->text();
    seen_title = box->windowTitle();
    seen_icon = box->icon();
    box->button(QMessageBox::No)->click();
  });
  closer.start(10);
  std::thread worker([&] {
    answer = plat::MessageBox(nullptr, "保存しますか？", "Tolva", plat::MB_YESNO | plat::MB_ICONSTOP);
    done = true;
  });
  // Joining at once would deadlock: the worker waits for its answer while the box needs this
  // thread to process events.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(answer.load(), plat::IDNO);
  EXPECT_TRUE(seen_on_ui);
  EXPECT_EQ(seen_text, QString("保存しますか？"));
  EXPECT_EQ(seen_title, QString("Tolva"));
  EXPECT_EQ(seen_icon, QMessageBox::Critical);
}

TEST(MessageBox, BoxClosedWithoutAButtonAnswersCancelWhenThereIsOne) {
  tolva::test::RealMessageBoxes real;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
  });
  closer.start(10);
  EXPECT_EQ(plat::MessageBox(nullptr, "x", "y", plat::MB_OKCANCEL), plat::IDCANCEL);
}

TEST(MessageBeep, BeepsAreRecordedWithTheirKind) {
  plat::MessageBeep(0xFFFFFFFFu);
  // Joined before the check, so the order of the two beeps is fixed.
  std::thread([] { plat::MessageBeep(plat::MB_ICONEXCLAMATION); }).join();
  EXPECT_EQ(tolva::test::Beeps(), (std::vector<unsigned>{0xFFFFFFFFu, plat::MB_ICONEXCLAMATION}));
}

}  // namespace
