// Net change, partial figure lines and direct netlist edit in the running
// program: each reached from its menu, driven by view clicks (and the
// net-name panel's button), the design checked afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_records.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sym_walk_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_group_query.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/tables/aperture_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/common/net_name_dialog.h"
#include "editor/routing/net_edit_panel.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;
using tolva::test::MsgBoxScript;
constexpr int32_t kOther = 6;

// A one-pin part "<assign>-P" on the net, its pin linked to the net and its
// part record naming the assign.
bool NetPin(DDMContext* ctx, const char* assign, FmtXY at, int32_t net) {
  // The helper makes the part and its pin figure, and the rest ties them to the net by hand:
  // figure, pin, part record, then pin reference. The net's group must already exist, because its
  // page number is stored in the pin.
  SymPlace* part = tolva::test::AddTestPart(ctx, assign, {"P"}, {{1, "P", redraw_board::kViaRow, at.x, at.y}});
  // The part is remembered by page number because a page is created before its next use, where it
  // is fetched again instead of through this pointer.
  const DAMPageNo partNo = DAM_GetPageNo(ctx->dam, part);
  QNFigRec* fig = nullptr;
  // The walk hands its result out through fig, which stays null when the part has no pin figure
  // page; the function then gives up.
  ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) { fig = static_cast<QNFigRec*>(page); });
  if (!fig) return false;
  fig->lgNet = net;
  fig->phNet = -1;
  void* pinPage = DDM_GetSymPinPage_QnPinPage(ctx, fig);
  SymPin* pin = pinPage ? DDM_GetSymPinAdr_QnPin(ctx, fig, 0, pinPage) : nullptr;
  if (!pin) return false;
  pin->viaNo = redraw_board::kViaRow;
  pin->pinNo = 1;
  pin->x = at.x;
  pin->y = at.y;
  // The pin refers to the net by the page number of its group, while the figure above holds the
  // net number itself.
  pin->netPages[0] = DAM_GetPageNo(ctx->dam, NetGrpFind(ctx, net));
  auto* rec = static_cast<SymbolRec*>(DAM_CreatePage(ctx->dam, 7, kPageCodeSymbol, sizeof(SymbolRec)));
  if (!rec) return false;
  std::snprintf(rec->assignName, sizeof rec->assignName, "%s", assign);
  static_cast<SymPlace*>(DAM_GetPage(ctx->dam, partNo))->partRecordPage = DAM_GetPageNo(ctx->dam, rec);
  PinRef ref{};
  DDM_MakeFmtPinRef(&ref, ctx, partNo, 0, -1);
  // The registered name is fixed as "N", which suits both calls in Board because they pass net 5.
  return DDM_RegistorPinRef(ctx, &ref, net, "N", "") > 0;
}

// Pins of net 5 ("N") at 10 and 50 mm on y = 10 mm with a four-segment
// string on level 1 between them; net 6 ("M") has no data; level 3 holds
// the rats.
bool Board(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx)) return false;
  TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 2)->flags = 1;  // the via pad as the size row of new rats
  void* vt = DDM_Open_ViaTable(ctx);
  TVT_Get_QNViaTblRec(vt, redraw_board::kViaRow)->setMode = kViaSetUser;
  TVT_Set_ActiveQNViaNo(vt, redraw_board::kViaRow);
  // Entries 1 to 3 of this table are written below, so a null result has to end the set-up first.
  // Levels 1 and 2 get the same level code; entry 3, the level both nets name for their rats, gets
  // a different one.
  LevelRec* row = route_program::RouteLevelOne(ctx, 4);
  if (!row) return false;
  row[2].layer = 2;
  row[1].levelCode = row[2].levelCode = 2;
  row[3].levelCode = 14;
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(DDM_Open_LevelTable(ctx), k, k);
  // Both groups are made before the pins, as NetPin looks its net up to link the pin to it.
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  NetGrpData* m = DDM_NetGrpCreate(ctx, kOther, "M", "", 0);
  if (!m) return false;
  m->ratsLevel = 3;
  m->ratsLineNo = 1;
  if (DDM_PCBInf_AddNetPage(ctx, m) <= 0) return false;
  if (!NetPin(ctx, "U1", {10 * kMm, 10 * kMm}, kNetNo) || !NetPin(ctx, "U2", {50 * kMm, 10 * kMm}, kNetNo))
    return false;
  // The group is looked up again after the pins have been registered on it, so the pointer from
  // before those calls is not reused.
  g = NetGrpFind(ctx, kNetNo);
  g->ratsLevel = 3;
  g->ratsLineNo = 1;
  // The points lie 10 mm apart at x = 10, 20, 30, 40 and 50 mm, which the clicks and expected
  // positions in the tests rely on.
  if (!route_program::RowString(ctx, 5)) return false;
  // Centred midway between the pins, (10 + 50) / 2 = 30 mm, as the tests click on both halves of
  // the string.
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{30 * kMm, 10 * kMm});
  return true;
}

// The live strings of a net (their first x), and whether its group exists.
struct NetNow {
  bool listed = false;
  std::vector<int32_t> strings;
  int rats = 0;
};
// Opens the work store afresh on each call, so a test reads what the command stored. A store that
// does not open gives the same result as a net with no group: not listed, no strings, no rats.
NetNow Net(int32_t net) {
  NetNow n;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return n;
  if (NetGrpData* grp = NetGrpFind(ctx, net)) {
    n.listed = true;
    ForEachLiveRats(ctx, grp, [&](const Rats&) { ++n.rats; });
    // The group's pages may be of other sorts, and those come back null for the string code and
    // are passed over. Within a page the strings are read by index until null, leaving out deleted
    // ones, which still occupy a place there.
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (s->kind == kSigKindString && !(s->status & kSigStsDeleted)) n.strings.push_back(SigStringPoint(s, 0)->x);
  }
  // Sorted so that expectations do not depend on the order in which strings are stored.
  std::sort(n.strings.begin(), n.strings.end());
  DDM_Close(ctx);
  return n;
}
// Adds up the line records over the pages of figure lines. A page can be asked for other kinds of
// record too, so the kind is compared record by record.
int FigureLines() {
  int n = 0;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 0, 0); p; p = dam_NextPage(p, kKindFigLines, 0, 0))
    for (int32_t i = 0; i < p->cnt; ++i) n += static_cast<QNFigRec*>(DAM_GetPageData(p))[i].kind == kFigKindLine;
  if (ctx) DDM_Close(ctx);
  return n;
}
// Stands in for the net-name dialog: the runner picks the name if the dialog's list offers it and
// returns 1, otherwise it selects nothing and returns 0. The name is captured by value because the
// runner is called after this function has returned.
void Choose(const std::string& name) {
  NetNameDlg_SetRunner([name](NetNameList* list) {
    if (!NetNameList_Has(*list, name.c_str())) return 0;
    std::strcpy(list->selected, name.c_str());
    return 1;
  });
}

struct ProgramNetEdits : ::testing::Test {
  void SetUp() override { MsgBoxScript::Clear(); }
  // The runner and the message script outlive a test, so both are reset here, also after a failed
  // assertion.
  void TearDown() override {
    NetNameDlg_SetRunner(nullptr);
    MsgBoxScript::Clear();
  }
};

TEST_F(ProgramNetEdits, TheNetChangeMovesTheInnerSegmentsToTheChosenNet) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.MenuId(40461));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // The two clicks fall inside the outer segments, 10 to 20 mm and 40 to 50 mm, so the segments
  // between them are 20 to 30 and 30 to 40 mm.
  editor.Click(editor.Pixel(15 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(45 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  // The name choice and both box answers must be in place before the confirming click, which sets
  // off the dialog and the boxes.
  Choose("M");
  MsgBoxScript::Expect("現ネット名 N　新ネット名 M", plat::IDYES);
  MsgBoxScript::Expect("変更しました。　　");
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm));  // yes
  // After the change the command asks for a point again, so it has to be finished explicitly
  // before the design is read.
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(Net(kNetNo).strings.empty()) << "the chain left the old net whole";
  // Reversed, the segment from 20 to 30 mm starts at 30 and the one from 30 to 40 mm starts at 40,
  // hence these first x values.
  EXPECT_EQ(Net(kOther).strings, (std::vector<int32_t>{30 * kMm, 40 * kMm})) << "each inner segment, reversed";
}

TEST_F(ProgramNetEdits, ThePanelsNetBecomesFigureLines) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  // Scripted before the menu call because the command puts this question before it asks for a
  // point.
  MsgBoxScript::Expect("この機能は、信号線データを図形線データに移します。", plat::IDYES);
  ASSERT_TRUE(editor.MenuId(40444));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  // The button is found by its id as object name; hidden widgets with the same id are skipped.
  QPushButton* choose = nullptr;
  for (QPushButton* b : editor.MainWindow()->findChildren<QPushButton*>(QString::number(1730)))
    if (b->isVisible()) choose = b;
  ASSERT_NE(choose, nullptr) << "the net-name panel shows";
  Choose("N");
  choose->click();
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(Net(kNetNo).strings.empty());
  // One figure line for each of the string's four segments.
  EXPECT_EQ(FigureLines(), 4);
}

TEST_F(ProgramNetEdits, DeletingAPinOfATwoPinNetRemovesTheNetAndWritesTheLog) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  EnvPathFile* path = ROUTE_DesignPath();
  // The design path is shared by the running program, so it is copied here and put back after the
  // command. The log takes its folder and base name from it, giving board.NEL in the temporary
  // folder.
  const EnvPathFile saved = *path;
  std::snprintf(path->folder, sizeof path->folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(path->file, sizeof path->file, "board");
  ASSERT_TRUE(editor.MenuId(40283));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  NetEditPanelRec* r = NetEditPanel_Rec();
  r->ratsLevel = 3;
  r->ratsLineNo = 1;
  // With U1's pin gone, U2's would be the net's last one, so the command announces that it deletes
  // the whole net.
  MsgBoxScript::Expect("行き先が無くなるので、ネット[N]を削除します。");
  MsgBoxScript::Expect("の新規作成を行いますか？");
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  *path = saved;
  EXPECT_FALSE(Net(kNetNo).listed) << "the net is gone";
  std::string log;
  ASSERT_TRUE(plat::os::ReadWholeFile(tolva::test::TempDir() + "board.NEL", &log));
  // A single click on U1's pin logs both pins as removed, then the net. The text is searched for,
  // not compared whole, since a header may come before it.
  EXPECT_NE(log.find("DELTRM: N[U1-P] [U2-P] \r\nDELNET: N\r\n"), std::string::npos) << log;
}

// The part sub-mode on the sample board: a click on R1 takes both its pins
// out of their nets in one run. R1-1 was one of SIG1's two pins, so SIG1 goes;
// R1-2 leaves VCC, which keeps U1-4 and J1-1. The log has one header and
// every pin's lines.
TEST_F(ProgramNetEdits, DeletingAPartTakesEachOfItsPinsOutOfItsNetAndLogsThemAll) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  ASSERT_TRUE(editor.Button(117));  // closer in
  ASSERT_TRUE(editor.WaitIdle());
  {
    // A flash row in use: the size of the rats the edit makes.
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    ASSERT_NE(ctx, nullptr);
    TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 1)->flags = 1;
    const int32_t row = DDM_Tsz_Use1stIdx2(ctx);
    // Closed before the check on the row, so a failed assertion does not leave the store open.
    DDM_Close(ctx);
    ASSERT_GT(row, 0);
  }
  const std::string log = plat::ProgramFolder() + "sample.NEL";
  // A log left by an earlier run would break the checks below that a cancelled deletion writes
  // none.
  std::remove(log.c_str());
  NetEditPanelRec* r = NetEditPanel_Rec();
  r->pickMode = 1;
  ASSERT_TRUE(editor.MenuId(40283));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  r->ratsLevel = sample_board::kTopLevel;
  r->ratsLineNo = sample_board::kThinRow;
  r->log = 0;
  const FmtXY pad = sample_board::PinPosition(sample_board::kParts[1], 1);
  // Cancel at either question: nothing changes, no log is made.
  for (bool first : {true, false}) {
    MsgBoxScript::Expect("アサイン R1 の全ピンから論理ネット情報を削除します。", first ? plat::IDCANCEL : plat::IDOK);
    if (!first) MsgBoxScript::Expect("実行すると元に戻すことができませんが、よろしいですか？", plat::IDCANCEL);
    // The list of shown boxes grows through the test: the first pass waits for 0 + 1 = 1, the
    // second for 1 + 2 = 3.
    const size_t shown = MsgBoxScript::Shown().size() + (first ? 1 : 2);
    editor.Click(editor.Pixel(pad.x, pad.y));
    // The command waits for a point both before and after a cancelled click, so the box count is
    // what shows that the click was handled.
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return MsgBoxScript::Shown().size() == shown; }));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
    EXPECT_TRUE(Net(3).listed);
    std::string none;
    EXPECT_FALSE(plat::os::ReadWholeFile(log, &none));
  }
  MsgBoxScript::Expect("アサイン R1 の全ピンから論理ネット情報を削除します。");
  MsgBoxScript::Expect("実行すると元に戻すことができませんが、よろしいですか？");
  MsgBoxScript::Expect("の新規作成を行いますか？");
  editor.Click(editor.Pixel(pad.x, pad.y));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(pad.x, pad.y), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  // The pin test sets no pick mode of its own, so the part mode is not left behind in the panel's
  // record.
  r->pickMode = 0;
  // One box from the first cancel, two from the second and three from the completed run.
  EXPECT_EQ(MsgBoxScript::Shown().size(), 6u);
  EXPECT_FALSE(Net(3).listed) << "SIG1 had no other pin left";
  EXPECT_TRUE(Net(2).listed);
  std::string text;
  ASSERT_TRUE(plat::os::ReadWholeFile(log, &text));
  // Counts lines that start with "#": the first line has no line break before it and is tested
  // apart. A header has three such lines, so writing it again for the second pin would give six.
  int headerLines = text.rfind("#", 0) == 0 ? 1 : 0;
  for (size_t at = text.find("\r\n#"); at != std::string::npos; at = text.find("\r\n#", at + 1)) ++headerLines;
  EXPECT_EQ(headerLines, 3) << "one header\n" << text;
  EXPECT_NE(text.find("DELTRM: SIG1[R1-"), std::string::npos) << text;
  EXPECT_NE(text.find("DELNET: SIG1\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("DELTRM: VCC[R1-"), std::string::npos) << text;
}

}  // namespace
