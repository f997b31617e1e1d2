// The dimension line and the arrow leader in the running program, step by
// step: what making, turning and taking back their records tell the other
// members, what they repaint, and that the view shows the design after each
// step.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/shell/din_request.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

// The element numbers of the live figure lines, in store order, then of the
// live texts.
struct Live {
  std::vector<std::string> lines, texts;
  std::vector<QNFigRec> lineRecs;
};

Live LiveRecords() {
  Live out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!FigIsDeleted(r)) {
      out.lines.push_back(std::to_string(r.elementNo));
      out.lineRecs.push_back(r);
    }
    return true;
  });
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) {
    if (!(t.status & kTextDeleted)) out.texts.push_back(std::to_string(t.elementNo));
    return true;
  });
  return out;
}

std::vector<std::string> Repeat(const std::string& s, int n) { return std::vector<std::string>(n, s); }

// Each record reported with the operation (and an update's mode).
std::vector<std::string> Each(int op, const std::vector<std::string>& elements, const std::string& mode = "") {
  std::vector<std::string> out;
  for (const std::string& e : elements) out.push_back(std::to_string(op) + ":" + e + mode);
  return out;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

bool Board(DDMContext* ctx) {
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  ENV_SetFraction(DDM_Open_EnvironTable(ctx), 2);
  ENV_SetTextHeight(DDM_Open_EnvironTable(ctx), kMm);
  return true;
}

TEST(ProgramArtDimensionReports, MakeTurnAndTakeBackReportAndRepaint) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  int32_t cx = 0, cy = 0;
  editor.Design(editor.View()->rect().center(), &cx, &cy);
  cx = cx / kMm * kMm, cy = cy / kMm * kMm;
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());

  ASSERT_TRUE(editor.MenuId(40110));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(cx - 5 * kMm, cy - 2 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(cx + 5 * kMm, cy + 3 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();

  // The text's place: eight placeholders registered (seven lines and the
  // text), each filled and reported updated with its record and level, the
  // members asked to redraw. Nothing held; the whole view not repainted.
  port.Reset();
  QPoint at = editor.Pixel(cx, cy + 6 * kMm);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const Live made = LiveRecords();
  ASSERT_EQ(made.lines.size(), 7u);
  ASSERT_EQ(made.texts.size(), 1u);
  const std::vector<std::string> dim = Join(made.lines, made.texts);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            Join(Join(Repeat("1:0", 8), Each(kTzmcUpdate, dim, "/1")), {"3:0/0"}));
  for (const QNFigRec& r : made.lineRecs) EXPECT_EQ(r.status & (kFigInUse | kFigHeld), 0u);
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, at);

  // Back on the first request: the turn is asked; a left click turns the
  // horizontal dimension vertical, rebuilt in the same records: taken back
  // (each deleted, the members asked to redraw), then filled again (the
  // members asked to redraw); one repaint for each.
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  TZMC_TestTakeReports();
  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const Live turned = LiveRecords();
  EXPECT_EQ(turned.lines, made.lines);
  EXPECT_EQ(turned.texts, made.texts);
  const std::vector<std::string> reports = Sequence(TZMC_TestTakeReports());
  ASSERT_EQ(reports.size(), 18u);
  std::vector<std::string> deleted(reports.begin(), reports.begin() + 8);
  std::sort(deleted.begin(), deleted.end());
  std::vector<std::string> expected = Each(kTzmcDelete, dim);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(deleted, expected);
  EXPECT_EQ(std::vector<std::string>(reports.begin() + 8, reports.end()),
            Join(Join({"3:0/0"}, Each(kTzmcUpdate, dim, "/1")), {"3:0/0"}));
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 2);
  ExpectViewShowsDesign(editor, at);

  // Back again, the turn declined with a right click: the dimension taken
  // back, every record reported deleted, the members asked to redraw.
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  TZMC_TestTakeReports();
  port.Reset();
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(LiveRecords().lines.empty());
  EXPECT_TRUE(LiveRecords().texts.empty());
  const std::vector<std::string> back = Sequence(TZMC_TestTakeReports());
  ASSERT_EQ(back.size(), 9u);
  std::vector<std::string> gone(back.begin(), back.begin() + 8);
  std::sort(gone.begin(), gone.end());
  EXPECT_EQ(gone, expected);
  EXPECT_EQ(back.back(), "3:0/0");
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, at);

  // Nothing left to take back: back ends the command.
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitIdle());
}

TEST(ProgramArtLeaderReports, MakeAndTakeBackAnArrowReportAndRepaint) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  int32_t cx = 0, cy = 0;
  editor.Design(editor.View()->rect().center(), &cx, &cy);
  cx = cx / kMm * kMm, cy = cy / kMm * kMm;
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());

  ASSERT_TRUE(editor.MenuId(40349));  // the arrow leader
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(cx - 3 * kMm, cy - 2 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
  editor.Click(editor.Pixel(cx + 2 * kMm, cy + 3 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
  TZMC_TestTakeReports();

  // Finished at the end point: no tail, no text. Three placeholders
  // registered, filled and reported updated, the members asked to redraw.
  port.Reset();
  QPoint at = editor.Pixel(cx, cy);
  editor.Click(at, true, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const Live made = LiveRecords();
  ASSERT_EQ(made.lines.size(), 3u);
  EXPECT_TRUE(made.texts.empty());
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            Join(Join(Repeat("1:0", 3), Each(kTzmcUpdate, made.lines, "/1")), {"3:0/0"}));
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, at);

  // Back on the first request: the leader taken back, its lines reported
  // deleted in order, the members asked to redraw.
  port.Reset();
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(LiveRecords().lines.empty());
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), Join(Each(kTzmcDelete, made.lines), {"3:0/0"}));
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, at);

  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
