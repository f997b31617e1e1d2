// The arc-taper commands of figure lines in the running program, one table
// row each: a 0.2 mm line from a via at the origin and one from a part's pin
// at (0, 10) mm; the line and its pin picked, or the via or the pin boxed and
// the box confirmed, builds the taper's arcs; the delete commands' box over
// a taper made first takes them away. The view then shows the design.
#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <functional>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/figure_lines.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t M = 100000;  // 1 mm

bool Build(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx) || !PDL_ModuleInit(ctx) || !PDV_ModuleInit(ctx)) return false;
  DataPH* cls = PDL_Get_PdlClass();
  PdlSetArcTaperMode(cls, 0);
  PdlSetArcTaperLength(cls, 1 * M);
  // Line row 1 0.2 mm wide.
  auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                         sizeof(ZLinTbl));
  row->aptNo = 0;
  row->width = M / 5;
  for (const auto& [x1, y1, x2, y2] : {std::array<int32_t, 4>{0, 0, 5 * M, 0}, {0, 10 * M, 0, 15 * M}}) {
    QNFigRec line{};
    PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, -1, -1, x1, y1, x2, y2);
    if (!PDL_InsertNewData(1, &line, nullptr)) return false;
  }
  QNFigRec via{};
  via.kind = kFigKindVia;
  via.tableNo = redraw_board::kViaRow;
  if (!PDV_InsertNewData(&via, nullptr)) return false;
  // The part's pins from (-9, 10) mm: its tenth at (0, 10) mm.
  if (!redraw_board::Part(ctx, 1, -9 * M, 10 * M)) return false;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* level = TLV_LevelRows(lt, &rows);
  if (rows < 2) return false;
  level[1].layer = 1, level[2].layer = 2;
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
  TLV_SetActiveLevel(lt, 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{0, 7 * M});
  ENV_SetZoom(DDM_Open_EnvironTable(ctx), 6.0);
  return true;
}

// The taper's arc pieces next to the via (below y = 5 mm) and next to the pin.
struct Pieces {
  int atVia = 0, atPin = 0;
};

Pieces Count() {
  Pieces p;
  for (const QNFigRec& r : LiveLines())
    if (r.status & kFigAcTaper) (r.u.ends.y1 < 5 * M ? p.atVia : p.atPin) += 1;
  return p;
}

constexpr const char* kBase = "ベースとなるラインを指定して下さい";
constexpr const char* kMakeBox = "テーパーを発生させるエリアをＢＯＸで指定して下さい";
constexpr const char* kDeleteBox = "ACまたはSMDﾃｰﾊﾟｰを削除するエリアをＢＯＸで指定して下さい";
constexpr const char* kSure = "よろしいですか？[Y|N]";

// A box from (x1, y1) to (x2, y2) mm confirmed, then the finish.
std::vector<Step> BoxRun(const char* prompt, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return {{prompt, x1 * M, y1 * M}, {prompt, x2 * M, y2 * M}, {kSure, x2 * M, y2 * M}, {prompt, x2 * M, y2 * M, Press::kFinish}};
}

struct ArcRow {
  int menu;
  std::vector<Step> steps;
  bool resultBox;  // the box runs report their counts
  bool madeFirst;  // a taper at the via made first by the via box
  bool some;       // pieces at the via or the pin afterwards
  bool atVia;
};

void PrintTo(const ArcRow& r, std::ostream* os) { *os << r.menu; }

const ArcRow kRows[] = {
    {.menu = 40190,  // ｱｰｸﾃｰﾊﾟｰVIABOX
     .steps = BoxRun(kMakeBox, -1, -1, 6, 1), .resultBox = true, .madeFirst = false, .some = true, .atVia = true},
    {.menu = 40192,  // ｱｰｸﾃｰﾊﾟｰPIN単
     .steps = {{kBase, 0, 13 * M}, {"テーピングの相手となるＰＩＮを指定して下さい", 0, 10 * M}, {kBase, 0, 13 * M, Press::kFinish}},
     .resultBox = false, .madeFirst = false, .some = true, .atVia = false},
    {.menu = 40191,  // ｱｰｸﾃｰﾊﾟｰPINBOX
     .steps = BoxRun(kMakeBox, -1, 9, 1, 16), .resultBox = true, .madeFirst = false, .some = true, .atVia = false},
    {.menu = 40193,  // ｱｰｸﾃｰﾊﾟｰ削除, of the analog side menu's arc tapers
     .steps = BoxRun(kDeleteBox, -1, -1, 6, 1), .resultBox = false, .madeFirst = true, .some = false, .atVia = true},
    {.menu = 40471,  // ｱｰｸﾃｰﾊﾟｰ削除, of its SMD tapers
     .steps = BoxRun(kDeleteBox, -1, -1, 6, 1), .resultBox = false, .madeFirst = true, .some = false, .atVia = true},
};

class ProgramFigureArcTaper : public ::testing::TestWithParam<ArcRow> {};

TEST_P(ProgramFigureArcTaper, TheArcsAreBuiltOrTakenAway) {
  const ArcRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile(Build));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(M / 2));
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll(plat::IDOK);  // the box runs' result boxes
  QPoint last;
  if (row.madeFirst) {
    ASSERT_TRUE(editor.MenuId(40190));
    ASSERT_TRUE(Play(editor, BoxRun(kMakeBox, -1, -1, 6, 1), &last));
    ASSERT_TRUE(editor.WaitIdle());
    ASSERT_GT(Count().atVia, 0);
  }
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll(plat::IDOK);
  ASSERT_TRUE(editor.MenuId(row.menu));
  ASSERT_TRUE(Play(editor, row.steps, &last));
  ASSERT_TRUE(editor.WaitIdle());
  const Pieces p = Count();
  EXPECT_EQ((row.atVia ? p.atVia : p.atPin) > 0, row.some) << p.atVia << " / " << p.atPin;
  EXPECT_EQ(row.atVia ? p.atPin : p.atVia, 0) << "the other end untouched";
  if (row.resultBox) {
    ASSERT_FALSE(MsgBoxScript::Shown().empty());
    EXPECT_EQ(MsgBoxScript::Shown().back().caption, "処理結果");
  }
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramFigureArcTaper, ::testing::ValuesIn(kRows));

}  // namespace
