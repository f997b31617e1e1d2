// The analog offset, line join, intersection creation and analog fillet in
// the running program: each reached from its menu id and driven with view
// clicks; the design holds the result and the view shows the design.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

// Runs four line-editing commands end to end, from menu id to stored lines and pixels. Each test
// has Board write a work file holding its starting lines, then starts an Editor, chooses the
// command, and feeds it points through ClickAll, which waits for the next request after each
// click. HasLine and LiveLines then read the design back, and ExpectViewShowsDesign compares the
// view with a fresh drawing of it. The work file has to exist before the Editor is started, and
// the command has to be finished and idle before the final picture is compared. Coordinates are
// whole numbers with kMm units to the millimetre.
constexpr int32_t kMm = 100000;

struct Seg {
  FmtXY a, b;
};

// The direction is ignored, since a join or split may store the ends either way round. The
// coordinates must match exactly, so an end one unit off counts as no line.
bool HasLine(FmtXY a, FmtXY b) {
  for (const QNFigRec& r : LiveLines()) {
    const auto& e = r.u.ends;
    if ((e.x1 == a.x && e.y1 == a.y && e.x2 == b.x && e.y2 == b.y) ||
        (e.x1 == b.x && e.y1 == b.y && e.x2 == a.x && e.y2 == a.y))
      return true;
  }
  return false;
}

// A work file with the lines on level 1 (line row 1), the view about the
// centre, and the editor started on it.
bool Board(const std::vector<Seg>& lines, FmtXY centre) {
  return MakeWorkFile([&](DDMContext* ctx) {
    WIN_SetLineDispMode(ctx, 1);
    if (!redraw_board::PadTables(ctx)) return false;
    for (const Seg& s : lines) {
      QNFigRec r{};
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, s.a.x, s.a.y, s.b.x, s.b.y);
      DataPH* page = nullptr;
      if (!PDL_InsertNewData(1, &r, &page)) return false;
    }
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), centre);
    return true;
  });
}

// The view equals the design drawn, apart from the cross-hair's row and
// column at the last click.
void ExpectViewShowsDesign(Editor& editor, QPoint last) {
  editor.Settle();
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), last), 0);
}

// Clicks on the design points, each answering the request then waiting.
void ClickAll(Editor& editor, const std::vector<std::pair<FmtXY, int>>& steps) {
  for (const auto& [p, next] : steps) {
    editor.Click(editor.Pixel(p.x, p.y));
    ASSERT_TRUE(editor.WaitRequest(next));
  }
}

TEST(ProgramArtwork, AnAnalogOffsetCopiesALineFromTheMenu) {
  ASSERT_TRUE(Board({{{0, 0}, {20 * kMm, 0}}}, {10 * kMm, 5 * kMm}));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  // Taken before the command runs, so that the copy can be told from its source later whatever
  // order LiveLines returns them in.
  const int32_t source = LiveLines().at(0).elementNo;
  ASSERT_TRUE(editor.MenuId(40083));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // The first two clicks both lie on the source line, at x = 5 and 15 mm; the third, at y = 5 mm,
  // picks the side above it.
  ClickAll(editor, {{{5 * kMm, 0}, DIN_REQ_POINT}, {{15 * kMm, 0}, DIN_REQ_POINT}, {{10 * kMm, 5 * kMm}, DIN_REQ_POINT}});
  const std::vector<QNFigRec> lines = LiveLines();
  ASSERT_EQ(lines.size(), 2u);
  const QNFigRec& copy = lines[0].elementNo == source ? lines[1] : lines[0];
  // The offset distance is left open: the copy need only lie above the source and stay parallel to
  // the x axis.
  EXPECT_GT(copy.u.ends.y1, 0);
  EXPECT_EQ(copy.u.ends.y1, copy.u.ends.y2);
  EXPECT_GT(copy.elementNo, 0);
  EXPECT_NE(copy.elementNo, source);
  editor.Click(editor.Pixel(30 * kMm, 30 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  ExpectViewShowsDesign(editor, editor.Pixel(30 * kMm, 30 * kMm));
}

TEST(ProgramArtwork, ALineJoinExtendsTwoLinesToTheirCrossing) {
  ASSERT_TRUE(Board({{{0, 0}, {10 * kMm, 0}}, {{15 * kMm, 5 * kMm}, {15 * kMm, 15 * kMm}}}, {10 * kMm, 5 * kMm}));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.MenuId(40075));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // The lines y = 0 and x = 15 mm meet at (15, 0), so the first grows from x = 10 to 15 mm and the
  // second reaches down from y = 5 to 0. The third click answers the confirmation.
  ClickAll(editor,
           {{{9 * kMm, 0}, DIN_REQ_POINT}, {{15 * kMm, 6 * kMm}, DIN_REQ_CLICK}, {{15 * kMm, 6 * kMm}, DIN_REQ_POINT}});
  EXPECT_TRUE(HasLine({0, 0}, {15 * kMm, 0}));
  EXPECT_TRUE(HasLine({15 * kMm, 0}, {15 * kMm, 15 * kMm}));
  editor.Click(editor.Pixel(30 * kMm, 30 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  ExpectViewShowsDesign(editor, editor.Pixel(30 * kMm, 30 * kMm));
}

TEST(ProgramArtwork, AnIntersectionSplitsALineAtItsCrossing) {
  ASSERT_TRUE(Board({{{0, 0}, {20 * kMm, 0}}, {{10 * kMm, -5 * kMm}, {10 * kMm, 5 * kMm}}}, {10 * kMm, 0}));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.MenuId(40079));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  ClickAll(editor, {{{4 * kMm, 0}, DIN_REQ_CLICK}, {{4 * kMm, 0}, DIN_REQ_POINT}});
  // The checks on the lines come after this click, unlike in the other tests, because the split
  // only waits in the work list until the command ends.
  editor.Click(editor.Pixel(30 * kMm, 30 * kMm), true, true);  // finish: the pieces are registered
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(HasLine({0, 0}, {10 * kMm, 0}));
  EXPECT_TRUE(HasLine({10 * kMm, 0}, {20 * kMm, 0}));
  // Two pieces of the picked line plus the crossing line, which stays whole.
  EXPECT_EQ(LiveLines().size(), 3u);
  for (const QNFigRec& r : LiveLines()) EXPECT_GT(r.elementNo, 0);
  ExpectViewShowsDesign(editor, editor.Pixel(30 * kMm, 30 * kMm));
}

TEST(ProgramArtwork, AnAnalogFilletTurnsTwoLinesACorner) {
  ASSERT_TRUE(Board({{{0, 0}, {5 * kMm, 0}},
                     {{0, 2 * kMm}, {5 * kMm, 2 * kMm}},
                     {{10 * kMm, 6 * kMm}, {10 * kMm, 12 * kMm}},
                     {{12 * kMm, 6 * kMm}, {12 * kMm, 12 * kMm}}},
                    {6 * kMm, 6 * kMm}));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.MenuId(40082));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // The first two clicks draw a stroke at x = 3 mm across y = 0 and 2, the next two a stroke at y
  // = 9 mm across x = 10 and 12; the last confirms. The lines pair in that order, giving corners
  // at (10, 0) and (12, 2) mm.
  ClickAll(editor, {{{3 * kMm, -1 * kMm}, DIN_REQ_POINT},
                    {{3 * kMm, 3 * kMm}, DIN_REQ_POINT},
                    {{9 * kMm, 9 * kMm}, DIN_REQ_POINT},
                    {{13 * kMm, 9 * kMm}, DIN_REQ_CLICK},
                    {{13 * kMm, 9 * kMm}, DIN_REQ_POINT}});
  EXPECT_TRUE(HasLine({0, 0}, {10 * kMm, 0}));
  EXPECT_TRUE(HasLine({10 * kMm, 0}, {10 * kMm, 12 * kMm}));
  EXPECT_TRUE(HasLine({0, 2 * kMm}, {12 * kMm, 2 * kMm}));
  EXPECT_TRUE(HasLine({12 * kMm, 2 * kMm}, {12 * kMm, 12 * kMm}));
  editor.Click(editor.Pixel(30 * kMm, 30 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  ExpectViewShowsDesign(editor, editor.Pixel(30 * kMm, 30 * kMm));
}

}  // namespace
