// The plot of a board with parts, from the menu, with the pens the plot
// dialog gives a design by default: every pin and VIA pad is plotted where
// the design has it, also when its base size is marked for lines only (such
// a size takes no flash pen, and the Gerber output flashes its pads all the
// same).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/options/plot_model.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;

// A part of ten pins from (150, 20) mm, 1 mm apart, whose pad size (1) is
// marked for lines; a figure VIA at (60, 20) mm whose pad size (2) is marked
// for flashes. Level 1 is VIA layer 1.
bool BoardWithAPart(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  TLV_SetViaLayerIdx(DDM_Open_LevelTable(ctx), 1, 1);
  TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 1)->flags = 0;  // lines
  TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 2)->flags = 1;  // flashes
  QNFigRec via{};
  via.kind = kFigKindVia;
  via.tableNo = redraw_board::kViaRow;
  via.p.pos.x = 60 * kMm, via.p.pos.y = 20 * kMm;
  return PDV_InsertNewData(&via, nullptr) && redraw_board::Part(ctx, 1000, 150 * kMm, 20 * kMm);
}

// Level 1 with its VIAs at scale 1; the pens are the dialog's defaults.
GbOutDialogAnswer LevelOneWithDefaultPens(PlotParam* param) {
  PlotSet& s = param->sets->sets[0];
  s.scale = 100000, s.mirror = 0, s.rotation = 0, s.offsetX = s.offsetY = 0, s.recordMode = 1;
  param->files[0].levels[0] = 1;
  param->files[0].viaLevel = 1;
  const int32_t n = param->sizeTbl ? param->sizeTbl->count : 0;
  auto* pens = static_cast<PlotPenTbl*>(MemAlloc(nullptr, zev::PlotPenTblBytes(n), nullptr));
  std::memset(pens, 0, zev::PlotPenTblBytes(n));
  pens->pens = 8;
  for (int32_t i = 0; i <= n; ++i) pens->rows[i] = zev::PlotDefaultPens(param->sizeTbl->rows[i].flags);
  param->penTbls[0] = pens;  // the command frees it with the record
  return {1, 0};
}

TEST(ProgramPlotPins, EveryPinAndViaIsPlottedWithTheDefaultPens) {
  ASSERT_TRUE(MakeWorkFile(BoardWithAPart));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  DLG_PlotSetTestHook(LevelOneWithDefaultPens);
  ASSERT_TRUE(editor.MenuId(40234));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_PlotLastRunResult() != -1; }));
  ASSERT_TRUE(editor.WaitIdle());
  const int run = DLG_PlotLastRunResult();
  DLG_PlotSetTestHook(nullptr);
  EXPECT_EQ(run, 1);
  std::ifstream in(tolva::test::TempDir() + "board.H01", std::ios::binary);
  std::stringstream plot;
  plot << in.rdbuf();
  // A round pad is a circle about its centre (1 mm is 40 plotter units).
  for (int i = 0; i < 10; ++i)
    EXPECT_NE(plot.str().find("AA" + std::to_string(6000 + 40 * i) + ",800,360.00,"), std::string::npos)
        << "pin " << i + 1 << "\n" << plot.str();
  EXPECT_NE(plot.str().find("AA2400,800,360.00,"), std::string::npos) << "the VIA\n" << plot.str();
  for (const auto& box : MsgBoxScript::Shown())
    EXPECT_EQ(box.text.find("ペン番号未設定"), std::string::npos) << box.text;
}

}  // namespace
