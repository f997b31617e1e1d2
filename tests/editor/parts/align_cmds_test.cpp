// Aligned placement through the command thread: the target set and release
// by box with their confirmation and reports, the placement of the targets
// in rows (order, pitch, skipped parts, full and degenerate boxes), the start
// questions, and the pitch panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/parts/align_cmds.h"
#include "editor/parts/align_panel.h"
#include "editor/shell/din_request.h"
#include "editor/shell/option_panels.h"
#include "keyin/quillet_test_hook.h"
#include "platform/sjis.h"
#include "tests/editor/parts/placed_parts_fixture.h"
#include "tests/editor/shell/panel_harness.h"

namespace {

using parts_test::kMm;
using tolva::test::MsgBoxScript;
using tolva::test::PortCall;

constexpr int kTargetBox = 79, kConfirm = 8, kPlaceBox = 30;
constexpr int kMenuSet = 40303, kMenuRelease = 40301, kMenuPlace = 40302;
constexpr char kStartQuestion[] = "現バージョンでは、ラッツネストや配線のある部品には";

struct AlignCmds : parts_test::PlacedParts {
  void SetUp() override {
    PlacedParts::SetUp();
    AlignPitch_Set(PANEL_Record(main.get(), kAlignPanelNo), 1.0);
  }
  bool Target(DataPH* p) { return Rec(p).head & kPdpAlignTarget; }
  // The part reports (lock 4 / unlock 5) in order.
  static std::vector<int> Locks() {
    std::vector<int> out;
    for (const TzmcReport& r : TZMC_TestTakeReports())
      if (r.dataCode == kPageCodeSymbol && (r.operation == kTzmcLock || r.operation == kTzmcUnlock))
        out.push_back(r.operation);
    return out;
  }
  void MarkBox(int menu, FmtXY a, FmtXY b, bool yes = true) {
    ui->MenuRaw(menu);
    Wait(DIN_REQ_BOX, kTargetBox);
    ui->Box({a.x, a.y}, {b.x, b.y});
    Wait(DIN_REQ_CLICK, kConfirm);
    ui->Click(yes);
    Wait(DIN_REQ_BOX, kTargetBox);
    ui->Back();
    Wait(DIN_REQ_NONE, 1);
  }
  // Starts the placement, answering its warning with yes.
  void StartPlacement() {
    MsgBoxScript::Expect(kStartQuestion, plat::IDYES);
    ui->MenuRaw(kMenuPlace);
    Wait(DIN_REQ_BOX, kPlaceBox);
  }
};

TEST_F(AlignCmds, TargetsAreSetOnlyAfterTheConfirmationWithLockAndUnlockReports) {
  DataPH* shape = Shape("S");
  DataPH* a = Place(shape, "A", 0, 0);
  DataPH* b = Place(shape, "B", 5 * kMm, 0);
  DataPH* outside = Place(shape, "C", 30 * kMm, 0);
  ui->MenuRaw(kMenuSet);
  Wait(DIN_REQ_BOX, kTargetBox);
  EXPECT_EQ(plat::FromSjis(ui->LastStatus()), "整列配置の対象にする部品をＢＯＸ指定して下さい");
  TZMC_TestTakeReports();
  ui->Box({-2 * kMm, -2 * kMm}, {7 * kMm, 2 * kMm});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_FALSE(Target(a)) << "not before the confirmation";
  EXPECT_NE(Rec(a).head & kPdpHeld, 0u);
  EXPECT_EQ(Locks(), (std::vector<int>{kTzmcLock, kTzmcLock}));
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused at the confirmation";
  ui->Click(true);
  Wait(DIN_REQ_BOX, kTargetBox);
  EXPECT_TRUE(Target(a));
  EXPECT_TRUE(Target(b));
  EXPECT_FALSE(Target(outside));
  EXPECT_EQ(Rec(a).head & kPdpHeld, 0u);
  EXPECT_EQ(Locks(), (std::vector<int>{kTzmcUnlock, kTzmcUnlock}));
  // A no leaves the bits as they are; the release clears them.
  ui->Box({-2 * kMm, -2 * kMm}, {2 * kMm, 2 * kMm});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(false);
  Wait(DIN_REQ_BOX, kTargetBox);
  EXPECT_TRUE(Target(a));
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
  MarkBox(kMenuRelease, {-2 * kMm, -2 * kMm}, {2 * kMm, 2 * kMm});
  EXPECT_FALSE(Target(a));
  EXPECT_TRUE(Target(b));
}

TEST_F(AlignCmds, WiredPartsAreRefusedAsTargetsButTheirMarksCanBeReleased) {
  DataPH* shape = Shape("S");
  DataPH* wired = Place(shape, "W", 0, 0);
  OnNet(wired, 0, 3);
  MsgBoxScript::Expect("ラッツネストや配線のある部品を選択しました。再度指定して下さい。");
  ui->MenuRaw(kMenuSet);
  Wait(DIN_REQ_BOX, kTargetBox);
  ui->Box({-2 * kMm, -2 * kMm}, {2 * kMm, 2 * kMm});
  Wait(DIN_REQ_BOX, kTargetBox);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警告");
  EXPECT_FALSE(Target(wired));
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
  Rec(wired).head |= kPdpAlignTarget;  // marked before it was wired
  MarkBox(kMenuRelease, {-2 * kMm, -2 * kMm}, {2 * kMm, 2 * kMm});
  EXPECT_FALSE(Target(wired));
}

TEST_F(AlignCmds, TargetsArePlacedSmallestFirstOnePitchApartBelowTheBoxTop) {
  // Heights 3, 1 and 2 mm, all 2 mm wide, listed in that order.
  DataPH* tall = Place(Shape("H3", 2 * kMm, 3 * kMm), "T", 0, 0);
  DataPH* low = Place(Shape("H1", 2 * kMm, 1 * kMm), "L", 10 * kMm, 0);
  DataPH* mid = Place(Shape("H2", 2 * kMm, 2 * kMm), "M", 20 * kMm, 0);
  for (DataPH* p : {tall, low, mid}) Rec(p).head |= kPdpAlignTarget;
  StartPlacement();
  TZMC_TestTakeReports();
  ui->Box({100 * kMm, 100 * kMm}, {150 * kMm, 150 * kMm});
  Wait(DIN_REQ_NONE, 1);
  // Each part held in use while it moves, then let go.
  EXPECT_EQ(Locks(), (std::vector<int>{kTzmcLock, kTzmcUnlock, kTzmcLock, kTzmcUnlock, kTzmcLock, kTzmcUnlock}));
  for (DataPH* p : {tall, low, mid}) EXPECT_EQ(Rec(p).head & (kPdpInUse | kPdpHeld), 0u);
  // Left edges at 1, 4 and 7 mm past the box's left; tops 1 mm under its top.
  using E = std::array<int32_t, 4>;
  EXPECT_EQ(Extent(low), (E{101 * kMm, 148 * kMm, 103 * kMm, 149 * kMm}));
  EXPECT_EQ(Extent(mid), (E{104 * kMm, 147 * kMm, 106 * kMm, 149 * kMm}));
  EXPECT_EQ(Extent(tall), (E{107 * kMm, 146 * kMm, 109 * kMm, 149 * kMm}));
  EXPECT_EQ(PinAt(low, 0).x, 102 * kMm - kMm / 2) << "the pins move with the part";
  for (DataPH* p : {tall, low, mid}) EXPECT_FALSE(Target(p));
}

// Rows: a 9 mm wide box at pitch 1 takes two 2 mm parts a row (1 + 2 + 1 +
// 2 + 1 = 7, a third would reach 10); a 12 mm wide part never fits and the
// box is reported full; a next box takes what is left.
TEST_F(AlignCmds, RowsWrapAPartTooWideIsSkippedAndAFullBoxAsksForAnother) {
  DataPH* shape = Shape("S");
  std::vector<DataPH*> small;
  for (int i = 0; i < 3; ++i) small.push_back(Place(shape, "S", 10 * kMm * i, 0));
  DataPH* wide = Place(Shape("W", 12 * kMm, kMm), "W", 50 * kMm, 0);
  for (DataPH* p : small) Rec(p).head |= kPdpAlignTarget;
  Rec(wide).head |= kPdpAlignTarget;
  StartPlacement();
  ui->Box({0, 100 * kMm}, {9 * kMm, 80 * kMm});
  Wait(DIN_REQ_BOX, kPlaceBox);
  EXPECT_EQ(plat::FromSjis(ui->LastStatus()), "更に配置するエリアをＢＯＸで指定して下さい");
  using E = std::array<int32_t, 4>;
  // Equal sizes go in page order, the newest part page first.
  EXPECT_EQ(Extent(small[2]), (E{1 * kMm, 97 * kMm, 3 * kMm, 99 * kMm}));
  EXPECT_EQ(Extent(small[1]), (E{4 * kMm, 97 * kMm, 6 * kMm, 99 * kMm}));
  EXPECT_EQ(Extent(small[0]), (E{1 * kMm, 94 * kMm, 3 * kMm, 96 * kMm})) << "the next row, one pitch below";
  EXPECT_TRUE(Target(wide));
  // A box on one line beeps and asks again.
  ui->ClearCalls();
  ui->Box({0, 0}, {0, 50 * kMm});
  Wait(DIN_REQ_BOX, kPlaceBox);
  EXPECT_FALSE(ui->Calls(PortCall::kBeep).empty());
  EXPECT_EQ(plat::FromSjis(ui->LastStatus()), "配置するエリアをＢＯＸで指定して下さい");
  ui->Box({0, 0}, {20 * kMm, -20 * kMm});
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(Extent(wide), (E{1 * kMm, -2 * kMm, 13 * kMm, -1 * kMm}));
}

TEST_F(AlignCmds, TheStartWantsTargetsAndAsksBeforeMovingLockedOnes) {
  MsgBoxScript::Expect("対象部品がありません  処理を中断します");
  ui->MenuRaw(kMenuPlace);
  Wait(DIN_REQ_NONE, 1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "整列配置");
  DataPH* shape = Shape("S");
  DataPH* free = Place(shape, "F", 0, 0);
  DataPH* locked = Place(shape, "K", 10 * kMm, 0);
  Rec(free).head |= kPdpAlignTarget;
  Rec(locked).head |= kPdpAlignTarget | kPdpLocked;
  // Cancel: nothing happens.
  MsgBoxScript::Expect(kStartQuestion, plat::IDYES);
  MsgBoxScript::Expect("注意：ロック部品が存在しています。移動しますか？", plat::IDCANCEL);
  ui->MenuRaw(kMenuPlace);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_NE(Rec(locked).head & kPdpLocked, 0u);
  // OK: the locked part is unlocked and placed with the other.
  MsgBoxScript::Expect(kStartQuestion, plat::IDYES);
  MsgBoxScript::Expect("注意：ロック部品が存在しています。移動しますか？", plat::IDOK);
  ui->MenuRaw(kMenuPlace);
  Wait(DIN_REQ_BOX, kPlaceBox);
  ui->Box({100 * kMm, 100 * kMm}, {150 * kMm, 150 * kMm});
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(Rec(locked).head & (kPdpLocked | kPdpAlignTarget), 0u);
  EXPECT_EQ(Extent(locked)[0], 101 * kMm) << "the newer page comes first";
  EXPECT_EQ(Extent(free)[0], 104 * kMm);
}

TEST_F(AlignCmds, ShowingThePitchPanelResetsThePitch) {
  tolva::test::PanelHarness p(kAlignTemplate, kAlignPanelNo);
  quillet::ScriptAnswer({{"2.5"}});
  p.Focus(kAlignPitchField);
  EXPECT_DOUBLE_EQ(AlignPitch(&p.record), 2.5);
  EXPECT_EQ(p.Text(kAlignPitchField), "   2.50");
  p.Show(false);
  p.Show(true);
  EXPECT_DOUBLE_EQ(AlignPitch(&p.record), 1.27);
  EXPECT_EQ(p.Text(kAlignPitchField), "   1.27");
}

}  // namespace
