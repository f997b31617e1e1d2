// The check's progress box: the model's layer display, step list and kinds
// (a recording screen), then the window on the offscreen platform driven
// through the exports as the check drives it, from the UI thread and from a
// worker, with the cancel question scripted.
#include "tests/dialogs/tables/level_fixture.h"

#include "dialogs/options/drc_doing_dialog.h"
#include "dialogs/options/options_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <atomic>
#include <thread>

#include "platform/sjis.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PumpEventsUntil;
using zev::DrcDoingDialog;
using zev::DrcDoingModel;

// Strings travel as the integer parameter of a message, so only the address is passed. The text
// must stay valid until the receiver has read it; the tests pass literals, which live for the
// whole run.
intptr_t Str(const char* s) { return reinterpret_cast<intptr_t>(s); }

// ---- The model -------------------------------------------------------------

struct RecordingScreen : zev::DrcDoingScreen {
  // Only its address matters: Open returns it as a handle that is not null, so the model can work
  // without a real window.
  int handle = 0;
  int draws = 0, hides = 0;
  bool open = false;
  plat::Hwnd Open(zev::DoingModel&, const std::string&, bool, bool) override {
    open = true;
    return &handle;
  }
  void Close(bool) override { open = false; }
  void Redraw() override { ++draws; }
  void PumpOnce() override {}
  void Hide() override { ++hides; }
};

// Stands in for the design's level table: level 3 gives layer 30 and name "L3". Above 20 it
// returns false and leaves both outputs untouched, which is how level 99 comes to be one the
// design lacks.
bool FakeLevels(int16_t level, int16_t* layer, std::string* name) {
  if (level > 20) return false;
  *layer = static_cast<int16_t>(level * 10);
  *name = "L" + std::to_string(level);
  return true;
}

struct DrcDoingModelTest : ::testing::Test {
  RecordingScreen screen;
  // Declared after screen, so the screen is built before the model that refers to it and destroyed
  // after it.
  DrcDoingModel model{screen, &FakeLevels};
  // Runs even when an ASSERT has left the test early, so the model never goes away with its box
  // still open.
  void TearDown() override { model.End(); }
};

TEST_F(DrcDoingModelTest, LayerCounterCountsToTheTotalAndStartsAgain) {
  ASSERT_NE(model.Start(), nullptr);
  struct Step {
    intptr_t level, total;
    const char *layer, *name, *done, *of;
  };
  // The rows build on each other, so their order matters. Level 9 shows "1" of "2" only because
  // the 0 before it reset the counter, and level 99 is still counted as the second although its
  // layer and name are not found.
  const Step steps[] = {
      {3, 3, "30", "L3", "1", "3"}, {5, 3, "50", "L5", "2", "3"},  {7, 3, "70", "L7", "3", "3"},
      {4, 3, "40", "L4", "1", "3"},  // the third reached the total: counting starts again
      {0, 2, "40", "L4", "1", "3"},  // 0 resets the counter and shows nothing new
      {9, 2, "90", "L9", "1", "2"},  {99, 2, "0", "", "2", "2"},  // a level the design lacks
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.level);
    model.Detail(zev::kDrcDoingLayer, s.level, s.total);
    zev::DrcDoingView v = model.View();
    EXPECT_EQ(v.layer, s.layer);
    EXPECT_EQ(v.name, s.name);
    EXPECT_EQ(v.done, s.done);
    EXPECT_EQ(v.total, s.of);
  }
  // The counter outlives the box: a new box goes on counting.
  model.Detail(zev::kDrcDoingLayer, 1, 3);
  model.End();
  // The message sent just before the box closed counted as 1. This one must not count, or the last
  // expectation below would find "3" instead of "2".
  model.Detail(zev::kDrcDoingLayer, 2, 3);  // no box: no receiver
  model.Start();
  EXPECT_EQ(model.View().done, "") << "a new box shows nothing yet";
  model.Detail(zev::kDrcDoingLayer, 2, 3);
  EXPECT_EQ(model.View().done, "2");
}

TEST_F(DrcDoingModelTest, StepsKindsAndStatus) {
  model.Text("dropped");  // before a box
  model.Start();
  EXPECT_TRUE(model.View().lines.empty());
  // The blank entry is kept behind the newest text: three texts give four lines, not one blank for
  // each text.
  for (const char* t : {"A", "B", "C"}) PROGRESS_Send(&model, WM_DOING_SETTEXT, 0, Str(t));
  EXPECT_EQ(model.View().lines, (std::vector<std::string>{"A", "B", "C", "  "}));

  // Selections add up, and a number outside the kinds is ignored: after 5 and -1 just 0, 2 and 4
  // are marked.
  for (intptr_t k : {0, 4, 5, -1, 2}) PROGRESS_Send(&model, zev::kDrcDoingSelect, k, 0);
  PROGRESS_Send(&model, zev::kDrcDoingRun, 3, 0);
  PROGRESS_Send(&model, zev::kDrcDoingRun, 7, 0);  // out of range: the running kind stays
  PROGRESS_Send(&model, zev::kDrcDoingStatus, 0, Str("”未配線ピンをエラーにしない”ＯＮ"));
  zev::DrcDoingView v = model.View();
  EXPECT_TRUE(v.selected[0] && v.selected[2] && v.selected[4]);
  EXPECT_FALSE(v.selected[1] || v.selected[3]);
  EXPECT_EQ(v.running, 3);
  EXPECT_EQ(v.status, "”未配線ピンをエラーにしない”ＯＮ");
  // A null text is allowed and empties the status line.
  PROGRESS_Send(&model, zev::kDrcDoingStatus, 0, 0);
  EXPECT_EQ(model.View().status, "");
  EXPECT_EQ(PROGRESS_Send(&model, 0x407, 1, 1), 0);
  EXPECT_GT(screen.draws, 0) << "each change is drawn on the UI thread at once";
}

// ---- The window -------------------------------------------------------------

DrcDoingDialog* Box() { return zev::DrcDoingBoxScreen().Dialog(); }

// The cast is unchecked, so T must be the real type of the control with this id. A box must exist
// too, because Box() is null once DRCDOING_End has run.
template <typename T>
T* Ctl(int id) {
  return static_cast<T*>(Box()->Control(id));
}

// Goes through all top-level widgets instead of asking Box(), so a second box left behind would be
// counted as well. A box that is only hidden does not count.
int VisibleBoxes() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<DrcDoingDialog*>(w) && w->isVisible()) ++n;
  return n;
}

QStringList ListLines() {
  QStringList lines;
  for (int i = 0; i < Ctl<QListWidget>(zev::kDrcDoingListId)->count(); ++i)
    lines << Ctl<QListWidget>(zev::kDrcDoingListId)->item(i)->text();
  return lines;
}

struct DrcDoingBoxTest : tolva::test::LevelDesignTest {
  void SetUp() override {
    LevelDesignTest::SetUp();
    // The design keeps its names in Shift-JIS, so the name is converted before it is stored; the
    // box must show it converted back. strcpy does not check the length, so the name must fit the
    // record's field.
    std::strcpy(PageLevel(2)->name, plat::ToSjis("内層２").c_str());
  }
  void TearDown() override {
    // Ends the box before the design is taken down. Tests that have already ended theirs may pass
    // here too, since ending without a box does nothing.
    DRCDOING_End();
    EXPECT_EQ(VisibleBoxes(), 0);
    LevelDesignTest::TearDown();
  }
};

TEST_F(DrcDoingBoxTest, ShowsWhatTheCheckSends) {
  ProgressPort* port = DRCDOING_Start(nullptr, "unused", 1);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(Box()->windowTitle(), "ＤＲＣプログレスダイアログ");
  EXPECT_EQ(Box()->objectName(), "329");
  EXPECT_EQ(Box()->windowModality(), Qt::ApplicationModal) << "started on the UI thread";
  tolva::test::ExpectCleanLayout(Box());

  PROGRESS_Send(port, zev::kDrcDoingStatus, 0, Str("”未配線ピンをエラーにしない”ＯＦＦ"));
  // The layer counter outlives a box, so level 0 resets it first. Level 2 of 2 sent below then
  // shows as "1" done of "2", whatever ran before.
  PROGRESS_Send(port, zev::kDrcDoingLayer, 0, 2);
  PROGRESS_Send(port, zev::kDrcDoingSelect, 0, 0);
  PROGRESS_Send(port, zev::kDrcDoingSelect, 4, 0);
  PROGRESS_Send(port, zev::kDrcDoingRun, 0, 0);
  PROGRESS_Send(port, zev::kDrcDoingLayer, 2, 2);
  for (const char* t : {"A", "B", "C"}) PROGRESS_Send(port, WM_DOING_SETTEXT, 0, Str(t));

  EXPECT_EQ(ListLines(), (QStringList{"A", "B", "C", "  "}));
  EXPECT_EQ(Ctl<QLineEdit>(1833)->text(), "”未配線ピンをエラーにしない”ＯＦＦ");
  EXPECT_EQ(Ctl<QLineEdit>(1817)->text(), "2");
  EXPECT_EQ(Ctl<QLineEdit>(1818)->text(), "内層２");
  EXPECT_EQ(Ctl<QLineEdit>(1819)->text(), "1");
  EXPECT_EQ(Ctl<QLineEdit>(1758)->text(), "2");
  // Kinds 0 and 4 were selected and kind 0 is running. The boxes and radio buttons only display
  // this, so each must be disabled for the user.
  for (int k = 0; k < zev::kDrcDoingKinds; ++k) {
    SCOPED_TRACE(k);
    auto* check = Ctl<QCheckBox>(zev::kDrcDoingSelectIds[k]);
    auto* radio = Ctl<QRadioButton>(zev::kDrcDoingRunIds[k]);
    EXPECT_EQ(check->isChecked(), k == 0 || k == 4);
    EXPECT_EQ(radio->isChecked(), k == 0);
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(radio->isEnabled());
    EXPECT_EQ(check->isHidden(), k == 2) << "the hatching check is never shown";
  }
  EXPECT_EQ(Ctl<QCheckBox>(1820)->text(), "配線/部品");
  EXPECT_EQ(Ctl<QCheckBox>(1822)->text(), "ベタ導通ﾁｪｯｸ");
  // One kind runs at a time: naming another must also take the mark from the one before.
  PROGRESS_Send(port, zev::kDrcDoingRun, 4, 0);
  EXPECT_FALSE(Ctl<QRadioButton>(1673)->isChecked());
  EXPECT_TRUE(Ctl<QRadioButton>(1678)->isChecked());

  // The bar: directly below the list, as wide as it.
  const QRect list = Ctl<QListWidget>(zev::kDrcDoingListId)->geometry();
  // QRect::bottom() is the last row inside the rectangle, so + 1 is the first row below. A list at
  // y 10 with height 50 has bottom 59, and the bar starts at 60.
  EXPECT_EQ(Box()->Bar()->geometry(), QRect(list.left(), list.bottom() + 1, list.width(), 20));
  const int inner = Box()->Bar()->width() - 1;
  // Tests the two ends: 0 of 20 must leave the inside white, 20 of 20 must fill it with blue. The
  // black frame stays in both.
  for (int done : {0, 20}) {
    SCOPED_TRACE(done);
    PROGRESS_Send(port, WM_DOING_SETPOS, done, 20);
    const QImage bar = Box()->Bar()->grab().toImage();
    EXPECT_EQ(bar.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(bar.pixelColor(inner, 19), QColor(Qt::black));
    const QColor want = done == 0 ? QColor(Qt::white) : QColor(0, 0, 255);
    // Columns 0 and inner belong to the frame and are left out. The loop stops at the first wrong
    // column, so a bad bar gives one failure instead of one for each pixel.
    for (int x = 1; x < inner; ++x)
      if (bar.pixelColor(x, 10) != want) {
        ADD_FAILURE() << "column " << x;
        break;
      }
  }
  QTest::keyClick(Box(), Qt::Key_Return);
  EXPECT_TRUE(Box()->isVisible()) << "Enter does nothing";
}

TEST_F(DrcDoingBoxTest, NoKeepsTheRunYesHidesTheBoxAndTheFlagOutlivesIt) {
  ProgressPort* port = DRCDOING_Start(nullptr, "", 1);
  // The answer has to be scripted before the click, because on the UI thread the question is asked
  // and answered within it.
  MsgBoxScript::Expect("中断しますか？", plat::IDNO);
  tolva::test::Click(Box(), zev::kDrcDoingCancelId);
  EXPECT_EQ(DRCDOING_IsCancel(), 0);
  EXPECT_TRUE(Box()->isVisible());

  MsgBoxScript::Expect("中断しますか？", plat::IDYES);
  // Escape must take the same way as the cancel button, question included.
  QTest::keyClick(Box(), Qt::Key_Escape);
  const plat::MessageBoxCall& asked = MsgBoxScript::Shown().back();
  EXPECT_EQ(asked.caption, "確認");
  EXPECT_EQ(asked.type, plat::MB_YESNO);
  EXPECT_EQ(asked.owner, Box());
  EXPECT_EQ(DRCDOING_IsCancel(), 1);
  EXPECT_EQ(PROGRESS_Send(port, WM_DOING_ISCANCEL, 0, 0), 1);
  ASSERT_NE(Box(), nullptr) << "the run ends the box";
  EXPECT_FALSE(Box()->isVisible());

  DRCDOING_End();
  EXPECT_EQ(Box(), nullptr);
  // The flag must survive the end of the box so that the caller can still ask afterwards; only the
  // next start clears it.
  EXPECT_EQ(DRCDOING_IsCancel(), 1);
  DRCDOING_End();  // no box: nothing
  DRCDOING_Start(nullptr, "", 1);
  EXPECT_EQ(DRCDOING_IsCancel(), 0);
  EXPECT_TRUE(Box()->isVisible());
  EXPECT_TRUE(ListLines().isEmpty());
}

// The check runs on the command thread: its details reach the box by posted
// refreshes, and its poll asks the question and hides the box before it
// answers.
TEST_F(DrcDoingBoxTest, AWorkersRunIsAskedAtItsPoll) {
  // Hands the turn back and forth: the worker sets 1 when all is sent, the test sets 2 when cancel
  // is clicked and the answer scripted, and the worker sets 3 after its poll.
  std::atomic<int> stage{0};
  // Starts at -1, so an answer never stored cannot be taken for 0 or 1.
  std::atomic<int> answer{-1};
  std::thread worker([&] {
    ProgressPort* port = DRCDOING_Start(nullptr, "", 1);
    PROGRESS_Send(port, zev::kDrcDoingRun, 1, 0);
    for (int i = 0; i < 30; ++i) PROGRESS_Send(port, WM_DOING_SETTEXT, 0, Str(i == 29 ? "last" : "step"));
    stage = 1;
    while (stage != 2) std::this_thread::yield();
    answer = PROGRESS_Send(port, WM_DOING_ISCANCEL, 0, 0);
    stage = 3;
  });
  // Box() is tested before ListLines(), which would follow a null pointer without a box. 30 texts
  // and the blank last line make 31.
  ASSERT_TRUE(PumpEventsUntil([&] { return stage == 1 && Box() && ListLines().size() == 31; }));
  EXPECT_EQ(ListLines()[29], "last");
  EXPECT_TRUE(Ctl<QRadioButton>(1674)->isChecked());
  EXPECT_EQ(Box()->windowModality(), Qt::NonModal);

  // No answer is scripted yet, so a question asked at the click itself would show up in the next
  // check.
  tolva::test::Click(Box(), zev::kDrcDoingCancelId);  // only marked
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_TRUE(Box()->isVisible());
  MsgBoxScript::Expect("中断しますか？", plat::IDYES);
  stage = 2;
  // Events must be pumped until the poll has returned, since the question and the hiding need the
  // UI thread. Joining the worker first would block that thread.
  ASSERT_TRUE(PumpEventsUntil([&] { return stage == 3; }));
  worker.join();
  EXPECT_EQ(answer, 1);
  ASSERT_NE(Box(), nullptr);
  EXPECT_FALSE(Box()->isVisible()) << "hidden before the poll answered";
  EXPECT_EQ(DRCDOING_IsCancel(), 1);
}

}  // namespace
