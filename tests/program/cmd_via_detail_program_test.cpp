// VIA詳細表示 in the running program on the sample board: a signal via, a
// part's pin and the GND via in the plane picked after the attribute bar's
// VIA button each open the layer-structure dialog once; it is closed, the
// command waits for the next pick, the finish ends it and the view shows the
// design, the picked element back in its own colours. A via or pin of the
// design is held while the dialog shows it: every lock the members are told
// is given back.
#include <gtest/gtest.h>

#include "core/concurrent/member_client_internal.h"
#include "editor/info/via_stack_dialog.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/sample_board_editor.h"

namespace {

using namespace tolva::program;

struct PickRow {
  const char* what;
  FmtXY at;
  int locks;  // the holds the members are told of, -1 not asked
};

void PrintTo(const PickRow& r, std::ostream* os) { *os << r.what; }

const PickRow kPicks[] = {
    {"signal via", {sample_board::kVias[0].x, sample_board::kVias[0].y}, -1},
    {"plane via", {sample_board::kVias[1].x, sample_board::kVias[1].y}, -1},
    {"pin", sample_board::PinPosition(sample_board::kParts[2], 1), 1},
};

constexpr const char* kPick = "構成を表示するＶＩＡまたはピンを指定して下さい";

struct ProgramViaDetail : SampleBoardEditor, ::testing::WithParamInterface<PickRow> {
  void TearDown() override {
    ViaStackDlg_SetScript({});
    SampleBoardEditor::TearDown();
  }
};

TEST_P(ProgramViaDetail, ThePickShowsTheStructureAndLeavesTheViewAsTheDesign) {
  const PickRow& row = GetParam();
  int opened = 0;
  ViaStackDlg_SetScript([&](ViaStackDialog& d) {
    ++opened;
    d.CloseWith(1);
  });
  ASSERT_TRUE(editor->SetInputGrid(sample_board::kUnitsPerMm / 100));
  const QImage before = editor->DrawnDesign();
  TzmcReportRecorder recorder;
  ASSERT_TRUE(editor->Button(213));  // VIA詳細表示
  QPoint last;
  ASSERT_TRUE(Play(*editor, {{kPick, row.at.x, row.at.y}}, &last));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return opened == 1; }));
  ASSERT_TRUE(Play(*editor, {{kPick, row.at.x, row.at.y, Press::kFinish}}, &last));
  ASSERT_TRUE(editor->WaitIdle());
  int locks = 0, unlocks = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    locks += r.operation == kTzmcLock;
    unlocks += r.operation == kTzmcUnlock;
  }
  EXPECT_EQ(locks, unlocks);
  if (row.locks >= 0) {
    EXPECT_EQ(locks, row.locks);
  }
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(DifferentPixels(editor->DrawnDesign(), before), 0) << "nothing changed";
  EXPECT_EQ(ViewAgainstDesign(*editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Picks, ProgramViaDetail, ::testing::ValuesIn(kPicks));

}  // namespace
