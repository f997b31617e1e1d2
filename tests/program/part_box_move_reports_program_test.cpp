// The part move by rectangle in the running program on the sample board's
// R1 (a trace at one pin), step by step: what it reports to the other
// members, how it marks the part and how the view is repainted: the catch,
// a move, its take back, a move kept, a catch let go and the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_panels.h"
#include "editor/shell/din_request.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/program/sample_board_editor.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr uint32_t kMarks = kPdpInUse | kPdpHeld;
constexpr int32_t kMm = sample_board::kUnitsPerMm;
const sample_board::Part& kR1 = sample_board::kParts[1];

SymbolRec* R1() {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (SymbolRec* r = PdpSymRecord(p); r && !(r->head & kPdpDeleted) && std::string(r->assignName) == "R1")
      return r;
  return nullptr;
}

// Each report: operation, data code, sub-mode, mode and element number (the
// part's own as P, others as e); runs of one line counted.
std::vector<std::string> Told(const std::vector<TzmcReport>& reports, int32_t part) {
  std::vector<std::string> out;
  std::string last;
  int run = 0;
  auto flush = [&] {
    if (run) out.push_back(run > 1 ? last + "*" + std::to_string(run) : last);
  };
  for (const TzmcReport& r : reports) {
    char line[96];
    const char* e = r.elementNo == part ? "P" : r.elementNo ? "e" : "0";
    std::snprintf(line, sizeof line, "%d:%x:%d/%d:%s", r.operation, r.dataCode, r.subMode, r.levelOrMode, e);
    if (line == last) {
      ++run;
      continue;
    }
    flush();
    last = line, run = 1;
  }
  flush();
  return out;
}

struct PartBoxMoveSteps : SampleBoardEditor {
  void SetUp() override {
    PartSettings& s = PART_Settings();
    s.boxAngle = 0.0, s.boxSelectMode = 1, s.boxWholePart = 0, s.ratsOpti = 0;
    SampleBoardEditor::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(editor->Button(117));
    ASSERT_TRUE(editor->WaitIdle());
    ASSERT_NE(R1(), nullptr);
    part = R1()->elementNo;
    recorder = std::make_unique<TzmcReportRecorder>();
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(counting->Ready());
  }
  void TearDown() override {
    counting.reset();
    recorder.reset();
    SampleBoardEditor::TearDown();
  }
  // Clicks, the last answering the step with the prompt; the reports taken.
  std::vector<std::string> Clicks(std::vector<QPoint> at, const char* prompt, bool right = false) {
    counting->Reset();
    for (QPoint p : at) editor->Click(p, right);
    EXPECT_TRUE(editor->WaitPrompt(prompt)) << editor->Prompt();
    editor->Settle();
    return Told(TZMC_TestTakeReports(), part);
  }
  std::string Repaints() {
    return std::to_string(counting->wholes.load()) + "/" + std::to_string(counting->parts.load() > 0);
  }
  uint32_t Marks() { return R1()->head & kMarks; }
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> counting;
  int32_t part = 0;
};

using ProgramPartBoxMoveReports = PartBoxMoveSteps;

constexpr char kArea[] = "移動するエリアをＢＯＸで指定して下さい";
constexpr char kFromTo[] = "移動元と移動先を指定して下さい";
constexpr char kFromToNext[] = "移動元と移動先を指定してください";
constexpr char kAsk[] = "オペレーションバックしますか？[Y|N]";

// What R1's steps tell. Notices: f00b0 the access warning reset, f00d0 the
// trace's nets (3, 2) claimed (sub-mode 1) or let go (0), code 0 the
// redraw request; 64090 the part's record.
//
// The catch: the part held, its nets claimed, the redraw request.
const std::vector<std::string> kCatch = {"3:f00b0:0/0:0", "4:64090:0/0:P", "3:f00d0:1/3:e", "3:f00d0:1/2:e",
                                         "3:f00b0:0/0:0", "3:0:0/0:0"};
// A move and its take back alike: held with the selected flag, the nets let
// go, the part's records and what moved with it, held again, claimed again.
const std::vector<std::string> kMoved = {
    "4:64090:0/1:P",  "3:f00d0:0/3:e",  "3:f00d0:0/2:e",    "3:64090:0/0:P", "3:64090:1/0:P",
    "3:a5000:0/0:e*2", "3:740a0:0/0:e*2", "3:a5030:0/1:e", "3:a5020:0/1:e", "4:64090:0/0:P",
    "3:f00d0:1/3:e",  "3:f00d0:1/2:e",  "3:f00b0:0/0:0"};
// Kept or let go: the part and its nets let go.
const std::vector<std::string> kLetGo = {"5:64090:0/0:P", "3:f00d0:0/3:e", "3:f00d0:0/2:e"};

TEST_F(ProgramPartBoxMoveReports, CatchMoveTakeBackMoveKeepCatchLetGoAndEnd) {
  ASSERT_TRUE(editor->Menu("部品移動(矩形)"));
  ASSERT_TRUE(editor->WaitPrompt(kArea));
  TZMC_TestTakeReports();
  const std::vector<QPoint> box = {editor->Pixel(kR1.x - 2 * kMm, kR1.y - 2 * kMm),
                                   editor->Pixel(kR1.x + 5 * kMm, kR1.y + 2 * kMm)};
  const QPoint from = editor->Pixel(kR1.x, kR1.y), to = editor->Pixel(kR1.x + 6 * kMm, kR1.y - 5 * kMm);
  const std::vector<QPoint> there = {editor->Pixel(kR1.x + 4 * kMm, kR1.y - 7 * kMm),
                                     editor->Pixel(kR1.x + 11 * kMm, kR1.y - 3 * kMm)};
  // Every step repaints a part of the view, never the whole.
  const std::string part = "0/1";

  EXPECT_EQ(Clicks(box, kFromTo), kCatch);
  EXPECT_EQ(Repaints(), part);
  EXPECT_EQ(Marks(), uint32_t{kPdpHeld});
  EXPECT_EQ(Clicks({from, to}, kFromToNext), kMoved);
  EXPECT_EQ(Repaints(), part);
  EXPECT_EQ(Marks(), uint32_t{kPdpHeld});
  EXPECT_TRUE(Clicks({to}, kAsk, true).empty());
  std::vector<std::string> undo = kMoved;
  undo.push_back("3:0:0/0:0");
  EXPECT_EQ(Clicks({to}, kFromTo), undo);
  EXPECT_EQ(Repaints(), part);
  EXPECT_EQ(R1()->x, kR1.x);
  EXPECT_EQ(Marks(), uint32_t{kPdpHeld});

  EXPECT_EQ(Clicks({from, to}, kFromToNext), kMoved);
  Clicks({to}, kAsk, true);
  EXPECT_EQ(Clicks({to}, kArea, true), kLetGo);
  EXPECT_EQ(Repaints(), part);
  EXPECT_NE(R1()->x, kR1.x);
  EXPECT_EQ(Marks(), 0u);

  EXPECT_EQ(Clicks(there, kFromTo), kCatch);
  EXPECT_EQ(Clicks({to}, kArea, true), kLetGo);
  EXPECT_EQ(Repaints(), part);
  EXPECT_EQ(Marks(), 0u);
  counting->Reset();
  editor->Click(to, true);
  ASSERT_TRUE(editor->WaitIdle());
  editor->Settle();
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(counting->wholes.load(), 0);
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);
}

}  // namespace
