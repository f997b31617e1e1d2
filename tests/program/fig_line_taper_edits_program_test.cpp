// Edits of figure lines that carry a taper, in the running program: a fillet
// at the corner of a line tapered at its other end (the trimmed line takes
// the taper with it, the deleted line keeps none of the live one's), and a
// chain delete that gives its taper back when taken back and holds none
// once it can no longer be.
#include <gtest/gtest.h>

#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/editops/fig_taper_append.h"
#include "core/editops/fig_taper_upkeep.h"
#include "core/tables/aperture_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;
constexpr int kMenuFigFillet = 40167;

// A via at the origin, a line from it to the corner at (10 mm, 0) tapered at
// the via, and a line up from the corner; a 1 mm fillet radius.
bool Board(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx) || !PDL_ModuleInit(ctx)) return false;
  PdlSetFilletR(PDL_Get_PdlClass(), 1 * kMm);
  TszTblRec* apt = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 3);
  if (!apt) return false;
  apt->number = 3, apt->shape = 0, apt->outX = apt->outY = kMm / 5;
  auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 + 72);
  row->aptNo = 3;
  row->width = kMm / 5;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* level = TLV_LevelRows(lt, &rows);
  if (rows < 2) return false;
  level[1].layer = 1, level[2].layer = 2;
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
  TLV_SetActiveLevel(lt, 1);
  QNFigRec via{};
  via.kind = kFigKindVia;
  via.tableNo = redraw_board::kViaRow;
  QNFigRec* storedVia = PDV_InsertNewData(&via, nullptr);
  if (!storedVia) return false;
  const QNFigRec viaCopy = *storedVia;
  for (auto [a, b] :
       {std::pair{FmtXY{0, 0}, FmtXY{10 * kMm, 0}}, std::pair{FmtXY{10 * kMm, 0}, FmtXY{10 * kMm, 10 * kMm}}}) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, a.x, a.y, b.x, b.y);
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(1, &r, &page)) return false;
  }
  bool tapered = false;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t lv, QNFigRec& r) {
    if (!FigIsDeleted(r) && r.u.ends.x1 == 0 && r.u.ends.y1 == 0) {
      QNFigRec flash{};
      PDL_FigVia2Flash(&flash, &viaCopy, 0, lv);
      tapered = DDM_FigTaperAppendSingle(ctx, EditSink_Members(), 0, 0, 0, 0, 0, 0, 0, lv, &r, &flash) == 1;
    }
    return true;
  });
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{9 * kMm, 1 * kMm});
  ENV_SetZoom(DDM_Open_EnvironTable(ctx), 10.0);
  return tapered;
}

struct LineFromVia {
  bool deleted;
  QNFigRec rec;
  bool tapered;
  FigTaperRec taper;
};

// Every record, live or deleted, of a line that starts at the via.
std::vector<LineFromVia> LinesFromVia() {
  std::vector<LineFromVia> out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (r.kind != kFigKindLine || r.u.ends.x1 != 0 || r.u.ends.y1 != 0) return true;
    const FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, &r, kFigTaperAtFirst);
    out.push_back({FigIsDeleted(r), r, t != nullptr, t ? *t : FigTaperRec{}});
    return true;
  });
  DDM_Close(ctx);
  return out;
}

TEST(ProgramFigureFillet, TheTrimmedLineTakesTheTaperAtItsOtherEndAndGivesItBack) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.MenuId(kMenuFigFillet));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(9 * kMm + 90000, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(9 * kMm + 90000, 0));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));

  std::vector<LineFromVia> lines = LinesFromVia();
  ASSERT_EQ(lines.size(), 2u);
  for (const LineFromVia& l : lines) {
    if (l.deleted) {
      EXPECT_FALSE(l.tapered) << "the deleted line gave its taper away";
      continue;
    }
    EXPECT_EQ(l.rec.u.ends.x2, 9 * kMm) << "trimmed to the tangent point";
    ASSERT_TRUE(l.tapered);
    EXPECT_EQ(l.taper.ax, l.rec.u.ends.x2) << "the taper aims along the trimmed line";
    EXPECT_EQ(l.taper.ay, l.rec.u.ends.y2);
  }

  // Taken back: the old line is live again with its taper, the trimmed one
  // deleted without one.
  editor.Click(editor.Pixel(9 * kMm, 0), true);  // back
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(9 * kMm, 0));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(9 * kMm, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  lines = LinesFromVia();
  ASSERT_EQ(lines.size(), 2u);
  for (const LineFromVia& l : lines) {
    EXPECT_EQ(l.tapered, !l.deleted) << "line to " << l.rec.u.ends.x2;
    if (l.deleted) continue;
    EXPECT_EQ(l.rec.u.ends.x2, 10 * kMm);
    EXPECT_EQ(l.taper.ax, 10 * kMm);
  }
}

TEST(ProgramFigureChainDelete, AChainDeleteGivesItsTaperBackAndAFinishedOneHoldsNone) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const int32_t heldBefore = FigTaperHeldLines();
  ASSERT_TRUE(editor.Menu("削除(チェイン)"));
  auto deleteChain = [&] {
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
    editor.Click(editor.Pixel(5 * kMm, 0));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
    editor.Click(editor.Pixel(10 * kMm, 5 * kMm));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
    editor.Click(editor.Pixel(10 * kMm, 5 * kMm));  // yes
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  };
  deleteChain();
  for (const LineFromVia& l : LinesFromVia()) EXPECT_TRUE(l.deleted);
  // The edit keeps what a take back needs: the core holds no taper for it.
  EXPECT_EQ(FigTaperHeldLines(), heldBefore);

  // Back: the line from the via is live again with its taper.
  editor.Click(editor.Pixel(30 * kMm, 30 * kMm), true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  std::vector<LineFromVia> lines = LinesFromVia();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].deleted);
  EXPECT_TRUE(lines[0].tapered);
  EXPECT_EQ(lines[0].taper.ax, 10 * kMm);

  deleteChain();
  editor.Click(editor.Pixel(30 * kMm, 30 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(FigTaperHeldLines(), heldBefore);
  for (const LineFromVia& l : LinesFromVia()) EXPECT_TRUE(l.deleted);
}

}  // namespace
