// Figure lines made into a plane, the plane moved, and made figure lines
// again, in the running program through the menu and the mouse: the design
// and the view are checked.
#include <gtest/gtest.h>

#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "editor/shell/din_request.h"
#include "tests/program/figure_lines.h"
#include "tests/program/plane_program_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

// The square of side 20 mm from the origin as four figure lines on level 1.
bool SquareLines(DDMContext* ctx) {
  const FmtXY c[5] = {{0, 0}, {20 * kMm, 0}, {20 * kMm, 20 * kMm}, {0, 20 * kMm}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, c[i].x, c[i].y, c[i + 1].x, c[i + 1].y);
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(1, &r, &page)) return false;
  }
  return PlaneBoardView(ctx);
}

// Lit pixels around the design point.
bool Lit(const QImage& image, QPoint c) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if ((image.pixel(c + QPoint(dx, dy)) & 0xFFFFFF) != 0) return true;
  return false;
}

TEST(ProgramPlaneMove, FigureLinesBecomeAPlaneThatMovesAndComesBackAsLines) {
  ASSERT_TRUE(MakeWorkFile(SquareLines));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  tolva::test::MsgBoxScript::AllowAll(plat::IDOK);

  // The square's lines, picked and confirmed, become a plane.
  ASSERT_TRUE(editor.Menu("閉図形塗り込み化"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(Planes().size(), 1u);
  EXPECT_TRUE(LiveLines().empty());
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(Planes()[0]));
  EXPECT_EQ(r[0].head.n, 5);

  // Moved 10 mm to the right: the view shows it there.
  ASSERT_TRUE(editor.Menu("塗り込み移動"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_FROM_TO));
  editor.Click(editor.Pixel(0, 0));
  editor.Click(editor.Pixel(10 * kMm, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(Planes().size(), 1u);
  const int32_t area[4] = {Planes()[0]->area[0], Planes()[0]->area[1], Planes()[0]->area[2], Planes()[0]->area[3]};
  EXPECT_EQ((std::pair{area[0], area[2]}), (std::pair{10 * kMm, 30 * kMm}));
  editor.Settle();
  {
    const QImage view = editor.ViewImage();
    EXPECT_TRUE(Lit(view, editor.Pixel(25 * kMm + kMm / 2, 5 * kMm + kMm / 2))) << "the fill where the plane went";
    EXPECT_FALSE(Lit(view, editor.Pixel(5 * kMm + kMm / 2, 5 * kMm + kMm / 2))) << "nothing where it was";
  }

  // Converted back: four lines where the plane is, and no plane.
  ASSERT_TRUE(editor.Menu("塗り込み閉図形化"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(Planes().empty());
  const auto lines = LiveLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ((std::pair{lines[0].u.ends.x1, lines[0].u.ends.x2}), (std::pair{10 * kMm, 30 * kMm}));
}

}  // namespace
