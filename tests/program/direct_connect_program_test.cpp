// Direct connect in the running program: a VIA given another VIA number
// for the VIA layer chosen in the VIA layer panel's list; the design
// checked afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QWidget>

#include <string>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_via.h"
#include "core/tables/defvia_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/via_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/defined_via_board.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kNetNo = 5, kMm = 100000, kViaElement = 900;

// The VIA number of the net's one live signal via (0 none).
int32_t ViaNumber() {
  int32_t out = 0;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo))
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia))
        ForEachLiveViaOfPage(ctx, page, [&](const SigVia& v) { return out = v.viaNo, false; });
  DDM_Close(ctx);
  return out;
}

int32_t g_start = 0;

// A via of net 5 at (20, 15) mm with the first defined via's first
// realisation, on a board of two signal layers.
bool Board(DDMContext* ctx) {
  WIN_SetViaDispMode(ctx, 3);
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(lt, &rows);
  if (rows < 3) return false;
  row[1].layer = 1, row[2].layer = 2;
  if (!redraw_board::PadTables(ctx)) return false;
  g_start = UseDefinedVias(ctx, 2);
  if (!g_start) return false;
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  SigVia v{};
  v.length = kSigViaBytes;
  v.kind = kSigKindVia;
  v.viaNo = g_start;
  v.elementNo = kViaElement;
  v.x = 20 * kMm, v.y = 15 * kMm;
  if (!DDM_RegistorSigVia(ctx, &v, kNetNo, "N", "", nullptr)) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 15 * kMm});
  return true;
}

// The second VIA layer chosen in the panel's list.
void ChooseSecondLayer(Editor& editor) {
  QListWidget* list = editor.MainWindow()->findChild<QListWidget*>("1694");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->count(), 2) << "the VIA layers of the two signal levels";
  list->item(1)->setSelected(true);
}

TEST(ProgramDirectConnect, AVIAIsConnectedToTheVIALayerChosenInThePanel) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_EQ(ViaNumber(), g_start);

  ASSERT_TRUE(editor.MenuId(40361));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  ChooseSecondLayer(editor);
  editor.Click(editor.Pixel(20 * kMm, 15 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const int32_t made = ViaNumber();
  EXPECT_GE(made, kViaFirstGenerated);
  EXPECT_NE(made, g_start) << "a realisation with a land on the chosen layer";
  editor.Click(editor.Pixel(20 * kMm, 15 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(ViaNumber(), made);
}

// What a pick and its back tell the other members: the via locked, the
// realisation's inputs, the change and the release; back changes it again
// while it is held once more, and gives it up once.
TEST(ProgramDirectConnect, APickAndItsBackEachHoldTheViaOnce) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.MenuId(40361));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  ChooseSecondLayer(editor);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  const QPoint at = editor.Pixel(20 * kMm, 15 * kMm);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // Held, the realisation's inputs registered, the via's change (reported
  // by the change itself), then its record and its release.
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            (std::vector<std::string>{"4:900", "1:1024", "3:900/0", "3:900/0", "5:900", "3:0/0"}));
  EXPECT_NE(ViaNumber(), g_start);

  editor.Click(at, true);  // back
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // Back holds the via again for the change back: no release without a
  // lock before it.
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            (std::vector<std::string>{"4:900", "3:900/0", "3:900/0", "5:900", "3:0/0"}));
  EXPECT_EQ(ViaNumber(), g_start);
  editor.Click(at, true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), std::vector<std::string>{});
}

}  // namespace
