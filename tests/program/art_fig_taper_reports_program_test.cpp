// The figure taper in the running program, step by step: what picking the
// line, making its taper onto the via, and deleting the taper tell the
// other members, how the records are marked, what is repainted, and that
// the view shows the design after each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/edit_report_steps.h"
#include "tests/program/fig_taper_board.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;
using namespace fig_taper_board;

constexpr int kMenuTaperDelete = 40380;

constexpr uint32_t kMarks = kFigInUse | kFigHeld;

TEST(ProgramArtFigTaperReports, MakeAndDeleteATaperStepByStep) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) { return LineOnAVia(ctx, true); }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(LiveLines().size(), 1u);
  const std::string line = std::to_string(LiveLines()[0].elementNo);
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  TZMC_TestTakeReports();

  ASSERT_TRUE(editor.MenuId(kMenuViaTaper));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(6 * kMm, 0));  // the line
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  // The base line held: locked once by its marking, drawn highlighted.
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "4:" + line);
  EXPECT_EQ(port.wholes.load() + port.parts.load(), 0);
  EXPECT_NE(LiveLines()[0].status & kMarks, 0u);

  port.Reset();
  const QPoint via = editor.Pixel(0, 0);
  editor.Click(via);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(Tapered());
  EXPECT_EQ(LiveLines()[0].status & kMarks, 0u);
  // The taper registered on the line; the line reported as the members held
  // it and as it now is (with its taper), let go; the members asked to
  // redraw once; one repaint of the line and its taper.
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())),
            "1:" + line + " 3:" + line + "/2 3:" + line + "/0 5:" + line + " 3:0/0");
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, via);
  editor.Click(via, true, true);
  ASSERT_TRUE(editor.WaitIdle());

  TZMC_TestTakeReports();
  port.Reset();
  ASSERT_TRUE(editor.MenuId(kMenuTaperDelete));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint on = editor.Pixel(3 * kMm / 2, 0);  // on the taper
  editor.Click(on);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Settle();
  // The taper caught: reported, locked, the members asked to redraw.
  const std::vector<TzmcReport> caught = TZMC_TestTakeReports();
  ASSERT_EQ(caught.size(), 3u);
  const std::string taper = std::to_string(caught[1].elementNo);
  EXPECT_EQ(Joined(Sequence(caught)), "3:" + taper + "/0 4:" + taper + " 3:0/0");
  EXPECT_EQ(port.wholes.load() + port.parts.load(), 0);
  port.Reset();
  editor.Click(on);  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_FALSE(Tapered());
  // Deleted: unlocked, the members told to delete the flagged tapers, asked
  // to redraw; the view drawn again whole.
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "5:" + taper + " 2:0 3:0/0");
  EXPECT_EQ(port.wholes.load(), 1);
  EXPECT_EQ(LiveLines()[0].status & kMarks, 0u);
  ExpectViewShowsDesign(editor, on);
  editor.Click(on, true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace

namespace {

// Answered no, the caught taper stays: released with the members asked to
// redraw, nothing deleted, no repaint beyond its marks.
TEST(ProgramArtFigTaperReports, ATaperCaughtForDeletionAndKeptIsOnlyLetGo) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) { return LineOnAVia(ctx, true); }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  TaperLineOnVia(editor);
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(Tapered());
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  TZMC_TestTakeReports();

  ASSERT_TRUE(editor.MenuId(kMenuTaperDelete));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint on = editor.Pixel(3 * kMm / 2, 0);  // on the taper
  editor.Click(on);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Settle();
  const std::vector<TzmcReport> caught = TZMC_TestTakeReports();
  ASSERT_EQ(caught.size(), 3u);
  const std::string taper = std::to_string(caught[1].elementNo);
  EXPECT_EQ(Joined(Sequence(caught)), "3:" + taper + "/0 4:" + taper + " 3:0/0");
  port.Reset();
  editor.Click(on, true);  // no
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  EXPECT_TRUE(Tapered());
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "5:" + taper + " 3:0/0");
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(LiveLines()[0].status & kMarks, 0u);
  ExpectViewShowsDesign(editor, on);
  editor.Click(on, true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

TEST(ProgramArtFigTaperReports, ABoxOfTapersHoldsWhatItMarkedUntilTheAnswer) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    if (!LineOnAVia(ctx, true)) return false;
    PdsTaper t = PdsTaperGet(DDM_Open_PDSCommon(ctx));
    t.mode = 2;  // by box
    PdsTaperPut(DDM_Open_PDSCommon(ctx), t);
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(LiveLines().size(), 1u);
  const std::string line = std::to_string(LiveLines()[0].elementNo);
  std::string via;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    via = std::to_string(r.elementNo);
    return false;
  });
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  TZMC_TestTakeReports();

  ASSERT_TRUE(editor.MenuId(kMenuViaTaper));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  editor.Click(editor.Pixel(-1 * kMm, -1 * kMm));
  editor.Click(editor.Pixel(11 * kMm, 1 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Settle();
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "3:" + via + "/0 4:" + line + " 4:" + via + " 3:0/0");
  EXPECT_EQ(port.wholes.load() + port.parts.load(), 0);
  EXPECT_NE(LiveLines()[0].status & kMarks, 0u);
  port.Reset();
  const QPoint at = editor.Pixel(5 * kMm, 2 * kMm);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  EXPECT_TRUE(Tapered());
  // The taper registered; the line reported as the members held it and
  // with its taper, let go; the via let go; one redraw request; one repaint
  // of the held records and the taper (the view did not show the taper as
  // the design draws it).
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())),
            "1:" + line + " 3:" + line + "/2 3:" + line + "/0 5:" + line + " 5:" + via + " 3:0/0");
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  EXPECT_EQ(LiveLines()[0].status, 0u) << "no mark left on the line";
  ExpectViewShowsDesign(editor, at);
  editor.Click(at, true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
