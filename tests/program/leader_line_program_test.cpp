// The leaders in the running program: a figure VIA labelled with its pad
// from the menu's VIA leader, and an arrow finished at its end point, the
// points clicked in the view; the leaders read back from the design and seen
// on the view.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/editor/artwork/live_texts.h"
#include "tests/program/figure_lines.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

struct Drawn {
  int lines = -1;
  std::vector<std::string> texts;
};

Drawn ReadDesign() {
  Drawn d;
  if (DDMContext* ctx = DDM_Open(ENGENV_WorkStore())) {
    d.lines = static_cast<int>(LiveLines().size());
    d.texts = tolva::test::LiveTextStrings();
    DDM_Close(ctx);
  }
  return d;
}

TEST(ProgramLeaderLine, AViaLabelledWithItsPadAndAnArrowFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetViaDispMode(ctx, 3);
    if (!redraw_board::PadTables(ctx) || !PDL_ModuleInit(ctx) || !PDV_ModuleInit(ctx)) return false;
    QNFigRec via{};
    via.kind = kFigKindVia;
    via.tableNo = redraw_board::kViaRow;  // a 0.8 mm pad
    DataPH* page = nullptr;
    if (!PDV_InsertNewData(&via, &page)) return false;
    DataPH* lt = DDM_Open_LevelTable(ctx);
    for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
    TLV_SetActiveLevel(lt, 1);
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    ENV_SetFraction(env, 2);
    ENV_SetTextHeight(env, kMm);
    ENV_SetCenter(env, FmtXY{4 * kMm, 0});
    ENV_SetZoom(env, 10.0);
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const QImage before = editor.ViewImage();

  ASSERT_TRUE(editor.MenuId(40203));  // 引き出し線(VIA)
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0));  // the VIA
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
  editor.Click(editor.Pixel(0, 0));  // start
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
  editor.Click(editor.Pixel(2 * kMm, 2 * kMm));  // bend
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
  editor.Click(editor.Pixel(8 * kMm, 2 * kMm));  // the text point
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0), true, true);  // finished: the command ends
  ASSERT_TRUE(editor.WaitIdle());
  Drawn d = ReadDesign();
  EXPECT_EQ(d.lines, 4);
  ASSERT_EQ(d.texts.size(), 1u);
  EXPECT_EQ(d.texts[0], "φ0.80");

  ASSERT_TRUE(editor.MenuId(40349));  // 引き出し線(矢印)
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(3 * kMm, -2 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
  editor.Click(editor.Pixel(5 * kMm, -4 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));  // the end point
  editor.Click(editor.Pixel(0, 0), true, true);          // finished there: no tail
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  d = ReadDesign();
  EXPECT_EQ(d.lines, 7);
  EXPECT_EQ(d.texts.size(), 1u);
  editor.Settle();
  EXPECT_NE(editor.ViewImage(), before) << "the leaders are shown";
}

// The arc leader: a figure arc of 1.5 mm about the origin picked, the leader
// drawn from it with a bend to the text point; the arc's diameter is
// written there and the view shows the design.
TEST(ProgramLeaderLine, AnArcLabelledWithItsSizeFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    if (!PDL_ModuleInit(ctx)) return false;
    QNFigRec arc{};
    FmtXY s{3 * kMm / 2, 0}, e{0, 3 * kMm / 2}, c{0, 0};
    int32_t r = 3 * kMm / 2;
    PDL_MakeNewQNArc(kFigKindArcCcw, &arc, 1, -1, -1, -1, kPdlArcGiven, &s, &e, nullptr, &c, &r);
    if (!PDL_InsertNewData(1, &arc, nullptr)) return false;
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    ENV_SetFraction(env, 2);
    ENV_SetTextHeight(env, kMm);
    ENV_SetCenter(env, FmtXY{4 * kMm, 0});
    ENV_SetZoom(env, 10.0);
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm / 100));
  const FmtXY onArc{106066 / 100 * 100, 106066 / 100 * 100};
  constexpr const char* kPick = "円弧を指定して下さい";
  ASSERT_TRUE(editor.MenuId(40348));
  QPoint last;
  ASSERT_TRUE(Play(editor,
                   {{kPick, onArc.x, onArc.y},
                    {"始点を指定して下さい", onArc.x, onArc.y},
                    {"折れ曲がり点を指定して下さい", 3 * kMm, 3 * kMm},
                    {"文字位置を指定して下さい", 9 * kMm, 3 * kMm},
                    {kPick, 9 * kMm, 3 * kMm, Press::kFinish}},
                   &last));
  ASSERT_TRUE(editor.WaitIdle());
  const Drawn d = ReadDesign();
  EXPECT_GT(d.lines, 1) << "the arc and the leader's lines";
  ASSERT_EQ(d.texts.size(), 1u);
  EXPECT_EQ(d.texts[0], "φ3.00") << "the diameter, as the panel starts";
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

}  // namespace
