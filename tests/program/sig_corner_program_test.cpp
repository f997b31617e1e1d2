// The signal corner commands in the running program: on a routed net between
// two through pins, a corner added from the menu with view clicks, moved,
// and deleted again; the design holds the string of each step and the view
// shows the design. In concurrent design the corner delete's chain radio
// stays disabled.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QWidget>

#include <utility>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_strings.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sym_walk_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kNetNo = 5, kMm = 100000;
using route_program::Points;

using route_program::Pin;
// Two pins of net 5 joined by a string with one corner at (30, 10) mm.
bool Board(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx)) return false;
  LevelRec* row = route_program::RouteLevelOne(ctx);
  if (!row) return false;
  row[2].layer = 2;
  ENV_SetLineLenMin(DDM_Open_EnvironTable(ctx), 1000);
  ENV_SetLock(DDM_Open_EnvironTable(ctx), 0);  // the clicked points as they are
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  if (!Pin(ctx, {10 * kMm, 10 * kMm}) || !Pin(ctx, {30 * kMm, 20 * kMm})) return false;
  tolva::test::StringBuf s(3);
  s.head()->level = 1;
  s.head()->lineNo = 1;
  s.Add(kSigPointFirst, 10 * kMm, 10 * kMm)
      .Add(kSigPointLine, 30 * kMm, 10 * kMm)
      .Add(kSigPointLine, 30 * kMm, 20 * kMm);
  if (DDM_RegistorSigLine(ctx, s.data(), kNetNo, "N", "") <= 0) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 15 * kMm});
  return true;
}

// The live strings of net 5.
std::vector<Points> Strings() { return route_program::LiveStrings(kNetNo); }

// The view shows the design alone (the cross-hair at the last click aside).
int Differ(Editor& editor, QPoint cross) {
  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  if (shown.size() != design.size()) return -1;
  int differ = 0;
  for (int py = 0; py < shown.height(); ++py)
    for (int px = 0; px < shown.width(); ++px)
      differ += px != cross.x() && py != cross.y() && shown.pixel(px, py) != design.pixel(px, py);
  return differ;
}

TEST(ProgramSigCorners, ACornerIsAddedMovedAndDeletedFromTheMenus) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));

  ASSERT_TRUE(editor.MenuId(40054));  // Ｃ追加
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 10 * kMm));  // on the first segment
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 14 * kMm));  // the new corner
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 14 * kMm), true, true);  // the end commits
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Strings(), (std::vector<Points>{
                           {{10 * kMm, 10 * kMm}, {20 * kMm, 14 * kMm}, {30 * kMm, 10 * kMm}, {30 * kMm, 20 * kMm}}}));
  EXPECT_EQ(Differ(editor, editor.Pixel(20 * kMm, 14 * kMm)), 0);

  ASSERT_TRUE(editor.MenuId(40239));  // Ｃ移動
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 14 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 16 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 16 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Strings(), (std::vector<Points>{
                           {{10 * kMm, 10 * kMm}, {20 * kMm, 16 * kMm}, {30 * kMm, 10 * kMm}, {30 * kMm, 20 * kMm}}}));
  EXPECT_EQ(Differ(editor, editor.Pixel(20 * kMm, 16 * kMm)), 0);

  ASSERT_TRUE(editor.MenuId(40240));  // Ｃ削除
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 16 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(20 * kMm, 16 * kMm));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 16 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Strings(), (std::vector<Points>{{{10 * kMm, 10 * kMm}, {30 * kMm, 10 * kMm}, {30 * kMm, 20 * kMm}}}));
  EXPECT_EQ(Differ(editor, editor.Pixel(20 * kMm, 16 * kMm)), 0);
}

TEST(ProgramSigCorners, TheChainRadioStaysDisabledInConcurrentDesign) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ENGENV_SetConcurrentMode(1);
  struct Reset {
    ~Reset() { ENGENV_SetConcurrentMode(0); }
  } reset;
  ASSERT_TRUE(editor.MenuId(40240));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  auto* chain = editor.MainWindow()->findChild<QAbstractButton*>("1941");
  ASSERT_NE(chain, nullptr);
  // "単体" of the same panel (another panel has a control of that id too).
  QAbstractButton* single = nullptr;
  for (QWidget* p = chain->parentWidget(); p && !single; p = p->parentWidget())
    single = p->findChild<QAbstractButton*>("1892");
  ASSERT_NE(single, nullptr);
  EXPECT_TRUE(single->isEnabled());
  EXPECT_FALSE(chain->isEnabled());
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm));  // the corner: the radios wait
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Settle();
  EXPECT_FALSE(single->isEnabled());
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm), true);  // no
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  EXPECT_TRUE(single->isEnabled());
  EXPECT_FALSE(chain->isEnabled()) << "not after the re-enable either";
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
