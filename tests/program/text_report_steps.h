// What a single-text edit's steps tell the other members and the view, on
// the program tests' small board and its text TOLVA: the reports with the
// value that asks for an at-once repaint, the texts as stored, and a fixture
// with the editor started, the reports recorded and the view's repaints
// counted.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/text_record.h"
#include "editor/parts/text_kind_marks.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/board_fixture.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"

namespace tolva::program {

inline constexpr uint32_t kMarks = kTextInUse | kTextHeld;

// Operation and element number of each report, an update's mode after a
// slash, a first value that is not 0 after a comma.
inline std::vector<std::string> Told(const std::vector<TzmcReport>& reports) {
  std::vector<std::string> out = Sequence(reports);
  for (size_t i = 0; i < reports.size(); ++i)
    if (reports[i].values[0] != 0) out[i] += "," + std::to_string(reports[i].values[0]);
  return out;
}

struct Found {
  int16_t level = 0;
  TextRec rec{};
};

// Every text record, deleted ones too, in page order.
inline std::vector<Found> Texts() {
  std::vector<Found> out;
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t level, TextRec& t) {
    out.push_back({level, t});
    return true;
  });
  return out;
}

inline TextRec Text(int32_t elementNo) {
  for (const Found& f : Texts())
    if (f.rec.elementNo == elementNo) return f.rec;
  return TextRec{};
}

inline std::string String(const TextRec& t) { return std::string(t.codes, t.codes + t.count); }

struct TextSteps : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(BuildBoard));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(ed().Started());
    ASSERT_TRUE(ed().WaitIdle());
    ASSERT_TRUE(ed().SetInputGrid(kMm));
    ASSERT_EQ(Texts().size(), 1u);
    first = Texts()[0].rec;
    no = first.elementNo;
    ASSERT_NE(no, 0);
    e = std::to_string(no);
    recorder = std::make_unique<TzmcReportRecorder>();
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port().Ready());
    at = ed().Pixel(7 * kMm, 31 * kMm);  // on the board's text TOLVA
  }
  void TearDown() override { quillet::ClearScript(); }
  // The text clicked with the step's prompt answered; the reports taken.
  std::vector<std::string> Click(QPoint p, const char* next, bool right = false) {
    port().Reset();
    ed().Click(p, right);
    EXPECT_TRUE(ed().WaitPrompt(next)) << ed().Prompt();
    ed().Settle();
    return Told(TZMC_TestTakeReports());
  }
  // The clicks, then the request they lead to; the reports taken.
  std::vector<std::string> Clicks(std::initializer_list<QPoint> points, int next, bool right = false) {
    port().Reset();
    for (QPoint p : points) ed().Click(p, right);
    EXPECT_TRUE(ed().WaitRequest(next));
    ed().Settle();
    return Told(TZMC_TestTakeReports());
  }
  // Nothing repainted whole, the view showing the design.
  void ShowsDesign(QPoint cross, int line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(port().wholes.load(), 0) << "the whole view repainted";
    ExpectViewShowsDesign(ed(), cross);
  }

  std::unique_ptr<Editor> started;
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> counting;
  Editor& ed() { return *started; }
  CountingPort& port() { return *counting; }
  TextRec first{};
  int32_t no = 0;
  std::string e;
  QPoint at;
};

}  // namespace tolva::program
