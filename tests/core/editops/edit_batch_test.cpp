#include "core/editops/edit_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/via_kind.h"
#include "core/editops/fig_taper_upkeep.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

// Two figure lines on level 1, the first with a taper at each end; element
// numbers 7 and 8. The view maps one unit to a pixel about the origin.
struct EditBatchTest : fig_taper_test::FigTaperDesign {
  At first{}, second{};

  void SetUp() override {
    FigTaperDesign::SetUp();
    first = AddLine(1, 0, 0, 40, 0);
    ASSERT_NE(AddTaper(first, 1, {0, 0}, {40, 0}, kFigTaperAtFirst, 31), nullptr);
    ASSERT_NE(AddTaper(first, 1, {40, 0}, {0, 0}, kFigTaperAtSecond, 32), nullptr);
    second = AddLine(1, 0, 20, 40, 20);
    Line(first)->elementNo = 7;
    Line(second)->elementNo = 8;
    TZMC_TestTakeReports();
  }
  DataPH* Page(At at) { return DAM_GetPageHeader(DAM_GetPage(dam(), at.page)); }
  bool Touch(EditBatch& b, At at, int select = 1) { return b.Touch(ctx, Page(at), Line(at), select); }
  uint32_t TaperMarks() {
    return (DDM_FigTaper_GetTaperData(ctx, Line(first), kFigTaperAtFirst)->status |
            DDM_FigTaper_GetTaperData(ctx, Line(first), kFigTaperAtSecond)->status) & 6u;
  }
  // Operation and element number of each report, as "op:element".
  static std::vector<std::string> Sequence(const std::vector<TzmcReport>& reports) {
    std::vector<std::string> out;
    for (const TzmcReport& r : reports)
      out.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) +
                    (r.operation == kTzmcUpdate ? "/" + std::to_string(r.levelOrMode) : ""));
    return out;
  }
  static QNFigRec Payload(const TzmcReport& r) {
    QNFigRec rec{};
    if (r.payload.size() == sizeof rec) std::memcpy(&rec, r.payload.data(), sizeof rec);
    return rec;
  }
};

TEST_F(EditBatchTest, ATouchMarksTheLineAndItsTapersAndReportsTheLockTwice) {
  EditBatch batch(view);
  const size_t drawnBefore = port.OwnDc().Entries().size();
  ASSERT_TRUE(Touch(batch, first));
  EXPECT_EQ(Line(first)->status & (kFigInUse | kFigHeld), kFigInUse | kFigHeld);
  EXPECT_EQ(TaperMarks(), 6u);
  EXPECT_GT(port.OwnDc().Entries().size(), drawnBefore);  // drawn marked
  const std::vector<TzmcReport> locks = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(locks), (std::vector<std::string>{"4:7", "4:7"}));
  for (const TzmcReport& r : locks) EXPECT_EQ(r.dataCode, kPageCodeFigLinePage);

  // Held once only; nothing or a flash is not taken.
  EXPECT_FALSE(Touch(batch, first));
  EXPECT_FALSE(batch.Touch(ctx, Page(first), static_cast<QNFigRec*>(nullptr), 1));
  QNFigRec flash = *Line(second);
  flash.kind = kFigKindFlash;
  EXPECT_FALSE(batch.Touch(ctx, Page(second), &flash, 1));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(batch.Count(), 1u);
}

// What the command engine's reset ends: a batch still holding its edit is
// taken back (the line unmarked and let go), one whose edit was kept for a
// step back has ended already, and a batch moved elsewhere is ended once,
// where it now lives.
TEST_F(EditBatchTest, TakeBackOpenEndsOnlyTheEditsStillHeld) {
  EditBatch kept(view);
  ASSERT_TRUE(Touch(kept, second));
  ASSERT_TRUE(kept.CommitKept(ctx));
  EditBatch moved(view);
  ASSERT_TRUE(Touch(moved, first));
  Line(first)->u.ends.x2 = 30;
  EditBatch open = std::move(moved);
  EXPECT_TRUE(moved.Empty());
  TZMC_TestTakeReports();

  EXPECT_EQ(EditBatch::TakeBackOpen(ctx), 1);
  EXPECT_EQ(Line(first)->u.ends.x2, 40);
  EXPECT_EQ(Line(first)->status & (kFigInUse | kFigHeld), 0u);
  EXPECT_EQ(TaperMarks(), 0u);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:7/2", "3:7/0", "5:7", "5:7"}));
  EXPECT_TRUE(open.Empty());
  EXPECT_TRUE(kept.Kept());
  EXPECT_EQ(EditBatch::TakeBackOpen(ctx), 0);
}

// What each end of an edit reports, in order, for the first line touched
// before the second (op:element, an update's mode after the slash).
struct EndCase {
  const char* name;
  bool move;      // the first line is shifted by 100000 after the touches
  bool remove;    // the second line is deleted after the touches
  bool takeBack;  // TakeBack instead of Commit
  std::vector<std::string> reports;
};

struct EditBatchEnd : EditBatchTest, ::testing::WithParamInterface<EndCase> {};

TEST_P(EditBatchEnd, ReportsInItsOrderClearsTheMarksAndRepaintsOnce) {
  const EndCase& c = GetParam();
  EditBatch batch(view);
  ASSERT_TRUE(Touch(batch, first));
  ASSERT_TRUE(Touch(batch, second, 0));
  const QNFigRec marked = *Line(first);
  if (c.move) Line(first)->u.ends.x1 += 100000, Line(first)->u.ends.x2 += 100000;
  if (c.remove) Line(second)->status |= kFigDeleted;
  TZMC_TestTakeReports();
  const size_t invalidationsBefore = port.Invalidations().size();

  ASSERT_TRUE(c.takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(reports), c.reports);
  if (c.move) {
    // Commit: before as the members hold it (marked), after without marks.
    // Take back: the moved line, then the line given back.
    const QNFigRec was = Payload(reports[c.takeBack ? 2 : 0]), now = Payload(reports[c.takeBack ? 3 : 1]);
    EXPECT_EQ(was.u.ends.x1, c.takeBack ? 100000 : 0);
    EXPECT_EQ(now.u.ends.x1, c.takeBack ? 0 : 100000);
    if (!c.takeBack) {
      EXPECT_EQ(was.status, marked.status);
    }
    EXPECT_EQ(now.status & (kFigInUse | kFigHeld), 0u);
  }
  EXPECT_EQ(Line(first)->u.ends.x1, c.move && !c.takeBack ? 100000 : 0);
  EXPECT_EQ(Line(first)->status & (kFigInUse | kFigHeld), 0u);
  EXPECT_EQ(Line(second)->status & (kFigInUse | kFigHeld), 0u);
  EXPECT_EQ(TaperMarks(), 0u);
  EXPECT_TRUE(batch.Empty());
  // One repaint covering where the line was and where it went.
  ASSERT_EQ(port.Invalidations().size(), invalidationsBefore + 1);
  const auto& rect = port.Invalidations().back().rect;
  ASSERT_TRUE(rect.has_value());
  DisplaySC* sc = DSP_GetDisplaySC(view, nullptr, nullptr);
  ASSERT_NE(sc, nullptr);
  const FmtXY from = DSP_LPtoDPz(sc, 0, 0), to = DSP_LPtoDPz(sc, c.move ? 100040 : 40, 20);
  DSP_ReleaseSC(view, sc);
  EXPECT_LE(rect->left, std::min(from.x, to.x));
  EXPECT_GE(rect->right, std::max(from.x, to.x));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EditBatchEnd,
    ::testing::ValuesIn(std::vector<EndCase>{
        {"UntouchedCommit", false, false, false, {"5:7", "5:8"}},
        {"MovedCommit", true, false, false, {"3:7/2", "3:7/0", "5:7", "5:8"}},
        {"DeletedCommit", false, true, false, {"5:7", "2:8", "3:0/0"}},
        {"UntouchedTakeBack", false, false, true, {"5:8", "5:8", "5:7", "5:7"}},
        {"MovedTakeBack", true, false, true, {"5:8", "5:8", "3:7/2", "3:7/0", "5:7", "5:7"}},
    }),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(EditBatchTest, AChangeReportsTheRecordBeforeWhatItsMutatorReports) {
  EditBatch batch(view);
  ASSERT_TRUE(Touch(batch, first));
  const QNFigRec marked = *Line(first);
  TZMC_TestTakeReports();
  QNFigRec* rec = batch.Change(ctx, 0);
  ASSERT_EQ(rec, Line(first));
  rec->u.ends.x1 += 100;
  // What a mutator reports of what it carries along (the tapers' closing update).
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  ASSERT_TRUE(batch.Commit(ctx));
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(reports), (std::vector<std::string>{"3:7/2", "3:0/0", "3:7/0", "5:7"}));
  EXPECT_EQ(Payload(reports[0]).status, marked.status);
  EXPECT_EQ(Payload(reports[2]).u.ends.x1, 100);
}

// The first line's two tapers as they stand, without their shown bits.
struct TaperImages {
  FigTaperRec at[2];
  bool operator==(const TaperImages& o) const { return std::memcmp(at, o.at, sizeof at) == 0; }
};

TEST_F(EditBatchTest, TakeBackGivesAMovedLinesTapersBackWithTheirReports) {
  // The tapers in their page's order (a taper off its line's end is not
  // found by its end).
  auto images = [&] {
    TaperImages t{};
    int32_t n = 0;
    void* page = drcLineTaperData(ctx, *Line(first), &n);
    for (int32_t i = 0; page && i < std::min(n, 2); ++i) t.at[i] = *FigTaperPageRecord(page, i);
    for (FigTaperRec& r : t.at) r.status &= ~6u;
    return t;
  };
  const TaperImages before = images();
  EditBatch batch(view);
  ASSERT_TRUE(Touch(batch, first));
  TZMC_TestTakeReports();
  QNFigRec* rec = batch.Change(ctx, 0);
  ASSERT_NE(rec, nullptr);
  rec->u.ends.x1 += 500, rec->u.ends.x2 += 500;
  const size_t paints = paintCodes.size(), invalidations = port.Invalidations().size();
  DDM_Edit_FigTaperMove(ctx, batch, rec, 500, 0);
  ASSERT_FALSE(images() == before);
  // The batch is the move's sink: it tells the tapers' moves at once and
  // keeps what they cover for its own one repaint.
  EXPECT_EQ(paintCodes.size(), paints) << "a taper painted by the move itself";
  EXPECT_EQ(port.Invalidations().size(), invalidations);
  TZMC_TestTakeReports();

  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(port.Invalidations().size(), invalidations + 1) << "one repaint";
  EXPECT_EQ(Line(first)->u.ends.x1, 0);
  ASSERT_TRUE(images() == before) << "the tapers stayed where the move took them";
  EXPECT_EQ(TaperMarks(), 0u);
  // The line as moved, each taper as moved and given back, the line given
  // back, the unlocks.
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            (std::vector<std::string>{"3:7/2", "3:31/0", "3:31/0", "3:32/0", "3:32/0", "3:7/0", "5:7", "5:7"}));
}

TEST_F(EditBatchTest, ADeleteTakesTheTapersOffAndTakeBackRegistersThemAgain) {
  EditBatch batch(view);
  ASSERT_TRUE(Touch(batch, first, 0));
  TZMC_TestTakeReports();
  ASSERT_EQ(batch.Delete(ctx, 0), Line(first));
  EXPECT_TRUE(Line(first)->status & kFigDeleted);
  EXPECT_EQ(DDM_FigTaper_GetTaperData(ctx, Line(first), kFigTaperAtFirst), nullptr);
  // Marked once more, the tapers' delete, the line's.
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:7", "2:31", "2:7"}));
  EXPECT_EQ(batch.Delete(ctx, 0), nullptr) << "deleted twice";

  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_FALSE(Line(first)->status & kFigDeleted);
  EXPECT_EQ(Line(first)->status & (kFigInUse | kFigHeld), 0u);
  const FigTaperRec* a = DDM_FigTaper_GetTaperData(ctx, Line(first), kFigTaperAtFirst);
  const FigTaperRec* b = DDM_FigTaper_GetTaperData(ctx, Line(first), kFigTaperAtSecond);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->elementNo, 31);
  EXPECT_EQ(b->elementNo, 32);
  EXPECT_EQ(TaperMarks(), 0u);
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].operation, kTzmcRegister);
  EXPECT_EQ(reports[0].dataCode, kPageCodeFigTaper);
  EXPECT_EQ(reports[1].operation, kTzmcRegister);
  // The line itself updated with its record: the members find the record
  // they hold as deleted by its number (a second one of that number would
  // take no later change).
  EXPECT_EQ(reports[2].operation, kTzmcUpdate);
  EXPECT_EQ(reports[2].dataCode, kPageCodeFigLinePage);
  EXPECT_EQ(reports[2].elementNo, 7);
  EXPECT_EQ(Payload(reports[2]).elementNo, 7);
  EXPECT_FALSE(Payload(reports[2]).status & kFigDeleted);
}

// An arc goes before its tapers, as the members expect of an arc (a line
// goes after them).
TEST_F(EditBatchTest, ADeletedArcIsReportedBeforeItsTapers) {
  QNFigRec r{};
  FmtXY s{0, 40}, e{40, 0}, m{}, c{0, 0};
  int32_t radius = 40;
  ASSERT_EQ(PDL_MakeNewQNArc(kFigKindArcCw, &r, 1, -1, -1, -1, kPdlArcGiven, &s, &e, &m, &c, &radius), 0);
  DataPH* page = nullptr;
  QNFigRec* stored = PDL_InsertNewData(1, &r, &page);
  ASSERT_NE(stored, nullptr);
  void* data = DAM_GetPageData(page);
  const At arc{No(data), int32_t(stored - static_cast<QNFigRec*>(data))};
  Line(arc)->elementNo = 9;
  ASSERT_NE(AddTaper(arc, 1, {0, 40}, {40, 0}, kFigTaperAtFirst, 35), nullptr);
  EditBatch batch(view);
  ASSERT_TRUE(Touch(batch, arc, 0));
  TZMC_TestTakeReports();
  ASSERT_NE(batch.Delete(ctx, 0), nullptr);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:9", "2:9", "2:35"}));
}

TEST_F(EditBatchTest, ACommittedDeleteIsReportedOnceAndClosesWithTheRedrawRequest) {
  EditBatch batch(view);
  ASSERT_TRUE(Touch(batch, first, 0));
  ASSERT_NE(batch.Delete(ctx, 0), nullptr);
  TZMC_TestTakeReports();
  const size_t invalidations = port.Invalidations().size();
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:0/0"}));
  EXPECT_EQ(Line(first)->status & (kFigInUse | kFigHeld), 0u);
  // The repaint reaches over the pads of the tapers that went with it.
  ASSERT_EQ(port.Invalidations().size(), invalidations + 1);
  const auto& rect = port.Invalidations().back().rect;
  ASSERT_TRUE(rect.has_value());
  DisplaySC* sc = DSP_GetDisplaySC(view, nullptr, nullptr);
  ASSERT_NE(sc, nullptr);
  const FmtXY reach = DSP_LPtoDPz(sc, 40 + 29000, 0);
  DSP_ReleaseSC(view, sc);
  EXPECT_GE(rect->right, reach.x);
}

// A line stored by the edit: the commit reports only the closing redraw
// request and repaints where it lies; take back deletes it with its tapers.
TEST_F(EditBatchTest, AnAddedLineIsCommittedQuietlyOrDeletedAgain) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    const At added = AddLine(1, 0, 30, 40, 30);
    Line(added)->elementNo = takeBack ? 10 : 9;
    ASSERT_NE(AddTaper(added, 1, {0, 30}, {40, 30}, kFigTaperAtFirst, takeBack ? 34 : 33), nullptr);
    EditBatch batch(view);
    ASSERT_TRUE(batch.Added(ctx, Page(added), Line(added)));
    EXPECT_FALSE(batch.Added(ctx, Page(added), Line(added))) << "added twice";
    TZMC_TestTakeReports();
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    const std::vector<std::string> expected =
        takeBack ? std::vector<std::string>{"2:34", "2:10"} : std::vector<std::string>{"3:0/0"};
    EXPECT_EQ(Sequence(TZMC_TestTakeReports()), expected);
    EXPECT_EQ(bool(Line(added)->status & kFigDeleted), takeBack);
    EXPECT_EQ(DDM_FigTaper_GetTaperData(ctx, Line(added), kFigTaperAtFirst) == nullptr, takeBack);
    EXPECT_EQ(Line(added)->status & (kFigInUse | kFigHeld), 0u);
    ASSERT_EQ(port.Invalidations().size(), invalidations + 1);
    const auto& rect = port.Invalidations().back().rect;
    ASSERT_TRUE(rect.has_value());
    DisplaySC* sc = DSP_GetDisplaySC(view, nullptr, nullptr);
    ASSERT_NE(sc, nullptr);
    const FmtXY at = DSP_LPtoDPz(sc, 20, 30);
    DSP_ReleaseSC(view, sc);
    EXPECT_LE(std::min(rect->top, rect->bottom), at.y);
    EXPECT_GE(std::max(rect->top, rect->bottom), at.y);
  }
}

// A figure via at (1000, 2000), element number 40, of via row 1, whose
// largest pad is 80000 wide, in the batch's fixture.
struct EditBatchVia : EditBatchTest {
  DataPH* viaPage = nullptr;
  At via{};
  void SetUp() override {
    EditBatchTest::SetUp();
    SetAperture(11, 80000, 0);
    Via(1)->apt[1] = 11;
    ASSERT_EQ(PDV_GetViaMaxSize(ctx, 1).x, 80000);
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.tableNo = 1;
    r.p.pos.x = 1000, r.p.pos.y = 2000;
    r.phNet = r.lgNet = -1;
    r.pinNo = -1;
    QNFigRec* stored = PDV_InsertNewData(&r, &viaPage);
    ASSERT_NE(stored, nullptr);
    void* data = DAM_GetPageData(viaPage);
    via = At{No(data), int32_t(stored - static_cast<QNFigRec*>(data))};
    TheVia()->elementNo = 40;
    TZMC_TestTakeReports();
  }
  QNFigRec* TheVia() { return Line(via); }
  bool TouchVia(EditBatch& b, int select) { return b.Touch(ctx, viaPage, TheVia(), select); }
  // The last invalidation covers the design point.
  void ExpectRepainted(size_t before, FmtXY p) {
    ASSERT_EQ(port.Invalidations().size(), before + 1);
    ExpectLastRepaintOver(p);
  }
};

TEST_F(EditBatchVia, ATouchMarksTheViaAndReportsOneLockThenTheRedrawRequest) {
  EditBatch batch(view);
  const size_t drawnBefore = port.OwnDc().Entries().size();
  ASSERT_TRUE(TouchVia(batch, 0));
  EXPECT_EQ(TheVia()->status & (kFigInUse | kFigHeld), kFigHeld);
  EXPECT_GT(port.OwnDc().Entries().size(), drawnBefore);  // drawn marked
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(reports), (std::vector<std::string>{"4:40", "3:0/0"}));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0].dataCode, kPageCodeFigViaPage);
  EXPECT_FALSE(TouchVia(batch, 1)) << "held twice";

  // Let go the same way.
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:40", "3:0/0"}));
  EXPECT_EQ(TheVia()->status & (kFigInUse | kFigHeld), 0u);

  // A via another designer holds: neither its lock nor its unlock reported.
  TheVia()->status |= kFigPinPad;
  ASSERT_TRUE(TouchVia(batch, 1));
  EXPECT_EQ(TheVia()->status & (kFigInUse | kFigHeld), kFigInUse | kFigHeld);
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:0/0", "3:0/0"}));
}

TEST_F(EditBatchVia, AMovedViaIsReportedBeforeAndAfterAndUnlockedOrGivenBack) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    const QNFigRec was = *TheVia();
    ASSERT_TRUE(TouchVia(batch, 1));
    TZMC_TestTakeReports();
    QNFigRec* rec = batch.Change(ctx, 0);
    ASSERT_EQ(rec, TheVia());
    rec->p.pos.x += 50000;
    rec->status &= ~(kFigInUse | kFigHeld);
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
    const std::vector<std::string> expected =
        takeBack ? std::vector<std::string>{"3:40/2", "3:40/2", "3:40/0", "5:40", "3:0/0"}
                 : std::vector<std::string>{"3:40/2", "3:40/0", "5:40"};
    EXPECT_EQ(Sequence(reports), expected);
    ASSERT_EQ(reports.size(), expected.size());
    EXPECT_EQ(reports[0].dataCode, kPageCodeFigViaPage);
    // The after image: where the via went, or where it was given back to.
    EXPECT_EQ(Payload(reports[takeBack ? 2 : 1]).p.pos.x, takeBack ? 1000 : 51000);
    EXPECT_EQ(TheVia()->p.pos.x, takeBack ? 1000 : 51000);
    EXPECT_EQ(TheVia()->status & (kFigInUse | kFigHeld), 0u);
    if (takeBack) {
      EXPECT_EQ(std::memcmp(TheVia(), &was, sizeof was), 0) << "not given back whole";
    }
    // One repaint over the pads where it was and where it went.
    ExpectRepainted(invalidations, {1000 - 39000, 2000 - 39000});
    ExpectRepainted(invalidations, {51000 + 39000, 2000 + 39000});
    TheVia()->p.pos.x = 1000;
  }
}

TEST_F(EditBatchVia, ADeletedViaIsReportedOnceWithoutAMarkAndTakenBackUpdated) {
  const QNFigRec was = *TheVia();
  EditBatch batch(view);
  ASSERT_TRUE(TouchVia(batch, 0));
  TZMC_TestTakeReports();
  ASSERT_EQ(batch.Delete(ctx, 0), TheVia());
  EXPECT_TRUE(TheVia()->status & kFigDeleted);
  std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(reports), (std::vector<std::string>{"2:40"}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].dataCode, kPageCodeFigViaPage);
  EXPECT_EQ(reports[0].levelOrMode, 0);

  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(std::memcmp(TheVia(), &was, sizeof was), 0) << "not given back whole";
  reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcUpdate);
  EXPECT_EQ(reports[0].elementNo, 40);
  EXPECT_EQ(reports[0].dataCode, kPageCodeFigViaPage);
  EXPECT_EQ(Payload(reports[0]).elementNo, 40);

  // Deleted and committed: the members asked to redraw, no mark kept.
  ASSERT_TRUE(TouchVia(batch, 0));
  ASSERT_NE(batch.Delete(ctx, 0), nullptr);
  TZMC_TestTakeReports();
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:0/0"}));
  EXPECT_EQ(TheVia()->status & (kFigInUse | kFigHeld), 0u);
}

TEST_F(EditBatchVia, AnAddedViaIsCommittedQuietlyOrDeletedAgain) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    QNFigRec r = *TheVia();
    r.p.pos.y += 30000;
    DataPH* page = nullptr;
    QNFigRec* added = PDV_InsertNewData(&r, &page);
    ASSERT_NE(added, nullptr);
    added->elementNo = 41;
    TZMC_TestTakeReports();
    EditBatch batch(view);
    ASSERT_TRUE(batch.Added(ctx, page, added));
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
              takeBack ? std::vector<std::string>{"2:41"} : std::vector<std::string>{"3:0/0"});
    EXPECT_EQ(bool(added->status & kFigDeleted), takeBack);
    ExpectRepainted(invalidations, {1000, 32000});
  }
}

TEST_F(EditBatchVia, AnEditThatChangedMoreThanItsRecordsRepaintsTheWholeView) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    ASSERT_TRUE(TouchVia(batch, 1));
    batch.RepaintWhole();
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    ASSERT_EQ(port.Invalidations().size(), invalidations + 1);
    EXPECT_FALSE(port.Invalidations().back().rect.has_value()) << "a part repainted";
  }
  // The next edit repaints its records' rectangle again.
  EditBatch reused(view);
  ASSERT_TRUE(TouchVia(reused, 1));
  reused.RepaintWhole();
  ASSERT_TRUE(reused.Commit(ctx));
  ASSERT_TRUE(TouchVia(reused, 1));
  const size_t invalidations = port.Invalidations().size();
  ASSERT_TRUE(reused.Commit(ctx));
  ASSERT_EQ(port.Invalidations().size(), invalidations + 1);
  EXPECT_TRUE(port.Invalidations().back().rect.has_value());
}

// A kind of record of its own module: what the batch asks of it, in order.
struct ProbeKind : EditBatchKind {
  std::vector<std::string>* log = nullptr;
  bool touched = false, addsOrDeletes = false;
  DspRect covers{};
  bool Empty() const override { return !touched; }
  bool Commit(DDMContext*, EditBatchArea& area) override { return End("commit", area); }
  bool TakeBack(DDMContext*, EditBatchArea& area) override { return End("take back", area); }
  bool End(const char* what, EditBatchArea& area) {
    if (log) log->push_back(what);
    TZMC_UpdateData(TZMC_GetClient(), kTzmcUnlock, 0, 0, 0, 99, 0, 0, 0, 0, nullptr);
    area.Join(covers);
    touched = false;
    return addsOrDeletes;
  }
};

TEST_F(EditBatchVia, AKindOfItsOwnEndsAfterTheBatchsRecordsOrBeforeThemWhenTakenBack) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    std::vector<std::string> log;
    EditBatch batch(view);
    ProbeKind& probe = batch.Kind<ProbeKind>();
    EXPECT_EQ(&probe, &batch.Kind<ProbeKind>()) << "one part per kind";
    probe.log = &log;
    EXPECT_TRUE(batch.Empty());
    EXPECT_FALSE(batch.Commit(ctx)) << "an untouched kind is nothing to end";
    ASSERT_TRUE(TouchVia(batch, 1));
    probe.touched = true;
    probe.addsOrDeletes = true;
    probe.covers = DspRect{200000, 200000, 201000, 201000};
    TZMC_TestTakeReports();
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    // The via's unlock and its redraw request, the kind's unlock; the kind
    // deleted or added a record, so the edit closes with the redraw request.
    const std::vector<std::string> expected =
        takeBack ? std::vector<std::string>{"5:99", "5:40", "3:0/0", "3:0/0"}
                 : std::vector<std::string>{"5:40", "5:99", "3:0/0"};
    EXPECT_EQ(Sequence(TZMC_TestTakeReports()), expected);
    EXPECT_EQ(log, std::vector<std::string>{takeBack ? "take back" : "commit"});
    EXPECT_TRUE(batch.Empty());
    // One repaint over the via and the kind's rectangle.
    ExpectRepainted(invalidations, {1000, 2000});
    ExpectRepainted(invalidations, {200500, 200500});
  }
}

TEST_F(EditBatchTest, AnEditOfAnotherKindAloneCommitsAndRepaintsItsArea) {
  EditBatch batch(view);
  ProbeKind& probe = batch.Kind<ProbeKind>();
  probe.touched = true;
  probe.covers = DspRect{10, 10, 30, 30};
  TZMC_TestTakeReports();
  const size_t invalidations = port.Invalidations().size();
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), std::vector<std::string>{"5:99"}) << "no redraw request";
  ASSERT_EQ(port.Invalidations().size(), invalidations + 1);
  EXPECT_TRUE(port.Invalidations().back().rect.has_value());
}

// A text on level 2 at (500, 60000), 3000 wide and 2000 high, element
// number 50, in the batch's fixture.
struct EditBatchText : EditBatchTest {
  DataPH* textPage = nullptr;
  int32_t index = -1;
  TextRec was{};
  void SetUp() override {
    EditBatchTest::SetUp();
    TextRec t{};
    t.kind = kTextKind;
    t.x = 500, t.y = 60000, t.width = 3000, t.height = 2000;
    t.corner[0] = {500, 62000}, t.corner[1] = {500, 60000}, t.corner[2] = {3500, 62000}, t.corner[3] = {3500, 60000};
    t.count = 1;
    t.codes[0] = 'A';
    TextRec* stored = PDT_InsertNewData(2, &t, &textPage);
    ASSERT_NE(stored, nullptr);
    index = int32_t(stored - static_cast<TextRec*>(DAM_GetPageData(textPage)));
    stored->elementNo = 50;
    was = *stored;
    TZMC_TestTakeReports();
  }
  TextRec* Text() { return static_cast<TextRec*>(DAM_GetPageData(textPage)) + index; }
  bool Unchanged() { return std::memcmp(Text(), &was, sizeof was) == 0; }
  // The last invalidation reaches over the text's far corner.
  void ExpectRepaintedOver(size_t before, int32_t x) {
    ASSERT_EQ(port.Invalidations().size(), before + 1);
    const auto& rect = port.Invalidations().back().rect;
    ASSERT_TRUE(rect.has_value());
    DisplaySC* sc = DSP_GetDisplaySC(view, nullptr, nullptr);
    ASSERT_NE(sc, nullptr);
    const FmtXY d = DSP_LPtoDPz(sc, x, 61000);
    const plat::Point at = sc->dc->LPtoDP(plat::Point{d.x, d.y});
    DSP_ReleaseSC(view, sc);
    EXPECT_LE(std::min(rect->left, rect->right), at.x);
    EXPECT_GE(std::max(rect->left, rect->right), at.x);
    EXPECT_LE(std::min(rect->top, rect->bottom), at.y);
    EXPECT_GE(std::max(rect->top, rect->bottom), at.y);
  }
};

TEST_F(EditBatchText, ATouchMarksTheTextAndReportsOneLockWithItsLevel) {
  EditBatch batch(view);
  size_t invalidations = port.Invalidations().size();
  ASSERT_TRUE(batch.Touch(ctx, textPage, Text(), 1));
  EXPECT_EQ(Text()->status & (kTextInUse | kTextHeld), kTextInUse | kTextHeld);
  ExpectRepaintedOver(invalidations, 3400);  // shown marked
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(reports), (std::vector<std::string>{"4:50"}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].dataCode, kPageCodeTextPage);
  EXPECT_EQ(reports[0].levelOrMode, 2);
  EXPECT_FALSE(batch.Touch(ctx, textPage, Text(), 1)) << "held twice";
  EXPECT_EQ(batch.Record(ctx, 0), nullptr) << "a text read as a figure record";
  EXPECT_EQ(batch.Change(ctx, 0), nullptr);
  EXPECT_EQ(batch.Delete(ctx, 0), nullptr);
  EXPECT_EQ(batch.TextRecord(ctx, 0), Text());

  invalidations = port.Invalidations().size();
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:50"}));
  EXPECT_TRUE(Unchanged());
  ExpectRepaintedOver(invalidations, 3400);
}

TEST_F(EditBatchText, AChangedTextIsReportedOnceWithItsRecordOrGivenBack) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    ASSERT_TRUE(batch.Touch(ctx, textPage, Text(), 0));
    TextRec* t = batch.TextRecord(ctx, 0);
    ASSERT_EQ(t, Text());
    t->x += 40000;
    for (TextCorner& c : t->corner) c.x += 40000;
    TZMC_TestTakeReports();
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
    EXPECT_EQ(Sequence(reports), (std::vector<std::string>{"3:50/2", "5:50"}));
    ASSERT_EQ(reports.size(), 2u);
    TextRec sent{};
    ASSERT_EQ(reports[0].payload.size(), sizeof sent);
    std::memcpy(&sent, reports[0].payload.data(), sizeof sent);
    EXPECT_EQ(sent.x, takeBack ? 500 : 40500);
    EXPECT_EQ(sent.status & (kTextInUse | kTextHeld), 0u);
    EXPECT_EQ(Text()->status & (kTextInUse | kTextHeld), 0u);
    EXPECT_EQ(Unchanged(), takeBack);
    // One repaint over where it was and where it went.
    ExpectRepaintedOver(invalidations, 600);
    ExpectRepaintedOver(invalidations, 43400);
    *Text() = was;
  }
}

TEST_F(EditBatchText, ADeletedTextIsReportedAndTakenBackAsAnUpdate) {
  EditBatch batch(view);
  ASSERT_TRUE(batch.Touch(ctx, textPage, Text(), 0));
  TZMC_TestTakeReports();
  ASSERT_EQ(batch.DeleteText(ctx, 0), Text());
  EXPECT_EQ(batch.DeleteText(ctx, 0), nullptr) << "deleted twice";
  EXPECT_TRUE(Text()->status & kTextDeleted);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"2:50"}));
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:50/2"}));
  EXPECT_TRUE(Unchanged());

  // Deleted and committed: the members asked to redraw, no mark kept.
  ASSERT_TRUE(batch.Touch(ctx, textPage, Text(), 0));
  ASSERT_NE(batch.DeleteText(ctx, 0), nullptr);
  TZMC_TestTakeReports();
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:0/0"}));
  EXPECT_EQ(Text()->status & (kTextInUse | kTextHeld | kTextDeleted), kTextDeleted);
}

TEST_F(EditBatchText, AnAddedTextIsCommittedQuietlyOrDeletedAgain) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    ASSERT_TRUE(batch.Added(ctx, textPage, Text()));
    EXPECT_FALSE(batch.Added(ctx, textPage, Text())) << "added twice";
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
              takeBack ? std::vector<std::string>{"2:50"} : std::vector<std::string>{"3:0/0"});
    EXPECT_EQ(bool(Text()->status & kTextDeleted), takeBack);
    ExpectRepaintedOver(invalidations, 3400);
  }
  // A figure page is no text page.
  EditBatch batch(view);
  EXPECT_FALSE(batch.Touch(ctx, Page(first), reinterpret_cast<TextRec*>(Line(first)), 0));
}

// Told as the single-text commands tell theirs: the repaint value on the
// hold, the let-go and the delete, the redraw request after the hold; a take
// back asked to close with the redraw request sends it.
TEST_F(EditBatchText, ATextToldToRepaintCarriesTheValueOnItsHoldLetGoAndDelete) {
  const EditBatch::TextTold told{1, true};
  auto values = [](const std::vector<TzmcReport>& reports) {
    std::vector<int32_t> out;
    for (const TzmcReport& r : reports) out.push_back(r.values[0]);
    return out;
  };
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    ASSERT_TRUE(batch.Touch(ctx, textPage, Text(), 0, told));
    std::vector<TzmcReport> reports = TZMC_TestTakeReports();
    EXPECT_EQ(Sequence(reports), (std::vector<std::string>{"4:50", "3:0/0"}));
    EXPECT_EQ(values(reports), (std::vector<int32_t>{1, 0}));
    batch.AskRedraw();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    reports = TZMC_TestTakeReports();
    EXPECT_EQ(Sequence(reports), (std::vector<std::string>{"5:50", "3:0/0"}));
    EXPECT_EQ(values(reports), (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(Unchanged());
  }
  // The redraw request asked for is sent once, not again by a later edit.
  EditBatch batch(view);
  ASSERT_TRUE(batch.Touch(ctx, textPage, Text(), 0, EditBatch::TextTold{1, false}));
  ASSERT_NE(batch.DeleteText(ctx, 0), nullptr);
  std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(reports), (std::vector<std::string>{"4:50", "2:50"}));
  EXPECT_EQ(values(reports), (std::vector<int32_t>{1, 1}));
  batch.AskRedraw();
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:50/2", "3:0/0"}));
  ASSERT_TRUE(batch.Touch(ctx, textPage, Text(), 0));
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:50", "5:50"}));
  EXPECT_TRUE(Unchanged());
}

// Held as the pick lists hold a line: the marking's one lock, one unlock
// when let go, deleted without a second mark.
TEST_F(EditBatchTest, AMarkedLineIsLockedOnceLetGoOnceAndDeletedWithoutASecondMark) {
  for (const bool remove : {false, true}) {
    EditBatch batch(view);
    ASSERT_TRUE(batch.Touch(ctx, Page(second), Line(second), 0, EditBatch::Hold::kMarked));
    EXPECT_EQ(Line(second)->status & (kFigInUse | kFigHeld), kFigHeld);
    EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:8"}));
    if (remove) {
      ASSERT_NE(batch.Delete(ctx, 0), nullptr);
      EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"2:8"})) << "no second mark";
      ASSERT_TRUE(batch.TakeBack(ctx));
      EXPECT_FALSE(FigIsDeleted(*Line(second)));
      TZMC_TestTakeReports();
    } else {
      ASSERT_TRUE(batch.TakeBack(ctx));
      EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:8"}));
    }
    EXPECT_EQ(Line(second)->status & (kFigInUse | kFigHeld), 0u);
  }
}

// A removal that reports as it goes: the held line settled (changed while
// held: before, after, let go), the followed one reported updated only, and
// the commit sends the asked redraw request and repaints both once.
TEST_F(EditBatchTest, SettledAndFollowedRecordsReportAsTheEditGoesAndOnceOnly) {
  EditBatch batch(view);
  ASSERT_TRUE(batch.Touch(ctx, Page(second), Line(second), 0, EditBatch::Hold::kMarked));
  ASSERT_TRUE(batch.Follow(ctx, Page(first), Line(first)));
  EXPECT_FALSE(batch.Follow(ctx, Page(first), Line(first))) << "held once only";
  EXPECT_EQ(Line(first)->status & (kFigInUse | kFigHeld), 0u) << "a followed line is not marked";
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:8"}));
  const size_t invalidations = port.Invalidations().size();

  Line(second)->status |= kFigArcMode2or11;
  ASSERT_TRUE(batch.Settle(ctx, 0));
  EXPECT_FALSE(batch.Settle(ctx, 0));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:8/2", "3:8/0", "5:8"}));
  Line(first)->u.ends.x2 += 100000;
  ASSERT_TRUE(batch.Settle(ctx, 1));
  const std::vector<TzmcReport> extended = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(extended), (std::vector<std::string>{"3:7/0"}));
  ASSERT_EQ(extended.size(), 1u);
  EXPECT_EQ(Payload(extended[0]).u.ends.x2, 100040);
  EXPECT_EQ(port.Invalidations().size(), invalidations) << "repainted by the commit, once";

  batch.AskRedraw();
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:0/0"}));
  EXPECT_EQ(port.Invalidations().size(), invalidations + 1);
  EXPECT_EQ(Line(second)->status & (kFigInUse | kFigHeld), 0u);

  // Taken back, a followed line is reported with the image given back, and
  // let go of nothing.
  ASSERT_TRUE(batch.Follow(ctx, Page(first), Line(first)));
  Line(first)->u.ends.x2 -= 100000;
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:7/0"}));
  EXPECT_EQ(Line(first)->u.ends.x2, 100040);
}

// An edit kept after its commit as the command's last step: the commit
// reports as Commit does; the later take back gives every record back with
// no lock to let go (the commit let them go), the deleted one stored again,
// the added one deleted again, closed by the redraw request, one repaint.
TEST_F(EditBatchTest, AKeptCommitIsTakenBackWholeWithoutUnlocks) {
  const At added = AddLine(1, 0, 30, 40, 30);
  Line(added)->elementNo = 9;
  const QNFigRec firstWas = *Line(first), secondWas = *Line(second);
  EditBatch batch(view);
  ASSERT_TRUE(Touch(batch, first, 0));
  ASSERT_TRUE(batch.Touch(ctx, Page(second), Line(second), 0, EditBatch::Hold::kMarked));
  QNFigRec* moved = batch.Change(ctx, 0);
  ASSERT_NE(moved, nullptr);
  moved->u.ends.x1 += 100000, moved->u.ends.x2 += 100000;
  ASSERT_NE(batch.Delete(ctx, 1), nullptr);
  ASSERT_TRUE(batch.Added(ctx, Page(added), Line(added)));
  TZMC_TestTakeReports();
  size_t invalidations = port.Invalidations().size();

  ASSERT_TRUE(batch.CommitKept(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:7/0", "5:7", "3:0/0"}));
  EXPECT_EQ(port.Invalidations().size(), invalidations + 1);
  EXPECT_TRUE(batch.Kept());
  EXPECT_FALSE(batch.Empty());
  EXPECT_EQ(Line(first)->status & (kFigInUse | kFigHeld), 0u);

  // Kept, it takes nothing more and is not committed twice.
  EXPECT_FALSE(Touch(batch, added));
  EXPECT_EQ(batch.Change(ctx, 0), nullptr);
  EXPECT_EQ(batch.Delete(ctx, 0), nullptr);
  EXPECT_FALSE(batch.Settle(ctx, 0));
  EXPECT_FALSE(batch.Commit(ctx));
  EXPECT_FALSE(batch.CommitKept(ctx));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());

  invalidations = port.Invalidations().size();
  ASSERT_TRUE(batch.TakeBack(ctx));
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  // Reverse order: the added line deleted, the deleted one and the moved one
  // reported given back; then the redraw request.
  EXPECT_EQ(Sequence(reports), (std::vector<std::string>{"2:9", "3:8/0", "3:7/0", "3:0/0"}));
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(Payload(reports[1]).elementNo, 8);
  EXPECT_EQ(Payload(reports[2]).u.ends.x1, 0);
  EXPECT_EQ(port.Invalidations().size(), invalidations + 1);
  EXPECT_TRUE(std::memcmp(Line(first), &firstWas, sizeof firstWas) == 0);
  EXPECT_TRUE(std::memcmp(Line(second), &secondWas, sizeof secondWas) == 0);
  EXPECT_TRUE(FigIsDeleted(*Line(added)));
  EXPECT_EQ(TaperMarks(), 0u);
  EXPECT_FALSE(batch.Kept());
  EXPECT_TRUE(batch.Empty());
  EXPECT_FALSE(batch.TakeBack(ctx)) << "taken back twice";

  // A new edit replaces a kept one: nothing of the old is given back.
  EXPECT_FALSE(batch.CommitKept(ctx)) << "nothing held";
  ASSERT_TRUE(Touch(batch, first, 0));
  ASSERT_TRUE(batch.CommitKept(ctx));
  batch = EditBatch(view);
  TZMC_TestTakeReports();
  EXPECT_FALSE(batch.TakeBack(ctx));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(EditBatchText, AKeptTextIsGivenBackWithoutAnUnlock) {
  EditBatch batch(view);
  ASSERT_TRUE(batch.Touch(ctx, textPage, Text(), 0));
  batch.TextRecord(ctx, 0)->x += 40000;
  TZMC_TestTakeReports();
  ASSERT_TRUE(batch.CommitKept(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:50/2", "5:50"}));
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:50/2"}));
  EXPECT_TRUE(Unchanged());
}

TEST_F(EditBatchTest, AnEmptyBatchNeitherReportsNorRepaints) {
  EditBatch batch(view);
  const size_t invalidations = port.Invalidations().size();
  EXPECT_FALSE(batch.Commit(ctx));
  EXPECT_FALSE(batch.TakeBack(ctx));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(port.Invalidations().size(), invalidations);
}

// Runs of lines picked one after the other, as a command holds the chains
// it builds a plane from: each run held by the marking's one lock a line,
// then one redraw request; the later run split off and given up alone while
// the earlier stays held, and picked again afterwards.
TEST_F(EditBatchTest, APickedRunIsToldOnceToRedrawAndALaterRunGivenUpAlone) {
  const At third = AddLine(1, 0, 60, 40, 60);
  Line(third)->elementNo = 9;
  TZMC_TestTakeReports();
  const PdlElement a{first.page, first.index}, b{second.page, second.index}, c{third.page, third.index};
  EditBatch batch(view);
  ASSERT_EQ(batch.TouchList(ctx, {a}, 0, EditBatch::Hold::kMarked), 1u);
  ASSERT_EQ(batch.TouchList(ctx, {b, c, a}, 0, EditBatch::Hold::kMarked), 2u) << "the first is held already";
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:7", "3:0/0", "4:8", "4:9", "3:0/0"}));
  EXPECT_EQ(batch.TouchList(ctx, {a}, 0, EditBatch::Hold::kMarked), 0u);
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "nothing joined: no redraw request";

  EditBatch later = batch.Split(1);
  EXPECT_EQ(batch.Count(), 1u);
  ASSERT_EQ(later.Count(), 2u);
  later.AskRedraw();
  const size_t invalidations = port.Invalidations().size();
  ASSERT_TRUE(later.TakeBack(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:9", "5:8", "3:0/0"}));
  EXPECT_EQ(port.Invalidations().size(), invalidations + 1);
  for (At at : {second, third}) EXPECT_EQ(Line(at)->status & (kFigInUse | kFigHeld), 0u);
  EXPECT_EQ(Line(first)->status & (kFigInUse | kFigHeld), kFigHeld) << "the earlier run stays held";

  ASSERT_EQ(batch.TouchList(ctx, {b}, 0, EditBatch::Hold::kMarked), 1u);
  TZMC_TestTakeReports();
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:7", "5:8"}));
  EXPECT_EQ(batch.Split(0).Count(), 0u) << "nothing left to split";
}

}  // namespace
