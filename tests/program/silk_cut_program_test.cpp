// Silk cut in the running program: on the sample board (its silk level made
// one of data type 5) a silk line laid over a signal via is cut back from its
// pad by 切断(全体) once the VIA-layer question is answered OK, by the box and
// by the single pick, and the view then shows the design as it is. The cut
// tells the other members of each line it deletes and stores, and the view is
// drawn again once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/text_kind_marks.h"
#include "core/base/view/view_port.h"
#include "editor/shell/din_request.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "platform/paths.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

std::vector<QNFigRec> LiveSilk() {
  std::vector<QNFigRec> out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    if (level == sample_board::kSilkLevel && !(r.status & kFigDeleted) && r.kind == kFigKindLine) out.push_back(r);
    return true;
  });
  return out;
}

const sample_board::Via& kVia = sample_board::kVias[1];

// What a cut of the line tells the members: a piece stored, the line
// deleted, the other piece stored, and their redraw request at the end.
const std::vector<std::string> kCutReports = {"1@147472", "2@147472", "1@147472", "3@0"};

// The sample's silk level made a silk level (it carries figure data type 2)
// and a silk line laid 3 mm either side over its second signal via.
void SilkOverAVia() {
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(TLV_Get_TlvClass(), &rows);
  ASSERT_GT(rows, sample_board::kSilkLevel);
  row[sample_board::kSilkLevel].levelCode = (row[sample_board::kSilkLevel].levelCode & ~0xFu) | 5u;
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, sample_board::kThinRow, -1, -1, -1, kVia.x - 300000, kVia.y,
                    kVia.x + 300000, kVia.y);
  DataPH* page = nullptr;
  ASSERT_NE(PDL_InsertNewData(sample_board::kSilkLevel, &line, &page), nullptr);
}

// The added line is replaced by two pieces that stop short of the via.
void ExpectCutBackFromTheVia() {
  std::vector<QNFigRec> pieces;
  for (const QNFigRec& r : LiveSilk())
    if (r.u.ends.y1 == kVia.y && r.u.ends.y2 == kVia.y) pieces.push_back(r);
  ASSERT_EQ(pieces.size(), 2u);
  for (const QNFigRec& r : pieces) {
    const int32_t near = std::min(std::abs(r.u.ends.x1 - kVia.x), std::abs(r.u.ends.x2 - kVia.x));
    EXPECT_GT(near, 0);
    EXPECT_LT(near, 300000);
  }
}

TEST(ProgramSilkCut, AllCutsSilkBackFromAViaPadAfterTheQuestion) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  ASSERT_NO_FATAL_FAILURE(SilkOverAVia());

  MsgBoxScript::Clear();
  MsgBoxScript::Expect("カット対象VIAレイヤーは", plat::IDOK);
  ASSERT_TRUE(editor.MenuId(40214));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  editor.Click(editor.Pixel(0, 0));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()), kCutReports);
  EXPECT_EQ(port.wholes.load(), 2) << "once after the cut, and once where the question stood";
  EXPECT_EQ(port.parts.load(), 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "シルクカット");

  ExpectCutBackFromTheVia();
  editor.Settle();
  EXPECT_EQ(editor.ViewImage(), editor.DrawnDesign());
}

// The box and the single pick: the silk and the via boxed (the VIA-layer
// question answered OK) or the silk line picked, the marks confirmed with a
// click, the command finished.
struct CutRow {
  int menu;
  const char* prompt;
  std::vector<Step> picks;  // the box's corners or the pick
  bool asksViaLayer;
};

void PrintTo(const CutRow& r, std::ostream* os) { *os << r.menu; }

const CutRow kCutRows[] = {
    {.menu = 40215,  // 切断（BOX）
     .prompt = "シルクカットする図形をＢＯＸで指定して下さい",
     .picks = {{"シルクカットする図形をＢＯＸで指定して下さい", kVia.x - 400000, kVia.y - 100000},
               {"シルクカットする図形をＢＯＸで指定して下さい", kVia.x + 400000, kVia.y + 100000}},
     .asksViaLayer = true},
    {.menu = 40433,  // 切断（SINGLE）
     .prompt = "シルクカットするラインをマウスで指定してください",
     .picks = {{"シルクカットするラインをマウスで指定してください", kVia.x + 200000, kVia.y}},
     .asksViaLayer = false},
};

class ProgramSilkCutPick : public ::testing::TestWithParam<CutRow> {};

TEST_P(ProgramSilkCutPick, TheMarkedSilkIsCutBackFromTheViaAfterTheConfirmation) {
  const CutRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  ASSERT_NO_FATAL_FAILURE(SilkOverAVia());
  MsgBoxScript::Clear();
  if (row.asksViaLayer) MsgBoxScript::Expect("カット対象VIAレイヤーは", plat::IDOK);
  ASSERT_TRUE(editor.MenuId(row.menu));
  std::vector<Step> steps = row.picks;
  steps.push_back({"よろしいですか？[Y|N]", kVia.x, kVia.y});
  steps.push_back({row.prompt, kVia.x, kVia.y, Press::kFinish});
  QPoint last;
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  ASSERT_TRUE(Play(editor, steps, &last));
  ASSERT_TRUE(editor.WaitIdle());
  std::vector<std::string> runs = ReportRuns(TZMC_TestTakeReports());
  // The line's mark locks it before the cut; the marks are let go after (the
  // pieces carry the line's mark on, so that the run cuts them further).
  std::vector<std::string> expected{"4@147472"};
  expected.insert(expected.end(), kCutReports.begin(), kCutReports.end() - 1);
  expected.push_back("5@147472*2");
  expected.push_back("3@0");
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(MarkedFigures(), 0);
  // Once after the cut, and once where the VIA-layer question stood.
  EXPECT_EQ(port.wholes.load(), row.asksViaLayer ? 2 : 1);
  EXPECT_EQ(MsgBoxScript::Shown().size(), row.asksViaLayer ? 1u : 0u);
  ExpectCutBackFromTheVia();
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramSilkCutPick, ::testing::ValuesIn(kCutRows));

// With the texts as obstacles (and no vias or pins) the box marks the text a
// silk line crosses: the text's lock follows the line's, and its walk ends
// with the members' redraw request; after the cut the text is let go with
// its own redraw request.
TEST(ProgramSilkCut, ABoxedTextIsHeldBesideTheSilkAndLetGoAfterTheCut) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  ASSERT_NO_FATAL_FAILURE(SilkOverAVia());
  const sample_board::Text& text = sample_board::kTexts[1];
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, sample_board::kThinRow, -1, -1, -1, text.x - 200000, text.y + 100000,
                    text.x + 1200000, text.y + 100000);
  DataPH* page = nullptr;
  ASSERT_NE(PDL_InsertNewData(sample_board::kSilkLevel, &line, &page), nullptr);
  SilkSettings& settings = SILK_Settings();
  const int32_t viaPin = settings.viaPin, cutTexts = settings.cutTexts;
  settings.viaPin = 0, settings.cutTexts = 1;
  MsgBoxScript::Clear();
  ASSERT_TRUE(editor.MenuId(40215));
  const char* prompt = "シルクカットする図形をＢＯＸで指定して下さい";
  const std::vector<Step> steps = {{prompt, text.x - 300000, text.y - 200000},
                                   {prompt, text.x + 1300000, text.y + 300000},
                                   {"よろしいですか？[Y|N]", text.x, text.y},
                                   {prompt, text.x, text.y, Press::kFinish}};
  QPoint last;
  TzmcReportRecorder recorder;
  const bool played = Play(editor, steps, &last);
  settings.viaPin = viaPin, settings.cutTexts = cutTexts;
  ASSERT_TRUE(played);
  ASSERT_TRUE(editor.WaitIdle());
  const std::vector<std::string> runs = ReportRuns(TZMC_TestTakeReports());
  EXPECT_EQ(runs, (std::vector<std::string>{"4@147472", "4@213024", "3@0", "1@147472", "2@147472", "1@147472",
                                            "5@147472*2", "5@213024", "3@0*2"}));
  EXPECT_EQ(MarkedFigures(), 0);
  by_flag::ForEachRecord<TextMarkKind>([](DataPH*, int16_t, TextRec& t) {
    EXPECT_EQ(t.status & (kTextInUse | kTextHeld), 0u) << "a text left marked";
    return true;
  });
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

}  // namespace
