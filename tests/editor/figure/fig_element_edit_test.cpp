// Edits of one picked figure element, the delete of a listed set and the
// accessors of single elements.
#include "editor/figure/fig_element_edit.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_line.h"
#include "core/editops/edit_batch.h"
#include "editor/figure/fig_kinds.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace {

// Checks how edits of single figure elements change the stored records and what they report. The
// helpers put lines and vias straight into the database and then empty the report queue, so a
// test's next take holds just what its own edit sent. Moves and copies work on a stored record
// directly, while deletes go through an EditBatch, which can take them back or commit them with a
// closing redraw request. The outcome is read through raw pointers, so a record must keep its
// place through move, delete and take back.
struct FigElementEdit : tolva::test::FigPaintFixture {
  TzmcReportRecorder recorder;
  MemberSink sink{&window};

  void SetUp() override {
    FigPaintFixture::SetUp();
    TZMC_TestSetElementCounter(100);
  }
  struct Stored {
    DataPH* page;
    QNFigRec* rec;
  };
  Stored AddLine(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t status = 0) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, x1, y1, x2, y2);
    r.status = status;
    DataPH* page = nullptr;
    QNFigRec* at = PDL_InsertNewData(level, &r, &page);
    EXPECT_NE(at, nullptr);
    TZMC_TestTakeReports();
    return {page, at};
  }
  Stored AddVia(int32_t x, int32_t y, uint32_t status = 0) {
    QNFigRec r = ViaRec(x, y, status);
    DataPH* page = nullptr;
    QNFigRec* at = PDV_InsertNewData(&r, &page);
    EXPECT_NE(at, nullptr);
    TZMC_TestTakeReports();
    return {page, at};
  }
  static std::vector<QNFigRec> Lines() {
    std::vector<QNFigRec> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) { return out.push_back(r), true; });
    return out;
  }
  // The reports of figure records (the taper upkeep's closing requests left
  // out unless asked).
  static std::vector<TzmcReport> Reports(bool withClosing = false) {
    // The queue is emptied either way: closing requests left out here are gone too, and a later
    // call with withClosing cannot find them.
    std::vector<TzmcReport> out;
    for (TzmcReport& r : TZMC_TestTakeReports())
      if (withClosing || r.dataCode != 0) out.push_back(r);
    return out;
  }
  static QNFigRec Payload(const TzmcReport& r) {
    QNFigRec out{};
    EXPECT_EQ(r.payload.size(), sizeof out);
    if (r.payload.size() == sizeof out) std::memcpy(&out, r.payload.data(), sizeof out);
    return out;
  }
};

// The moves report nothing of the element themselves: the command's edit
// batch does (core/editops/edit_batch).
TEST_F(FigElementEdit, ShiftingALineMovesItsEndsAndFreesIt) {
  // A 3-4-5 line: 300 by 400 gives length 500, which a move must not change. Bit 0x10 stands
  // beside the two marks to show that just those two are cleared.
  Stored s = AddLine(2, 0, 0, 300, 400, kMarkSelected | kMarkHighlighted | 0x10);
  const int32_t elementNo = s.rec->elementNo;
  // The two points give an offset, to minus from: (110, -40) - (10, 10) = (100, -50), so the ends
  // (0, 0) and (300, 400) go to (100, -50) and (400, 350).
  ASSERT_EQ(PdlShiftElement(ctx, sink, s.rec, {10, 10}, {110, -40}), 1);
  EXPECT_EQ(s.rec->u.ends.x1, 100);
  EXPECT_EQ(s.rec->u.ends.y1, -50);
  EXPECT_EQ(s.rec->u.ends.x2, 400);
  EXPECT_EQ(s.rec->u.ends.y2, 350);
  EXPECT_EQ(s.rec->length, 500);
  EXPECT_EQ(s.rec->p.d.dx, 300);
  EXPECT_EQ(s.rec->p.d.dy, 400);
  EXPECT_EQ(s.rec->status, 0x10u) << "select and highlight cleared, the command's mark kept";
  for (const TzmcReport& r : Reports()) EXPECT_NE(r.elementNo, elementNo) << "reported " << r.operation;
}

TEST_F(FigElementEdit, MovingAnArcShiftsItWholeAndAViaGoesOntoTheToPoint) {
  QNFigRec arc{};
  arc.kind = kFigKindArcCcw;
  arc.tableNo = 5;
  // For an arc this field holds the radius: both ends, (100, 0) and (0, 100), lie 100 from the
  // centre, and a shift leaves it alone.
  arc.length = 100;
  arc.p.centre.x = 0, arc.p.centre.y = 0;
  arc.u.ends = {100, 0, 0, 100};
  DataPH* page = nullptr;
  QNFigRec* a = PDL_InsertNewData(1, &arc, &page);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(PdlShiftElement(ctx, sink, a, {0, 0}, {5, 7}), 1);
  EXPECT_EQ(a->p.centre.x, 5);
  EXPECT_EQ(a->p.centre.y, 7);
  EXPECT_EQ(a->u.ends.x1, 105);
  EXPECT_EQ(a->u.ends.y2, 107);
  EXPECT_EQ(a->length, 100);

  Stored v = AddVia(1000, 1000, kMarkHighlighted);
  // Adding the offset would put the centre at (970, 1040); a via takes the to point itself.
  ASSERT_EQ(PdlShiftElement(ctx, sink, v.rec, {0, 0}, {-30, 40}), 1);
  EXPECT_EQ(v.rec->p.pos.x, -30) << "the centre on the to point, not shifted";
  EXPECT_EQ(v.rec->p.pos.y, 40);
  EXPECT_EQ(v.rec->status, 0u);
  EXPECT_TRUE(Reports().empty());
}

// A held element deleted: its delete reported at once, neither marked again
// nor let go; the commit closes with the redraw request and leaves no mark.
TEST_F(FigElementEdit, DeletingAHeldElementReportsTheDeleteThenTheCommitTheRedrawRequest) {
  for (bool via : {false, true}) {
    SCOPED_TRACE(via);
    Stored s = via ? AddVia(0, 0) : AddLine(3, 0, 0, 100, 0);
    EditBatch batch(&window);
    // The batch must hold the element before it can be deleted through it. What the hold itself
    // reports is dropped next.
    ASSERT_TRUE(batch.Touch(ctx, s.page, s.rec, 1));
    TZMC_TestTakeReports();
    ASSERT_EQ(PdlDeleteElement(ctx, &window, batch, 0), 1);
    EXPECT_TRUE(FigIsDeleted(*s.rec));
    EXPECT_EQ(PdlDeleteElement(ctx, &window, batch, 0), 0) << "deleted already";
    // One report after two delete calls: the second call returned 0 and sent nothing.
    std::vector<TzmcReport> reps = Reports();
    ASSERT_EQ(reps.size(), 1u);
    EXPECT_EQ(reps.front().operation, kTzmcDelete);
    EXPECT_EQ(reps.front().dataCode, via ? kPageCodeFigViaPage : kPageCodeFigLinePage);
    EXPECT_EQ(reps.front().levelOrMode, via ? 0 : 3);
    EXPECT_EQ(reps.front().elementNo, s.rec->elementNo);
    EXPECT_TRUE(reps.front().payload.empty());
    ASSERT_TRUE(batch.Commit(ctx));
    reps = Reports(true);
    ASSERT_EQ(reps.size(), 1u);
    EXPECT_EQ(reps.back().operation, kTzmcUpdate);
    EXPECT_EQ(reps.back().dataCode, 0u);
    EXPECT_TRUE(reps.back().payload.empty());
    EXPECT_EQ(s.rec->status & (kFigInUse | kFigHeld), 0u);
  }
  // The delete is given no record and finds the element through the batch, so with nothing touched
  // it returns 0.
  EditBatch none(&window);
  EXPECT_EQ(PdlDeleteElement(ctx, &window, none, 0), 0);
}

// Copy i lies at i times the offset from the source: (10, 20), (20, 40) and (30, 60) here. The
// source carries marks to show that they are not copied.
TEST_F(FigElementEdit, CopiesGoToMultiplesOfTheOffsetOnTheSourceLevelAsNewFreeRecords) {
  Stored s = AddLine(4, 0, 0, 100, 0, kMarkSelected | kMarkHighlighted);
  const int32_t sourceNo = s.rec->elementNo;
  ASSERT_EQ(PdlCopyElement(ctx, &window, s.page, s.rec, {0, 0}, {10, 20}, 3), 1);
  std::vector<QNFigRec> lines;
  std::vector<int16_t> levels;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    lines.push_back(r), levels.push_back(level);
    return true;
  });
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].u.ends.x1, 10 * i);
    EXPECT_EQ(lines[i].u.ends.y2, 20 * i);
    EXPECT_EQ(lines[i].length, 100);
    EXPECT_EQ(levels[i], 4);
    EXPECT_EQ(lines[i].status, 0u);
    EXPECT_NE(lines[i].elementNo, sourceNo);
  }
  EXPECT_EQ(lines[0].u.ends.x1, 0) << "the source stays";
  int registered = 0;
  for (const TzmcReport& r : Reports())
    if (r.operation == kTzmcRegister && r.dataCode == kPageCodeFigLinePage) ++registered;
  EXPECT_EQ(registered, 3);

  Stored v = AddVia(5, 5);
  // Unlike the move of a via, its copy adds the offset to the centre: from y = 5 the copies land
  // on 105 and 205, not on 100 and 200.
  ASSERT_EQ(PdlCopyElement(ctx, &window, v.page, v.rec, {0, 0}, {0, 100}, 2), 1);
  std::vector<int32_t> ys;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) { return ys.push_back(r.p.pos.y), true; });
  EXPECT_EQ(ys, (std::vector<int32_t>{5, 105, 205}));
}

// Through the caller's batch the list's lines go (a via, or an entry naming
// nothing, is passed over), each reported as it goes; the batch's take back
// gives them back, its commit closes with the redraw request.
TEST_F(FigElementEdit, AListedSetIsDeletedAndEachElementReported) {
  Stored a = AddLine(1, 0, 0, 100, 0);
  Stored b = AddLine(1, 0, 50, 100, 50);
  Stored v = AddVia(0, 0);
  // An entry is a page number and a record index in that page. The last one names b through a's
  // page, which holds as both lines were stored on level 1, a first.
  const PdlElement list[] = {
      {a.page->pageNo, 0},
      {v.page->pageNo, 0},
      {a.page->pageNo, 99},  // no such record: passed over
      {a.page->pageNo, 1},
  };
  using Ops = std::vector<std::pair<int, uint32_t>>;
  auto ops = [] {
    Ops got;
    for (const TzmcReport& r : Reports(true))
      if (r.dataCode != kPageCodeFigTaper) got.push_back({r.operation, r.dataCode});
    return got;
  };
  EditBatch batch(&window);
  EXPECT_EQ(PdlDeleteList(ctx, batch, 4, list), 2);
  EXPECT_TRUE(FigIsDeleted(*a.rec));
  EXPECT_TRUE(FigIsDeleted(*b.rec));
  EXPECT_FALSE(FigIsDeleted(*v.rec));
  EXPECT_EQ(ops(), (Ops{{kTzmcDelete, kPageCodeFigLinePage}, {kTzmcDelete, kPageCodeFigLinePage}}));
  // Taking back reuses the same records, so a.rec and b.rec show the lines live again, and updates
  // are reported rather than new registrations.
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_FALSE(FigIsDeleted(*a.rec));
  EXPECT_FALSE(FigIsDeleted(*b.rec));
  EXPECT_EQ(ops(), (Ops{{kTzmcUpdate, kPageCodeFigLinePage}, {kTzmcUpdate, kPageCodeFigLinePage}}));

  // Committed, the edit closes with the members' redraw request.
  EditBatch again(&window);
  EXPECT_EQ(PdlDeleteList(ctx, again, 4, list), 2);
  ASSERT_TRUE(again.Commit(ctx));
  EXPECT_EQ(ops(), (Ops{{kTzmcDelete, kPageCodeFigLinePage}, {kTzmcDelete, kPageCodeFigLinePage}, {kTzmcUpdate, 0}}));
}

// A taper has its own record on a page named by the line's taperPage, so the edits of the line
// have to carry it along. Its padY is 500 after the move and 600 on the copy.
TEST_F(FigElementEdit, TheTapersOfALineFollowItsMoveCopyAndDelete) {
  Stored s = AddLine(1, 0, 0, 1000, 0);
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, 1, 1, 0, 0, kFigTaperStraight, 0, 0, 1000, 0, 0, 0, 0, 50, 1000, 0, 200,
                      kFigTaperAtSecond, &t);
  ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &s.rec->taperPage), nullptr);
  // Null unless the line has exactly one taper, so a lost taper and a doubled one both fail the
  // checks below.
  auto taper = [&](const QNFigRec& line) -> const FigTaperRec* {
    int32_t n = 0;
    void* page = drcLineTaperData(ctx, line, &n);
    return page && n == 1 ? FigTaperPageRecord(page, 0) : nullptr;
  };
  ASSERT_EQ(PdlShiftElement(ctx, sink, s.rec, {0, 0}, {0, 500}), 1);
  ASSERT_NE(taper(*s.rec), nullptr);
  EXPECT_EQ(taper(*s.rec)->padY, 500);

  ASSERT_EQ(PdlCopyElement(ctx, &window, s.page, s.rec, {0, 0}, {0, 100}, 1), 1);
  const std::vector<QNFigRec> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].taperPage, lines[0].taperPage) << "the copy's tapers are its own";
  ASSERT_NE(taper(lines[1]), nullptr);
  EXPECT_EQ(taper(lines[1])->padY, 600);
  EXPECT_EQ(taper(*s.rec)->padY, 500);

  EditBatch batch(&window);
  ASSERT_TRUE(batch.Touch(ctx, s.page, s.rec, 0));
  TZMC_TestTakeReports();
  ASSERT_EQ(PdlDeleteElement(ctx, &window, batch, 0), 1);
  EXPECT_EQ(taper(*s.rec), nullptr);
  int taperDeletes = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.operation == kTzmcDelete && r.dataCode == kPageCodeFigTaper) ++taperDeletes;
  EXPECT_EQ(taperDeletes, 1);
  // Taken back, the line is live again with its taper.
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_FALSE(FigIsDeleted(*s.rec));
  ASSERT_NE(taper(*s.rec), nullptr);
  EXPECT_EQ(taper(*s.rec)->padY, 500);
}

TEST_F(FigElementEdit, ALevelHasLinesOnlyWhileALiveOneIsOnIt) {
  EXPECT_EQ(PdlLevelHasLines(2), 0);
  // The deleted line gives level 2 a stored record without a live line, which sets it apart from a
  // level never used.
  AddLine(2, 0, 0, 10, 0, kFigDeleted);
  AddLine(3, 0, 0, 10, 0);
  EXPECT_EQ(PdlLevelHasLines(2), 0) << "a deleted line does not count";
  EXPECT_EQ(PdlLevelHasLines(3), 1);
  AddLine(2, 0, 0, 10, 0);
  EXPECT_EQ(PdlLevelHasLines(2), 1);
}

TEST_F(FigElementEdit, AccessorsOfSingleElements) {
  uint32_t word = 0x10;
  // The deleted state is the top bit: 0x80000000 over 0x10 gives 0x80000010, and the other bits
  // stay.
  EXPECT_EQ(StatusSetDeleted(&word, 1), &word);
  EXPECT_EQ(word, 0x80000010u);
  StatusSetDeleted(&word, 0);
  EXPECT_EQ(word, 0x10u);

  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 5, -1, -1, -1, 0, 0, 1000, 500);
  // PdlPointNear answers with one of the line's ends. A point within one unit of the second end on
  // both axes, such as (1001, 499), gives the start; the other points tried, (1002, 500) among
  // them, give the second end.
  struct Near {
    FmtXY point;
    FmtXY far;
  } nears[] = {
      {{1000, 500}, {0, 0}},  // on the end: the start
      {{1001, 499}, {0, 0}},  // one unit off on both axes
      {{1002, 500}, {1000, 500}},  // two units off: the end
      {{0, 0}, {1000, 500}},
  };
  for (const Near& n : nears) {
    const FmtXY got = PdlPointNear(line, n.point);
    EXPECT_EQ(got.x, n.far.x) << n.point.x;
    EXPECT_EQ(got.y, n.far.y) << n.point.x;
  }

  QNFigRec arc{};
  arc.kind = kFigKindArcCw;
  arc.u.ends = {1, 2, 3, 4};
  // Reversing swaps the ends and what depends on the direction: dx and dy change sign on a line,
  // clockwise turns to counterclockwise on an arc. A second call must restore the whole record.
  for (QNFigRec* r : {&line, &arc}) {
    const QNFigRec before = *r;
    ASSERT_EQ(PdlReverseElement(r), 1);
    EXPECT_EQ(r->u.ends.x1, before.u.ends.x2);
    EXPECT_EQ(r->u.ends.y2, before.u.ends.y1);
    ASSERT_EQ(PdlReverseElement(r), 1);
    EXPECT_EQ(std::memcmp(r, &before, sizeof before), 0) << "twice is the element again";
  }
  PdlReverseElement(&line);
  EXPECT_EQ(line.p.d.dx, -1000);
  EXPECT_EQ(line.p.d.dy, -500);
  PdlReverseElement(&arc);
  EXPECT_EQ(arc.kind, kFigKindArcCcw);
  QNFigRec via = ViaRec(1, 2, 0);
  const QNFigRec viaBefore = via;
  EXPECT_EQ(PdlReverseElement(&via), 0);
  EXPECT_EQ(std::memcmp(&via, &viaBefore, sizeof via), 0);
}

TEST_F(FigElementEdit, APadBoxSpansTheLargestPadOfTheShownSlots) {
  // Row 5 has the 300 round pad on level 1, shown in display slot 0.
  FmtXY lo{}, hi{};
  // Half the pad, 150, is laid off on each side of the centre: x from 1000 - 150 = 850 to 1150, y
  // from -2150 to -1850.
  PdvPadBox(ctx, ViaRec(1000, -2000, 0), &lo, &hi);
  EXPECT_EQ(lo.x, 850);
  EXPECT_EQ(lo.y, -2150) << "a round pad's height counts as its width";
  EXPECT_EQ(hi.x, 1150);
  EXPECT_EQ(hi.y, -1850);
  QNFigRec bare = ViaRec(1000, -2000, 0);
  bare.tableNo = 6;  // a row without pads
  // Without a pad the box shrinks to the centre point; lo and hi are still filled in.
  PdvPadBox(ctx, bare, &lo, &hi);
  EXPECT_EQ(lo.x, 1000);
  EXPECT_EQ(hi.y, -2000);
}

}  // namespace
