// The progress box's model without widgets: the bar's parts, one box at a
// time, what reaches the screen from the UI thread and from a worker, and the
// cancel flag's life.
#include "dialogs/tools/doing_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PumpEventsUntil;
using zev::DoingBarLayout;
using zev::DoingCounts;
using zev::DoingModel;
using zev::kDoingFrame;
using zev::PixelRect;

// Records what the model asks of its window (all on the UI thread).
struct FakeScreen : zev::DoingScreen {
  std::mutex m;
  std::vector<std::string> calls;
  DoingModel* model = nullptr;
  int handle = 0;

  void Add(std::string s) {
    std::lock_guard<std::mutex> g(m);
    calls.push_back(std::move(s));
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> g(m);
    return calls;
  }
  plat::Hwnd Open(DoingModel& mdl, const std::string& title, bool showCancel, bool modal) override {
    model = &mdl;
    Add("open " + title + (showCancel ? " cancel" : "") + (modal ? " modal" : ""));
    return &handle;
  }
  void Close(bool later) override { Add(later ? "close later" : "close"); }
  void Redraw() override {
    DoingCounts c = model->Counts();
    Add("draw " + model->CurrentText() + (c.set ? " " + std::to_string(c.done) + "/" + std::to_string(c.total) : ""));
  }
  void PumpOnce() override { Add("pump"); }
};

struct DoingModelTest : ::testing::Test {
  FakeScreen screen;
  DoingModel model{screen};
  void TearDown() override { model.End(); }
};

TEST(DoingBar, PartsOfTheBar) {
  // A 100 x 20 bar: the inner rectangle is 99 wide from x 1; the parts stay
  // inside the frame's lines (x 1..98, y 1..18).
  const PixelRect none{1, 1, 1, 19}, all{1, 1, 99, 19};
  struct Case {
    DoingCounts counts;
    PixelRect filled;
  } cases[] = {
      {{0, 0, false}, none},      // before the first position
      {{0, 3, true}, none},
      {{1, 3, true}, {1, 1, 34, 19}},  // 1 + trunc(99 / 3)
      {{2, 3, true}, {1, 1, 67, 19}},
      {{1, 7, true}, {1, 1, 15, 19}},  // 1 + trunc(14.14)
      {{3, 3, true}, all},
      {{7, 3, true}, all},        // more than the total: full, nothing white
      {{INT_MAX, 1, true}, all},
      {{-2, 3, true}, none},
      {{1, 0, true}, none},       // a total of 0 or less: empty
      {{1, -4, true}, none},
  };
  for (const Case& c : cases) {
    zev::DoingBarParts parts = DoingBarLayout(100, 20, c.counts);
    SCOPED_TRACE(std::to_string(c.counts.done) + "/" + std::to_string(c.counts.total));
    EXPECT_EQ(parts.frame, (PixelRect{0, 0, 100, 20}));
    EXPECT_EQ(parts.filled, c.filled);
    EXPECT_EQ(parts.empty, (PixelRect{c.filled.right, 1, 99, 19}));
  }
  EXPECT_EQ(zev::DoingBarRect(300, 150), (PixelRect{20, 110, 280, 130}));
}

TEST_F(DoingModelTest, OneBoxAtATime) {
  EXPECT_EQ(model.Start("A", 1), &model);
  EXPECT_EQ(model.Start("B", 0), &model);
  model.End();
  model.End();  // no box: nothing
  EXPECT_EQ(screen.Calls(), (std::vector<std::string>{"open A cancel modal", "close", "open B modal", "close"}));
  EXPECT_FALSE(model.IsOpen());
}

TEST_F(DoingModelTest, OnTheUiThreadAReportDrawsAndPumpsOnceAFrame) {
  model.Start("T", 1);
  model.Text("表データ保存中");
  model.Pos(1, 3);  // within the frame: kept, not drawn
  std::this_thread::sleep_for(kDoingFrame + std::chrono::milliseconds(2));
  model.Pos(2, 3);
  model.End();
  model.Pos(3, 3);  // after the end: dropped
  model.Text("x");
  EXPECT_EQ(screen.Calls(), (std::vector<std::string>{"open T cancel modal", "draw 表データ保存中", "pump",
                                                       "draw 表データ保存中 2/3", "pump", "close"}));
  EXPECT_EQ(model.Counts().done, 2);
  model.Start("U", 1);
  EXPECT_FALSE(model.Counts().set) << "a new box starts empty";
  EXPECT_EQ(model.CurrentText(), "");
  model.Pos(1, 2);
  EXPECT_EQ(screen.Calls().back(), "pump") << "a new box draws its first report at once";
}

// A run holding the UI thread that reports every one of many items draws
// the box about once a frame, not once an item.
TEST_F(DoingModelTest, ManyReportsOnTheUiThreadCauseFewRedraws) {
  model.Start("T", 1);
  const auto start = std::chrono::steady_clock::now();
  constexpr int kItems = 200000;
  for (int i = 1; i <= kItems; ++i) model.Pos(i, kItems);
  const auto frames = (std::chrono::steady_clock::now() - start) / kDoingFrame;
  const auto calls = screen.Calls();
  const auto draws = std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("draw", 0) == 0; });
  EXPECT_GE(draws, 1);
  EXPECT_LE(draws, frames + 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "pump"), draws);
}

TEST_F(DoingModelTest, AWorkersReportsAreCoalescedIntoOneRefresh) {
  model.Start("T", 0);
  std::thread worker([&] {
    for (int i = 1; i <= 1000; ++i) {
      model.Text(("item " + std::to_string(i)).c_str());
      model.Pos(i, 1000);
    }
  });
  worker.join();  // the UI thread has not run anything meanwhile
  EXPECT_EQ(screen.Calls().size(), 1u);
  EXPECT_EQ(model.PeakPendingRefreshes(), 1);
  ASSERT_TRUE(PumpEventsUntil([&] { return screen.Calls().size() == 2; }));
  EXPECT_EQ(screen.Calls()[1], "draw item 1000 1000/1000");
  model.Pos(1, 2);
  model.End();
}

TEST_F(DoingModelTest, AQuestionOnTheUiThreadsRun) {
  model.Start("T", 1);
  MsgBoxScript::Expect("中断しますか？", plat::IDNO);
  model.CancelClicked();
  EXPECT_EQ(model.IsCancel(), 0);
  MsgBoxScript::Expect("中断しますか？", plat::IDYES);
  model.CancelClicked();
  EXPECT_EQ(model.IsCancel(), 1);
  EXPECT_TRUE(model.IsOpen()) << "the run ends the box, not the answer";
  const auto& box = MsgBoxScript::Shown().back();
  EXPECT_EQ(box.caption, "確認");
  EXPECT_EQ(box.type, plat::MB_YESNO);
  EXPECT_EQ(box.owner, &screen.handle);
  model.End();
  EXPECT_EQ(model.IsCancel(), 1);
  model.Start("T", 1);
  EXPECT_EQ(model.IsCancel(), 0);
  model.End();
  model.CancelClicked();  // no box: no question
}

TEST_F(DoingModelTest, AWorkersRunIsAskedAtItsNextPoll) {
  std::atomic<int> stage{0};
  std::atomic<int> answer{-1};
  std::thread worker([&] {
    model.Start("W", 1);
    stage = 1;
    while (stage != 2) std::this_thread::yield();
    int a = model.IsCancel();
    model.End();
    answer = a;
  });
  ASSERT_TRUE(PumpEventsUntil([&] { return stage == 1; }));
  EXPECT_EQ(screen.Calls().front(), "open W cancel") << "another thread's box is modeless";
  model.CancelClicked();  // only marked: nobody is asked yet
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  MsgBoxScript::Expect("中断しますか？", plat::IDYES);
  stage = 2;
  ASSERT_TRUE(PumpEventsUntil([&] { return answer != -1; }));
  worker.join();
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

}  // namespace
