// The layer change and the corner delete in the running program: a line
// moved to its swap level from the menu with view clicks and taken back, then
// a corner of two lines deleted in the chain mode chosen on the command's
// panel; the design holds what the user did and the view shows it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

struct Seg {
  int16_t level;
  FmtXY a, b;
};

std::vector<Seg> LiveLines() {
  std::vector<Seg> out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    if (!FigIsDeleted(r)) out.push_back({level, {r.u.ends.x1, r.u.ends.y1}, {r.u.ends.x2, r.u.ends.y2}});
    return true;
  });
  return out;
}

void AddLine(int16_t level, FmtXY a, FmtXY b) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, a.x, a.y, b.x, b.y);
  DataPH* page = nullptr;
  PDL_InsertNewData(level, &r, &page);
}

TEST(ProgramFigureLayerAndCorner, ALayerChangeTakenBackThenAChainCornerDeleted) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetLineDispMode(ctx, 1);
    DataPH* lt = DDM_Open_LevelTable(ctx);
    int32_t rows = 0;
    LevelRec* row = TLV_LevelRows(lt, &rows);
    if (rows < 2) return false;
    row[1].pairLevel = 2, row[2].pairLevel = 1;  // levels 1 and 2 swap
    TLV_SetActiveLevel(lt, 1);
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{10 * kMm, 5 * kMm});
    AddLine(1, {0, 0}, {10 * kMm, 0});
    AddLine(1, {0, 5 * kMm}, {10 * kMm, 5 * kMm});
    AddLine(1, {10 * kMm, 5 * kMm}, {10 * kMm, 15 * kMm});
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));

  // The layer change: the line picked twice (a chain of that line), yes.
  ASSERT_TRUE(editor.MenuId(40064));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint onLine = editor.Pixel(5 * kMm, 0);
  editor.Click(onLine);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(onLine);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(onLine);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  auto lines = LiveLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines.back().level, 2);
  EXPECT_EQ(lines.back().a.y, 0);
  editor.Click(onLine, true, false);  // back takes the change back
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  lines = LiveLines();
  ASSERT_EQ(lines.size(), 3u);
  for (const Seg& s : lines) EXPECT_EQ(s.level, 1);
  editor.Click(onLine, true, false);  // and ends the command
  ASSERT_TRUE(editor.WaitIdle());

  // The corner delete, its chain mode chosen on its panel.
  ASSERT_TRUE(editor.Menu("コーナー削除"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  auto* chain = editor.MainWindow()->findChild<QAbstractButton*>("1838");
  ASSERT_NE(chain, nullptr);
  ASSERT_TRUE(chain->isVisible());
  chain->click();
  editor.Settle();
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(5 * kMm, 5 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  EXPECT_FALSE(chain->isEnabled()) << "the modes wait while a chain is picked";
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  const QPoint last = editor.Pixel(10 * kMm, 10 * kMm);
  editor.Click(last);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  EXPECT_TRUE(chain->isEnabled());
  editor.Click(last, true, true);
  ASSERT_TRUE(editor.WaitIdle());

  lines = LiveLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].a.y, 0);
  EXPECT_EQ(lines[1].level, 1);
  EXPECT_EQ(lines[1].a.x, 0);
  EXPECT_EQ(lines[1].a.y, 5 * kMm);
  EXPECT_EQ(lines[1].b.x, 10 * kMm);
  EXPECT_EQ(lines[1].b.y, 15 * kMm);

  // The view shows the design alone (the cross-hair at the last click aside).
  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  ASSERT_EQ(shown.size(), design.size());
  int differ = 0;
  for (int py = 0; py < shown.height(); ++py)
    for (int px = 0; px < shown.width(); ++px)
      differ += px != last.x() && py != last.y() && shown.pixel(px, py) != design.pixel(px, py);
  EXPECT_EQ(differ, 0);
}

}  // namespace
