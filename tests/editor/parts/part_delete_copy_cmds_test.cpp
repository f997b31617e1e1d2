// The part delete and copy commands through the command thread: routed
// parts refused, figure lines asked about, the question cancelled by back,
// copies along a vector and taken back, the work area, lock-copy, and the
// copy stream the other members receive with its size guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/mem_blocks.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_store_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/db/parts/shape_index.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "editor/parts/part_delete_copy_cmds.h"
#include "editor/parts/pick_list_stream.h"
#include "editor/shell/din_request.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;

// The prompt numbers that Wait takes beside the request type. The picks of the delete and the copy
// command are both point requests and differ in this number alone.
constexpr int kDeletePick = 38, kSure = 8, kCopyPick = 39, kFromTo = 36, kCount = 22;
constexpr int32_t kMm = 100000;

// Drives the delete command (menu 40176) and the copy command (menu 40177) on parts whose shapes
// are written as CHI files and loaded again. Results are judged by the flags in the part records,
// by the parts found in a row at one y, and by the reports meant for other members.
struct PartDeleteCopy : tolva::test::CommandThread<tolva::test::SelEngineFixture> {
  void SetUp() override {
    CommandThread::SetUp();
    // The lock-copy setting belongs to this environment, so it is initialized before any command
    // runs.
    ASSERT_EQ(ENV_Initialize(ctx), 1);
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    // The member list is not part of the fixture, and two tests set it to 2. Putting it back here
    // also covers a test that an ASSERT ended early.
    TZMC_TestSetMemberList(1);
    CommandThread::TearDown();
  }
  // Writes a CHI file with the given number of pins into the test's folder and loads it by name,
  // so two shapes in one test need different names.
  DataPH* Shape(const char* name, int pins) {
    chi_test::ChiImage img;
    img.body[0] = -kMm, img.body[1] = -kMm, img.body[2] = kMm, img.body[3] = kMm;
    for (int i = 0; i < pins; ++i) {
      chi_test::Pad p;
      // Spreads the pins over 1 mm about the origin: two pins lie at -0.5 and +0.5 mm, and 600
      // pins lie 166 units apart because the division drops the rest. The max keeps a single pin
      // from dividing by zero.
      p.x = -kMm / 2 + i * (kMm / std::max(1, pins - 1)), p.viaNo = 5, p.pinNo = int16_t(i + 1), p.name = std::to_string(i + 1);
      img.pads.push_back(p);
    }
    EXPECT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + name + ".chi", img.Build()));
    return ChiShapeLoad(ctx, plat::WindowsPath(tolva::test::TempDir()).c_str(), name, 1, nullptr);
  }
  DataPH* Place(DataPH* shape, const char* assign, int32_t x, int32_t y) {
    DataPH* part = PDP_AllocNewDataArea_Sym();
    PDP_MakeQnSymbolData(ctx, part, shape, "P", assign, x, y, 0, kPdpSideFront);
    PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, 0);
    // The part gets its own element number, which the tests use to match reports to a part and to
    // tell copies from their source.
    TZMC_ReqElementNo(TZMC_GetClient(), &PdpSymRecord(part)->elementNo, 1);
    EXPECT_EQ(DDM_OneSymAndShpEmulationQN(ctx, part), 1);
    return part;
  }
  static SymbolRec& Rec(DataPH* p) { return *PdpSymRecord(p); }
  // Does not look at the deleted flag, so parts taken back are listed too where their pages
  // remain. Callers that want live parts test kPdpDeleted themselves. Tests place their source at
  // 5 mm so that the row holds just the source and its copies.
  static std::vector<DataPH*> PartsAtY(int32_t y) {
    std::vector<DataPH*> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
      if (Rec(p).y == y) out.push_back(p);
    return out;
  }
  // Stops once the count is sent, because the next request depends on the outcome: the pick after
  // success, the count again after a copy stopped midway, the from-to after a refusal. The caller
  // waits for the one it expects.
  void Copy(int32_t x, int32_t y, FmtXY from, FmtXY to, int n) {
    ui->MenuRaw(40177);
    Wait(DIN_REQ_POINT, kCopyPick);
    ui->Points({{x, y}});
    Wait(DIN_REQ_FROM_TO, kFromTo);
    ui->Points({{from.x, from.y}, {to.x, to.y}});
    Wait(DIN_REQ_INTEGER, kCount);
    ui->Integer(n);
  }
  // Takes all waiting reports, those of other parts included, so a second call in a row gives 0.
  // Tests empty the store just before the step whose unlocks they count.
  int Unlocks(DataPH* p) {
    int n = 0;
    for (const TzmcReport& r : TZMC_TestTakeReports())
      n += r.operation == kTzmcUnlock && r.dataCode == kPageCodeSymbol && r.elementNo == Rec(p).elementNo;
    return n;
  }
};

TEST_F(PartDeleteCopy, ARoutedPartIsRefusedAnotherIsDeletedAndBackRestoresIt) {
  DataPH* part = Place(Shape("RES", 2), "R1", 0, 0);
  const int32_t no = Rec(part).elementNo;
  SymPin* pin = nullptr;
  // Visits the pin pages of the part and keeps the first record of the first one. The pointer goes
  // straight into the page, so writing through it changes the design.
  ForEachPartPage(ctx, DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value), kPageCodeSymPin, [&](void* page) {
    if (!pin) pin = SymPinAt(page, 0);
  });
  ASSERT_NE(pin, nullptr);
  // Saved because the net entry is overwritten just to provoke the refusal and has to be put back
  // before the second try. No net is built; the mark on the pin is enough for the command to
  // refuse.
  const DAMPageNo net = pin->netPages[0];
  pin->netPages[0] = 7;  // a net on the first pin
  ui->MenuRaw(40176);
  Wait(DIN_REQ_POINT, kDeletePick);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kSure);
  EXPECT_NE(Rec(part).head & kPdpHeld, 0u);
  TZMC_TestTakeReports();
  MsgBoxScript::Expect("削除する部品のピンに信号線属性があります。\n　　　　この部品は削除できません。");
  ui->Click(true);
  Wait(DIN_REQ_POINT, kDeletePick);
  EXPECT_EQ(Rec(part).head & (kPdpDeleted | kPdpHeld), 0u) << "stays, released";
  EXPECT_EQ(Unlocks(part), 1);
  // With the old entry back, the same part can be deleted at the same step, which shows that the
  // refusal left the command and the part usable.
  pin->netPages[0] = net;
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kSure);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kDeletePick);
  EXPECT_NE(Rec(part).head & kPdpDeleted, 0u);
  // Back at the pick step first takes the last delete back, with the element number unchanged.
  // With nothing left to restore, the next back ends the command.
  ui->Back();
  Wait(DIN_REQ_POINT, kDeletePick);
  EXPECT_EQ(Rec(part).head & kPdpDeleted, 0u);
  EXPECT_EQ(Rec(part).elementNo, no);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(PartDeleteCopy, FigureLinesAtAPadAreAskedAboutAndStay) {
  DataPH* part = Place(Shape("RES", 2), "R1", 0, 0);
  // The line starts at (-0.5, 0) mm, the centre of pin 1, and runs out past the body edge at -1 mm
  // to -3 mm.
  const int32_t line = Line(1, -kMm / 2, 0, -3 * kMm, 0);
  ui->MenuRaw(40176);
  Wait(DIN_REQ_POINT, kDeletePick);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kSure);
  MsgBoxScript::Expect("図形線が接続されています", plat::IDYES);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kDeletePick);
  EXPECT_NE(Rec(part).head & kPdpDeleted, 0u);
  // Yes deletes the part alone; the line connected to its pad stays in the figures.
  EXPECT_EQ(LineRec(line).status & kFigDeleted, 0u);
}

TEST_F(PartDeleteCopy, BackOrFinishAtTheQuestionReleasesThePart) {
  DataPH* part = Place(Shape("RES", 2), "R1", 0, 0);
  ui->MenuRaw(40176);
  Wait(DIN_REQ_POINT, kDeletePick);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kSure);
  // Drops the lock reports of the pick, so that Unlocks sees just the release.
  TZMC_TestTakeReports();
  ui->Back();
  Wait(DIN_REQ_POINT, kDeletePick);
  EXPECT_EQ(Rec(part).head & (kPdpDeleted | kPdpHeld), 0u);
  EXPECT_EQ(Unlocks(part), 1);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kSure);
  TZMC_TestTakeReports();
  // Space at the question releases the part as back does, but it ends the whole command instead of
  // returning to the pick.
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(Rec(part).head & (kPdpDeleted | kPdpHeld), 0u);
  EXPECT_EQ(Unlocks(part), 1);
}

TEST_F(PartDeleteCopy, ThreeCopiesAlongTheVectorAndBackTakesThemAway) {
  DataPH* part = Place(Shape("RES", 2), "R1", 0, 5 * kMm);
  // The vector counts, not its start: it runs from (0, 0) although the part is at y = 5 mm. Copy n
  // lands at n times 10 mm in x, so 10, 20 and 30, with y unchanged.
  Copy(0, 5 * kMm, {0, 0}, {10 * kMm, 0}, 3);
  Wait(DIN_REQ_POINT, kCopyPick);
  std::vector<DataPH*> all = PartsAtY(5 * kMm);
  ASSERT_EQ(all.size(), 4u);
  std::vector<int32_t> xs, numbers;
  for (DataPH* p : all) {
    if (p == part) continue;
    xs.push_back(Rec(p).x / kMm);
    numbers.push_back(Rec(p).elementNo);
    // A copied name would give the design several parts called R1, so the copies come without one.
    EXPECT_EQ(Rec(p).assignName[0], '\0');
    EXPECT_NE(PDP_GetCripSymUsePinData(p), nullptr);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<int32_t>{10, 20, 30}));
  std::sort(numbers.begin(), numbers.end());
  // After sorting, equal numbers would be neighbours; unique gives back the end only if there were
  // none.
  EXPECT_EQ(std::unique(numbers.begin(), numbers.end()), numbers.end());
  EXPECT_GT(numbers.front(), Rec(part).elementNo);
  ui->Back();
  Wait(DIN_REQ_POINT, kCopyPick);
  // Taking copies back sets their deleted flag and leaves their pages in place, so the pointers
  // gathered before still serve. The source must come through unmarked.
  for (DataPH* p : all) EXPECT_EQ((Rec(p).head & kPdpDeleted) != 0, p != part);
}

// The page store refusing a page at each step of three copies in turn: a
// copy stopped midway takes back the copies it had made, so none stays in
// the design outside the take-back, and the count is asked again.
TEST_F(PartDeleteCopy, ACopyStoppedMidwayTakesItsCopiesBack) {
  Place(Shape("RES", 2), "R1", 0, 5 * kMm);
  MsgBoxScript::AllowAll();  // the store says it is full
  auto live = [] {
    std::vector<int32_t> xs;
    for (DataPH* p : PartsAtY(5 * kMm))
      if (!(Rec(p).head & kPdpDeleted)) xs.push_back(Rec(p).x / kMm);
    std::sort(xs.begin(), xs.end());
    return xs;
  };
  int refused = 0;
  // The number of page creations let through before the store refuses. It grows by one a round, so
  // the refusal wanders through the work until three copies fit. The cap of 40 stops the loop if
  // that does not happen.
  for (int32_t allowed = 0;; ++allowed) {
    ASSERT_LT(allowed, 40) << "three copies never went through";
    SCOPED_TRACE(allowed);
    DAM_TestFailAfter(kDamFailCreate, allowed);
    Copy(0, 5 * kMm, {0, 0}, {10 * kMm, 0}, 3);
    // Either outcome is possible in a round: the count asked again after a refusal, or the pick
    // after success. Waiting for just one of them would hold up the other.
    tolva::test::PumpEventsUntil(
        [&] { return ui->IsWaitingFor(DIN_REQ_INTEGER, kCount) || ui->IsWaitingFor(DIN_REQ_POINT, kCopyPick); });
    // Switched off before the result is looked at, so that the steps back and the next round's
    // picks do not run into it.
    DAM_TestFailAfter(kDamFailCreate, -1);
    if (ui->IsWaitingFor(DIN_REQ_POINT, kCopyPick)) break;
    ++refused;
    EXPECT_EQ(live(), std::vector<int32_t>{0});
    // Two steps back, from the count to the from-to and from there to the pick, leave the next
    // round a fresh start.
    ui->Back();
    Wait(DIN_REQ_FROM_TO, kFromTo);
    ui->Back();
    Wait(DIN_REQ_POINT, kCopyPick);
  }
  EXPECT_GE(refused, 3) << "a refusal in each of the three copies";
  // Had a refused round left a copy behind, it would show here as a second part at 10 or 20 mm.
  EXPECT_EQ(live(), (std::vector<int32_t>{0, 10, 20, 30}));
}

TEST_F(PartDeleteCopy, CopiesPastTheWorkAreaAreRefusedBeforeAnyIsMade) {
  DataPH* part = Place(Shape("RES", 2), "R1", 0, 5 * kMm);
  MsgBoxScript::Expect("作業エリアを超えました。強制終了します。");
  Copy(0, 5 * kMm, {0, 0}, {500 * kMm, 0}, 3);  // the third at 1,500 mm and more
  Wait(DIN_REQ_FROM_TO, kFromTo);
  // Copies that were made and taken back would be counted here as well, so 1 means that the check
  // came before the first copy, not at the third.
  EXPECT_EQ(PartsAtY(5 * kMm).size(), 1u);
  ui->Back();
  Wait(DIN_REQ_POINT, kCopyPick);
  (void)part;
}

TEST_F(PartDeleteCopy, LockCopyDecidesWhetherALockedPartIsCopied) {
  DataPH* part = Place(Shape("RES", 2), "R1", 0, 5 * kMm);
  Rec(part).head |= kPdpLocked;
  // With 1 a locked part cannot be picked for copying; with 0 it can. The setting is changed below
  // while the command waits, and the next pick already follows it.
  ENV_SetLockCopyON(ctx, 1);
  ui->MenuRaw(40177);
  Wait(DIN_REQ_POINT, kCopyPick);
  ui->ClearCalls();
  ui->Points({{0, 5 * kMm}});
  Wait(DIN_REQ_POINT, kCopyPick);
  EXPECT_EQ(ui->Calls(PortCall::kBeep).size(), 1u) << "a locked part is not picked";
  ENV_SetLockCopyON(ctx, 0);
  ui->Points({{0, 5 * kMm}});
  Wait(DIN_REQ_FROM_TO, kFromTo);
  ui->Points({{0, 0}, {10 * kMm, 0}});
  Wait(DIN_REQ_INTEGER, kCount);
  ui->Integer(1);
  Wait(DIN_REQ_POINT, kCopyPick);
  // The row holds the source and its copy, and both must carry the lock: this command copies the
  // flag along.
  for (DataPH* p : PartsAtY(5 * kMm)) EXPECT_NE(Rec(p).head & kPdpLocked, 0u);
}

TEST_F(PartDeleteCopy, WithTwoMembersTheCopyStreamAndNetRecordsAreSent) {
  TZMC_TestSetMemberList(2);
  Place(Shape("RES", 2), "R1", 0, 5 * kMm);
  TZMC_TestTakeReports();
  Copy(0, 5 * kMm, {0, 0}, {10 * kMm, 0}, 1);
  Wait(DIN_REQ_POINT, kCopyPick);
  std::vector<TzmcReport> regs, nets;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    if (r.operation == kTzmcRegister && r.dataCode == kPageCodeSymbol) regs.push_back(r);
    if (r.dataCode == 0xA5000u) nets.push_back(r);
  }
  ASSERT_EQ(regs.size(), 1u);
  EXPECT_EQ(regs[0].levelOrMode, 1) << "the count";
  // The source is at x = 0, so the destination equals the 10 mm of the vector.
  EXPECT_EQ(regs[0].values[1], 10 * kMm) << "destination x";
  MemBlocks* s = MBLK_Create(regs[0].payload.data(), int32_t(regs[0].payload.size()));
  ASSERT_NE(s, nullptr);
  std::vector<std::pair<int32_t, int32_t>> blocks;  // (kind, bytes)
  MemBlockHead head{};
  while (MBLK_GetNextMemBlock(s, &head)) blocks.push_back({head.value1, head.dataLength});
  MBLK_Release(s);
  // The same three blocks are expected twice for one copy. The second kind is 113 bytes plus 60
  // for each pin, so two pins give 113 + 120 = 233.
  const std::vector<std::pair<int32_t, int32_t>> want{{1, 290}, {2, 113 + 120}, {3, 172},
                                                      {1, 290}, {2, 113 + 120}, {3, 172}};
  EXPECT_EQ(blocks, want);
  ASSERT_EQ(nets.size(), 2u);
  for (const TzmcReport& r : nets) {
    EXPECT_EQ(r.operation, kTzmcUpdate);
    EXPECT_EQ(r.payload.size(), 78u);
  }
}

TEST_F(PartDeleteCopy, TheSizeGuardMeasuresTheStreamAndRefusesABigPart) {
  TZMC_TestSetMemberList(2);
  DataPH* part = Place(Shape("BIG", 600), "U1", 0, 5 * kMm);
  // The list type has room for one entry in itself, so a single part needs no further allocation.
  ElemPickList list{};
  list.count = 1;
  list.entries[0].part = part;
  list.entries[0].pins = PDP_GetCripSymUsePinData(part);
  // The two measures differ widely for 600 pins. The estimate is 290 + 113 + 36,000 + 172 = 36,575
  // bytes, one set of blocks. The stream holds two sets with 60 bytes more in each, so 2 * 36,635
  // = 73,270. The guard has to go by the second figure.
  EXPECT_EQ(PdpPickListCopySize(&list, 1), 36575) << "the estimate would pass";
  EXPECT_EQ(PdpPickListStreamBytes(&list, 1), 2 * (60 + 290 + 113 + 600 * 60 + 172));
  MsgBoxScript::Expect("構成数オーバーの為　並行設計で複写できません");
  Copy(0, 5 * kMm, {0, 0}, {10 * kMm, 0}, 1);
  // The refusal leads back to the from-to request with the part still picked, and before any copy
  // has been made.
  Wait(DIN_REQ_FROM_TO, kFromTo);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "平行設計");
  EXPECT_EQ(PartsAtY(5 * kMm).size(), 1u);
}

}  // namespace
