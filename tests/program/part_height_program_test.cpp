// Part heights from the menu in the running program: 部品高さ編集 runs
// through the main window's dialog-command dispatch; the scripted dialog
// sets a height on its one row and the shape record holds it afterwards.
#include <gtest/gtest.h>

#include <QListWidget>

#include <cstring>

#include "core/db/parts/part_build.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "editor/info/chi_preview_dialog.h"
#include "editor/info/part_height_dialog.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

// Builds a store with one shape of height -1 and two parts placed from it, then runs two menu
// commands on it in a live editor. The board is made first, because the editor starts on the
// finished work file. Each test hands a script to a dialog before it chooses the menu, pumps
// events until the script has run, waits for idle and then opens the store afresh to compare what
// it holds.
bool Board(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  DataPH* shape = PDP_AllocNewDataArea_Shp();
  if (!shape) return false;
  ShapeRec* s = PdpRecords<ShapeRec>(shape);
  std::strncpy(s->name, "QFP44", sizeof s->name - 1);
  const int32_t body[4] = {-100000, -100000, 100000, 100000};
  std::memcpy(s->body, body, sizeof body);
  s->height = -1;
  for (int i = 0; i < 2; ++i) {
    DataPH* part = PDP_AllocNewDataArea_Sym();
    if (!part) return false;
    PDP_MakeQnSymbolData(ctx, part, shape, "QFP44", i ? "U2" : "U1", i * 500000, 0, 0, kPdpSideFront);
  }
  return true;
}

// Reads the first shape page through its own open and close of the work store. The result stays
// -99 when the store does not open or has no shape, which keeps that case apart from a stored -1.
int32_t ShapeHeight() {
  int32_t h = -99;
  if (DDMContext* ctx = DDM_Open(ENGENV_WorkStore())) {
    if (DataPH* p = dam_NextPage(nullptr, kKindShape, 0, 0)) h = PdpRecords<ShapeRec>(p)->height;
    DDM_Close(ctx);
  }
  return h;
}

TEST(ProgramPartHeight, TheMenuSetsAHeightTypedForOneRow) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  quillet::ScriptAnswer({{"3.2"}});
  int shown = 0;
  std::string caption, count;
  PartHeightDlg_SetScript([&](PartHeightDialog& d) {
    ++shown;
    caption = d.windowTitle().toStdString();
    ASSERT_EQ(d.List()->count(), 1);
    // The two parts share one row because they share the shape; the row's second string carries
    // their number, padded with blanks.
    count = d.List()->item(0)->data(Qt::UserRole).toStringList()[1].toStdString();
    d.List()->setCurrentRow(0);
    d.Command(kPartHeightSet);
    d.Command(1);
  });
  ASSERT_TRUE(editor.MenuId(40455));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return shown == 1; }));
  ASSERT_TRUE(editor.WaitIdle());
  // The script refers to locals of this test, so it is taken out before they go.
  PartHeightDlg_SetScript({});
  quillet::ClearScript();
  EXPECT_EQ(caption, "部品高さ編集");
  EXPECT_EQ(count, "2   ");
  // Lengths are stored in steps of 1/100000 of the typed unit: 3.2 * 100000 = 320000.
  EXPECT_EQ(ShapeHeight(), 320000);
}

TEST(ProgramPartHeight, ThePreviewMenuOpensTheChooserAndLeavesTheDesign) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  int shown = 0;
  std::string caption;
  ChiChooser_SetScript([&](ChiChooserDialog& d) {
    ++shown;
    caption = d.windowTitle().toStdString();
    d.Command(kChiClose);
  });
  ASSERT_TRUE(editor.MenuId(40450));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return shown == 1; }));
  ASSERT_TRUE(editor.WaitIdle());
  ChiChooser_SetScript({});
  EXPECT_EQ(caption, "CHIﾌｧｲﾙﾌﾟﾚﾋﾞｭｰ");
  // Still the -1 that Board wrote; -99 would mean that no shape was read.
  EXPECT_EQ(ShapeHeight(), -1);
  int shapes = 0;
  if (DDMContext* ctx = DDM_Open(ENGENV_WorkStore())) {
    for (DataPH* p = dam_NextPage(nullptr, kKindShape, 0, 0); p; p = dam_NextPage(p, kKindShape, 0, 0)) ++shapes;
    DDM_Close(ctx);
  }
  EXPECT_EQ(shapes, 1);
}

}  // namespace
