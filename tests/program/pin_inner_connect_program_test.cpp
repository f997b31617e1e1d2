// Pin inner-layer connection in the running program: on a board that does
// not use defined vias the menu says so and the command ends without its
// dialog; on one that does, the dialog connects the pin of the chosen net
// to the chosen inner layer with a thermal land and takes it away again,
// and a pin on a row of its own never changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/parts/part_class.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sym_pages.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/via_table.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/board_fixture.h"
#include "tests/program/defined_via_board.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/library_parts.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

TEST(ProgramPinInnerConnect, ABoardWithoutDefinedViasIsRefusedFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  MsgBoxScript::Expect("定義ＶＩＡ使用モードではありません。");
  ASSERT_TRUE(editor.MenuId(40335));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "内層接続");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

constexpr int16_t kInner = 3;  // the negative level, on layer 3 and via layer 3
int32_t g_generated = 0;       // the defined via's row the connected pin starts on

// The sample board on defined vias: levels 1-3 on layers 1-3, level 3
// negative and on a via layer of its own.
bool DefinedViaBoard(DDMContext* ctx) {
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(lt, &rows);
  if (rows <= kInner) return false;
  for (int16_t k = 1; k <= kInner; ++k) row[k].layer = k;
  row[kInner].levelCode = row[1].levelCode;
  row[kInner].flags |= 1;  // negative
  if (!BuildBoard(ctx)) return false;
  ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx));
  layers[kInner] = ViaLayerRec{kInner, TLV_GetLevCode_DatType(lt, kInner) & 0xF, kInner, kInner, 0, "IN3", 5, 1, 0};
  g_generated = UseDefinedVias(ctx, kInner);
  return g_generated != 0;
}

// Pin figure i of the part.
QNFigRec* PinOf(DataPH* part, int i) {
  DataPH* pins = PDP_GetCripSymUsePinData(part);
  return pins && i < dam_Get_cnt_of_DataPH(pins) ? static_cast<QNFigRec*>(DAM_GetPageData(pins)) + i : nullptr;
}

// Pin 'pin' of the assign joins the net.
bool JoinNet(const char* assign, const char* pin, int32_t net, const char* name) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  SelectObj* sel = ctx ? DDM_GetSymPinDataFromAssignPin(ctx, assign, pin) : nullptr;
  const bool joined = sel && DDM_SetSymPinLGNet(ctx, sel, 0, net, name, name, 1, 0, 0) == 1;
  if (sel) DDM_SelectObjFree(ctx, sel);
  if (ctx) DDM_Close(ctx);
  return joined;
}

uint32_t InnerKind(int32_t viaNo) {
  const QNViaTblRec* r = TVT_Get_QNViaTblRec(TVT_Get_TvtClass(), viaNo);
  return r ? ViaAptKind(r->apt[kInner]) : 99;
}

TEST(ProgramPinInnerConnect, TheDialogConnectsTheChosenNetsPinToTheInnerLayerAndReleasesIt) {
  ASSERT_TRUE(MakeWorkFile(DefinedViaBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(WriteLibraryPart("R2P", 2, redraw_board::kPinRow));
  DataPH* part = PlaceLibraryPart("R2P", "U1", "RA", 10 * kMm, 10 * kMm);
  ASSERT_NE(part, nullptr);
  ASSERT_NE(PinOf(part, 1), nullptr);
  PinOf(part, 0)->tableNo = g_generated;  // pin 2 keeps its own row, below the defined vias'
  ASSERT_TRUE(JoinNet("U1", "1", 7, "SIG"));
  ASSERT_TRUE(JoinNet("U1", "2", 7, "SIG"));
  {
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    NetGrpData* locked = DDM_NetGrpCreate(ctx, 9, "LOCKED", "", 0);
    ASSERT_NE(locked, nullptr);
    locked->status |= kNetGrpLocked;
    DDM_PCBInf_AddNetPage(ctx, locked);
    DDM_Close(ctx);
  }
  const int32_t ownRow = PinOf(part, 1)->tableNo;
  ASSERT_LT(ownRow, kViaFirstGenerated);

  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  std::vector<std::string> rows;
  std::vector<int32_t> connected;  // pin 1's row after each OK
  // After each OK: {pin updates reported with pin 1's element number and
  // record, other reports but the closing flush}.
  std::vector<std::pair<int, int>> reports;
  // After each OK: every report in order, and the repaints of the whole view
  // and of parts.
  std::vector<std::vector<std::string>> told;
  std::vector<std::pair<int, int>> repaints;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  auto takeReports = [&] {
    int pin = 0, other = 0;
    const std::vector<TzmcReport> taken = TZMC_TestTakeReports();
    told.push_back(Sequence(taken));
    repaints.push_back({port.wholes.load(), port.parts.load()});
    port.Reset();
    for (size_t i = 0; i < taken.size(); ++i) {
      const TzmcReport& r = taken[i];
      QNFigRec sent{};
      if (r.payload.size() == sizeof sent) std::memcpy(&sent, r.payload.data(), sizeof sent);
      if (r.operation == kTzmcUpdate && r.dataCode == 0x740A0 && r.elementNo == PinOf(part, 0)->elementNo &&
          sent.tableNo == PinOf(part, 0)->tableNo)
        ++pin;
      else if (!(i + 1 == taken.size() && r.operation == kTzmcUpdate && r.dataCode == 0))
        ++other;
    }
    reports.push_back({pin, other});
  };
  bool done = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (done || !d || d->objectName() != "252") return;
    done = true;
    auto* nets = d->findChild<QListWidget*>("1607");
    auto* layers = d->findChild<QListWidget*>("1493");
    for (QListWidget* l : {nets, layers})
      for (int i = 0; i < l->count(); ++i) rows.push_back(l->item(i)->text().toStdString());
    auto* ok = d->findChild<QPushButton*>("1");
    MsgBoxScript::Expect("内層接続はされませんでした。");  // nothing chosen yet
    port.Reset();
    ok->click();
    takeReports();
    nets->selectAll();  // the locked net stays out, with a beep
    layers->selectAll();
    MsgBoxScript::Expect("1個のピンを内層に接続しました。");
    ok->click();
    connected.push_back(PinOf(part, 0)->tableNo);
    takeReports();
    d->findChild<QRadioButton*>("1606")->click();  // release
    MsgBoxScript::Expect("1個のピンの内層接続を解除しました。");
    ok->click();
    connected.push_back(PinOf(part, 0)->tableNo);
    takeReports();
    d->findChild<QPushButton*>("2")->click();
  });
  poll.start(10);
  ASSERT_TRUE(editor.MenuId(40335));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return done && QApplication::activeModalWidget() == nullptr; }));
  poll.stop();
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(rows, (std::vector<std::string>{" LOCKED", " SIG", "    3       IN3"}));
  EXPECT_FALSE(tolva::test::Beeps().empty()) << "the locked net was refused";
  ASSERT_EQ(MsgBoxScript::Shown().size(), 3u);
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "内層接続");
  ASSERT_EQ(connected.size(), 2u);
  EXPECT_NE(connected[0], g_generated);
  EXPECT_GE(connected[0], kViaFirstGenerated);
  EXPECT_EQ(InnerKind(connected[0]), 4u) << "a thermal land on the inner layer";
  EXPECT_NE(connected[1], connected[0]);
  EXPECT_EQ(InnerKind(connected[1]), 3u) << "a clearance on the inner layer";
  EXPECT_EQ(PinOf(part, 1)->tableNo, ownRow) << "a pin below the defined vias' rows never changes";
  EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 0}})) << "each changed pin is reported";
  // The changed pin updated with its record, then the members' redraw
  // request; nothing at all when no pin changed. The whole view drawn again
  // after each OK.
  const std::string pin1 = std::to_string(kTzmcUpdate) + ":" + std::to_string(PinOf(part, 0)->elementNo) + "/0";
  const std::string redraw = std::to_string(kTzmcUpdate) + ":0/0";
  EXPECT_EQ(told, (std::vector<std::vector<std::string>>{{}, {pin1, redraw}, {pin1, redraw}}));
  EXPECT_EQ(repaints, (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}, {1, 0}}));
}

}  // namespace
