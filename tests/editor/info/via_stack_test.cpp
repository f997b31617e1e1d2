// The VIA composition dialog: the stack rows of a via (layers by number, the
// gaps between them with the drill where it passes), their coloured cells,
// the texts under the list, the position kept in the design, the notices on
// opening with the lock let go only by its holder, and the window's layout.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QScrollBar>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/tzm_packet.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/via_layer_table.h"
#include "editor/common/element_dialogs.h"
#include "editor/info/via_stack_dialog.h"
#include "editor/info/via_stack_model.h"
#include "editor/shell/engine_env.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "platform/ui_thread.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

using tables2_test::Put;

constexpr int32_t kLand = 1, kThermal = 2, kClear = 3;  // apertures of those classes
constexpr int32_t kThrough = 1, kDrill14 = 2, kWalled14 = 3;  // holes

// Wiring levels 1..n on layers 1..n; holes: 1 through, 2 layers 1-4, 3
// layers 1-4 with a plated wall (type 1).
struct ViaStack : tables2_test::DesignTables {
  void Board(int layers) {
    MakeLevels(layers);
    for (int k = 1; k <= layers; ++k) SetLevel(k, int16_t(k), 2);
    MakeApertures(16);
    // The class sits in bits 2-4 of the flags.
    SetAperture(kLand, 50000, 50000, 1, 1 << 2);
    SetAperture(kThermal, 60000, 60000, 1, 2 << 2);
    SetAperture(kClear, 70000, 70000, 1, 3 << 2);
    MakeHoles(4);
    SetHole(kThrough, 30000, 30000, 0, 0);
    SetHole(kDrill14, 30000, 30000, 1, 4);
    SetHole(kWalled14, 25000, 25000, 1, 4);
    Put<uint32_t>(holes + 12 + size_t(kWalled14) * 48, 18, 1);
    MakeDefVias(1, 0);
    TablesUp();
    TVT_ViaLayerInit_idx(ctx, levels - kDataPHBytes, 0, 128, TVT_Get_TvtViaLayerTbl(Vias()));
    TLV_ViaLayerNoInit(ctx);
    ENGENV_SetWorkStore(store);
    if (!DDM_Open_EnvironTable(ctx)) ENV_Initialize(ctx);
  }
  void TearDown() override {
    ViaStackDlg_SetScript({});
    ENGENV_SetWorkStore(nullptr);
    DesignTables::TearDown();
  }
  // Via row 5 with the aperture on every layer and the drill.
  int32_t Row(int32_t drill, int32_t apt = kLand) {
    QNViaTblRec* r = Via(5);
    EXPECT_NE(r, nullptr);
    for (int v = 1; v < kViaLayerRows; ++v) r->apt[v] = TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(Vias()), v)->layer > 0 ? uint32_t(apt) : 0;
    TVT_Set_DrlNo(ctx, r, drill);
    return 5;
  }
  static std::vector<int32_t> Gaps(const std::vector<ViaStackItem>& items) {
    std::vector<int32_t> out;
    for (const ViaStackItem& i : items)
      if (i.layer == 0) out.push_back(i.first);
    return out;
  }
};

TEST_F(ViaStack, TheDrillPassesTheGapsBelowTheLayersItSpans) {
  Board(6);
  const std::vector<ViaStackItem> items = ViaStackList_Build(Row(kDrill14));
  ASSERT_EQ(items.size(), 11u);
  for (size_t i = 0; i < items.size(); i += 2) EXPECT_EQ(items[i].layer, int16_t(i / 2 + 1));
  EXPECT_EQ(Gaps(items), (std::vector<int32_t>{0, 0, 0, 2, 2}));
  // Layers 1-4 show the drill in their hole cell, 5 and 6 white.
  for (size_t i = 0; i < items.size(); i += 2) {
    const std::vector<ViaStackCell> cells = ViaStack_Cells(items[i]);
    ASSERT_GE(cells.size(), 5u);
    EXPECT_EQ(cells[3].fill, items[i].layer <= 4 ? kStackDrill : kStackEmpty) << items[i].layer;
  }
  // A through hole passes every gap.
  EXPECT_EQ(Gaps(ViaStackList_Build(Row(kThrough))), (std::vector<int32_t>(5, 0)));
}

TEST_F(ViaStack, AViaWithoutDrillShowsOnlyBoardGapsAndPadsWithoutHole) {
  Board(4);
  const int32_t via = Row(0);
  const std::vector<ViaStackItem> items = ViaStackList_Build(via);
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(Gaps(items), (std::vector<int32_t>(3, 2)));
  for (const ViaStackItem& i : items) {
    const std::vector<ViaStackCell> cells = ViaStack_Cells(i);
    if (i.layer == 0) {
      ASSERT_EQ(cells.size(), 1u);
      EXPECT_EQ(cells[0].fill, kStackBoard);
      EXPECT_EQ(cells[0].chars, kViaStackRowChars);
      continue;
    }
    // Pad, hole and pad in the layer's colour: one land across.
    for (size_t c = 2; c <= 4; ++c) EXPECT_EQ(cells[c].fill, i.colour) << i.layer;
    EXPECT_EQ(cells[5].text, "   0.500 ");
    EXPECT_EQ(cells[6].text, "ﾗﾝﾄﾞ");
  }
  const ViaCompositionRec rec{via, 0, 0};
  const ViaStackTexts t = ViaStack_Texts(rec);
  EXPECT_EQ(t.kindAndNumber, "[VIA]  VIA番号 5");
  EXPECT_EQ(t.hole, " ホール番号 0  0.000");
  EXPECT_EQ(t.net, "論理ネット名 未結線  ");
  EXPECT_EQ(ViaStack_Texts({via, 1, 0}).kindAndNumber, "[PIN] VIA番号 5");
  EXPECT_EQ(ViaStack_Texts({Row(kDrill14), 0, 0}).hole, " ホール番号 2  0.300");
  // A short stack: the window as tall as its rows, without a scroll bar.
  ViaStackDialog d(rec, nullptr);
  tolva::test::ExpectCleanLayout(&d);
  EXPECT_EQ(d.List()->verticalScrollBar()->maximum(), 0);
}

TEST(ViaStackCells, PadsHoleAndGapsByClassAndHoleType) {
  const uint32_t red = 0x0000FF;
  auto layer = [&](int32_t cls, bool size, int32_t first, int32_t holeType) {
    ViaStackItem i;
    i.layer = 2;
    i.hasSize = size;
    i.cls = cls;
    i.outX = 50000;
    i.colour = red;
    i.first = first;
    i.last = first > 0 ? 3 : first;
    i.holeType = holeType;
    return i;
  };
  auto fills = [](const std::vector<ViaStackCell>& cells, size_t from, size_t to) {
    std::vector<std::pair<int, uint32_t>> out;
    for (size_t k = from; k < to && k < cells.size(); ++k) out.emplace_back(cells[k].chars, cells[k].fill);
    return out;
  };
  using F = std::vector<std::pair<int, uint32_t>>;
  // Thermal: the pads carry the black mark at their hole side; a walled hole.
  {
    const auto cells = ViaStack_Cells(layer(2, true, 1, 1));
    EXPECT_EQ(cells[2].text, "◆");
    EXPECT_TRUE(cells[2].right);
    EXPECT_EQ(cells[2].textColour, kStackBlack);
    EXPECT_EQ(fills(cells, 3, 6), (F{{1, kStackWall}, {3, kStackDrill}, {1, kStackWall}}));
    EXPECT_EQ(cells[6].text, "◆");
    EXPECT_FALSE(cells[6].right);
  }
  // Clear: one character of colour at the outer side of each pad; a hole the
  // drill misses is white.
  EXPECT_EQ(fills(ViaStack_Cells(layer(3, true, 3, 0)), 2, 7),
            (F{{1, red}, {2, kStackEmpty}, {5, kStackEmpty}, {2, kStackEmpty}, {1, red}}));
  // No base size: white pads, " --" and "---".
  {
    const auto cells = ViaStack_Cells(layer(0, false, -1, 0));
    EXPECT_EQ(fills(cells, 2, 5), (F{{3, kStackEmpty}, {5, kStackEmpty}, {3, kStackEmpty}}));
    EXPECT_EQ(cells[5].text, " --");
    EXPECT_EQ(cells[6].text, "---");
  }
  // Every row is 37 characters wide; a gap the drill passes shows it.
  ViaStackItem gap;
  gap.first = 0;
  gap.holeType = 1;
  EXPECT_EQ(fills(ViaStack_Cells(gap), 0, 9),
            (F{{16, kStackBoard}, {1, kStackWall}, {3, kStackDrill}, {1, kStackWall}, {16, kStackBoard}}));
  for (const ViaStackItem& i : {layer(1, true, 0, 0), layer(2, true, 1, 1), layer(3, false, -1, 0), gap}) {
    int chars = 0;
    for (const ViaStackCell& c : ViaStack_Cells(i)) chars += c.chars;
    EXPECT_EQ(chars, kViaStackRowChars);
  }
  EXPECT_EQ(ViaStack_ListHeight(14, 10), 140);
  EXPECT_EQ(ViaStack_ListHeight(14, 37), kViaStackListMaxPx);
}

TEST_F(ViaStack, ThePositionIsKeptInTheDesignAndTheDialogOpensThere) {
  Board(4);
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  ASSERT_NE(env, nullptr);
  env->viaStackPos = {0, 0};
  int x = 0, y = 0;
  ASSERT_TRUE(ViaStack_Position(&x, &y));
  EXPECT_EQ(x, 0) << "never placed";
  EXPECT_EQ(y, 0);
  EXPECT_EQ(env->viaStackPos.x, 0) << "nothing stored by asking";
  ViaCompositionRec rec{Row(kDrill14), 0, 0};
  int opened = 0;
  ViaStackDlg_SetScript([&](ViaStackDialog& d) {
    ++opened;
    d.move(120, 80);
    d.CloseWith(2);
  });
  ViaCompositionDlg_Open(nullptr, &rec);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(env->viaStackPos.x, 120);
  EXPECT_EQ(env->viaStackPos.y, 80);
  ViaStackDlg_SetScript([&](ViaStackDialog& d) {
    ++opened;
    EXPECT_EQ(d.pos(), QPoint(120, 80));
  });
  ViaCompositionDlg_Open(nullptr, &rec);
  EXPECT_EQ(opened, 2);
}

TEST_F(ViaStack, OpeningSendsTheNoticesAndLetsGoOfTheLockOnlyForItsHolder) {
  Board(2);
  TzcClientRec* client = TZMC_GetClient();
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  ASSERT_EQ(TZMC_ReqLock(client, -1), 0);
  // Another thread, holding nothing, leaves the lock alone.
  std::thread([] { ViaStack_OpenNotices(); }).join();
  int other = 0;
  std::thread([&] { other = TZMC_ReqLock2(client, 50, 0, 0); }).join();
  EXPECT_EQ(other, -2);
  // The holder lets go.
  ViaStack_OpenNotices();
  std::thread([&] {
    other = TZMC_ReqLock2(client, 50, 0, 0);
    if (other == 0) TZMC_ReqUnlock(client);
  }).join();
  EXPECT_EQ(other, 0);
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0].operation, kTzmcUpdate);
  EXPECT_EQ(reports[0].dataCode, 0xF00C0u);
  EXPECT_EQ(reports[0].subMode, 1);
  EXPECT_EQ(reports[0].levelOrMode, 2);
  EXPECT_TRUE(reports[0].payload.empty());
  EXPECT_EQ(reports[1].dataCode, 0xF00E0u);
  EXPECT_EQ(reports[1].subMode, 0);
}

// The command waits on the UI thread while the dialog is open: the others'
// updates may take the lock then, and the command has it back afterwards.
TEST_F(ViaStack, TheWaitingCommandsLockIsLentWhileOpenAndTakenBackOnClose) {
  Board(2);
  TzcClientRec* client = TZMC_GetClient();
  ViaCompositionRec rec{Row(kDrill14), 0, 0};
  const auto tryLock = [client] {
    int r = 0;
    std::thread([&] {
      r = TZMC_ReqLock2(client, 50, 0, 0);
      if (r == 0) TZMC_ReqUnlock(client);
    }).join();
    return r;
  };
  int whileOpen = 1;
  ViaStackDlg_SetScript([&](ViaStackDialog& d) {
    whileOpen = tryLock();
    d.CloseWith(1);
  });
  std::atomic<bool> done{false};
  int afterClose = 0;
  bool heldAfter = false, unlocked = false;
  std::thread command([&] {
    ASSERT_EQ(TZMC_ReqLock2(client, 1000, 0, 0), 0);
    plat::CallOnUiThread([&] { ViaCompositionDlg_Open(nullptr, &rec); });
    heldAfter = TZMC_HoldsLock(client);
    afterClose = tryLock();
    TZMC_ReqUnlock2(client);
    unlocked = !TZMC_HoldsLock(client);
    done = true;
  });
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return done.load(); }));
  command.join();
  ViaStackDlg_SetScript(nullptr);
  EXPECT_EQ(whileOpen, 0) << "another thread could not take the lock while the dialog was open";
  EXPECT_TRUE(heldAfter);
  EXPECT_EQ(afterClose, kTzmErrNoControl) << "the lock was not the command's again after closing";
  EXPECT_TRUE(unlocked);
  EXPECT_EQ(tryLock(), 0);
}

TEST_F(ViaStack, TheWindowLaysOutCleanlyAndATallStackScrolls) {
  Board(30);
  ViaCompositionRec rec{Row(kWalled14, kThermal), 1, 0};
  ViaStackDialog d(rec, nullptr);
  ASSERT_EQ(d.Items().size(), 59u);
  tolva::test::ExpectCleanLayout(&d);
  QListWidget* list = d.List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 59);
  EXPECT_LE(list->height(), kViaStackListMaxPx + 2 * list->frameWidth());
  EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
}

}  // namespace
