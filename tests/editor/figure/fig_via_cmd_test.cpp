// The figure via commands through the command thread: placement through the
// work list, and move, delete and copy of one via with the free flashes at
// its centre, the lock rules of the picks and the work-area limit.
#include <gtest/gtest.h>

#include "core/db/figures/flash_lists.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/fig_work_list.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// These are the second argument of Wait and tell at which request the command stands. The command
// runs on its own thread, so a test waits for the request before it sends the next input or reads
// the records.
constexpr int kCentre = 3, kPick = 31, kMoveTo = 10, kConfirm = 8, kCopyPoints = 36, kCopyCount = 22, kRoot = 1;

// Tells the by-flag walk how to go through the free flashes: the record type, the kind of list,
// and the level, which is read from key 1 of the page.
struct FlashKind {
  using Rec = QNFigRec;
  static constexpr int kKind = kKindEditListByLevel;
  static int16_t Level(const DataPH* p) { return static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)); }
};

// A test starts a command from its menu number, answers its requests through ui, and then compares
// the stored vias, flashes and reports. Reading the store after a Wait matters, because the
// command changes it while it handles the input.
struct FigViaCmd : tolva::test::FigCommandFixture {
  void SetUp() override {
    FigCommandFixture::SetUp();
    // Sets up the aperture that Flash gives to each flash it makes.
    SetAperture(9, 1000, 1000);
  }
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
  // The flash is put on its level list with no link to a via. Only its position ties it to one.
  static void Flash(int16_t level, FmtXY at) {
    QNFigRec r{};
    r.kind = kFigKindFlash;
    r.tableNo = 9;
    r.p.pos.x = at.x, r.p.pos.y = at.y;
    EXPECT_NE(TmpList_Append(level, &r, nullptr), nullptr);
  }
  // Live flashes as {level, x, y}.
  std::vector<std::tuple<int16_t, int32_t, int32_t>> Flashes() {
    std::vector<std::tuple<int16_t, int32_t, int32_t>> out;
    by_flag::ForEachRecord<FlashKind>([&](DataPH*, int16_t level, QNFigRec& r) {
      // Deleted flashes stay in the list and are passed over here, so a flash that was removed
      // simply goes missing from the result.
      if (r.kind == kFigKindFlash && !FigIsDeleted(r)) out.emplace_back(level, r.p.pos.x, r.p.pos.y);
      return true;
    });
    // Sorted by level, then x, then y, so that expected lists do not depend on the order of the
    // walk.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Keeps the reports about vias and those with data code 0, the redraw requests, and drops the
  // rest, such as any about flashes. It also empties the queue, so a second call sees just what
  // came later.
  std::vector<std::pair<int, uint32_t>> ViaOps() {
    std::vector<std::pair<int, uint32_t>> out;
    for (const TzmcReport& r : TZMC_TestTakeReports())
      if (r.dataCode == kPageCodeFigViaPage || r.dataCode == 0) out.push_back({r.operation, r.dataCode});
    return out;
  }
};

TEST_F(FigViaCmd, PlacedViasAreRegisteredAtTheFinishAndBackTakesTheLastOneBack) {
  ui->MenuRaw(40065);
  Wait(DIN_REQ_POINT, kCentre);
  for (int32_t x : {0, 500000, 900000}) {
    ui->Points({{x, 0}});
    Wait(DIN_REQ_POINT, kCentre);
  }
  // Takes back the via at 900000, the last of the three, and leaves those at 0 and 500000.
  ui->Back();
  Wait(DIN_REQ_POINT, kCentre);
  // The placed vias are still on the work list, and the store gets them at the finish.
  EXPECT_TRUE(Vias2().empty());
  TZMC_TestTakeReports();
  ui->Space();
  Ended();
  const auto vias = Vias2();
  ASSERT_EQ(vias.size(), 2u);
  EXPECT_EQ(vias[0].rec.tableNo, 5);
  EXPECT_EQ(vias[1].rec.p.pos.x, 500000);
  EXPECT_EQ(ViaOps(), (std::vector<std::pair<int, uint32_t>>{
                          {kTzmcRegister, 0x14000}, {kTzmcRegister, 0x14000}, {kTzmcUpdate, 0}}));
}

TEST_F(FigViaCmd, AFinishWithNoViaRegistersNothingAndTheActiveViaRebuildsTheRubber) {
  ui->MenuRaw(40065);
  Wait(DIN_REQ_POINT, kCentre);
  DinRequest* req = ui->WaitFor(DIN_REQ_POINT, kCentre);
  ASSERT_NE(req->rubber, nullptr);
  ui->Answer(DIN_ANS_VIA, 0, nullptr);
  Wait(DIN_REQ_POINT, kCentre);
  // Fetched again after the answer, so that the rubber checked belongs to the new request and not
  // to the one already answered.
  req = ui->WaitFor(DIN_REQ_POINT, kCentre);
  EXPECT_NE(req->rubber, nullptr);
  EXPECT_EQ(req->rubberBaseX, 0);
  EXPECT_EQ(req->rubberBaseY, 0);
  TZMC_TestTakeReports();
  ui->Space();
  Ended();
  EXPECT_TRUE(Vias2().empty());
  // With nothing placed there is not even the redraw request that ends the other test.
  EXPECT_TRUE(ViaOps().empty());
}

TEST_F(FigViaCmd, AMovedViaTakesTheFlashesAtItsCentreAlong) {
  const int32_t v = ViaAt({0, 0});
  Flash(1, {0, 0});
  Flash(2, {0, 0});
  // One unit away from the centre is enough for this flash to stay behind.
  Flash(1, {1, 0});
  ui->MenuRaw(40173);
  Wait(DIN_REQ_POINT, kPick);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kMoveTo);
  // While a via is being moved it is both selected and highlighted. The delete command only
  // highlights it.
  EXPECT_EQ(Find(v)->status & (kMarkSelected | kMarkHighlighted), kMarkSelected | kMarkHighlighted);
  ui->Points({{2000000, 0}});
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Find(v)->p.pos.x, 2000000);
  EXPECT_EQ(Find(v)->status & (kMarkSelected | kMarkHighlighted), 0u);
  using F = std::tuple<int16_t, int32_t, int32_t>;
  EXPECT_EQ(Flashes(), (std::vector<F>{{1, 1, 0}, {1, 2000000, 0}, {2, 2000000, 0}}));
  ui->Back();
  Ended();
}

TEST_F(FigViaCmd, ALockedViaIsNeverPickedForMoveOrDelete) {
  ViaAt({0, 0}, kViaLocked);
  for (int menu : {40173, 40174}) {
    // Forgets the calls of the round before, so the single beep expected belongs to this menu.
    ui->ClearCalls();
    ui->MenuRaw(menu);
    Wait(DIN_REQ_POINT, kPick);
    ui->Points({{0, 0}});
    // The command asks for the pick again and does not go on to a target or a confirmation.
    Wait(DIN_REQ_POINT, kPick);
    ASSERT_EQ(Beeps().size(), 1u) << menu;
    EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONINFORMATION));
    ui->Back();
    Ended();
  }
}

TEST_F(FigViaCmd, ADeletedViaTakesItsFlashesAndNoKeepsBoth) {
  const int32_t v = ViaAt({0, 0});
  Flash(1, {0, 0});
  ui->MenuRaw(40174);
  Wait(DIN_REQ_POINT, kPick);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_EQ(Find(v)->status & (kMarkSelected | kMarkHighlighted), kMarkHighlighted);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Find(v)->status & kMarkHighlighted, 0u);
  EXPECT_EQ(Flashes().size(), 1u);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  // Drops the reports made by highlighting the via, so the first one left is the deletion.
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_TRUE(FigIsDeleted(*Find(v)));
  EXPECT_TRUE(Flashes().empty());
  const auto ops = ViaOps();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.front(), (std::pair<int, uint32_t>{kTzmcDelete, 0x14000}));
  ui->Space();
  Ended();
}

TEST_F(FigViaCmd, ACopyMakesOnlyTheCopiesThatFitWithTheirFlashes) {
  SetAperture(7, 100000, 100000);  // the via's largest pad
  ViaAt({0, 0});
  Flash(1, {0, 0});
  Flash(2, {0, 0});
  ui->MenuRaw(40175);
  Wait(DIN_REQ_POINT, kPick);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_FROM_TO, kCopyPoints);
  // The two points give the step from copy to copy, here 40000000 along x.
  ui->Points({{0, 0}, {40000000, 0}});
  Wait(DIN_REQ_INTEGER, kCopyCount);
  // The expected box has to be set before the count is sent, because the command can open it as
  // soon as it has the number.
  tolva::test::MsgBoxScript::Expect("作業エリアを超えました。強制終了します。");
  ui->Integer(5);
  Wait(DIN_REQ_POINT, kPick);
  // Three of the five copies fit, at 40, 80 and 120 million, and the copying stops at the fourth.
  // With the original that makes four vias, and with two flashes each, eight flashes.
  EXPECT_EQ(Vias2().size(), 4u);
  EXPECT_EQ(Flashes().size(), 8u);
  for (const auto& v : Vias2()) EXPECT_EQ(v.rec.status & (kMarkSelected | kMarkHighlighted), 0u);
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "複写");
  ui->Back();
  Ended();
}

TEST_F(FigViaCmd, ALockedViaIsPickedForCopyOnlyWhileLockCopyIsOff) {
  ViaAt({0, 0}, kViaLocked);
  for (int lockCopy : {1, 0}) {
    ENV_SetLockCopyON(ctx, lockCopy);
    ui->ClearCalls();
    ui->MenuRaw(40175);
    Wait(DIN_REQ_POINT, kPick);
    ui->Points({{0, 0}});
    if (lockCopy) {
      Wait(DIN_REQ_POINT, kPick);
      EXPECT_EQ(Beeps().size(), 1u);
      ui->Back();
    } else {
      Wait(DIN_REQ_FROM_TO, kCopyPoints);
      ui->Back();  // no point entered: the via is released
      Wait(DIN_REQ_POINT, kPick);
      // Leaving the point request without an answer also takes the highlight off, so the via is
      // not left marked.
      EXPECT_EQ(Vias2()[0].rec.status & kMarkHighlighted, 0u);
      ui->Back();
    }
    Ended();
  }
}

TEST_F(FigViaCmd, AViaAppendedToTheWorkListKeepsItsStatusNameAndTheGeneratedRowsSecondLink) {
  // No command runs in this test to set up the work list, so it is allocated here and freed at the
  // end.
  ASSERT_EQ(PdlWorkAlloc(nullptr), 1);
  PdlWorkReset();
  struct Case {
    int32_t viaNo;
    uint32_t status;
    const char* name;
    int32_t attr2;
  };
  const Case cases[] = {
      {5, 0, "V1", -1},
      {1024, 0, "", 77},  // a generated via row takes the given second link
      {5, 0x1000000, "ABCDEFGHIJKLMNOP", -1},  // pin data; the name cut at 13 bytes
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(PdlWorkAddVia(3, c.status, {10, 20}, c.viaNo, 9, 4, c.name, 77), 1);
    const PdlWorkList& w = PdlWorkGet();
    // The list is not reset between cases, so n is the index of the new record before the
    // increment and the number of records after it.
    const QNFigRec& r = PdlWorkRecords(w)[n++];
    EXPECT_EQ(r.kind, kFigKindVia);
    EXPECT_EQ(r.tableNo, c.viaNo);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.phNet, 9);
    // The call passes 77 in all three cases. Via number 5 ignores it and gets -1, and just the row
    // with number 1024 takes it.
    EXPECT_EQ(r.lgNet, c.attr2) << c.viaNo;
    EXPECT_EQ(r.pinNo, 4);
    EXPECT_EQ(std::string(r.u.via.name), std::string(c.name).substr(0, 13));
    EXPECT_EQ(w.nextIndex, n);
    EXPECT_EQ(w.lastPosition, n);
    EXPECT_EQ(w.activeMode, 3) << "the first via starts the list";
    EXPECT_EQ(w.links[n - 1].elementClass, kFigKindVia);
    EXPECT_EQ(w.links[n - 1].level, 0);
  }
  PdlWorkFree(nullptr);
}

TEST_F(FigViaCmd, RepeatedPicksWhereTwoViasStandTakeThemInTurn) {
  const int32_t a = ViaAt({0, 0}), b = ViaAt({0, 0});
  ui->MenuRaw(40173);
  Wait(DIN_REQ_POINT, kPick);
  std::vector<int32_t> picked;
  for (int i = 0; i < 2; ++i) {
    ui->Points({{0, 0}});
    Wait(DIN_REQ_POINT, kMoveTo);
    // Just one of the two is expected to be highlighted, so if a is not, b was picked.
    picked.push_back(Find(a)->status & kMarkHighlighted ? a : b);
    // Ends the move before a target is given, so both vias still stand at the same place for the
    // second pick.
    ui->Back();
    Wait(DIN_REQ_POINT, kPick);
  }
  // Which via comes first is left open. The test requires only that the second pick finds the
  // other one.
  EXPECT_NE(picked[0], picked[1]);
  ui->Back();
  Ended();
}

}  // namespace
