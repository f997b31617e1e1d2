// The number-update commands through the command thread: the refusals at
// the start, the target filter, the confirmation and its refusal, the
// all-or-nothing pin box, the chain pick's second line and the line-number
// change of a picked section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/nets/sig_status.h"
#include "editor/figure/fig_kinds.h"
#include "editor/routing/no_update_panels.h"
#include "editor/shell/din_internal.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
using tolva::test::PortCall;

constexpr int kViaVia = 40354, kViaPin = 40355, kLine = 40356, kDefVia = 40357, kDefPin = 40358, kDefFig = 40359;
constexpr int kPromptVia = 31, kPromptPin = 69, kPromptLine = 13, kConfirm = 8;

struct NoUpdateCmd : tolva::test::RouteCmdFixture {
  SigNoUpdateSettings& No() { return main->panels.sigNoUpdate; }
  void SetUp() override {
    RouteCmdFixture::SetUp();
    No() = SigNoUpdateSettings{{0, 1, 2, 1}, {0, 1, 2, 1}, {0, 1, 2, 1}};
  }
  SigVia* ViaAt(FmtXY at, int32_t viaNo = 1) {
    ::SigVia v{};
    DDM_MakeFmtSigVia(ctx, viaNo, 8, 0, at.x, at.y, &v);
    v.elementNo = 700;
    return static_cast<SigVia*>(DDM_RegistorSigVia(ctx, &v, kNet, "N", "", nullptr));
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const PortCall& c : ui->Calls(PortCall::kViewMessageBox)) out.push_back(c.text);
    return out;
  }
  static size_t Count(const std::vector<TzmcReport>& r, int op, uint32_t code) {
    size_t n = 0;
    for (const TzmcReport& x : r) n += x.operation == op && x.dataCode == code;
    return n;
  }
};

TEST_F(NoUpdateCmd, ACommandOfTheOtherViaModeRefusesAtOnce) {
  struct Case {
    int menu;
    bool defViaDesign;
    const char* text;
  };
  const Case cases[] = {
      {kDefVia, false, "定義ＶＩＡ未使用モードであるため、実行ができません"},
      {kDefPin, false, "定義ＶＩＡ未使用モードであるため、実行ができません"},
      {kDefFig, false, "定義ＶＩＡ未使用モードであるため、実行ができません"},
      {kViaVia, true, "定義ＶＩＡ使用モードであるため、実行ができません"},
      {kViaPin, true, "定義ＶＩＡ使用モードであるため、実行ができません"},
  };
  for (const Case& k : cases) {
    tables2_test::Put<int32_t>(defVias, 4, k.defViaDesign ? 1 : 0);
    ui->ClearCalls();
    ui->MenuRaw(k.menu);
    Ended();
    EXPECT_EQ(Boxes(), std::vector<std::string>{k.text}) << k.menu;
  }
  // The line command runs in either mode.
  ui->MenuRaw(kLine);
  Wait(DIN_REQ_POINT, kPromptLine);
  ui->Back();
  Ended();
}

TEST_F(NoUpdateCmd, AViaOfAnotherNumberThanTheTargetIsNotPicked) {
  SigVia* v = ViaAt({0, 0});
  No().via = {1, 3, 2, 1};  // only vias of row 3
  ui->MenuRaw(kViaVia);
  Wait(DIN_REQ_POINT, kPromptVia);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptVia);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(v->viaNo, 1);
  No().via = {0, 3, 2, 1};  // the target switch off: any via
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  Reports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptVia);
  EXPECT_EQ(LiveVias()[0].viaNo, 2);
  const auto r = Reports();
  bool withRecord = false;
  for (const TzmcReport& x : r) withRecord = withRecord || (x.dataCode == kPageCodeSigVia && !x.payload.empty());
  EXPECT_TRUE(withRecord) << "the changed via is reported with its record";
  ui->Back();
  Ended();
}

TEST_F(NoUpdateCmd, ARightClickOnTheConfirmationChangesNothingAndReleases) {
  ViaAt({0, 0});
  ui->MenuRaw(kViaVia);
  Wait(DIN_REQ_POINT, kPromptVia);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_GT(Count(Reports(), kTzmcLock, kPageCodeSigVia), 0u);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPromptVia);
  EXPECT_EQ(LiveVias()[0].viaNo, 1);
  EXPECT_EQ(LiveVias()[0].status & (kSigStsInUse | 0x2u), 0u);
  EXPECT_GT(Count(Reports(), kTzmcUnlock, kPageCodeSigVia), 0u);
  ui->Back();
  Ended();
}

// Two pins in the box; a line ends on one of them and row 2 has no pad: the
// box changes neither pin and says how many of how many cannot take it.
TEST_F(NoUpdateCmd, ABoxOfPinsWhereOneCannotTakeTheNumberChangesNone) {
  Pin({0, 0});
  Pin({20000, 0});
  Str({{0, 0}, {0, 20000}}, 1, 1);
  No().via = {0, 1, 2, 2};
  ui->MenuRaw(kViaPin);
  Wait(DIN_REQ_BOX, kPromptPin);
  ui->Box({-5000, -5000}, {25000, 5000});
  Wait(DIN_REQ_CLICK, kConfirm);
  Reports();
  ui->Click(true);
  Wait(DIN_REQ_BOX, kPromptPin);
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "フラッシュの設定不良(2個選択中1個)により、未接続となります。処理を中止します。"});
  const auto r = Reports();
  size_t told = 0;
  for (const TzmcReport& x : r) told += x.dataCode == 0x740A0 && x.subMode == 1 && x.elementNo == 2;
  EXPECT_EQ(told, 1u) << "the other members are told the box's new number";
  EXPECT_EQ(Count(r, kTzmcUpdate, 0x740A0) - told, 0u) << "no pin record changed";
  ui->Back();
  Ended();
}

// The defined-via box of pins back to the parts' own vias (-1): the part
// at (0, 0) has its shape's pad, the one at (20000, 0) none, so it cannot;
// neither pin changes and both counts are told.
TEST_F(NoUpdateCmd, ADefinedViaBoxOfPinsWhereOneCannotTakeTheNumberChangesNone) {
  tables2_test::Put<int32_t>(defVias, 4, 1);
  Pin({0, 0});
  SymPlace* part = SymPartAt(ctx, SymPartCount(ctx) - 1);
  ASSERT_NE(part, nullptr);
  const DAMPageNo partNo = DAM_GetPageNo(dam(), part);
  Pin({20000, 0});
  FmtSymShape* shape = DDM_CreateShapeIndexPage(ctx, "S", 4);
  ASSERT_NE(shape, nullptr);
  auto* pads = static_cast<QNFigRec*>(DAM_CreatePage(dam(), 7, kPageCodeShapeVia, 60 * 2));
  pads[0].tableNo = 0x70003;
  DAM_SetCount(dam(), pads, 1);
  ShapeIndexPages(shape)[0] = DAM_GetPageNo(dam(), pads);
  shape->count = 1;
  static_cast<SymPlace*>(DAM_GetPage(dam(), partNo))->shapeIndexPage = DAM_GetPageNo(dam(), shape);
  No().defVia = {0, 1, -1, 2};
  ui->MenuRaw(kDefPin);
  Wait(DIN_REQ_BOX, kPromptPin);
  ui->Box({-5000, -5000}, {25000, 5000});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kPromptPin);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"定義ＶＩＡ番号が更新できない(2個選択中1個)ため、処理を中止します。"});
  int changed = 0;
  for (int32_t i = 0; i < SymPartCount(ctx); ++i)
    ForEachPartPage(ctx, SymPartAt(ctx, i), kPageCodePinFigure, [&](void* page) {
      changed += static_cast<QNFigRec*>(page)->tableNo != 1;
    });
  EXPECT_EQ(changed, 0) << "all or nothing";
  ui->Back();
  Ended();
}

// A figure via picked for a new defined-via number is locked once for the
// other members and released once, its change included.
TEST_F(NoUpdateCmd, AFigureViaIsLockedOnceAndReleasedOnce) {
  tables2_test::Put<int32_t>(defVias, 4, 1);
  QNFigRec v{};
  v.kind = kFigKindVia;
  v.tableNo = 1;
  v.pinNo = 1;
  v.phNet = 1;
  DataPH* page = nullptr;
  ASSERT_NE(PDV_InsertNewData(&v, &page), nullptr);
  No().defVia = {0, 1, 2, 1};
  TzmcReportRecorder recorder;
  TZMC_TestSetMemberList(2);
  ui->MenuRaw(kDefFig);
  Wait(DIN_REQ_POINT, kPromptVia);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptVia);
  ui->Back();
  Ended();
  const std::vector<TzmcReport> told = TZMC_TestTakeReports();
  TZMC_TestSetMemberList(1);  // back to working alone, the default
  EXPECT_EQ(Count(told, kTzmcLock, FigViaKind::kCode), 1u);
  EXPECT_EQ(Count(told, kTzmcUnlock, FigViaKind::kCode), 1u);
}

TEST_F(NoUpdateCmd, ASecondChainPickOnAnotherNetBeepsAndBackReturnsToTheFirst) {
  Str({{-20000, 0}, {0, 0}, {20000, 0}}, 1, 1);
  Net(6);
  tolva::test::StringBuf b(2);
  b.head()->level = 1;
  b.head()->lineNo = 1;
  b.Add(kSigPointFirst, -20000, 30000);
  b.Add(kSigPointLine, 20000, 30000);
  ASSERT_GT(DDM_RegistorSigLine(ctx, b.data(), 6, "M", ""), 0);
  No().line = {0, 1, 2, 3};
  ui->MenuRaw(kLine);
  Wait(DIN_REQ_POINT, kPromptLine);
  ui->Points({{-10000, 0}});
  Wait(DIN_REQ_POINT, kPromptLine);
  const size_t beeps = Beeps().size();
  ui->Points({{0, 30000}});  // a line of net 6
  Wait(DIN_REQ_POINT, kPromptLine);
  EXPECT_EQ(Beeps().size(), beeps + 1);
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptLine);
  ui->Points({{-10000, 0}});
  Wait(DIN_REQ_POINT, kPromptLine);
  ui->Points({{10000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptLine);
  int changed = 0;
  for (const SigStringData* s : Live()) changed += s->lineNo == 2;
  EXPECT_GT(changed, 0);
  ui->Back();
  Ended();
}

// The chain's first pick is not held: a command ended under it tells the
// other members of no release.
TEST_F(NoUpdateCmd, AChainEndedUnderItsFirstPickReleasesNothing) {
  Str({{-20000, 0}, {0, 0}, {20000, 0}}, 1, 1);
  No().line = {0, 1, 2, 3};
  TzmcReportRecorder recorder;
  TZMC_TestSetMemberList(2);
  ui->MenuRaw(kLine);
  Wait(DIN_REQ_POINT, kPromptLine);
  ui->Points({{-10000, 0}});
  Wait(DIN_REQ_POINT, kPromptLine);
  TZMC_TestTakeReports();
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Ended();
  const std::vector<TzmcReport> told = TZMC_TestTakeReports();
  TZMC_TestSetMemberList(1);  // back to working alone, the default
  EXPECT_EQ(Count(told, kTzmcUnlock, kPageCodeSigString), 0u);
  EXPECT_EQ(Count(told, kTzmcUpdate, kPageCodeSigString), 0u);
}

TEST_F(NoUpdateCmd, APickedSectionTakesTheNewLineNumber) {
  Str({{-20000, 0}, {20000, 0}}, 1, 1);
  ui->MenuRaw(kLine);
  Wait(DIN_REQ_POINT, kPromptLine);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptLine);
  const auto live = Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->lineNo, 2);
  ui->Back();
  Ended();
}

}  // namespace
