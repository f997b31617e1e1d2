// The VIA change command in the running program: ＶＩＡ変更 picks a figure
// via, the dialog (answered by script) takes a new centre X through the
// keyboard box, and the design holds the moved via, its new record reported
// once; the VIA information command reports a change its dialog made too.
// VIA詳細表示 opens the composition dialog where the saved design keeps it,
// also after the design is written and read again through the file menu.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/dozar_file.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/info/via_stack_dialog.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/din_request.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/program_harness.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
constexpr int32_t kMm = 100000;

std::vector<QNFigRec> LiveVias() {
  std::vector<QNFigRec> out;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!FigIsDeleted(r)) out.push_back(r);
    return true;
  });
  return out;
}

bool OneVia(DDMContext* ctx) {
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx)) return false;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
  TLV_SetActiveLevel(lt, 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{0, 0});
  ENV_SetZoom(DDM_Open_EnvironTable(ctx), 10.0);
  QNFigRec via{};
  via.kind = kFigKindVia;
  via.tableNo = redraw_board::kViaRow;
  via.phNet = via.lgNet = -1;
  DataPH* page = nullptr;
  return PDV_InsertNewData(&via, &page) != nullptr;
}

// Runs the command of that id on the via at the origin with the dialog's
// line 2 answered "3" (mm); the reports of figure vias it sent.
std::vector<TzmcReport> MoveViaFromMenu(Editor& editor, int command, int* opened) {
  ElemDlg_SetScript([opened](ElemFrameDialog& d) {
    ++*opened;
    quillet::ScriptAnswer({{"3"}});
    d.DoubleClick(2);  // 中心Ｘ
    d.CloseWith(1);
  });
  TZMC_TestTakeReports();
  EXPECT_TRUE(editor.MenuId(command));
  EXPECT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0));
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return *opened == 1; }));
  EXPECT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0), true);
  EXPECT_TRUE(editor.WaitIdle());
  ElemDlg_SetScript({});
  quillet::ClearScript();
  std::vector<TzmcReport> out;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.dataCode == kPageCodeFigViaPage) out.push_back(r);
  return out;
}

TEST(ProgramViaChangeDlg, TheDialogMovesThePickedViaAndItIsReportedOnce) {
  struct Command {
    int menu;
  };
  for (const Command command : {Command{.menu = 40209}, Command{.menu = 40196}}) {  // ＶＩＡ変更, ＶＩＡ情報表示
    SCOPED_TRACE(command.menu);
    ASSERT_TRUE(MakeWorkFile(OneVia));
    Editor editor;
    ASSERT_TRUE(editor.Started());
    editor.Settle();
    TzmcReportRecorder recorder;
    int opened = 0;
    const std::vector<TzmcReport> reports = MoveViaFromMenu(editor, command.menu, &opened);
    EXPECT_EQ(opened, 1);
    const std::vector<QNFigRec> vias = LiveVias();
    ASSERT_EQ(vias.size(), 1u);
    EXPECT_EQ(vias[0].p.pos.x, 3 * kMm);
    EXPECT_EQ(vias[0].p.pos.y, 0);
    // Its new record told once (mode 0); the image the members held before
    // the change (mode 2) goes before it.
    int updates = 0;
    for (const TzmcReport& r : reports)
      updates += r.operation == kTzmcUpdate && r.elementNo == vias[0].elementNo && r.levelOrMode == 0;
    EXPECT_EQ(updates, 1);
  }
}

// VIA詳細表示 from the attribute bar's "VIA" on the design point: the
// composition dialog is run by 'script' (which must close it) and the command
// ended by a right click. False when a step did not come.
bool ViaDetailOnce(Editor& editor, FmtXY at, std::function<void(ViaStackDialog&)> script) {
  bool opened = false;
  ViaStackDlg_SetScript([&](ViaStackDialog& d) {
    opened = true;
    script(d);
  });
  struct Clear {
    ~Clear() { ViaStackDlg_SetScript({}); }
  } clear;
  if (!editor.Button(213)) return false;
  if (!editor.WaitRequest(DIN_REQ_POINT)) return false;
  editor.Click(editor.Pixel(at.x, at.y));
  if (!tolva::test::PumpEventsUntil([&] { return opened; }) || !editor.WaitRequest(DIN_REQ_POINT)) return false;
  editor.Click(editor.Pixel(0, 0), true);
  return editor.WaitIdle();
}

TEST(ProgramViaComposition, TheDialogOpensWhereTheSavedDesignKeepsItAndStoresWhereItIsLeft) {
  // The position set in the design before it is written to the work file
  // that the editor then opens.
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    if (!OneVia(ctx)) return false;
    DDM_Open_EnvironTable(ctx)->viaStackPos = {120, 80};
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  QPoint at;
  std::string kind;
  ASSERT_TRUE(ViaDetailOnce(editor, {0, 0}, [&](ViaStackDialog& d) {
    at = d.pos();
    kind = d.findChild<QWidget*>(QString::number(kViaStackKindText))->property("text").toString().toStdString();
    d.move(200, 150);
    d.CloseWith(1);
  }));
  EXPECT_EQ(at, QPoint(120, 80));
  EXPECT_EQ(kind, "[VIA]  VIA番号 " + std::to_string(redraw_board::kViaRow));
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  const FmtXY kept = DDM_Open_EnvironTable(ctx)->viaStackPos;
  DDM_Close(ctx);
  EXPECT_EQ(kept.x, 200);
  EXPECT_EQ(kept.y, 150);
}

// In concurrent design the command holds the data lock while it runs; the
// open dialog lets it go, so another member's update can be applied then.
TEST(ProgramViaComposition, InConcurrentDesignTheLockIsFreeWhileTheDialogIsOpen) {
  ASSERT_TRUE(MakeWorkFile(OneVia));
  DozarAppendLine(plat::ProgramFolder(), "%tzm.port:0");
  SetConcurrentStart(true);
  struct Local {
    ~Local() {
      SetConcurrentStart(false);
      ENGENV_SetConcurrentMode(0);
    }
  } local;
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  TzcClientRec* mine = TZMC_GetClient();
  ASSERT_EQ(TZMC_Mode(mine), 1);
  int whileOpen = 1;
  ASSERT_TRUE(ViaDetailOnce(editor, {0, 0}, [&](ViaStackDialog& d) {
    std::thread([&] {
      whileOpen = TZMC_ReqLock2(mine, 2000, 0, 0);
      if (whileOpen == 0) TZMC_ReqUnlock2(mine);
    }).join();
    d.CloseWith(1);
  }));
  EXPECT_EQ(whileOpen, 0);
}

// The place is written with the design by ＰＣＢ上書き登録 and read back by
// ＰＣＢ読み込み: the sample board's signal via opens the dialog there.
struct ProgramViaCompositionFile : SampleBoardEditor {
  // VIA詳細表示 on the sample's first via; the script moves the dialog to
  // 'to' and closes it; gives where it opened.
  QPoint OpenAndMove(QPoint to) {
    QPoint at(-1, -1);
    const FmtXY via{sample_board::kVias[0].x, sample_board::kVias[0].y};
    EXPECT_TRUE(ViaDetailOnce(*editor, via, [&](ViaStackDialog& d) {
      at = d.pos();
      d.move(to);
      d.CloseWith(1);
    }));
    return at;
  }
};

TEST_F(ProgramViaCompositionFile, ThePlaceIsKeptWhenTheDesignIsSavedAndOpenedAgain) {
  OpenAndMove(QPoint(230, 170));
  tolva::test::MsgBoxScript::Expect("上書き保存しますか？", plat::IDOK);
  ASSERT_TRUE(editor->MenuId(40035));
  ASSERT_TRUE(editor->WaitIdle());
  // A fresh work file forgets the place; only the saved design can give it.
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  DDM_Open_EnvironTable(ctx)->viaStackPos = {5, 5};
  DDM_Close(ctx);
  ASSERT_TRUE(editor->OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  EXPECT_EQ(OpenAndMove(QPoint(40, 40)), QPoint(230, 170));
}

}  // namespace
