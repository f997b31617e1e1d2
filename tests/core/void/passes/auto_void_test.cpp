/*
 * Runs DDM_AutoVoid on a small board design, together with its undo, DDM_AutoVoidOpeBack, and its
 * release, DDM_AutoVoidOpeBackFlush. The fixture supplies a highlighted fill, the settings and a
 * result code; a test changes some of these, runs the void and inspects the record that comes
 * back. A successful void marks the old fill deleted and stores its replacements as new pages, so
 * results are read from status bits, page counts and record contents. A void that fails must
 * return null and leave the design as it was. Tests that void the same fill again after a success
 * first clear its deleted bit.
 */
#include "core/void/passes/auto_void.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "core/base/settings/registry.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/tables/level_table.h"
#include "core/void/plane_offset.h"
#include "platform/window_enable.h"
#include "tests/core/void/passes/void_design.h"
#include "tests/support/test_env.h"

namespace {

using namespace void_passes_test;

// The class clearances start switched off, so a test turns on just the pass it needs. The code
// starts at -1 so that a void which never reports a result stands out.
struct AutoVoid : VoidDesign {
  DataPH* fill = nullptr;
  VoidSettings vs = NoClearances();
  int code = -1;
  void SetUp() override {
    VoidDesign::SetUp();
    fill = BoardFill();
    fill->status |= kPageStsHighlighted;
    PzbHead& head = Recs(fill)[0].head;
    // Recognisable values in the first contour head, so that a test can see whether the void
    // copies them to the new fill.
    head.hatchAngle = 450;
    head.phNet = 77;
    SetActive(kFillLevel);
  }
  void SetActive(int16_t level) { TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), level); }
  // Runs the void without an owner window and leaves its result code in the fixture. The record
  // returned is to be ended by the undo or by the flush.
  VoidOpeBack* Void(ProgressPort* port = nullptr) { return DDM_AutoVoid(nullptr, ctx, fill, &vs, port, &code); }
  DataPH* NewFill(const VoidOpeBack* ob, int32_t i = 0) {
    return DAM_GetPageHeader(DAM_GetPage(dam(), const_cast<VoidOpeBack*>(ob)->newFills->Entries()[i].pageNo));
  }
  // Plane pages listed under every level page.
  int32_t PlanePages() {
    // Pages are counted by their code without a look at the deleted bit. A successful void with
    // one new fill therefore raises the count by one, although the old fill is marked deleted.
    int32_t n = 0;
    PCBInfData* root = DDM_Open_PCBInfData(ctx);
    for (int32_t j = 0; j < root->lists[2].count; ++j) {
      auto* lp = static_cast<LevelPage*>(DAM_GetPage(dam(), DDM_PCBInf_GetEntry(root, 2, j)));
      for (int32_t k = 0; k < lp->count; ++k)
        if (DAM_GetPageCode(DAM_GetPage(dam(), DDM_LevelPage_GetEntry(lp, k))) == kPageCodePlanePage) ++n;
    }
    return n;
  }
  // Island contours of a plane page.
  int32_t Islands(DataPH* page) {
    // Each hole cut into a fill is stored as an island contour with its own head record, so
    // counting those heads counts the holes.
    int32_t n = 0;
    for (int32_t i = 0; i < page->cnt; ++i) n += Recs(page)[i].head.kind == kPzbIslandHead;
    return n;
  }
  static MinMaxRect Area(const DataPH* h) { return {h->area[0], h->area[1], h->area[2], h->area[3]}; }
  // The three signs of a void that did nothing: no undo record, the fill still live, and no page
  // added. The caller takes the page count before the void.
  void ExpectUnchanged(const VoidOpeBack* ob, int32_t pages) {
    EXPECT_EQ(ob, nullptr);
    EXPECT_EQ(fill->status & kPageStsDeleted, 0u);
    EXPECT_EQ(PlanePages(), pages);
  }
};

bool operator==(const MinMaxRect& a, const MinMaxRect& b) {
  return a.minx == b.minx && a.miny == b.miny && a.maxx == b.maxx && a.maxy == b.maxy;
}

TEST_F(AutoVoid, WithEveryClassOffTheFillComesBackWholeOnTheActiveLevel) {
  VoidOpeBack* ob = Void();
  ASSERT_NE(ob, nullptr);
  EXPECT_EQ(code, kVoidDone);
  EXPECT_EQ(ob->tag, kVoidDoneTag);
  EXPECT_EQ(ob->voidedFill, fill->pageNo);
  EXPECT_NE(fill->status & kPageStsDeleted, 0u);
  ASSERT_NE(ob->newFills, nullptr);
  ASSERT_EQ(ob->newFills->count, 1);
  DataPH* made = NewFill(ob);
  EXPECT_EQ(made->key[0].value, kFillLevel);
  EXPECT_EQ(made->key[2].value, 9);
  EXPECT_TRUE(Area(made) == (MinMaxRect{0, 0, 2000000, 2000000}));  // shrunk by 1000 and grown back
  const PzbHead& head = Recs(made)[0].head;
  EXPECT_EQ(head.hatchAngle, 450);
  EXPECT_EQ(head.phNet, 77);
  EXPECT_EQ(head.lineNo, 1);
  // The flush ends the record and keeps the void, where the undo would reverse it.
  EXPECT_EQ(DDM_AutoVoidOpeBackFlush(nullptr, ctx, ob), nullptr);
}

TEST_F(AutoVoid, TheNewFillsLieOnTheActiveLevel) {
  // The fill lies on level 3 while level 5 is active, so the new fill's level shows which of the
  // two the void follows.
  DataPH* other = Fill(3, 0, 0, 1000000, 1000000);
  other->status |= kPageStsHighlighted;
  fill = other;
  SetActive(5);
  VoidOpeBack* ob = Void();
  ASSERT_NE(ob, nullptr);
  EXPECT_EQ(NewFill(ob)->key[0].value, 5);
  // The page number is saved because the record is not to be read after the flush. The old page
  // can still be fetched by this number, since the void only marked it deleted.
  DAMPageNo voided = ob->voidedFill;
  DDM_AutoVoidOpeBackFlush(nullptr, ctx, ob);
  SetActive(3);
  fill = DAM_GetPageHeader(DAM_GetPage(dam(), voided));
  fill->status &= ~kPageStsDeleted;
  ob = Void();
  ASSERT_NE(ob, nullptr);
  EXPECT_EQ(NewFill(ob)->key[0].value, 3);
  DDM_AutoVoidOpeBackFlush(nullptr, ctx, ob);
}

// The test on the setting is a case-sensitive prefix: "nothing" counts as "no", while "No" does
// not. Left shrunk, the fill loses 1000 on each side, so 0 to 2000000 becomes 1000 to 1999000.
TEST_F(AutoVoid, AfterOffsetBeginningWithNoLeavesTheFillShrunk) {
  struct Case {
    const char* value;
    MinMaxRect area;
  } cases[] = {
      {"no", {1000, 1000, 1999000, 1999000}},
      {"nothing", {1000, 1000, 1999000, 1999000}},
      {"No", {0, 0, 2000000, 2000000}},
      {"", {0, 0, 2000000, 2000000}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SetMachineRegistry(c.value, uint32_t(std::strlen(c.value) + 1), kEnvRegString, "After Offset"), 1);
    // The round before left the fill marked deleted, and the flush does not bring it back.
    fill->status &= ~kPageStsDeleted;
    VoidOpeBack* ob = Void();
    ASSERT_NE(ob, nullptr);
    EXPECT_TRUE(Area(NewFill(ob)) == c.area) << c.value;
    DDM_AutoVoidOpeBackFlush(nullptr, ctx, ob);
  }
}

// Every piece a void stores is one the plane line can draw (the plane
// outline offset gives a copy, so the check and the outputs do not stop on
// it), with or without the grow back: a strip of the fill narrower than the
// line is dropped either way, a wider one is stored.
TEST_F(AutoVoid, EveryPieceStoredIsOneThePlaneLineCanDraw) {
  // The shrink takes half a line from each side, one line in all. A width of 12 is three lines and
  // leaves two; a width of 6 is one and a half and leaves half a line, which cannot be drawn
  // unless it is grown back first.
  struct Case {
    const char* afterOffset;
    int32_t stripWidth;  // in plane-line widths over 4
    int32_t pieces;      // stored
  } cases[] = {
      {"no", 6, 0},   // shrunk to half a line: nothing left to draw
      {"no", 3, 0},   // shrunk to a sliver
      {"no", 12, 1},  // shrunk to two lines: drawn a line wide
      {"yes", 6, 1},  // grown back after the shrink: drawn half a line wide
      {"yes", 3, 0},
  };
  // The board-wide fill is put aside, because each round voids a strip of its own.
  fill->status |= kPageStsDeleted;
  for (const Case& c : cases) {
    ASSERT_EQ(SetMachineRegistry(c.afterOffset, uint32_t(std::strlen(c.afterOffset) + 1), kEnvRegString,
                                 "After Offset"),
              1);
    fill = Fill(kFillLevel, 100000, 100000, 600000, 100000 + c.stripWidth * kPlaneWidth / 4, 9);
    fill->status |= kPageStsHighlighted;
    VoidOpeBack* ob = Void();
    ASSERT_EQ(code, kVoidDone) << c.afterOffset << " " << c.stripWidth;
    // With no piece stored there may be no record, or a record without a list of new fills; both
    // count as zero.
    const int32_t made = ob && ob->newFills ? ob->newFills->count : 0;
    EXPECT_EQ(made, c.pieces) << c.afterOffset << " " << c.stripWidth;
    for (int32_t i = 0; i < made; ++i) {
      // OFFSET is the plane outline offset that the outputs rely on, so a null copy would mean a
      // stored piece that cannot be drawn. The copy belongs to the caller and is freed here.
      DataPH* copy = OFFSET(ctx, nullptr, NewFill(ob, i), 1);
      EXPECT_NE(copy, nullptr) << c.afterOffset << " " << c.stripWidth;
      MemFree(nullptr, copy, nullptr);
    }
    DDM_AutoVoidOpeBackFlush(nullptr, ctx, ob);
  }
}

// A member client that gives no element numbers (a networked one not
// joined answers -1) leaves the design as it was: new fills numbered 0 on
// would clash with the other members' elements.
TEST_F(AutoVoid, AClientRefusingElementNumbersChangesNothing) {
  const int32_t pages = PlanePages();
  TzcClientRec* was = TZMC_GetClient();
  TzcClientRec* unjoined = TZMC_Open(nullptr, 1);
  ASSERT_NE(unjoined, nullptr);
  TZMC_TestSetCurrent(unjoined);
  VoidOpeBack* ob = Void();
  // The former client goes back before the temporary one is closed, so that the current client is
  // never a closed one, and before the checks, so that a failure cannot leave the wrong client in
  // place.
  TZMC_TestSetCurrent(was);
  TZMC_Close(unjoined);
  ExpectUnchanged(ob, pages);
  EXPECT_EQ(code, kVoidNotMade);
}

TEST_F(AutoVoid, APointTotalAboveTheMaximumChangesNothing) {
  int32_t pages = PlanePages();
  vs.maxPoints = 7;  // the rectangle grown back has 8: its corners rounded
  ExpectUnchanged(Void(), pages);
  EXPECT_EQ(code, kVoidTooManyPoints);
  // The limit is inclusive: two vertices at each of the four rounded corners make 8 points, and a
  // maximum of 8 lets them through.
  vs.maxPoints = 8;
  VoidOpeBack* ob = Void();
  EXPECT_EQ(code, kVoidDone);
  EXPECT_EQ(PlanePages(), pages + 1);
  DDM_AutoVoidOpeBackFlush(nullptr, ctx, ob);
}

TEST_F(AutoVoid, UndoBringsTheFillBackAndDeletesTheNewOnes) {
  VoidOpeBack* ob = Void();
  ASSERT_NE(ob, nullptr);
  // The new page is looked up before the undo, since the record is not used afterwards. The page
  // itself stays readable, because the undo marks it deleted and does not remove it.
  DataPH* made = NewFill(ob);
  EXPECT_EQ(DDM_AutoVoidOpeBack(nullptr, ctx, ob), nullptr);
  EXPECT_EQ(fill->status & kPageStsDeleted, 0u);
  EXPECT_NE(made->status & kPageStsDeleted, 0u);
  // An incomplete record is left alone; flushing null is harmless.
  auto* blank = static_cast<VoidOpeBack*>(MemAlloc(nullptr, sizeof(VoidOpeBack), nullptr));
  *blank = VoidOpeBack{0, fill->pageNo, nullptr, nullptr};
  // The fill is marked deleted by hand so that a wrongly accepted record would show: an undo
  // acting on it would clear this bit. The blank record names the fill but lacks the done tag.
  fill->status |= kPageStsDeleted;
  EXPECT_EQ(DDM_AutoVoidOpeBack(nullptr, ctx, blank), nullptr);
  EXPECT_NE(fill->status & kPageStsDeleted, 0u);
  EXPECT_EQ(DDM_AutoVoidOpeBackFlush(nullptr, ctx, blank), nullptr);
  EXPECT_EQ(DDM_AutoVoidOpeBackFlush(nullptr, ctx, nullptr), nullptr);
}

TEST_F(AutoVoid, ACancelChangesNothing) {
  vs.viaClearance = 0.2;
  SigVia(5, kViaWithPad, 500000, 500000);
  int32_t pages = PlanePages();
  RecordingPort port;
  // The cancel comes only after this progress text has been sent, so the void is already under way
  // when it has to back out.
  port.cancelAfterText = "対信号線処理中";
  ExpectUnchanged(Void(&port), pages);
  EXPECT_EQ(code, kVoidCancelled);
}

TEST_F(AutoVoid, AnUnknownNetNameSparesNothing) {
  vs.viaClearance = 0.2;
  vs.exclusionBits = kVoidSpareAll;
  SigVia(5, kViaWithPad, 500000, 500000);
  struct Case {
    // The name "n5  " still finds net N5, so case and trailing blanks do not matter, and its via
    // is spared. A name that matches no net leaves the via to be cut, even with all the spare bits
    // set.
    const char* net;
    int32_t holes;
  } cases[] = {{"NOSUCH", 1}, {"n5  ", 0}, {"", 1}};
  for (const Case& c : cases) {
    std::strcpy(vs.excludedNet, c.net);
    fill->status &= ~kPageStsDeleted;
    VoidOpeBack* ob = Void();
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(Islands(NewFill(ob)), c.holes) << c.net;
    DDM_AutoVoidOpeBackFlush(nullptr, ctx, ob);
  }
}

TEST_F(AutoVoid, TheOwnersParentIsDisabledWhileItRunsAndEnabledOnEveryWayOut) {
  std::vector<std::pair<plat::WindowCall, plat::Hwnd>> calls;
  // Made-up handles that the test only compares; the hook below answers in place of the window
  // system.
  auto* owner = reinterpret_cast<plat::Hwnd>(0x1000);
  auto* parent = reinterpret_cast<plat::Hwnd>(0x2000);
  plat::SetWindowHook([&](plat::WindowCall call, plat::Hwnd wnd) {
    calls.emplace_back(call, wnd);
    return call == plat::WindowCall::GetParent ? parent : nullptr;
  });
  using C = plat::WindowCall;
  const std::vector<std::pair<C, plat::Hwnd>> want = {{C::GetParent, owner}, {C::Disable, parent}, {C::Enable, parent}};
  // The rounded rectangle has 8 points, so 100 lets the void finish and 3 makes it fail.
  for (int32_t maxPoints : {100, 3}) {  // done, and too many points
    vs.maxPoints = maxPoints;
    calls.clear();
    fill->status &= ~kPageStsDeleted;
    // The flush takes the null of the failed round as well. It is given the owner too, yet must
    // add no window calls of its own, as the list is compared after it.
    DDM_AutoVoidOpeBackFlush(owner, ctx, DDM_AutoVoid(owner, ctx, fill, &vs, nullptr, &code));
    EXPECT_EQ(calls, want) << maxPoints;
  }
  RecordingPort port;
  port.cancelAt = 1;
  // A clearance and a via give the void a pass to run, and with it a cancel check for the port to
  // answer.
  vs.viaClearance = 0.2;
  SigVia(5, kViaWithPad, 500000, 500000);
  calls.clear();
  EXPECT_EQ(DDM_AutoVoid(owner, ctx, fill, &vs, &port, &code), nullptr);
  EXPECT_EQ(code, kVoidCancelled);
  EXPECT_EQ(calls, want);
  // The hook holds references to locals of this test, so it has to be removed before they go out
  // of scope.
  plat::SetWindowHook({});
}

TEST_F(AutoVoid, AVoidThatRanOutOfMemoryIsNeverReportedDoneWithCopperLeft) {
  tolva::test::MsgBoxScript::AllowAll();
  vs.viaClearance = 0.2;
  SigVia(5, kViaWithPad, 500000, 500000);
  int32_t pages = PlanePages();
  bool sawFailure = false, sawDone = false;
  // The failure point moves on by one each round until a void gets through, so the failure is
  // tried at every stage before that.
  for (long n = 0; !sawDone; ++n) {
    MemTestFailAfter(n);
    VoidOpeBack* ob = Void();
    // Failing is switched off before the checks, which may need memory themselves.
    MemTestFailAfter(-1);
    if (code != kVoidDone) {
      sawFailure = true;
      ExpectUnchanged(ob, pages);
      continue;
    }
    ASSERT_NE(ob, nullptr);
    // One island proves that the via was really cut out, not skipped after a failed allocation and
    // then reported as done.
    EXPECT_EQ(Islands(NewFill(ob)), 1) << n;
    DDM_AutoVoidOpeBack(nullptr, ctx, ob);
    fill->status &= ~kPageStsDeleted;
    pages = PlanePages();
    sawDone = true;
  }
  EXPECT_TRUE(sawFailure);
}

TEST_F(AutoVoid, AFillWhollyWithinAClearanceIsDeletedAndUndoBringsItBack) {
  DataPH* small = Fill(3, 0, 0, 100000, 100000);
  small->status |= kPageStsHighlighted;
  fill = small;
  SetActive(3);
  Put<int32_t>(Level(3), 12, 1);
  // A clearance of 2.0 mm is 200000 units. The via sits in the middle of the fill, whose corners
  // are about 70711 units away, so nothing of the fill remains.
  vs.viaClearance = 2.0;
  SigVia(5, kViaWithPad, 50000, 50000);
  VoidOpeBack* ob = Void();
  ASSERT_NE(ob, nullptr);
  EXPECT_EQ(code, kVoidDone);
  EXPECT_EQ(ob->tag, kVoidDoneTag);
  EXPECT_EQ(ob->newFills, nullptr);
  EXPECT_NE(small->status & kPageStsDeleted, 0u);
  // The undo has to cope with a record that has no list of new fills and still bring the old one
  // back.
  DDM_AutoVoidOpeBack(nullptr, ctx, ob);
  EXPECT_EQ(small->status & kPageStsDeleted, 0u);
}

TEST_F(AutoVoid, TheMemberClientHearsOfTheVoidAndOfItsUndo) {
  TzmcReportRecorder recorder;
  // Taking the reports also empties the list, so what the set-up sent does not count below.
  TZMC_TestTakeReports();
  VoidOpeBack* ob = Void();
  ASSERT_NE(ob, nullptr);
  DataPH* made = NewFill(ob);
  int32_t madeNo = Recs(made)[0].head.elementNo;
  EXPECT_NE(madeNo, 0);
  std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].operation, kTzmcRegister);
  EXPECT_EQ(reports[0].dataCode, kPageCodePlanePage);
  EXPECT_EQ(reports[0].elementNo, madeNo);
  // The payload is the page header followed by 40 bytes for each record of the page.
  EXPECT_EQ(reports[0].payload.size(), kDataPHBytes + 40u * uint32_t(made->cnt));
  EXPECT_EQ(reports[1].operation, kTzmcDelete);
  EXPECT_EQ(reports[1].elementNo, Recs(fill)[0].head.elementNo);
  DDM_AutoVoidOpeBack(nullptr, ctx, ob);
  reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 2u);
  // The undo also registers before it deletes: the old fill comes back first, then the new one
  // goes.
  EXPECT_EQ(reports[0].operation, kTzmcRegister);
  EXPECT_EQ(reports[1].operation, kTzmcDelete);
  EXPECT_EQ(reports[1].elementNo, madeNo);
}

}  // namespace
