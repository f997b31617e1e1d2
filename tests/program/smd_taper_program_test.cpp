// An SMD arc taper in the running program: on the sample board, with a part
// whose pad is a thick line added, ｱｰｸﾃｰﾊﾟｰSMDLIN from the menu, a pick on a
// trace leaving the pad and a pick on the pad make the fan of strokes, and
// the view then shows the design as it is; ｱｰｸﾃｰﾊﾟｰSMDPLN does the same onto
// a part's plane pad. In BOX mode a box over a trace
// with no pad beeps and asks for a box again with the panel's SINGLE/BOX
// choice disabled until the next box. The picked trace is held (locked once)
// until its taper is made, and let go when the program closes over it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/pds_taper.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/via_kind.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/taper_arc_panels.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "platform/paths.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/program/smd_pad_part.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = sample_board::kUnitsPerMm;
using smd_pad_part::AddLinePadPart;
using smd_pad_part::AddPlanePadPart;
using smd_pad_part::kPad;

std::vector<QNFigRec> Strokes() {
  std::vector<QNFigRec> out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!(r.status & kFigDeleted) && (r.status & kFigAcTaper)) out.push_back(r);
    return true;
  });
  return out;
}

TEST(ProgramSmdTaper, ASingleTaperOntoALinePadFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  AddLinePadPart();
  QNFigRec trace{};
  PDL_MakeNewQNLine(kFigKindLine, &trace, sample_board::kThinRow, -1, -1, -1, kPad.x, kPad.y, kPad.x + 5 * kMm,
                    kPad.y);
  ASSERT_NE(PDL_InsertNewData(sample_board::kTopLevel, &trace, nullptr), nullptr);
  // SINGLE, the pad side's width, twice the half width as the length.
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  PdsTaper t = PdsTaperGet(DDM_Open_PDSCommon(ctx));
  t.mode = 0;
  PdsTaperPut(DDM_Open_PDSCommon(ctx), t);
  PdsTaperWidthPut(DDM_Open_PDSCommon(ctx), 0);
  PdlSetArcTaperLength(PDL_Get_PdlClass(), 0);
  DDM_Close(ctx);

  MsgBoxScript::Clear();
  TzmcReportRecorder recorder;
  ASSERT_TRUE(editor.MenuId(40468));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();
  const std::string held = "4:" + std::to_string(trace.elementNo), freed = "5:" + std::to_string(trace.elementNo);
  editor.Click(editor.Pixel(kPad.x + 3 * kMm, kPad.y));
  editor.Settle();
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{held, "3:0/0"}));
  editor.Click(editor.Pixel(kPad.x, kPad.y));
  editor.Settle();
  // The strokes registered, the trace let go once; nothing keeps a mark.
  const std::vector<std::string> made = Sequence(TZMC_TestTakeReports());
  EXPECT_EQ(std::count(made.begin(), made.end(), freed), 1) << Joined(made);
  EXPECT_EQ(made.back(), "3:0/0") << Joined(made);
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    EXPECT_EQ(r.status & (kFigInUse | kFigHeld), 0u) << r.elementNo;
    return true;
  });
  // u = the 0.3 mm side, d = 0.15 mm = W: one stroke per half, 0.075 mm off
  // the trace.
  const std::vector<QNFigRec> s = Strokes();
  ASSERT_EQ(s.size(), 2u);
  for (const QNFigRec& r : s) {
    EXPECT_NEAR(std::abs(r.u.ends.x2 - r.u.ends.x1), 30000, 1) << "the apex 0.3 mm beyond the pad edge";
    EXPECT_EQ(std::max(std::abs(r.u.ends.y1 - kPad.y), std::abs(r.u.ends.y2 - kPad.y)), 7500);
  }
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  editor.Settle();
  EXPECT_EQ(editor.ViewImage(), editor.DrawnDesign());
}

TEST(ProgramSmdTaper, ClosingTheProgramLetsAPickedTraceGo) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  auto editor = std::make_unique<Editor>();
  ASSERT_TRUE(editor->Started());
  ASSERT_TRUE(editor->OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  AddLinePadPart();
  QNFigRec trace{};
  PDL_MakeNewQNLine(kFigKindLine, &trace, sample_board::kThinRow, -1, -1, -1, kPad.x, kPad.y, kPad.x + 5 * kMm,
                    kPad.y);
  ASSERT_NE(PDL_InsertNewData(sample_board::kTopLevel, &trace, nullptr), nullptr);
  TzmcReportRecorder recorder;
  ASSERT_TRUE(editor->MenuId(40468));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  editor->Click(editor->Pixel(kPad.x + 3 * kMm, kPad.y));
  editor->Settle();
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();
  editor.reset();
  const std::vector<std::string> told = Sequence(TZMC_TestTakeReports());
  EXPECT_EQ(std::count(told.begin(), told.end(), "5:" + std::to_string(trace.elementNo)), 1) << Joined(told);
}

TEST(ProgramSmdTaper, ABoxOverATraceWithoutAPadBeepsAndKeepsTheModeChoiceDisabled) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  // A trace in free board, no part near it.
  QNFigRec trace{};
  PDL_MakeNewQNLine(kFigKindLine, &trace, sample_board::kThinRow, -1, -1, -1, 45 * kMm, 25 * kMm, 50 * kMm,
                    25 * kMm);
  ASSERT_NE(PDL_InsertNewData(sample_board::kTopLevel, &trace, nullptr), nullptr);
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  PdsTaper t = PdsTaperGet(DDM_Open_PDSCommon(ctx));
  t.mode = 2;  // BOX
  PdsTaperPut(DDM_Open_PDSCommon(ctx), t);
  DDM_Close(ctx);

  MsgBoxScript::Clear();
  ASSERT_TRUE(editor.MenuId(40468));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  editor.Settle();
  auto* panel = static_cast<QWidget*>(PANEL_Window(MAIN_GetState(), kSmdTaperPanelNo));
  ASSERT_NE(panel, nullptr);
  auto* single = panel->findChild<QAbstractButton*>(QString::number(kSmdTaperSingle));
  auto* box = panel->findChild<QAbstractButton*>(QString::number(kSmdTaperBox));
  ASSERT_NE(single, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(single->isEnabled());
  EXPECT_TRUE(box->isEnabled());
  ASSERT_TRUE(tolva::test::Beeps().empty());

  editor.Click(editor.Pixel(44 * kMm, 22 * kMm));
  editor.Click(editor.Pixel(52 * kMm, 28 * kMm));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return !tolva::test::Beeps().empty(); }));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX)) << "asks for a box again";
  tolva::test::PumpEventsUntil([&] { return !single->isEnabled() && !box->isEnabled(); }, 2000);
  EXPECT_EQ(tolva::test::Beeps(), std::vector<unsigned>{plat::MB_ICONERROR});
  EXPECT_FALSE(single->isEnabled());
  EXPECT_FALSE(box->isEnabled());
  EXPECT_TRUE(Strokes().empty());

  // The next box, an empty one, gives the choice back.
  editor.Click(editor.Pixel(2 * kMm, 20 * kMm));
  editor.Click(editor.Pixel(4 * kMm, 22 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  tolva::test::PumpEventsUntil([&] { return single->isEnabled() && box->isEnabled(); }, 2000);
  EXPECT_TRUE(single->isEnabled());
  EXPECT_TRUE(box->isEnabled());
  EXPECT_EQ(tolva::test::Beeps().size(), 1u) << "an empty box is no error";

  // Ending the command while the choice is off gives it back too, or the
  // next taper command could not switch mode from the panel.
  editor.Click(editor.Pixel(44 * kMm, 22 * kMm));
  editor.Click(editor.Pixel(52 * kMm, 28 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  tolva::test::PumpEventsUntil([&] { return !single->isEnabled() && !box->isEnabled(); }, 2000);
  ASSERT_FALSE(box->isEnabled());
  editor.Click(editor.Pixel(0, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  tolva::test::PumpEventsUntil([&] { return single->isEnabled() && box->isEnabled(); }, 2000);
  EXPECT_TRUE(single->isEnabled());
  EXPECT_TRUE(box->isEnabled());
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

// The plane-pad command: the trace picked, then the part's plane pad; the
// fan of strokes stands at the pad and the view shows the design.
TEST(ProgramSmdTaper, ASingleTaperOntoAPlanePadFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  AddPlanePadPart();
  QNFigRec trace{};
  PDL_MakeNewQNLine(kFigKindLine, &trace, sample_board::kThinRow, -1, -1, -1, kPad.x, kPad.y, kPad.x + 5 * kMm,
                    kPad.y);
  ASSERT_NE(PDL_InsertNewData(sample_board::kTopLevel, &trace, nullptr), nullptr);
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  PdsTaper t = PdsTaperGet(DDM_Open_PDSCommon(ctx));
  t.mode = 0;
  PdsTaperPut(DDM_Open_PDSCommon(ctx), t);
  PdsTaperWidthPut(DDM_Open_PDSCommon(ctx), 0);
  PdlSetArcTaperLength(PDL_Get_PdlClass(), 0);
  DDM_Close(ctx);
  ASSERT_TRUE(editor.SetInputGrid(kMm / 100));

  MsgBoxScript::Clear();
  constexpr const char* kTrace = "ベースとなるラインを指定して下さい";
  ASSERT_TRUE(editor.MenuId(216));  // ｱｰｸﾃｰﾊﾟｰSMDPLN
  QPoint last;
  ASSERT_TRUE(Play(editor,
                   {{kTrace, kPad.x + 3 * kMm, kPad.y},
                    {"テーピングの相手となるＳＭＤ塗り込みを指定してください", kPad.x, kPad.y},
                    {kTrace, kPad.x + 3 * kMm, kPad.y, Press::kFinish}},
                   &last));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_FALSE(Strokes().empty());
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

}  // namespace
