// The single line move of a tapered line in the running program: the taper
// moves with the line, the members are told the line as held, each taper
// before and after its move and the tapers' closing update, then the line as
// moved and its unlock; one repaint covers where the taper was and is, so the
// view shows the design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/fig_taper.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/fig_taper_board.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;
using namespace fig_taper_board;

constexpr const char* kPickPrompt = "移動するラインを指定して下さい";
constexpr const char* kToPrompt = "移動先を指定して下さい";

// The design's one live line and its taper at the first point.
struct Tapered {
  QNFigRec line{};
  FigTaperRec taper{};
  bool found = false;
};
Tapered TheTaperedLine() {
  Tapered out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  for (const QNFigRec& r : LiveLines()) {
    const FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, &r, kFigTaperAtFirst);
    if (!t) continue;
    out = {r, *t, true};
  }
  DDM_Close(ctx);
  return out;
}

TEST(ProgramFigLineTaperMoveReports, TheTaperMovesWithTheLineToldInOrderWithOneRepaint) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) { return LineOnAVia(ctx, true); }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  TzmcReportRecorder recorder;
  TaperLineOnVia(editor);
  const Tapered before = TheTaperedLine();
  ASSERT_TRUE(before.found);
  const std::string e = std::to_string(before.line.elementNo), t = std::to_string(before.taper.elementNo);
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());

  ASSERT_TRUE(editor.Menu("単線移動"));
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  editor.Click(editor.Pixel(8 * kMm, 0));  // nearer the far end: it is the grip
  ASSERT_TRUE(editor.WaitPrompt(kToPrompt));
  TZMC_TestTakeReports();

  port.Reset();
  const QPoint to = editor.Pixel(12 * kMm, 4 * kMm);
  editor.Click(to);
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            (std::vector<std::string>{"3:" + e + "/2", "3:" + t + "/0", "3:" + t + "/0", "3:0/0", "3:" + e + "/0",
                                      "5:" + e}));
  const Tapered after = TheTaperedLine();
  ASSERT_TRUE(after.found);
  EXPECT_EQ(after.line.u.ends.x1, 2 * kMm);
  EXPECT_EQ(after.line.u.ends.y1, 4 * kMm);
  EXPECT_EQ(after.taper.padX, before.taper.padX + 2 * kMm);
  EXPECT_EQ(after.taper.padY, before.taper.padY + 4 * kMm);
  EXPECT_EQ(after.taper.status & (0x2u | 0x4u), 0u) << "the taper left marked";
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1) << "one repaint";
  ExpectViewShowsDesign(editor, to);

  editor.Click(to, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
