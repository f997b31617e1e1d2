// Layer swap and signal delete in the running program, from their menus with
// view clicks: a string of a net between two through pins; the swap moves
// its middle segment to the partner level with vias at both ends, the
// delete takes the whole string and leaves a rats line in its place. The
// option panel of each command shows while it runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include <algorithm>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_ref.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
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

using route_program::Pin;
// Pins at 10 and 40 mm on y = 10 mm, a three-segment string on level 1
// between them; level 1 swaps with level 2; the net's rats go on level 3.
bool Board(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx)) return false;
  void* vt = DDM_Open_ViaTable(ctx);
  TVT_Get_QNViaTblRec(vt, redraw_board::kViaRow)->setMode = kViaSetUser;
  TVT_Set_ActiveQNViaNo(vt, redraw_board::kViaRow);
  LevelRec* row = route_program::RouteLevelOne(ctx, 4);
  if (!row) return false;
  row[2].layer = 2;
  row[1].levelCode = row[2].levelCode = 2;
  row[1].pairLevel = 2, row[2].pairLevel = 1;
  row[3].levelCode = 14;
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(DDM_Open_LevelTable(ctx), k, k);
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  if (!Pin(ctx, {10 * kMm, 10 * kMm}) || !Pin(ctx, {40 * kMm, 10 * kMm})) return false;
  g = NetGrpFind(ctx, kNetNo);
  g->ratsLevel = 3;
  g->ratsLineNo = 1;
  if (!route_program::RowString(ctx, 4)) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{25 * kMm, 10 * kMm});
  return true;
}

struct Net {
  std::vector<std::pair<int16_t, int32_t>> strings;  // level and first x of each live string
  int vias = 0, rats = 0;
};
Net NetNow() {
  Net n;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return n;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo)) {
    ForEachLiveRats(ctx, grp, [&](const Rats&) { ++n.rats; });
    for (int32_t i = 0; i < grp->count; ++i) {
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia))
        ForEachLiveViaOfPage(ctx, page, [&](const SigVia&) { return ++n.vias, false; });
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (s->kind == kSigKindString && !(s->status & kSigStsDeleted))
            n.strings.push_back({s->level, SigStringPoint(s, 0)->x});
    }
  }
  std::sort(n.strings.begin(), n.strings.end(), [](auto& a, auto& b) { return a.second < b.second; });
  DDM_Close(ctx);
  return n;
}

template <typename T>
T* Control(Editor& e, int id) {
  for (T* w : e.MainWindow()->findChildren<T*>(QString::number(id)))
    if (w->isVisible()) return w;
  return nullptr;
}

TEST(ProgramSigDeleteSwap, LayerSwapMovesTheMiddleSegmentToThePartnerLevel) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.MenuId(40055));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(25 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  QComboBox* list = Control<QComboBox>(editor, 1481);
  ASSERT_NE(list, nullptr) << "the layer swap panel shows";
  EXPECT_EQ(list->currentText().left(4).trimmed().toStdString(), "2") << "the partner level is the target";
  editor.Click(editor.Pixel(25 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(25 * kMm, 10 * kMm));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(25 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  const Net n = NetNow();
  EXPECT_EQ(n.strings, (std::vector<std::pair<int16_t, int32_t>>{{1, 10 * kMm}, {2, 20 * kMm}, {1, 30 * kMm}}));
  EXPECT_EQ(n.vias, 2);
}

// The line catch reads the picks' index, which follows the store's journal:
// after a swap moved the middle segment to level 2, the next swap's pick at
// the same place finds that segment (its partner level, 1, is offered) and
// swaps it back.
TEST(ProgramSigDeleteSwap, TheNextSwapPicksTheSegmentTheLastOneMoved) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  for (const char* target : {"2", "1"}) {
    SCOPED_TRACE(target);
    ASSERT_TRUE(editor.MenuId(40055));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
    editor.Click(editor.Pixel(25 * kMm, 10 * kMm));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
    editor.Settle();
    QComboBox* list = Control<QComboBox>(editor, 1481);
    ASSERT_NE(list, nullptr) << "the pick found a segment";
    EXPECT_EQ(list->currentText().left(4).trimmed().toStdString(), target);
    editor.Click(editor.Pixel(25 * kMm, 10 * kMm));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
    editor.Click(editor.Pixel(25 * kMm, 10 * kMm));  // yes
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
    editor.Click(editor.Pixel(25 * kMm, 10 * kMm), true, true);
    ASSERT_TRUE(editor.WaitIdle());
  }
  for (const auto& [level, x] : NetNow().strings) EXPECT_EQ(level, 1) << "string from " << x;
}

TEST(ProgramSigDeleteSwap, SignalDeleteTakesTheChainAndLeavesARats) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  EXPECT_EQ(NetNow().rats, 0);
  ASSERT_TRUE(editor.MenuId(40241));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  QAbstractButton* chain = Control<QAbstractButton>(editor, 1381);
  ASSERT_NE(chain, nullptr) << "the delete panel shows";
  EXPECT_TRUE(chain->isChecked());
  editor.Click(editor.Pixel(15 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  EXPECT_FALSE(Control<QAbstractButton>(editor, 1380)->isEnabled()) << "no switching while a chain is picked";
  editor.Click(editor.Pixel(35 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(35 * kMm, 10 * kMm));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  EXPECT_TRUE(Control<QAbstractButton>(editor, 1380)->isEnabled());
  editor.Click(editor.Pixel(25 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  const Net n = NetNow();
  EXPECT_TRUE(n.strings.empty());
  EXPECT_EQ(n.rats, 1);
}

}  // namespace
