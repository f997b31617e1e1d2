// The signal SMD arc tapers in the running program on the sample: a trace of
// SIG1 ending on a part's pad, a line or a plane, picked after the menu item
// of that pad kind, then the pad; the taper is drawn and the view shows the
// design. Each step's reports to the other members (runs of operation and
// page code) and whole repaints are pinned.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "core/base/records/sig_point.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/pds_taper.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/via_kind.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_register.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/engine_env.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include "tests/program/smd_pad_part.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = sample_board::kUnitsPerMm;
using smd_pad_part::kPad;

struct PadRow {
  int menu;
  void (*addPart)();
  const char* padPrompt;
  // What the trace's pick, the pad's pick and the finish told, each a run of
  // reports and "wholes=N".
  std::vector<std::vector<std::string>> told;
};

void PrintTo(const PadRow& r, std::ostream* os) { *os << r.menu; }

const PadRow kPads[] = {
    {.menu = 215, .addPart = smd_pad_part::AddLinePadPart,  // ｱｰｸﾃｰﾊﾟｰSMD LINE
     .padPrompt = "テーピングの相手となるＳＭＤラインを指定してください",
     // The trace shown picked, nothing told; the taper's two pieces
     // registered, the members asked to redraw after the taper and after
     // the trace's release, the view drawn again for the pad's marks; the
     // finish draws it again without them.
     .told = {{"wholes=0"}, {"1@147472*2", "3@0*2", "wholes=1"}, {"wholes=1"}}},
    {.menu = 217, .addPart = smd_pad_part::AddPlanePadPart,  // ｱｰｸﾃｰﾊﾟｰSMD PLAN
     .padPrompt = "テーピングの相手となるＳＭＤ塗り込みを指定してください",
     .told = {{"wholes=0"}, {"1@147472*6", "3@0*2", "wholes=1"}, {"wholes=1"}}},
};

struct ProgramSigSmdTaper : SampleBoardEditor, ::testing::WithParamInterface<PadRow> {};

TEST_P(ProgramSigSmdTaper, ATraceEndingOnAPadIsTaperedOntoIt) {
  const PadRow& row = GetParam();
  row.addPart();
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  tolva::test::StringBuf s(2);
  s.head()->level = sample_board::kTopLevel;
  s.head()->lineNo = sample_board::kThinRow;
  s.head()->elementNo = 7001;
  s.Add(kSigPointFirst, kPad.x, kPad.y).Add(kSigPointLine, kPad.x + 5 * kMm, kPad.y);
  ASSERT_GT(DDM_RegistorSigLine(ctx, s.data(), 3, "SIG1", ""), 0);
  PdsTaper t = PdsTaperGet(DDM_Open_PDSCommon(ctx));
  t.mode = 0;  // SINGLE, the pad side's width, a pad width long
  PdsTaperPut(DDM_Open_PDSCommon(ctx), t);
  PdsTaperWidthPut(DDM_Open_PDSCommon(ctx), 0);
  DDM_Close(ctx);
  ASSERT_TRUE(editor->MenuId(130));  // 再表示: the added trace and pad drawn
  ASSERT_TRUE(editor->WaitIdle());
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  const QImage before = editor->ViewImage();

  tolva::test::MsgBoxScript::AllowAll(plat::IDOK);
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  std::vector<std::vector<std::string>> told;
  auto take = [&] {
    editor->Settle();
    std::vector<std::string> t = ReportRuns(TZMC_TestTakeReports());
    t.push_back("wholes=" + std::to_string(port.wholes.load()));
    port.Reset();
    return t;
  };
  ASSERT_TRUE(editor->MenuId(row.menu));
  ASSERT_TRUE(editor->WaitPrompt("ベースとなるラインを指定して下さい")) << editor->Prompt();
  take();
  const QPoint trace = editor->Pixel(kPad.x + 3 * kMm, kPad.y);
  editor->MouseMove(trace);
  editor->Click(trace);
  ASSERT_TRUE(editor->WaitPrompt(row.padPrompt)) << editor->Prompt();
  told.push_back(take());
  const QPoint pad = editor->Pixel(kPad.x, kPad.y);
  editor->MouseMove(pad);
  editor->Click(pad);
  ASSERT_TRUE(editor->WaitPrompt("ベースとなるラインを指定して下さい")) << editor->Prompt();
  told.push_back(take());
  editor->Click(pad, true, true);  // the finish
  ASSERT_TRUE(editor->WaitIdle());
  told.push_back(take());
  EXPECT_EQ(told, row.told);
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);
  EXPECT_GT(DifferentPixels(editor->ViewImage(), before), 0) << "the taper drawn";
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramSigSmdTaper, ::testing::ValuesIn(kPads));

}  // namespace
