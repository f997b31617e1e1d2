// The fan copies driven through the command thread with the scripted UI:
// the copies about a centre, the refused angles, adding to a selection, the
// take-back about another centre, the lock switch, a pass leaving the work
// area, and the panel's controls while a copy runs.
#include "editor/artwork/fan_copy_cmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "editor/artwork/copy_panel.h"
#include "editor/artwork/rot_copy_engine.h"
#include "editor/edit/edit_panels.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/option_panels.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// The first menu id starts the command that works with panel 45 and a box, the second the one that
// works with panel 46, whose mode decides how the selection is made.
constexpr int kMenuAll = 40332, kMenuByKind = 40333;
constexpr int kPromptSelect = 95, kPromptCentre = 3, kPromptTakeBack = 24;

// Drives the fan copies from menu to end. A test writes its settings straight into the panel
// records before it sends the menu id, then answers each request and waits for the next one. SetUp
// turns the lock switch on, so a test that wants locked parts copied has to turn it off itself.
struct FanCopyTest : tolva::test::CommandThread<tolva::test::SelEngineFixture> {
  void SetUp() override {
    CommandThread::SetUp();
    ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);
    ENV_SetLockCopyON(ctx, 1);
  }
  PanelRecord* Panel(int n) { return PANEL_Record(main.get(), n); }
  // The fan ALL panel: angle in thousandths, count, box selection.
  void AllPanel(int32_t angle, int32_t count) {
    const SelPanelLayout& l = *SelPanelLayoutOf(249);
    edit_panel::Set(Panel(45), l.angle, angle);
    edit_panel::Set(Panel(45), l.count, count);
  }
  // The by-kind panel: the kinds, the mode, add-select, angle and count.
  void KindPanel(std::initializer_list<int> kinds, int32_t mode, int32_t add, int32_t angle = 90000) {
    const SelPanelLayout& l = *SelPanelLayoutOf(248);
    // Kinds are only switched on here, so a second call within one test adds to the kinds chosen
    // earlier.
    for (int k : kinds) edit_panel::Set(Panel(46), l.kinds + k, 1);
    edit_panel::Set(Panel(46), l.mode, mode);
    edit_panel::Set(Panel(46), l.add, add);
    edit_panel::Set(Panel(46), l.angle, angle);
    edit_panel::Set(Panel(46), l.count, 1);
  }
  // A multiset, so two vias on one point count twice and a doubled copy breaks the comparison.
  // Deleted records still turn up in the walk, hence the status check.
  std::multiset<std::pair<int32_t, int32_t>> LiveVias() {
    std::multiset<std::pair<int32_t, int32_t>> out;
    for (QNFigRec* v : All<FigViaKind>())
      if (!(v->status & kFigDeleted)) out.insert({v->p.pos.x, v->p.pos.y});
    return out;
  }
  // Gives the sorted via numbers out of the reports of one operation. Reports gathered earlier
  // would be counted too, so the tests empty the list with TZMC_TestTakeReports just before the
  // step they measure. Callers rely on the sorting for binary_search and for comparing whole
  // lists.
  std::vector<int32_t> Numbers(int op) {
    std::vector<int32_t> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      if (r.operation != op || r.dataCode != FigViaKind::kCode) continue;
      // A report whose own number is 0 carries the via record as its payload, and the number is
      // read from there.
      out.push_back(r.elementNo ? r.elementNo : reinterpret_cast<const QNFigRec*>(r.payload.data())->elementNo);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  void End() {
    ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
    Wait(DIN_REQ_NONE, 1);
  }
};

// Four vias around (10000, 0) are turned three times by 90 degrees, 270 in all and so within the
// limit. That makes 4 x 3 = 12 copies and 16 live vias with the sources.
TEST_F(FanCopyTest, AQuarterTurnThriceGivesThreeMoreSquaresEachViaNumberedAnew) {
  std::vector<int32_t> square;
  for (FmtXY p : {FmtXY{9000, -1000}, FmtXY{11000, -1000}, FmtXY{11000, 1000}, FmtXY{9000, 1000}})
    square.push_back(ViaAt(5, p.x, p.y));
  AllPanel(90000, 3);
  ui->MenuRaw(kMenuAll);
  Wait(DIN_REQ_BOX, kPromptSelect);
  EXPECT_EQ(main->activePanel, 45);
  ui->Box({8000, -2000}, {12000, 2000});
  Wait(DIN_REQ_POINT, kPromptCentre);
  // Drops the reports of the source vias, so that the register reports read below are those of the
  // copies alone.
  TZMC_TestTakeReports();
  ui->Points({{0, 0}});
  Wait(DIN_REQ_BOX, kPromptSelect);
  std::multiset<std::pair<int32_t, int32_t>> want;
  // Each corner is listed with its three quarter turns about the origin: (9000, 1000) goes to
  // (-1000, 9000), (-9000, -1000) and (1000, -9000).
  for (int32_t a : {1000, -1000})
    for (int32_t b : {9000, 11000})
      for (auto p : {std::pair{b, a}, std::pair{-a, b}, std::pair{-b, -a}, std::pair{a, -b}}) want.insert(p);
  EXPECT_EQ(LiveVias(), want);
  const std::vector<int32_t> made = Numbers(kTzmcRegister);
  ASSERT_EQ(made.size(), 12u);
  EXPECT_EQ(std::set<int32_t>(made.begin(), made.end()).size(), 12u);
  for (int32_t s : square) EXPECT_FALSE(std::binary_search(made.begin(), made.end(), s));
  ui->Space();  // after a copy: the copy is kept and the command ends
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(LiveVias().size(), 16u);
  for (QNFigRec* v : All<FigViaKind>()) EXPECT_EQ(v->status & (kCopySelMark | kCopyNewMark | kMarkHighlighted), 0u);
}

// The missing angle does not stop the selection. It is noticed only when the centre is given, and
// the centre prompt then stays open with nothing copied.
TEST_F(FanCopyTest, WithoutAnAngleTheCentreIsRefusedWithAMessage) {
  ViaAt(5, 1000, 0);
  AllPanel(0, 1);
  ui->MenuRaw(kMenuAll);
  Wait(DIN_REQ_BOX, kPromptSelect);
  ui->Box({0, -1000}, {2000, 1000});
  Wait(DIN_REQ_POINT, kPromptCentre);
  tolva::test::MsgBoxScript::Expect("角度が設定されていません。");
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptCentre);
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "扇複写");
  EXPECT_EQ(LiveVias().size(), 1u);
  End();
}

// The rule is angle x count within 0.1 to 359.9 degrees. 119.999 x 3 is
// 359.997 degrees, past 359.9: it is refused like 120 x 3, although a list
// of cases once called it accepted, against the rule itself.
TEST(FanCopyPanel, AnAngleSweepingPast359Point9IsRefused) {
  PanelRecord rec{};
  SelPanelModel m(249, &rec, false, [] {});
  m.Create();
  const SelPanelLayout& l = *SelPanelLayoutOf(249);
  // Start from an accepted pair, 100 degrees x 3 = 300, so that a refused entry has a known value
  // to leave in place.
  m.EnterAngle([](double) { return std::pair<int, double>(1, 100.0); });
  m.EnterCount([](int32_t) { return std::pair<int, int32_t>(1, 3); });
  for (double angle : {120.0, 119.999}) {
    int asked = 0;
    // The callback first answers 1 with the angle under test and, if asked again, 2 to end the
    // asking. Two calls therefore mean the angle was refused, and the record must still hold
    // 100000.
    m.EnterAngle([&](double) { return std::pair<int, double>(asked++ ? 2 : 1, angle); });
    EXPECT_EQ(asked, 2) << angle << " was not taken: asked again";
    EXPECT_EQ(edit_panel::Get(&rec, l.angle), 100000) << angle;
  }
  EXPECT_FALSE(SelPanelAngleValid(119.999, 3));
  // 119.966 x 3 is 359.898 degrees, just inside the limit.
  EXPECT_TRUE(SelPanelAngleValid(119.966, 3));
}

// With add-select on, a pick does not lead on to the centre: the select prompt returns with the
// earlier picks still highlighted, until Space finishes the selection.
TEST_F(FanCopyTest, AddSelectKeepsSelectingUntilFinishAsksTheCentre) {
  const int32_t a = ViaAt(5, 0, 0), b = ViaAt(5, 5000, 0);
  KindPanel({kSelVia}, kSelSingle, 1);
  ui->MenuRaw(kMenuByKind);
  Wait(DIN_REQ_POINT, kPromptSelect);
  EXPECT_EQ(main->activePanel, 46);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptSelect);
  ui->Points({{5000, 0}});
  Wait(DIN_REQ_POINT, kPromptSelect);
  EXPECT_TRUE(ViaRec(a).status & kMarkHighlighted);
  EXPECT_TRUE(ViaRec(b).status & kMarkHighlighted);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptCentre);
  // The turn is counterclockwise: about (0, -5000) the vias go to (-5000, -5000) and (-5000, 0),
  // clear of both sources.
  ui->Points({{0, -5000}});
  Wait(DIN_REQ_POINT, kPromptSelect);
  EXPECT_EQ(LiveVias().size(), 4u);
  End();
}

// Back after a copy asks whether to take it back. Yes deletes the copies and returns to the centre
// prompt with the selection kept; no keeps them and ends the command.
TEST_F(FanCopyTest, BackYesTakesExactlyTheCopiesBackForAnotherCentreAndBackNoKeepsThem) {
  const int32_t src = ViaAt(5, 1000, 0);
  AllPanel(90000, 1);
  ui->MenuRaw(kMenuAll);
  Wait(DIN_REQ_BOX, kPromptSelect);
  ui->Box({0, -1000}, {2000, 1000});
  Wait(DIN_REQ_POINT, kPromptCentre);
  TZMC_TestTakeReports();
  ui->Points({{0, 0}});
  Wait(DIN_REQ_BOX, kPromptSelect);
  const std::vector<int32_t> made = Numbers(kTzmcRegister);
  ASSERT_EQ(made.size(), 1u);
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptTakeBack);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptCentre);
  EXPECT_EQ(Numbers(kTzmcDelete), made) << "only the copy, under its own number";
  EXPECT_EQ(LiveVias(), (std::multiset<std::pair<int32_t, int32_t>>{{1000, 0}}));
  EXPECT_TRUE(ViaRec(src).status & kMarkHighlighted) << "the selection is held for the next centre";
  // Seen from (2000, 0) the source lies at (-1000, 0); a quarter turn makes that (0, -1000), so
  // the copy lands on (2000, -1000).
  ui->Points({{2000, 0}});
  Wait(DIN_REQ_BOX, kPromptSelect);
  EXPECT_EQ(LiveVias(), (std::multiset<std::pair<int32_t, int32_t>>{{1000, 0}, {2000, -1000}}));
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptTakeBack);
  ui->Click(false);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(LiveVias().size(), 2u);
  for (QNFigRec* v : All<FigViaKind>()) EXPECT_EQ(v->status & kCopyNewMark, 0u);
}

// With the switch at 1 the box passes over the locked part; at 0 the part is selected and copied
// like others.
TEST_F(FanCopyTest, TheLockSwitchDecidesWhetherALockedPartIsCopied) {
  for (int lockCopy : {1, 0}) {
    SCOPED_TRACE(lockCopy);
    const int32_t part = Part(1000, 0, 200, 100, kPdpLocked);
    ENV_SetLockCopyON(ctx, lockCopy);
    KindPanel({kSelPart}, kSelBox, 0);
    ui->MenuRaw(kMenuByKind);
    Wait(DIN_REQ_BOX, kPromptSelect);
    ui->Box({0, -1000}, {3000, 1000});
    if (lockCopy) {
      Wait(DIN_REQ_BOX, kPromptSelect);  // nothing taken: the box waits again
    } else {
      Wait(DIN_REQ_POINT, kPromptCentre);
      ui->Points({{0, 0}});
      Wait(DIN_REQ_BOX, kPromptSelect);
    }
    End();
    int parts = 0;
    // Counts live parts other than this round's source. The deleted flag keeps the first round's
    // part out of the second count.
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
      parts += PdpSymRecord(p)->elementNo != part && !(PdpSymRecord(p)->head & kPdpDeleted);
    EXPECT_EQ(parts, lockCopy ? 0 : 1);
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
      PdpSymRecord(p)->head |= kPdpDeleted;  // the next round starts with no parts
  }
}

TEST_F(FanCopyTest, AChainOfTwoPicksTakesTheLinesBetween) {
  // The first two lines meet at (1000, 0); the third touches neither and serves as the refused
  // pick.
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 2000, 1000), c = Line(1, 5000, 0, 6000, 0);
  KindPanel({kSelLine}, kSelChain, 0);
  ui->MenuRaw(kMenuByKind);
  Wait(DIN_REQ_POINT, kPromptSelect);
  ui->Points({{500, 0}});
  // Waits until the request stands at step 1, holds no item and is waiting, which is the state
  // before the second pick and again after a refused one.
  auto secondAsked = [] {
    return tolva::test::PumpEventsUntil([] {
      const DinRequest* top = DIN_TopRequest();
      return top && top->step == 1 && DIN_GetItemCount(top) == 0 && DIN_IsWaiting(top);
    });
  };
  ASSERT_TRUE(secondAsked());
  ui->Points({{5500, 0}});  // not joined to the first: asked again
  ASSERT_TRUE(secondAsked());
  EXPECT_EQ(LineRec(c).status & kCopySelMark, 0u);
  ui->Points({{1500, 500}});
  Wait(DIN_REQ_POINT, kPromptCentre);
  EXPECT_TRUE(LineRec(a).status & kMarkHighlighted);
  EXPECT_TRUE(LineRec(b).status & kMarkHighlighted);
  ui->Back();  // the centre: the selection goes, the chain starts again
  Wait(DIN_REQ_POINT, kPromptSelect);
  EXPECT_EQ(LineRec(a).status & (kCopySelMark | kMarkHighlighted), 0u);
  End();
}

// A quarter turn about (0, 0) sends (0, -150,000,000) onto the limit itself:
// its pad crosses it.
TEST_F(FanCopyTest, APassLeavingTheWorkAreaIsUndoneAndTheCentreAskedAgain) {
  // This via sits on the centre, so its own copy stays inside the area. The other via makes the
  // pass fail, and the undo has to remove both.
  const int32_t inside = ViaAt(5, 0, 0);
  ViaAt(5, 0, -150000000);
  AllPanel(90000, 1);
  ui->MenuRaw(kMenuAll);
  Wait(DIN_REQ_BOX, kPromptSelect);
  ui->Box({-1000, -150000000}, {1000, 1000});
  Wait(DIN_REQ_POINT, kPromptCentre);
  tolva::test::MsgBoxScript::Expect("作業エリアを超えました。強制終了します。");
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptCentre);
  EXPECT_EQ(ui->Calls(PortCall::kViewMessageBox).at(0).caption, "扇複写");
  EXPECT_EQ(LiveVias().size(), 2u) << "the via copied before the failure is gone too";
  EXPECT_TRUE(ViaRec(inside).status & kMarkHighlighted);
  End();
}

// Holds the last state set for each control id. It is global so that the hook, a lambda without
// captures, can write to it.
std::map<int, int> gEnabled;

TEST(CopyPanelEnable, KindPanelsKeepChainRules) {
  gSelPanelEnableControl = [](plat::Hwnd, int id, int on) { gEnabled[id] = on; };
  PanelRecord rec{};
  const SelPanelLayout& l = *SelPanelLayoutOf(248);
  edit_panel::Set(&rec, l.mode, kSelChain);
  edit_panel::Set(&rec, l.kinds + kSelLine, 1);
  CopyPanelEnable(kCopyPanelKinds, nullptr, &rec, 1);
  EXPECT_EQ(gEnabled[1582], 0) << "chain mode: kinds other than lines stay off";
  EXPECT_EQ(gEnabled[1583], 1);
  EXPECT_EQ(gEnabled[1589], 1);
  edit_panel::Set(&rec, l.kinds + kSelLine, 0);
  edit_panel::Set(&rec, l.mode, kSelBox);
  CopyPanelEnable(kCopyPanelKinds, nullptr, &rec, 1);
  EXPECT_EQ(gEnabled[1582], 1);
  EXPECT_EQ(gEnabled[1589], 0) << "no chain without figure lines";
  CopyPanelEnable(kCopyPanelFanAll, nullptr, nullptr, 0);
  EXPECT_EQ(gEnabled[1595] + gEnabled[1596] + gEnabled[1597], 0);
  // Emptied so that the check below proves the call with 3 touched no control at all.
  gEnabled.clear();
  CopyPanelEnable(3, nullptr, &rec, 1);
  EXPECT_TRUE(gEnabled.empty());
  // The hook is global too; left set, it would go on catching the enable calls of later tests.
  gSelPanelEnableControl = nullptr;
}

}  // namespace
