// The bundle-line commands through the command thread, with the bundle
// operations scripted, then with the core's.
#include "editor/edit/bundle_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "core/db/figures/bundle_ops.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "editor/edit/edit_panels.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/editor/edit/bundle_arc.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

int gEndObject;
// Shared by the scripted operations and the test bodies: the first three fields decide what the
// checks answer, the rest record what the command called. The defaults let a move and a route
// through.
struct Script {
  int checkVia = 1, viaError = 0;
  int routeError = 0;
  std::vector<FmtXY> moved, movedBack;
  std::map<int, int> radios;  // control id -> last enable state
  plat::Hwnd radioPanel = nullptr;
} gScript;
// Just the addresses matter: each panel slot points at its own byte, so the handle that reaches
// the enable hook tells which slot it came from.
char gPanelMarks[kPanelCount];

// Marks the lines whose ends both lie in the polygon's box.
int CatchInBox(DDMContext*, plat::Hwnd, uint32_t mark, int32_t n, const FmtXY* p) {
  MinMaxRect b{p[0].x, p[0].y, p[0].x, p[0].y};
  for (int32_t i = 1; i < n; ++i)
    b = {std::min(b.minx, p[i].x), std::min(b.miny, p[i].y), std::max(b.maxx, p[i].x), std::max(b.maxy, p[i].y)};
  auto in = [&](int32_t x, int32_t y) { return b.minx <= x && x <= b.maxx && b.miny <= y && y <= b.maxy; };
  // Both ends have to lie inside, edges included. A line that merely crosses the box is not taken,
  // unlike with the core's catch in the tests further down.
  return by_flag::MarkWhere<FigLineKind>(mark, [&](int16_t, const QNFigRec& r) {
    return in(r.u.ends.x1, r.u.ends.y1) && in(r.u.ends.x2, r.u.ends.y2);
  });
}

struct BundleTest : tolva::test::SelEngineFixture {
  std::unique_ptr<MainWndState> main = std::make_unique<MainWndState>();
  std::unique_ptr<tolva::test::UiStandIn> ui;
  // Copied when the fixture is constructed, before SetUp puts in the scripted operations, so it
  // holds the table that TearDown and BundleRealTest put back.
  BundleOps saved = gBundleOps;

  void SetUp() override {
    SelEngineFixture::SetUp();
    gScript = Script{};
    gBundleOps.catchLineInPolygon = CatchInBox;
    // The command gets a non-null object to pass around; it is the address of a global, so the
    // scripted freeObject has nothing to release.
    gBundleOps.makeEndObject = [](DDMContext*, plat::Hwnd, int, uint32_t) -> void* { return &gEndObject; };
    gBundleOps.catchRouteLine = [](DDMContext*, plat::Hwnd, uint32_t, int* error) -> void* {
      *error = gScript.routeError;
      return gScript.routeError ? nullptr : &gEndObject;
    };
    gBundleOps.lineTaperCheck = [](DDMContext*, void*, uint32_t, int) { return 1; };
    gBundleOps.checkMoveVia = [](DDMContext*, void*, uint32_t, int32_t, int32_t, int* error) {
      *error = gScript.viaError;
      return gScript.checkVia;
    };
    gBundleOps.checkRubberLine = [](DDMContext*, void*, uint32_t, int32_t, int32_t) { return 1; };
    // Records the displacement and moves nothing. The caught lines still reach their new place in
    // MoveAndTakeBack, so moving them is not this operation's part.
    gBundleOps.moveRubberLine = [](DDMContext*, void*, uint32_t, int32_t dx, int32_t dy) {
      gScript.moved.push_back({dx, dy});
      return 1;
    };
    gBundleOps.moveRubberLineBack = [](DDMContext*, int32_t dx, int32_t dy) {
      gScript.movedBack.push_back({dx, dy});
      return 1;
    };
    gBundleOps.freeObject = [](void*) {};
    gSelPanelEnableControl = [](plat::Hwnd panel, int id, int on) {
      gScript.radios[id] = on;
      gScript.radioPanel = panel;
    };
    *main = MainWndState{};
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &gPanelMarks[i];
    MAIN_SetState(main.get());
    ENGENV_SetWorkStore(store);
    ui = std::make_unique<tolva::test::UiStandIn>();
    ui->Start(nullptr);
  }
  void TearDown() override {
    // Stopped first, because a command still running could otherwise reach the hooks, the work
    // store or the main state while they are being taken away.
    ui->Stop();
    ui.reset();
    gSelPanelEnableControl = nullptr;
    gBundleOps = saved;
    ENGENV_SetWorkStore(nullptr);
    MAIN_SetState(nullptr);
    SelEngineFixture::TearDown();
  }
  DinRequest* WaitReq(int type, int prompt) {
    tolva::test::PumpEventsUntil([&] { return ui->IsWaitingFor(type, prompt); });
    return ui->WaitFor(type, prompt);
  }
  // A failed ASSERT leaves just this helper, so the test body goes on after it.
  void Wait(int type, int prompt) { ASSERT_NE(WaitReq(type, prompt), nullptr) << type << " " << prompt; }
  // Reading with [] adds a missing id as 0, so a control the command has not touched counts as
  // off.
  bool RadiosOn() { return gScript.radios[1710] && gScript.radios[1711] && gScript.radios[1712]; }
};

TEST_F(BundleTest, AnEmptyBoxWaitsWithTheRadiosOn) {
  ui->MenuRaw(40369);
  Wait(DIN_REQ_BOX, 33);
  EXPECT_EQ(main->activePanel, 76);
  ui->Box({5000, 5000}, {6000, 6000});
  Wait(DIN_REQ_BOX, 33);
  EXPECT_TRUE(RadiosOn());
  // The radios are those of the bundle move's own panel (numbers 55 and 56
  // have no panel, so it is not slot 75).
  int entry = 0;
  while (entry < kPanelCount && PANEL_NumberAt(entry) != 76) ++entry;
  ASSERT_LT(entry, kPanelCount);
  EXPECT_EQ(gScript.radioPanel, &gPanelMarks[entry]);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(BundleTest, MoveAndTakeBack) {
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 0, 100, 1000, 100);
  ui->MenuRaw(40369);
  Wait(DIN_REQ_BOX, 33);
  ui->Box({-10, -10}, {1010, 110});
  Wait(DIN_REQ_FROM_TO, 7);
  EXPECT_TRUE(LineRec(a).status & kMarkHighlighted);
  EXPECT_FALSE(RadiosOn());
  int running = 0;
  // Moves by (300, 200): the first end of line a goes from x 0 to 300 and the second end of line b
  // from y 100 to 300. The marks are cleared afterwards, so the next box starts without these
  // lines selected.
  ui->Points({{0, 0}, {300, 200}});
  Wait(DIN_REQ_BOX, 33);
  EXPECT_EQ(LineRec(a).u.ends.x1, 300);
  EXPECT_EQ(LineRec(b).u.ends.y2, 300);
  EXPECT_EQ(LineRec(b).status & (kMarkHighlighted | kMarkSelected), 0u);
  ASSERT_EQ(gScript.moved.size(), 1u);
  EXPECT_EQ(gScript.moved[0].x, 300);
  EXPECT_TRUE(RadiosOn());
  // After a move, Back at the box request asks whether to take the move back; with no move made it
  // ends the command, as in the first test.
  ui->Back();
  Wait(DIN_REQ_CLICK, 24);
  ui->Click(true);
  Wait(DIN_REQ_BOX, 33);
  EXPECT_EQ(LineRec(a).u.ends.x1, 0);
  EXPECT_EQ(LineRec(b).u.ends.y2, 100);
  ASSERT_EQ(gScript.movedBack.size(), 1u);
  // The operation gets the displacement of the original move, 200 and not -200, so reversing the
  // sign is left to it.
  EXPECT_EQ(gScript.movedBack[0].y, 200);
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1);  // agreed at the first request
  EXPECT_EQ(FUNC_StackDepth(), 1);
}

TEST_F(BundleTest, AViaTouchingAtTheDestinationRefusesTheMove) {
  const int32_t a = Line(1, 0, 0, 1000, 0);
  gScript.checkVia = 0;
  gScript.viaError = -5;
  ui->MenuRaw(40369);
  Wait(DIN_REQ_BOX, 33);
  ui->Box({-10, -10}, {1010, 10});
  Wait(DIN_REQ_FROM_TO, 7);
  tolva::test::MsgBoxScript::Expect("移動先のピン、ＶＩＡと接触します。");
  ui->Points({{0, 0}, {300, 0}});
  Wait(DIN_REQ_BOX, 33);
  EXPECT_EQ(LineRec(a).u.ends.x1, 0);
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "束線移動");
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(BundleTest, CornerDeleteWithAViaOnTheCornerChangesNothing) {
  const int32_t a = Line(1, 0, 0, 1000, 0);
  gScript.routeError = -1;
  ui->MenuRaw(40370);
  Wait(DIN_REQ_BOX, 124);
  EXPECT_EQ(main->activePanel, 77);
  tolva::test::MsgBoxScript::Expect("コーナーにＶＩＡが存在します。");
  ui->Box({-10, -10}, {1010, 10});
  Wait(DIN_REQ_BOX, 124);
  EXPECT_EQ(ui->Calls(PortCall::kViewMessageBox).at(0).caption, "束線Ｃ削除");
  EXPECT_EQ(LineRec(a).status & (kMarkHighlighted | kMarkSelected | kFigDeleted), 0u);
  EXPECT_TRUE(RadiosOn());
  // A found route asks for confirmation, where a close is refused.
  gScript.routeError = 0;
  ui->Box({-10, -10}, {1010, 10});
  Wait(DIN_REQ_CLICK, 8);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(true, &running), 0);
  ui->Click(false);
  Wait(DIN_REQ_BOX, 124);
  EXPECT_EQ(LineRec(a).status & kMarkHighlighted, 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(BundleTest, APolygonFinishedAfterOnePointEndsTheCommand) {
  // Value 2 on the move's panel makes the command ask for polygon points instead of a box. It is
  // set before the menu call, so the first request already follows it.
  edit_panel::Set(PANEL_Record(main.get(), 76), 0, 2);
  ui->MenuRaw(40369);
  Wait(DIN_REQ_POINT, 33);
  ui->Points({{0, 0}});
  DinRequest* poly = WaitReq(DIN_REQ_POINT, 33);
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(poly->step, 3);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 1);  // agreed with one point
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

// The same commands over the core's bundle operations.
struct BundleRealTest : BundleTest {
  void SetUp() override {
    BundleTest::SetUp();
    // The base SetUp has installed the scripted table; the core's goes back in before a command is
    // started. The radio hook stays scripted.
    gBundleOps = saved;
  }
  bool Deleted(int32_t no) { return (LineRec(no).status & kFigDeleted) != 0; }
  // The figure-line reports of one operation and element since the last
  // take, oldest first.
  std::vector<TzmcReport> reports;
  void TakeReports() { reports = TZMC_TestTakeReports(); }
  std::vector<TzmcReport> Sent(int op, int32_t no) {
    std::vector<TzmcReport> out;
    for (const TzmcReport& r : reports)
      if (r.operation == op && r.dataCode == kPageCodeFigLinePage && r.elementNo == no) out.push_back(r);
    return out;
  }
  // The record of the last report of that operation (zeros when none).
  QNFigRec LastRecord(int op, int32_t no) {
    QNFigRec rec{};
    const std::vector<TzmcReport> sent = Sent(op, no);
    if (!sent.empty() && sent.back().payload.size() == sizeof rec)
      std::memcpy(&rec, sent.back().payload.data(), sizeof rec);
    return rec;
  }
  // Lists the part in the root's part list, as every placed part is.
  void ListPart(int32_t no) {
    SymPlace* place = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
    ASSERT_NE(place, nullptr);
    place->partRecordPage = DAM_GetPageNo(dam(), DAM_GetPageData(PartPage(no)));
    ASSERT_GT(DDM_PCBInf_AddSymPage(ctx, place), 0);
  }
  // The live line carrying the bundle's made-here bit.
  int32_t MadeLine() {
    for (QNFigRec* r : All<FigLineKind>())
      if ((r->status & kBundleMade) && !(r->status & kFigDeleted)) return r->elementNo;
    return 0;
  }
};

TEST_F(BundleRealTest, AMoveTakesTheEndViasAndStretchesTheJoiningLines) {
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 0, 100, 1000, 100);
  const int32_t joining = Line(1, 1000, 0, 2000, 0), loose = Line(1, 5000, 0, 6000, 0);
  const int32_t v = ViaAt(5, 0, 0);
  ui->MenuRaw(40369);
  Wait(DIN_REQ_BOX, 33);
  ui->Box({-10, -10}, {500, 110});  // the bundle's left ends
  // The core's catch takes lines a and b although their right ends lie outside the box. The line
  // joined at (1000, 0) is not part of the bundle and stays unmarked, even though the move will
  // change it.
  Wait(DIN_REQ_FROM_TO, 7);
  EXPECT_TRUE(ViaRec(v).status & kMarkHighlighted);  // the via at an end goes with it
  EXPECT_FALSE(LineRec(joining).status & kMarkHighlighted);
  // Moves by (0, 200): the via goes to y 200, line b to y 300, and the joining line changes just
  // at the end it shares with line a, so its y1 becomes 200 and its y2 stays 0.
  ui->Points({{0, 0}, {0, 200}});
  Wait(DIN_REQ_BOX, 33);
  EXPECT_EQ(LineRec(a).u.ends.y1, 200);
  EXPECT_EQ(LineRec(b).u.ends.y2, 300);
  EXPECT_EQ(ViaRec(v).p.pos.y, 200);
  EXPECT_EQ(LineRec(joining).u.ends.y1, 200);  // stretched from the moved end
  EXPECT_EQ(LineRec(joining).u.ends.y2, 0);
  EXPECT_EQ(LineRec(loose).u.ends.y1, 0);
  ui->Back();
  Wait(DIN_REQ_CLICK, 24);
  ui->Click(true);
  Wait(DIN_REQ_BOX, 33);
  for (int32_t no : {a, joining}) EXPECT_EQ(LineRec(no).u.ends.y1, 0);
  EXPECT_EQ(LineRec(b).u.ends.y2, 100);
  EXPECT_EQ(ViaRec(v).p.pos.y, 0);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(BundleRealTest, AViaMovedOntoAPinIsRefused) {
  const int32_t a = Line(1, 0, 0, 1000, 0);
  ViaAt(5, 0, 0);
  ListPart(Part(200, -50, 200, 100));  // its pin at (300, 0)
  ui->MenuRaw(40369);
  Wait(DIN_REQ_BOX, 33);
  ui->Box({-10, -10}, {500, 10});
  Wait(DIN_REQ_FROM_TO, 7);
  tolva::test::MsgBoxScript::Expect("移動先のピン、ＶＩＡと接触します。");
  // Would carry the via from (0, 0) to (300, 0), exactly onto the pin. The refusal leaves line a
  // at x 0.
  ui->Points({{0, 0}, {300, 0}});
  Wait(DIN_REQ_BOX, 33);
  EXPECT_EQ(LineRec(a).u.ends.x1, 0);
  EXPECT_EQ(ui->Calls(PortCall::kViewMessageBox).at(0).caption, "束線移動");
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(BundleRealTest, CornerDeleteStraightensEachChainAndTakesItBack) {
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 1000, 1000);
  ui->MenuRaw(40370);
  Wait(DIN_REQ_BOX, 124);
  // Lines a and b meet at the corner (1000, 0) and are replaced by one line from (0, 0) to (1000,
  // 1000).
  ui->Box({-10, -10}, {1010, 1010});
  Wait(DIN_REQ_CLICK, 8);
  ui->Click(true);
  Wait(DIN_REQ_BOX, 124);
  EXPECT_TRUE(Deleted(a));
  EXPECT_TRUE(Deleted(b));
  std::vector<QNFigRec*> live;
  for (QNFigRec* r : All<FigLineKind>())
    if (!(r->status & kFigDeleted)) live.push_back(r);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->u.ends.x1, 0);
  EXPECT_EQ(live[0]->u.ends.y2, 1000);
  const int32_t straight = live[0]->elementNo;
  ui->Back();
  Wait(DIN_REQ_CLICK, 24);
  ui->Click(true);
  Wait(DIN_REQ_BOX, 124);
  // Deleting sets a flag and keeps the record, so taking back clears it on the old lines and sets
  // it on the straight one.
  EXPECT_FALSE(Deleted(a));
  EXPECT_FALSE(Deleted(b));
  EXPECT_TRUE(Deleted(straight));

  // A via on the corner refuses, changing nothing.
  const int32_t v = ViaAt(5, 1000, 0);
  tolva::test::MsgBoxScript::Expect("コーナーにＶＩＡが存在します。");
  ui->Box({-10, -10}, {1010, 1010});
  Wait(DIN_REQ_BOX, 124);
  EXPECT_EQ(ui->Calls(PortCall::kViewMessageBox).at(0).caption, "束線Ｃ削除");
  EXPECT_FALSE(Deleted(a));
  EXPECT_FALSE(ViaRec(v).status & kFigDeleted);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(BundleRealTest, CornerDeleteReportsTheLinesItStoresDeletesAndRestores) {
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 1000, 1000);
  ui->MenuRaw(40370);
  Wait(DIN_REQ_BOX, 124);
  ui->Box({-10, -10}, {1010, 1010});
  Wait(DIN_REQ_CLICK, 8);
  // Drops the reports made up to the confirmation, so that the counts below cover the delete
  // alone.
  TakeReports();
  ui->Click(true);
  Wait(DIN_REQ_BOX, 124);
  TakeReports();
  const int32_t straight = MadeLine();
  ASSERT_NE(straight, 0);
  ASSERT_EQ(Sent(kTzmcRegister, straight).size(), 1u);  // once, with its record
  EXPECT_EQ(LastRecord(kTzmcRegister, straight).u.ends.y2, 1000);
  for (int32_t no : {a, b}) EXPECT_EQ(Sent(kTzmcDelete, no).size(), 1u) << no;
  ui->Back();
  Wait(DIN_REQ_CLICK, 24);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(true, &running), 0);  // refused at the take-back question
  ui->Click(true);
  Wait(DIN_REQ_BOX, 124);
  TakeReports();
  EXPECT_EQ(Sent(kTzmcDelete, straight).size(), 1u);
  for (int32_t no : {a, b}) {
    // A missing report would give a record of zeros, whose deleted flag is clear too, so its
    // presence is asserted first.
    ASSERT_FALSE(Sent(kTzmcUpdate, no).empty()) << no;
    EXPECT_FALSE(LastRecord(kTzmcUpdate, no).status & kFigDeleted) << no;
  }
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(BundleRealTest, ACornerDeleteLeavingALineTooShortIsRefused) {
  ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);
  // The straightened line would be sqrt(1000² + 1000²), about 1414, which is under this minimum of
  // 2000, so the command refuses before it asks for confirmation.
  ENV_SetLineLenMin(ENV_Of(DDM_SessionContext()), 2000);
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 1000, 1000);  // straightened: 1414
  ui->MenuRaw(40370);
  Wait(DIN_REQ_BOX, 124);
  tolva::test::MsgBoxScript::Expect("コーナー削除後のライン長が最小線長値未満になるので処理できません。");
  ui->Box({-10, -10}, {1010, 1010});
  Wait(DIN_REQ_BOX, 124);
  EXPECT_EQ(ui->Calls(PortCall::kViewMessageBox).at(0).caption, "束線Ｃ削除");
  EXPECT_FALSE(Deleted(a));
  EXPECT_FALSE(Deleted(b));
  EXPECT_EQ(MadeLine(), 0);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(BundleRealTest, AMoveReportsTheStretchedLinesAndTheArcItReplaces) {
  Line(1, 0, 0, 1000, 0);
  const int32_t joining = Line(1, 0, 0, 0, -1000);
  // After the move the shared end is at (1000, 200), about 539 from the centre instead of 500. The
  // arc can't keep its centre and radius through that point, so it is replaced and not stretched.
  const int32_t arc = tolva::test::AddArc(1, {1500, 0}, 500, {1000, 0}, {2000, 0});
  ui->MenuRaw(40369);
  Wait(DIN_REQ_BOX, 33);
  // The box holds no line end: the joining line at x 0 and the arc from x 1000 on are outside it
  // and change just because they touch the moved line.
  ui->Box({400, -10}, {600, 10});  // across the bundle's line only
  Wait(DIN_REQ_FROM_TO, 7);
  TakeReports();
  ui->Points({{0, 0}, {0, 200}});
  Wait(DIN_REQ_BOX, 33);
  TakeReports();
  EXPECT_EQ(LastRecord(kTzmcUpdate, joining).u.ends.y1, 200);
  EXPECT_EQ(Sent(kTzmcDelete, arc).size(), 1u);
  const int32_t made = MadeLine();
  ASSERT_NE(made, 0);
  EXPECT_EQ(Sent(kTzmcRegister, made).size(), 1u);
  EXPECT_EQ(LastRecord(kTzmcRegister, made).u.ends.y1, 200);
  ui->Back();
  Wait(DIN_REQ_CLICK, 24);
  ui->Click(true);
  Wait(DIN_REQ_BOX, 33);
  TakeReports();
  EXPECT_EQ(LastRecord(kTzmcUpdate, joining).u.ends.y1, 0);
  ASSERT_FALSE(Sent(kTzmcUpdate, arc).empty());
  EXPECT_FALSE(LastRecord(kTzmcUpdate, arc).status & kFigDeleted);  // the arc is back
  EXPECT_EQ(LastRecord(kTzmcUpdate, arc).kind, kFigKindArcCcw);
  EXPECT_EQ(Sent(kTzmcDelete, made).size(), 1u);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(BundleRealTest, AChainPickTakesTheLinesBetweenAndTheEndVia) {
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 1000, 1000), c = Line(1, 1000, 1000, 2000, 1000);
  const int32_t off = Line(1, 1000, 1000, 1000, 3000);  // a branch the walk backs out of
  const int32_t v = ViaAt(5, 0, 0);
  // Value 3 selects picking by chain: one point on the first line, one on the last.
  edit_panel::Set(PANEL_Record(main.get(), 76), 0, 3);
  ui->MenuRaw(40369);
  Wait(DIN_REQ_POINT, 33);
  // This point lies on line a and the next one on line c, so the walk has to find line b between
  // them. At (1000, 1000) it can also enter the branch, which doesn't lead to line c and must end
  // up without either mark bit.
  ui->Points({{500, 0}});
  DinRequest* second = WaitReq(DIN_REQ_POINT, 33);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->rubber, nullptr);  // the band from the first line's middle
  ui->Points({{1500, 1000}});
  Wait(DIN_REQ_FROM_TO, 7);
  for (int32_t no : {a, b, c}) EXPECT_TRUE(LineRec(no).status & kMarkHighlighted) << no;
  EXPECT_FALSE(LineRec(off).status & (kMarkHighlighted | 2u));
  EXPECT_TRUE(ViaRec(v).status & kMarkHighlighted);
  // Moves by (0, -500): the end shared at (1000, 1000) goes to y 500 for line b and for the
  // branch, whose far end stays at 3000.
  ui->Points({{0, 0}, {0, -500}});
  Wait(DIN_REQ_POINT, 33);
  EXPECT_EQ(LineRec(b).u.ends.y2, 500);
  EXPECT_EQ(ViaRec(v).p.pos.y, -500);
  EXPECT_EQ(LineRec(off).u.ends.y1, 500);  // stretched
  EXPECT_EQ(LineRec(off).u.ends.y2, 3000);
  // Ends the command from the point request at once, where Back after a move would first ask about
  // taking it back.
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
