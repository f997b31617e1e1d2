// Marks on figure elements: by list, by box, on every line, with their
// reports; what lies on a level; whether a line may carry an arc taper.
#include "editor/figure/fig_select.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/planes/plane_record.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_pages.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace {

// The two marks share no bit, so a test can put one on each line and see that a call made for the
// first leaves the second as it was.
constexpr uint32_t kMarkA = 0x10000, kMarkB = 0x40000;

// AddLine stores the lines of a test, the call under test changes their status words in place, and
// Statuses reads them back from the store. The recorder is a member, so it exists before SetUp
// runs and lasts until the test is over.
struct FigSelect : tolva::test::FigPaintFixture {
  TzmcReportRecorder recorder;

  void SetUp() override {
    FigPaintFixture::SetUp();
    // Element numbers go on from this counter, so the first line stored gets 101, the number the
    // report test expects.
    TZMC_TestSetElementCounter(100);
  }
  // The returned pointer addresses the stored record, not the local one. Tests write the line
  // number or the net through it after the insertion.
  QNFigRec* AddLine(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t status = 0,
                    DataPH** page = nullptr) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, x1, y1, x2, y2);
    r.status = status;
    DataPH* at = nullptr;
    QNFigRec* stored = PDL_InsertNewData(level, &r, &at);
    EXPECT_NE(stored, nullptr);
    if (page) *page = at;
    // Drops the reports of the insertion itself, so that the next take holds just those of the
    // call under test.
    TZMC_TestTakeReports();
    return stored;
  }
  // Gives the status words in walk order. Deleted lines are included, so a test can check that
  // their bits change too.
  static std::vector<uint32_t> Statuses() {
    std::vector<uint32_t> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) { return out.push_back(r.status), true; });
    return out;
  }
};

TEST_F(FigSelect, MarkingByFlagReportsEachLineByItsNewState) {
  struct Case {
    int select, highlight;
    int op;
    bool whole;  // the record sent with element number 0
  } cases[] = {
      {1, 0, kTzmcUpdate, true},
      {0, 0, kTzmcUnlock, false},
      {1, 1, kTzmcLock, false},
      {0, 1, kTzmcLock, false},
  };
  AddLine(1, 0, 0, 100, 0, kMarkA);
  AddLine(1, 0, 50, 100, 50, kMarkB);
  // The cases run on the same two lines without a reset, so each starts from the bits the one
  // before left. The last case follows one that set both bits and must end with the highlight
  // alone, which shows that the select bit is also taken away.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select * 10 + c.highlight);
    PdlSetSelectByFlag(ctx, kMarkA, c.select, c.highlight, 0);
    const std::vector<TzmcReport> reps = TZMC_TestTakeReports();
    // Stops the test here when the count is wrong, because the lines below index the first report.
    ASSERT_EQ(reps.size(), 1u);
    EXPECT_EQ(reps[0].operation, c.op);
    EXPECT_EQ(reps[0].dataCode, kPageCodeFigLinePage);
    EXPECT_EQ(reps[0].elementNo, c.whole ? 0 : 101);
    // The lock and unlock reports name element 101 and carry no record. The update for a line that
    // is selected but not highlighted carries the full record instead.
    EXPECT_EQ(reps[0].payload.size(), c.whole ? sizeof(QNFigRec) : 0u);
    const std::vector<uint32_t> st = Statuses();
    EXPECT_EQ(st[0], kMarkA | (c.select ? kMarkSelected : 0) | (c.highlight ? kMarkHighlighted : 0));
    EXPECT_EQ(st[1], kMarkB);
  }
  // An empty mask touches nothing.
  PdlSetSelectByFlag(ctx, 0, 1, 1, 0);
  PdlClearStatus(0);
  // One take covers both calls with an empty mask, since nothing has emptied the reports between
  // them.
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(Statuses()[1], kMarkB);
}

TEST_F(FigSelect, AListedSetTakesTheBitsWithoutReports) {
  DataPH* page = nullptr;
  AddLine(1, 0, 0, 100, 0, 0, &page);
  QNFigRec via = ViaRec(0, 0, 0), flash = ViaRec(10, 0, 0);
  flash.kind = kFigKindFlash;
  DataPH* viaPage = nullptr;
  QNFigRec* v = PDV_InsertNewData(&via, &viaPage);
  QNFigRec* f = PDV_InsertNewData(&flash, &viaPage);
  ASSERT_TRUE(v && f);
  TZMC_TestTakeReports();
  // Each entry is a page number and an index on that page. The via and the flash are listed as 0
  // and 1 of one page, which holds as long as both insertions land on the same page. Index 7 names
  // no line stored here, and the call still returns 1.
  const PdlElement list[] = {{page->pageNo, 0}, {viaPage->pageNo, 0}, {viaPage->pageNo, 1}, {page->pageNo, 7}};
  EXPECT_EQ(PdlListSetSelect(ctx, 4, list, 1, 1, 1), 1);
  EXPECT_EQ(Statuses()[0], kMarkSelected | kMarkHighlighted);
  EXPECT_EQ(v->status, kMarkSelected | kMarkHighlighted);
  EXPECT_EQ(f->status, 0u) << "another kind keeps its bits";
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  // The count of 2 passes the line and the via alone, so their bits go and the remaining entries
  // are not looked at.
  EXPECT_EQ(PdlListSetSelect(ctx, 2, list, 0, 0, 0), 1);
  EXPECT_EQ(v->status, 0u);
}

TEST_F(FigSelect, ClearingWithTheWorkWordTakesEveryLine) {
  AddLine(1, 0, 0, 100, 0, kMarkA | kMarkB);
  AddLine(2, 0, 0, 100, 0, kMarkB | kFigDeleted);
  // Gives the work word a value other than zero first, so that the zero found later can only come
  // from the clearing.
  by_flag::ForEachRecord<FigLineKind>([](DataPH*, int16_t, QNFigRec& r) { return r.work = 9, true; });
  PdlClearStatusAndWork(kMarkB);
  // The first line loses kMarkB and keeps kMarkA. The second was deleted before the call, yet its
  // mark is cleared as well and just the deleted bit remains.
  EXPECT_EQ(Statuses(), (std::vector<uint32_t>{kMarkA, kFigDeleted}));
  by_flag::ForEachRecord<FigLineKind>([](DataPH*, int16_t, QNFigRec& r) {
    EXPECT_EQ(r.work, 0);
    return true;
  });
}

TEST_F(FigSelect, ABoxMarksTheLinesItMeets) {
  AddLine(1, 0, 0, 1000, 0, kMarkA);           // crosses the box
  AddLine(1, 5000, 5000, 6000, 5000, kMarkA);  // far away
  // This line stands upright at x = 100, so a box starting at x = 200 misses it and one starting
  // at x = -200 takes it.
  QNFigRec* other = AddLine(2, 100, -100, 100, 100);
  other->tableNo = 6;
  // The clear flag over an empty box leaves no line marked.
  EXPECT_EQ(PdlSelectBox(ctx, 1, 0, kPdlKindBoth, kPdlHighlightAny, -9000, -9000, -8000, -8000, kMarkA), 0);
  EXPECT_EQ(Statuses(), (std::vector<uint32_t>{0, 0, 0}));
  // The clear flag is 0 here. The second y lies below the first, so the corners need not come in
  // ascending order.
  EXPECT_EQ(PdlSelectBox(ctx, 0, 0, kPdlKindBoth, kPdlHighlightAny, 200, 200, 800, -200, kMarkB), 1);
  EXPECT_EQ(Statuses(), (std::vector<uint32_t>{kMarkB, 0, 0}));
  EXPECT_EQ(PdlSelectBoxAll(ctx, 1, 0, kPdlKindBoth, kPdlHighlightAny, -200, 200, 800, -200, kMarkB), 2);
  // The clear flag is 1, so the marks the previous call set on two lines go before the one line
  // with number 6 is marked.
  EXPECT_EQ(PdlSelectBoxEx(ctx, 1, 0, kPdlKindBoth, kPdlHighlightAny, -200, 200, 800, -200, kMarkB, 6), 1);
  EXPECT_EQ(Statuses(), (std::vector<uint32_t>{0, 0, kMarkB})) << "only line number 6";
}

TEST_F(FigSelect, TheUnlockedBoxPassesOverLinesOfALockedNet) {
  auto* locked = static_cast<NetGrpData*>(DDM_NetGrpCreate(ctx, 7, "LOCKED", "", 4));
  auto* free = static_cast<NetGrpData*>(DDM_NetGrpCreate(ctx, 8, "FREE", "", 4));
  ASSERT_TRUE(locked && free);
  DDM_PCBInf_AddNetPage(ctx, locked);
  DDM_PCBInf_AddNetPage(ctx, free);
  // The lock is set on the group looked up by number, and the next line makes sure the net query
  // sees it before the box is tried.
  DDM_GetNetGrpData(ctx, 7)->status |= kNetGrpLocked;
  ASSERT_EQ(DDM_GetNetLock_lgnet(ctx, 7), 1);
  AddLine(1, 0, 0, 1000, 0)->lgNet = 7;
  AddLine(1, 0, 10, 1000, 10)->lgNet = 8;
  AddLine(1, 0, 20, 1000, 20, kMarkHighlighted)->lgNet = 8;
  // All three lines lie inside the box and one is marked. The first is on the locked net, and the
  // third is on the free net but is already highlighted, so it keeps that bit and gets no mark.
  EXPECT_EQ(PdlSelectBoxUnlocked(ctx, 0, 0, kPdlKindBoth, 0, -10, -10, 1010, 30, kMarkA), 1);
  EXPECT_EQ(Statuses(), (std::vector<uint32_t>{0, kMarkA, kMarkHighlighted}));
}

// The arc-taper deletion boxes without the taper filter: the lines whose ends
// carry arc tapers must be taken, or their marks could never be cleared.
TEST_F(FigSelect, TheUnlockedBoxTakesTaperPiecesAndTaperedEndsUnlessFiltered) {
  AddLine(1, 0, 0, 1000, 0, kFigTaperStart);
  AddLine(1, 0, 10, 1000, 10, kFigTaperEnd);
  AddLine(1, 0, 20, 1000, 20, kFigAcTaper);
  AddLine(1, 0, 30, 1000, 30, kFigAcTaper | kFigAcTaperOnSignal);
  AddLine(1, 0, 40, 1000, 40);
  // Lists the starting bits in the order the lines were added, so that index i means the same line
  // here and in Statuses.
  const uint32_t base[] = {kFigTaperStart, kFigTaperEnd, kFigAcTaper, kFigAcTaper | kFigAcTaperOnSignal, 0};
  for (int filter : {0, 1}) {
    SCOPED_TRACE(filter);
    // The clear flag is needed for the second pass. Without it the two lines with tapered ends
    // would still carry the mark from the pass without the filter.
    const int32_t marked = PdlSelectBoxUnlocked(ctx, 1, 0, kPdlKindBoth, filter, -10, -10, 1010, 50, kMarkA);
    std::vector<uint32_t> expected;
    for (size_t i = 0; i < std::size(base); ++i)
      expected.push_back(base[i] | (filter && i < 2 ? 0u : kMarkA));
    EXPECT_EQ(Statuses(), expected);
    // Without the filter five lines are taken. With it the two with tapered ends drop out, while
    // the two taper pieces and the plain line stay.
    EXPECT_EQ(marked, filter ? 3 : 5);
  }
}

TEST_F(FigSelect, ALevelSumsItsLinesElseItsTextsElseItsPlanes) {
  EXPECT_EQ(PdlSumLevel(2), 0);
  AddLine(2, 0, 0, 10, 0, kFigDeleted);
  EXPECT_EQ(PdlSumLevel(2), 0);
  // The lambda returns nothing because ASSERT_NE leaves the function with a plain return.
  auto text = [&](int16_t bbsLine, uint32_t status) {
    TextRec t{};
    t.status = status;
    t.bbsLine = bbsLine;
    DataPH* p = nullptr;
    ASSERT_NE(PDT_InsertNewData(2, &t, &p), nullptr);
  };
  text(3, 0);
  text(0, kTextDeleted);
  EXPECT_EQ(PdlSumLevel(2), 0) << "texts on board lines do not count";
  DataPH* plane = LevelData(2, kDamPlanes, kPageCodePlanePage, std::vector<PzbRec>(1), 2);
  dam_Set_status_of_DataPH(plane, kPlanePageDeleted);
  EXPECT_EQ(PdlSumLevel(2), 0) << "a deleted plane does not count";
  LevelData(2, kDamPlanes, kPageCodePlanePage, std::vector<PzbRec>(1), 2);
  EXPECT_EQ(PdlSumLevel(2), 1);
  text(0, 0);
  text(-1, 0);
  // The live plane is still there, but two texts now count, so the sum is 2 and not 3. The kinds
  // are not added together.
  EXPECT_EQ(PdlSumLevel(2), 2);
  AddLine(2, 0, 0, 10, 0);
  // One live line is enough to replace the count of the texts, and the result falls from 2 to 1.
  EXPECT_EQ(PdlSumLevel(2), 1);
  EXPECT_EQ(PdlSumLevel(4), 0);
}

// The refused rows drop one cause at a time. The first has the causes of -1, -2 and -3 together
// and gets -1, and without 0x800000 the answer becomes -2. Row 0 is used in all four, so the
// missing width shows as -4 only when the earlier causes are gone. Of the 0x600000 pair, one bit
// alone passes and both together give -3.
TEST_F(FigSelect, ATaperBaseIsCheckedInOrder) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, 0, 0, 100, 0);
  struct Case {
    uint32_t status;
    int32_t tableNo;
    int16_t result;
  } cases[] = {
      {0, 5, 0},
      {0x400000, 5, 0},
      {0x200000, 5, 0},
      {0x800000 | 0x100000 | 0x600000, 0, -1},
      {0x100000 | 0x600000, 0, -2},
      {0x600000, 0, -3},
      {0, 0, -4},  // row 0 has no width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    r.status = c.status;
    r.tableNo = c.tableNo;
    EXPECT_EQ(PdlTaperBaseCheck(ctx, nullptr, r), c.result);
  }
}

}  // namespace
