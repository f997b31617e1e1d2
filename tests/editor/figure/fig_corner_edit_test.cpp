// The corner edits of figure polylines on the figure paint design: what they
// change, what they report through the edit batch, what they refuse, and how
// they take back a half-done edit when a taper step refuses late.
#include "editor/figure/fig_corner_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_line.h"
#include "core/db/pages/environ_access.h"
#include "core/display/draw_tools.h"
#include "core/editops/edit_batch.h"
#include "core/editops/fig_taper_corners.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_corner_edit_internal.h"
#include "editor/figure/fig_kinds.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace {

using Ends = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// Line row 5 (and 6 where a second line must differ), minimum line length
// 1000, chamfer length and fillet radius 100000.
struct CornerEdit : tolva::test::FigPaintFixture {
  TzmcReportRecorder recorder;

  void SetUp() override {
    FigPaintFixture::SetUp();
    TZMC_TestSetElementCounter(100);
    ENV_SetLineLenMin(env, 1000);
    ASSERT_EQ(PDL_ModuleInit(ctx), 1);
    PdlSetChamferLen(PDL_Get_PdlClass(), 100000);
    PdlSetFilletR(PDL_Get_PdlClass(), 100000);
    // Drops whatever the setup itself reported, so each test starts from an empty list.
    TZMC_TestTakeReports();
  }
  // The tests swap taper steps in a table that PdlCornerTaperStepsInUse shares with the edits.
  // Without the reset a refusing step would stay in use for the next test.
  void TearDown() override {
    PdlCornerTaperStepsReset();
    FigPaintFixture::TearDown();
  }

  // A record together with the page it lies in, because the batch and the edits want both; rec
  // points to the stored record, so edits show through it.
  struct Stored {
    DataPH* page;
    QNFigRec* rec;
  };
  // Vias have an insert of their own that takes no level, so the level is ignored for them. The
  // report of the insertion is dropped, leaving the list to the edit under test.
  Stored Put(int16_t level, QNFigRec r) {
    DataPH* page = nullptr;
    QNFigRec* at = r.kind == kFigKindVia ? PDV_InsertNewData(&r, &page) : PDL_InsertNewData(level, &r, &page);
    EXPECT_NE(at, nullptr);
    TZMC_TestTakeReports();
    return {page, at};
  }
  // The values 7, 8 and 9 become phNet, lgNet and pinNo; they differ from the -1 of a newly made
  // line, which shows whether an edit carried them over.
  Stored AddLine(FmtXY a, FmtXY b, int32_t row = 5, int16_t level = 1) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, row, 7, 8, 9, a.x, a.y, b.x, b.y);
    return Put(level, r);
  }
  // Both ends, the centre and the radius are given outright, so the caller must pass values that
  // agree with each other.
  static QNFigRec ArcRec(int16_t kind, FmtXY centre, int32_t radius, FmtXY start, FmtXY end) {
    QNFigRec r{};
    PDL_MakeNewQNArc(kind, &r, 5, -1, -1, -1, kPdlArcGiven, &start, &end, nullptr, &centre, &radius);
    return r;
  }
  static Ends EndsOf(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2}; }
  // The live lines and arcs, in page order.
  static std::vector<QNFigRec> Live() {
    std::vector<QNFigRec> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
      // Deleted records remain in the pages, flagged, and are met by the walk.
      if (!FigIsDeleted(r)) out.push_back(r);
      return true;
    });
    return out;
  }
  static std::vector<Ends> LiveEnds() {
    std::vector<Ends> out;
    for (const QNFigRec& r : Live()) out.push_back(EndsOf(r));
    return out;
  }
  // The reports of figure records; the closing requests (data code 0) left
  // out.
  static std::vector<TzmcReport> Reports() {
    // Taking the reports also empties the list: a second call returns what came after the first.
    std::vector<TzmcReport> out;
    for (TzmcReport& r : TZMC_TestTakeReports())
      if (r.dataCode != 0) out.push_back(r);
    return out;
  }
  // The size is checked before copying. A payload of another size fails the test and yields a
  // zeroed record instead of reading past its end.
  static QNFigRec Payload(const TzmcReport& r) {
    QNFigRec out{};
    EXPECT_EQ(r.payload.size(), sizeof out);
    if (r.payload.size() == sizeof out) std::memcpy(&out, r.payload.data(), sizeof out);
    return out;
  }
  // A straight taper 20000 long on the line's end (second or first), its
  // pad of half width 5000 on that end.
  void AddTaper(QNFigRec* line, bool at_second) {
    const auto& e = line->u.ends;
    // The taper is described from the far end towards the pad, so the far end goes in as its a
    // point and the pad end as its b point.
    const FmtXY far = at_second ? FmtXY{e.x1, e.y1} : FmtXY{e.x2, e.y2};
    const FmtXY pad = at_second ? FmtXY{e.x2, e.y2} : FmtXY{e.x1, e.y1};
    FigTaperRec t{};
    DDM_MakeFmtFigTaper(ctx, 1, line->tableNo, 0, 20000, kFigTaperStraight, far.x, far.y, pad.x, pad.y, 0, 0, 0, 50,
                        pad.x, pad.y, 5000, at_second ? kFigTaperAtSecond : kFigTaperAtFirst, &t);
    // Registering sets the line's taperPage through the last argument, which is how TaperOf finds
    // the taper later.
    ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &line->taperPage), nullptr);
    TZMC_TestTakeReports();
  }
  // The line's one taper, or null.
  const FigTaperRec* TaperOf(const QNFigRec& line) {
    // Null also when the line has two or more tapers, so a result other than null proves there is
    // exactly one.
    int32_t n = 0;
    void* page = drcLineTaperData(ctx, line, &n);
    return page && n == 1 ? FigTaperPageRecord(page, 0) : nullptr;
  }
  // The corner add of the line, followed by a batch of the view as a command
  // hands its line over, the batch committed.
  int AddCorner(Stored s, FmtXY corner) {
    EditBatch batch(&window);
    EXPECT_TRUE(batch.Follow(ctx, s.page, s.rec));
    const int made = PdlCornerAddCommit(ctx, &window, batch, 0, corner);
    // Committed after a refusal as well. The tests of refused adds therefore see everything a real
    // command would send, the take-back included.
    batch.Commit(ctx);
    return made;
  }
  // {operation, data code, element number}
  static std::vector<std::tuple<int, uint32_t, int32_t>> Ops(const std::vector<TzmcReport>& reps) {
    std::vector<std::tuple<int, uint32_t, int32_t>> out;
    for (const TzmcReport& r : reps) out.emplace_back(r.operation, r.dataCode, r.elementNo);
    return out;
  }
};

constexpr uint32_t kLines = kPageCodeFigLinePage;

// ---- corner add ----

TEST_F(CornerEdit, ACornerAddSplitsTheLineThereWithItsValues) {
  Stored s = AddLine({0, 0}, {1000000, 0});
  const int32_t old_no = s.rec->elementNo;
  // The marks are set to show two things: the deleted line loses them, and the two halves do not
  // inherit them.
  s.rec->status |= kMarkSelected | kMarkHighlighted;
  ASSERT_EQ(AddCorner(s, {500000, 200000}), 1);
  EXPECT_TRUE(FigIsDeleted(*s.rec));
  EXPECT_EQ(s.rec->status & (kMarkSelected | kMarkHighlighted), 0u);
  const std::vector<QNFigRec> live = Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(EndsOf(live[0]), Ends(0, 0, 500000, 200000));
  EXPECT_EQ(EndsOf(live[1]), Ends(500000, 200000, 1000000, 0));
  // The halves keep the row and the three net and pin values of the line they come from, but start
  // with an empty status.
  for (const QNFigRec& r : live) {
    EXPECT_EQ(r.tableNo, 5);
    EXPECT_EQ(std::make_tuple(r.phNet, r.lgNet, r.pinNo), std::make_tuple(7, 8, int16_t(9)));
    EXPECT_EQ(r.status, 0u);
  }
  const std::vector<TzmcReport> reps = Reports();
  ASSERT_EQ(reps.size(), 3u);
  // The old line is reported deleted before its halves are registered.
  EXPECT_EQ(Ops(reps)[0], std::make_tuple(kTzmcDelete, kLines, old_no));
  EXPECT_EQ(reps[1].operation, kTzmcRegister);
  EXPECT_EQ(reps[2].operation, kTzmcRegister);
  EXPECT_EQ(EndsOf(Payload(reps[2])), Ends(500000, 200000, 1000000, 0));
}

// The line is 10000 long and the minimum is 1000. Splitting at 1000 or 9000 leaves a piece of
// exactly 1000 and passes; 999 and 9001 leave 999 and are refused with the line untouched and
// nothing reported.
TEST_F(CornerEdit, ACornerAddLeavingASegmentOfTheMinimumLengthPassesOneUnitLessNot) {
  struct Case {
    FmtXY corner;
    int want;
  } cases[] = {{{1000, 0}, 1}, {{999, 0}, 0}, {{9000, 0}, 1}, {{9001, 0}, 0}};
  for (const Case& c : cases) {
    Stored s = AddLine({0, 0}, {10000, 0});
    EXPECT_EQ(AddCorner(s, c.corner), c.want) << c.corner.x;
    if (!c.want) {
      EXPECT_FALSE(FigIsDeleted(*s.rec)) << c.corner.x;
      EXPECT_TRUE(Reports().empty()) << c.corner.x;
    }
    s.rec->status |= kFigDeleted;  // out of the way of the next case
  }
}

TEST_F(CornerEdit, ACornerAddWhoseTaperStepRefusesTakesTheHalvesOutAndRestoresTheLine) {
  Stored s = AddLine({0, 0}, {1000000, 0});
  const int32_t old_no = s.rec->elementNo;
  // A step that returns 0 refuses. By the time it is called the line is deleted and both halves
  // are stored, as the first three reports show, so the edit has three things to undo.
  PdlCornerTaperStepsInUse().cornerAdd = [](DDMContext*, EditSink&, QNFigRec*, QNFigRec*, QNFigRec*, FmtXY) {
    return 0;
  };
  EXPECT_EQ(AddCorner(s, {500000, 200000}), 0);
  EXPECT_EQ(LiveEnds(), std::vector<Ends>{Ends(0, 0, 1000000, 0)});
  EXPECT_EQ(Live()[0].elementNo, old_no);
  const std::vector<TzmcReport> reps = Reports();
  ASSERT_EQ(reps.size(), 6u);
  const int32_t h1 = Payload(reps[1]).elementNo, h2 = Payload(reps[2]).elementNo;
  EXPECT_EQ(Ops(reps)[0], std::make_tuple(kTzmcDelete, kLines, old_no));
  EXPECT_EQ(reps[1].operation, kTzmcRegister);
  EXPECT_EQ(reps[2].operation, kTzmcRegister);
  // Taken back in the reverse order of the edit.
  EXPECT_EQ(Ops(reps)[3], std::make_tuple(kTzmcDelete, kLines, h2));
  EXPECT_EQ(Ops(reps)[4], std::make_tuple(kTzmcDelete, kLines, h1));
  // The line returns as an update under its old number, not as a registration, so other members
  // keep the same element.
  EXPECT_EQ(Ops(reps)[5], std::make_tuple(kTzmcUpdate, kLines, old_no));
  EXPECT_EQ(EndsOf(Payload(reps[5])), Ends(0, 0, 1000000, 0));
  EXPECT_FALSE(FigIsDeleted(Payload(reps[5])));
}

// The line keeps its taper through a refused corner add, and the others are
// told of one taper: the one it had goes before the take back stores it anew.
TEST_F(CornerEdit, ACornerAddWhoseTaperStepRefusesLeavesTheLineOneTaper) {
  Stored s = AddLine({0, 0}, {1000000, 0});
  AddTaper(s.rec, true);
  PdlCornerTaperStepsInUse().cornerAdd = [](DDMContext*, EditSink&, QNFigRec*, QNFigRec*, QNFigRec*, FmtXY) {
    return 0;
  };
  EXPECT_EQ(AddCorner(s, {500000, 200000}), 0);
  const std::vector<QNFigRec> live = Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_NE(TaperOf(live[0]), nullptr);
  std::vector<int> taperOps;
  for (const TzmcReport& r : Reports())
    if (r.dataCode == kPageCodeFigTaper) taperOps.push_back(r.operation);
  EXPECT_EQ(taperOps, (std::vector<int>{kTzmcDelete, kTzmcRegister}));
}

// Small enough to lie in the view: the deleted lines are painted out with
// the erase pen, the new ones drawn.
TEST_F(CornerEdit, DeletedLinesArePaintedOutAndNewOnesDrawn) {
  auto erased_and_drawn = [&] {
    bool erased = false, drawn = false;
    // The pen colour selects the flag and the call name sets it: only entries beginning with
    // LineTo count, and moves or pen changes do not.
    for (const auto& e : dc.Entries()) (e.pen.color == kToolErase ? erased : drawn) |= e.call.rfind("LineTo", 0) == 0;
    return std::make_pair(erased, drawn);
  };
  Stored s = AddLine({-8000, 0}, {8000, 0});
  // Cleared after the line is stored, so just the drawing done by the edit is looked at.
  dc.Clear();
  ASSERT_EQ(AddCorner(s, {0, 3000}), 1);
  EXPECT_EQ(erased_and_drawn(), std::make_pair(true, true));

  Stored a = AddLine({-8000, -4000}, {0, -4000}), b = AddLine({0, -4000}, {0, 4000});
  DataPH* p[2] = {a.page, b.page};
  QNFigRec* r[2] = {a.rec, b.rec};
  PdlSetChamferLen(PDL_Get_PdlClass(), 2000);
  dc.Clear();
  ASSERT_EQ(PdlChamferReplace(ctx, &window, {0, -4000}, p, r), 1);
  EXPECT_EQ(erased_and_drawn(), std::make_pair(true, true));
}

// ---- corner move ----

// Three lines meet at (1000000, 0): from the west, from the north and from
// the east; a via and a free flash sit on the corner.
struct CornerMove : CornerEdit {
  Stored west, north, east, via;
  QNFigRec flash{};
  const FmtXY corner{1000000, 0};
  void SetUp() override {
    // The base setup must run first: it sets the minimum length and gets the design ready for the
    // insertions below.
    CornerEdit::SetUp();
    west = AddLine({0, 0}, corner);
    north = AddLine(corner, {1000000, 1000000});
    east = AddLine({1500000, 0}, corner);
    via = Put(0, ViaRec(corner.x, corner.y, 0));
    // This flash is never stored in a page; Move hands it over with a null page, so its change can
    // be seen only in the record itself.
    flash.kind = kFigKindFlash;
    flash.tableNo = 7;
    flash.p.pos.x = corner.x, flash.p.pos.y = corner.y;
  }
  // The lines followed and the via held (as the command holds it: one lock
  // and the members' redraw request) by a batch of the view.
  EditBatch batch{&window};
  // The order matters: west, via, north, east is the order in which the batch later changes and
  // reports them, and the expected sequences rely on it. The reports of the hold are dropped at
  // the end.
  void Hold() {
    ASSERT_TRUE(batch.Follow(ctx, west.page, west.rec));
    ASSERT_TRUE(batch.Touch(ctx, via.page, via.rec, 0, EditBatch::Hold::kMarked));
    ASSERT_TRUE(batch.Follow(ctx, north.page, north.rec));
    ASSERT_TRUE(batch.Follow(ctx, east.page, east.rec));
    TZMC_TestTakeReports();
  }
  // The corner moved with the flash.
  int Move(FmtXY to) {
    // The flash is passed as a count with two parallel arrays of one entry each.
    DataPH* page = nullptr;
    QNFigRec* f = &flash;
    return PdlCornerMoveCommit(ctx, batch, corner, to, 1, &page, &f);
  }
  // Writes a report as operation:number, and for updates adds the mode, so \"3:\" with \"/2\" is
  // an update sent before the change and \"/0\" one sent at the commit.
  std::vector<std::string> Sequence() {
    std::vector<std::string> out;
    for (const TzmcReport& r : Reports())
      out.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) +
                    (r.operation == kTzmcUpdate ? "/" + std::to_string(r.levelOrMode) : ""));
    return out;
  }
  std::string No(const Stored& s) { return std::to_string(s.rec->elementNo); }
};

TEST_F(CornerMove, EveryLineViaAndFlashFollowsAndEachIsReportedItsWay) {
  Hold();
  const QNFigRec west_before = *west.rec;
  ASSERT_EQ(Move({1100000, 100000}), 1);
  EXPECT_EQ(EndsOf(*west.rec), Ends(0, 0, 1100000, 100000));
  EXPECT_EQ(west.rec->p.d.dx, 1100000);
  EXPECT_EQ(west.rec->p.d.dy, 100000);
  // The length follows the new ends: the root of 1100000 squared plus 100000 squared is 1104536.1,
  // stored as 1104536.
  EXPECT_EQ(west.rec->length, 1104536);
  // North starts at the corner, so its first end moves; west and east end there, so for them it is
  // the second.
  EXPECT_EQ(EndsOf(*north.rec), Ends(1100000, 100000, 1000000, 1000000));
  EXPECT_EQ(EndsOf(*east.rec), Ends(1500000, 0, 1100000, 100000));
  EXPECT_EQ(std::make_pair(via.rec->p.pos.x, via.rec->p.pos.y), std::make_pair(1100000, 100000));
  EXPECT_EQ(std::make_pair(flash.p.pos.x, flash.p.pos.y), std::make_pair(1100000, 100000));
  for (QNFigRec* r : {west.rec, north.rec, east.rec, via.rec, &flash}) EXPECT_FALSE(FigIsDeleted(*r));

  // Each before its change (mode 2), as the members hold it, then after
  // it with the commit; the via let go; none for the flash.
  const std::string w = No(west), v = No(via), n = No(north), e = No(east);
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"3:" + w + "/2", "3:" + v + "/2", "3:" + n + "/2", "3:" + e + "/2"}));
  ASSERT_TRUE(batch.Commit(ctx));
  const std::vector<TzmcReport> reps = Reports();
  std::vector<std::string> ops;
  for (const TzmcReport& r : reps)
    ops.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) +
                  (r.operation == kTzmcUpdate ? "/" + std::to_string(r.levelOrMode) : ""));
  EXPECT_EQ(ops, (std::vector<std::string>{"3:" + w + "/0", "3:" + v + "/0", "5:" + v, "3:" + n + "/0", "3:" + e + "/0"}));
  ASSERT_EQ(reps.size(), 5u);
  // The commit sends the record as it is after the move, not the one the batch held when it began.
  EXPECT_EQ(EndsOf(Payload(reps[0])), EndsOf(*west.rec));
  EXPECT_NE(EndsOf(Payload(reps[0])), EndsOf(west_before));
  EXPECT_EQ(Payload(reps[1]).p.pos.x, 1100000);
}

// The lengths are tested before anything is changed: west and the via come before east in the
// batch, yet they too stay in place, and not even a before-report goes out.
TEST_F(CornerMove, OneLineFallingBelowTheMinimumChangesNothing) {
  Hold();
  const std::vector<Ends> before = LiveEnds();
  // The east line would be 999 long.
  EXPECT_EQ(Move({1500000 - 999, 0}), 0);
  EXPECT_EQ(LiveEnds(), before);
  EXPECT_EQ(via.rec->p.pos.x, corner.x);
  EXPECT_EQ(flash.p.pos.x, corner.x);
  EXPECT_TRUE(Reports().empty());
  // Exactly the minimum passes.
  EXPECT_EQ(Move({1500000 - 1000, 0}), 1);
}

TEST_F(CornerMove, ArcsAtTheCornerStayAsTheyAre) {
  // The arc starts at the corner, so it is among the elements the batch follows there and would be
  // a candidate for moving.
  Stored arc = Put(1, ArcRec(kFigKindArcCcw, {1000000, -500000}, 500000, corner, {1500000, -500000}));
  ASSERT_TRUE(batch.Follow(ctx, west.page, west.rec));
  ASSERT_TRUE(batch.Follow(ctx, arc.page, arc.rec));
  const QNFigRec arc_before = *arc.rec;
  // Without flashes the count is 0 and both arrays may be null.
  ASSERT_EQ(PdlCornerMoveCommit(ctx, batch, corner, {900000, 0}, 0, nullptr, nullptr), 1);
  EXPECT_EQ(EndsOf(*west.rec), Ends(0, 0, 900000, 0));
  EXPECT_EQ(std::memcmp(arc.rec, &arc_before, sizeof arc_before), 0);
}

TEST_F(CornerMove, ATaperStepRefusingPartWayKeepsThatLineWholeAndTheTakeBackGivesBackTheOnesBeforeIt) {
  Hold();
  // Static, so that the lambda below can name it without a capture.
  static QNFigRec* refusing;
  refusing = north.rec;
  PdlCornerTaperStepsInUse().cornerMove = [](DDMContext* c, EditSink& v, QNFigRec* line, int first, FmtXY to) {
    // The other lines go through the real step; only north is refused, after west and the via have
    // already been moved.
    return line == refusing ? 0 : DDM_PDL_CMoveTaper(c, v, line, first, to);
  };
  const QNFigRec west_before = *west.rec, north_before = *north.rec, east_before = *east.rec;
  EXPECT_EQ(Move({1100000, 100000}), 0);
  EXPECT_EQ(EndsOf(*west.rec), Ends(0, 0, 1100000, 100000)) << "moved before the refusal";
  EXPECT_EQ(via.rec->p.pos.x, 1100000);
  EXPECT_EQ(std::memcmp(north.rec, &north_before, sizeof north_before), 0)
      << "ends, length, dx and dy as they were, not deleted";
  EXPECT_EQ(std::memcmp(east.rec, &east_before, sizeof east_before), 0);
  EXPECT_EQ(flash.p.pos.x, corner.x) << "the flashes go last";
  const std::string w = No(west), v = No(via), n = No(north);
  // North's before-report is out although its change was refused. East and the flash were not
  // reached, so there is no fourth entry.
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"3:" + w + "/2", "3:" + v + "/2", "3:" + n + "/2"}));

  // The take back gives the moved ones back; each changed one is reported
  // with its record, the via let go.
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(std::memcmp(west.rec, &west_before, sizeof west_before), 0);
  EXPECT_EQ(via.rec->p.pos.x, corner.x);
  EXPECT_EQ(EndsOf(*north.rec), EndsOf(north_before));
  const std::vector<std::string> back = Sequence();
  EXPECT_NE(std::find(back.begin(), back.end(), "3:" + w + "/0"), back.end());
  EXPECT_NE(std::find(back.begin(), back.end(), "5:" + v), back.end());
}

TEST_F(CornerMove, ATaperOnTheMovingEndGoesAlongWithItsPad) {
  // The taper's pad is on the second end of west, which is the end at the corner.
  AddTaper(west.rec, true);
  ASSERT_TRUE(batch.Follow(ctx, west.page, west.rec));
  ASSERT_EQ(PdlCornerMoveCommit(ctx, batch, corner, {1100000, 100000}, 0, nullptr, nullptr), 1);
  const FigTaperRec* t = TaperOf(*west.rec);
  ASSERT_NE(t, nullptr);
  // The b point and the pad both go from (1000000, 0) to (1100000, 100000), while the a point
  // stays at the end that does not move.
  EXPECT_EQ(std::make_pair(t->bx, t->by), std::make_pair(1100000, 100000));
  EXPECT_EQ(std::make_pair(t->padX, t->padY), std::make_pair(1100000, 100000)) << "shifted by the move";
  EXPECT_EQ(std::make_pair(t->ax, t->ay), std::make_pair(0, 0));
}

// ---- corner drop ----

struct TwoLines : CornerEdit {
  Stored first, second;
  const FmtXY corner{1000000, 0};
  void SetUp() override {
    CornerEdit::SetUp();
    // The first line has row 6 and the second row 5, so a result shows which of the two passed its
    // number on.
    first = AddLine({0, 0}, corner, 6);
    second = AddLine(corner, {1000000, 1000000}, 5);
  }
  DataPH* pages[2] = {};
  QNFigRec* recs[2] = {};
  // Brings the lines into the parallel page and record arrays the edits expect; entry 0 is the
  // first line.
  void Fill() {
    pages[0] = first.page, pages[1] = second.page;
    recs[0] = first.rec, recs[1] = second.rec;
  }
  // The corner drop of the two lines, followed by a batch of the view, the
  // batch committed.
  bool Drop(DataPH* const p[2], QNFigRec* const r[2], FmtXY at) {
    // The edit receives no records, just the batch, so the order of the two Follow calls decides
    // which line is the first and gives its row to the join.
    EditBatch batch(&window);
    EXPECT_TRUE(batch.Follow(ctx, p[0], r[0]));
    EXPECT_TRUE(batch.Follow(ctx, p[1], r[1]));
    const bool made = PdlCornerDropCommit(ctx, batch, 0, at);
    batch.Commit(ctx);
    return made;
  }
};

TEST_F(TwoLines, ACornerDropJoinsTheFarEndsInTheLinesPlace) {
  Fill();
  ASSERT_TRUE(Drop(pages, recs, corner));
  const std::vector<QNFigRec> live = Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(EndsOf(live[0]), Ends(0, 0, 1000000, 1000000));
  EXPECT_EQ(live[0].tableNo, 6) << "the first line's number";
  // The joined line does not take over the 7, 8 and 9 of the lines it replaces; these values are
  // -1.
  EXPECT_EQ(std::make_tuple(live[0].phNet, live[0].lgNet, live[0].pinNo), std::make_tuple(-1, -1, int16_t(-1)));
  const std::vector<TzmcReport> reps = Reports();
  ASSERT_EQ(reps.size(), 3u);
  // The new line is registered before the old ones are deleted, the reverse of a corner add.
  EXPECT_EQ(reps[0].operation, kTzmcRegister);
  EXPECT_EQ(Ops(reps)[1], std::make_tuple(kTzmcDelete, kLines, first.rec->elementNo));
  EXPECT_EQ(Ops(reps)[2], std::make_tuple(kTzmcDelete, kLines, second.rec->elementNo));
}

TEST_F(TwoLines, ACornerDropIsRefusedOffTheCornerAndForAJoinBelowTheMinimum) {
  Fill();
  // (500000, 0) lies on the first line but neither line ends there, so there is no corner to drop.
  EXPECT_FALSE(Drop(pages, recs, {500000, 0}));
  // The second line runs back over the first, so the join from (0, 2000000) to (500, 2000000)
  // would be 500 long, below the minimum of 1000.
  Stored a = AddLine({0, 2000000}, {1000, 2000000}), b = AddLine({1000, 2000000}, {500, 2000000});
  DataPH* p[2] = {a.page, b.page};
  QNFigRec* r[2] = {a.rec, b.rec};
  EXPECT_FALSE(Drop(p, r, {1000, 2000000}));
  EXPECT_EQ(Live().size(), 4u);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(TwoLines, ACornerDropWhoseTaperStepRefusesTakesTheJoinedLineOutAgain) {
  Fill();
  PdlCornerTaperStepsInUse().cornerDrop = [](DDMContext*, EditSink&, int, QNFigRec*, QNFigRec*, QNFigRec*, FmtXY,
                                             FmtXY, FmtXY) { return 0; };
  EXPECT_FALSE(Drop(pages, recs, corner));
  EXPECT_EQ(LiveEnds(), (std::vector<Ends>{Ends(0, 0, 1000000, 0), Ends(1000000, 0, 1000000, 1000000)}));
  const std::vector<TzmcReport> reps = Reports();
  // The refusal comes after the registration and before the deletes, so undoing it takes a single
  // delete and the old lines are never reported.
  ASSERT_EQ(reps.size(), 2u);
  EXPECT_EQ(reps[0].operation, kTzmcRegister);
  EXPECT_EQ(Ops(reps)[1], std::make_tuple(kTzmcDelete, kLines, Payload(reps[0]).elementNo));
}

// ---- chamfer ----

TEST_F(TwoLines, AChamferReplacesBothLinesAndReportsTheOldOnesDeleted) {
  Fill();
  ASSERT_EQ(PdlChamferReplace(ctx, &window, corner, pages, recs), 1);
  EXPECT_TRUE(FigIsDeleted(*first.rec));
  EXPECT_TRUE(FigIsDeleted(*second.rec));
  const std::vector<QNFigRec> live = Live();
  ASSERT_EQ(live.size(), 3u);
  // The chamfer length of 100000 is measured from the corner along each line: (1000000, 0) goes
  // back to (900000, 0) on the first and on to (1000000, 100000) on the second. The cut joins
  // these two points.
  EXPECT_EQ(EndsOf(live[0]), Ends(0, 0, 900000, 0));
  EXPECT_EQ(live[0].tableNo, 6);
  EXPECT_EQ(EndsOf(live[1]), Ends(1000000, 100000, 1000000, 1000000));
  EXPECT_EQ(live[1].tableNo, 5);
  EXPECT_EQ(EndsOf(live[2]), Ends(900000, 0, 1000000, 100000));
  EXPECT_EQ(live[2].status, 0x20000u);
  EXPECT_EQ(live[2].tableNo, 6) << "the cut takes the first line's number";
  EXPECT_EQ(live[2].pinNo, -1);
  // Both deletes come first, then the two shortened lines and the cut, all three as new elements.
  const std::vector<TzmcReport> reps = Reports();
  ASSERT_EQ(reps.size(), 5u);
  EXPECT_EQ(Ops(reps)[0], std::make_tuple(kTzmcDelete, kLines, first.rec->elementNo));
  EXPECT_EQ(Ops(reps)[1], std::make_tuple(kTzmcDelete, kLines, second.rec->elementNo));
  for (size_t i = 2; i < 5; ++i) EXPECT_EQ(reps[i].operation, kTzmcRegister);
}

// The second line's taper step fails after the first line's tapers moved:
// the chamfer edit leaves the two lines as they were, tapers and all, and
// inserts no cut.
struct ChamferTaperFails : TwoLines {
  // Takes either chamfer function, as both have this signature, and expects the same outcome from
  // them.
  void Check(int (*edit)(DDMContext*, plat::Hwnd, FmtXY, DataPH* const[2], QNFigRec* const[2])) {
    Fill();
    AddTaper(first.rec, false);  // at the far end of the first line
    static int calls;
    // A static keeps its value between the two tests that share this function, so it has to be set
    // back to 0 here.
    calls = 0;
    PdlCornerTaperStepsInUse().chamfer = [](DDMContext* c, EditSink& v, QNFigRec* old, QNFigRec* shortened) {
      // The first call does the real work on the first line's taper; the second refuses, leaving
      // the edit with a moved taper to put back.
      return ++calls == 1 ? DDM_PdlLinChamfer_Taper(c, v, old, shortened) : 0;
    };
    EXPECT_EQ(edit(ctx, &window, corner, pages, recs), 0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(LiveEnds(), (std::vector<Ends>{Ends(0, 0, 1000000, 0), Ends(1000000, 0, 1000000, 1000000)}));
    const std::vector<QNFigRec> live = Live();
    ASSERT_EQ(live.size(), 2u);
    const FigTaperRec* t = TaperOf(live[0]);
    ASSERT_NE(t, nullptr) << "the first line has its taper back";
    // The taper starts from the corner (1000000, 0) again and not from the cut point (900000, 0)
    // it was moved to in between.
    EXPECT_EQ(std::make_pair(t->ax, t->bx), std::make_pair(1000000, 0));
  }
};

TEST_F(ChamferTaperFails, AReplacingChamferPutsTheOldLinesBack) { Check(PdlChamferReplace); }
TEST_F(ChamferTaperFails, AnInPlaceChamferLeavesTheLinesAsTheyWere) { Check(PdlChamferInPlace); }

TEST_F(TwoLines, AChamferInPlaceRewritesTheRecordsWhichKeepTheirNumbers) {
  Fill();
  first.rec->status |= 0x10;  // a command's mark stays
  const int32_t n1 = first.rec->elementNo, n2 = second.rec->elementNo;
  ASSERT_EQ(PdlChamferInPlace(ctx, &window, corner, pages, recs), 1);
  // The stored records themselves are rewritten, so first.rec and second.rec still point to live
  // lines, unlike after the replacing chamfer.
  EXPECT_EQ(EndsOf(*first.rec), Ends(0, 0, 900000, 0));
  EXPECT_EQ(first.rec->length, 900000);
  EXPECT_EQ(first.rec->p.d.dx, 900000);
  EXPECT_EQ(first.rec->status, 0x10u);
  EXPECT_EQ(EndsOf(*second.rec), Ends(1000000, 100000, 1000000, 1000000));
  // From y 100000 to 1000000 leaves 900000; length and differences are renewed along with the
  // ends.
  EXPECT_EQ(second.rec->p.d.dy, 900000);
  EXPECT_EQ(first.rec->elementNo, n1);
  EXPECT_EQ(LiveEnds().size(), 3u);
  const std::vector<TzmcReport> reps = Reports();
  ASSERT_EQ(reps.size(), 3u);
  // The cut is the one new element and is registered first; the two lines follow as updates, and
  // nothing is reported deleted.
  EXPECT_EQ(reps[0].operation, kTzmcRegister);
  EXPECT_EQ(EndsOf(Payload(reps[0])), Ends(900000, 0, 1000000, 100000));
  EXPECT_EQ(Ops(reps)[1], std::make_tuple(kTzmcUpdate, kLines, n1));
  EXPECT_EQ(EndsOf(Payload(reps[1])), Ends(0, 0, 900000, 0));
  EXPECT_EQ(Ops(reps)[2], std::make_tuple(kTzmcUpdate, kLines, n2));
}

TEST_F(CornerEdit, AChamferIsRefusedWhereItDoesNotFitAndNothingChanges) {
  const FmtXY c{1000000, 0};
  // With 100000 cut off, the second line keeps nothing in the first case and 999 in the second. In
  // the third the lines fold back on each other at about 0.001 radians, so the cut would be only
  // about 100 long.
  struct Case {
    const char* what;
    FmtXY far2;
  } cases[] = {
      {"the length equal to the second line's", {1000000, 100000}},
      {"a segment one unit below the minimum", {1000000, 100999}},
      {"a corner so sharp that the cut line is below the minimum", {0, 1000}},
  };
  for (const Case& k : cases) {
    Stored a = AddLine({0, 0}, c), b = AddLine(c, k.far2);
    DataPH* p[2] = {a.page, b.page};
    QNFigRec* r[2] = {a.rec, b.rec};
    const std::vector<Ends> before = LiveEnds();
    // Both functions can be tried on the same lines, because a refusal leaves them unchanged.
    EXPECT_EQ(PdlChamferReplace(ctx, &window, c, p, r), 0) << k.what;
    EXPECT_EQ(PdlChamferInPlace(ctx, &window, c, p, r), 0) << k.what;
    EXPECT_EQ(LiveEnds(), before) << k.what;
    EXPECT_TRUE(Reports().empty()) << k.what;
    a.rec->status |= kFigDeleted, b.rec->status |= kFigDeleted;
  }
  // Exactly the minimum left passes.
  Stored a = AddLine({0, 0}, c), b = AddLine(c, {1000000, 101000});
  DataPH* p[2] = {a.page, b.page};
  QNFigRec* r[2] = {a.rec, b.rec};
  EXPECT_EQ(PdlChamferReplace(ctx, &window, c, p, r), 1);
}

TEST_F(TwoLines, TheTapersAtTheFarEndsFollowTheChamferedLines) {
  Fill();
  AddTaper(first.rec, false);   // at (0, 0)
  AddTaper(second.rec, true);   // at (1000000, 1000000)
  ASSERT_EQ(PdlChamferInPlace(ctx, &window, corner, pages, recs), 1);
  const FigTaperRec* t1 = TaperOf(*first.rec);
  ASSERT_NE(t1, nullptr) << "the rewritten record names the tapers' new page";
  // The taper's a point was the corner, the line's far end as seen from the pad. It moves with the
  // shortened end, and the pad stays at (0, 0).
  EXPECT_EQ(std::make_pair(t1->ax, t1->ay), std::make_pair(900000, 0)) << "aimed at the cut point";
  EXPECT_EQ(std::make_pair(t1->padX, t1->padY), std::make_pair(0, 0));
  const FigTaperRec* t2 = TaperOf(*second.rec);
  ASSERT_NE(t2, nullptr);
  EXPECT_EQ(std::make_pair(t2->ax, t2->ay), std::make_pair(1000000, 100000));
}

TEST_F(CornerEdit, ACornerAddHandsEachEndsTaperToItsHalf) {
  Stored s = AddLine({0, 0}, {1000000, 0});
  // The taper is on the second end, so the second half gets it and the first half has none; its a
  // point becomes the new corner instead of (0, 0).
  AddTaper(s.rec, true);
  ASSERT_EQ(AddCorner(s, {500000, 200000}), 1);
  const std::vector<QNFigRec> live = Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(TaperOf(live[0]), nullptr);
  const FigTaperRec* t = TaperOf(live[1]);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::make_pair(t->ax, t->ay), std::make_pair(500000, 200000));
  EXPECT_EQ(std::make_pair(t->padX, t->padY), std::make_pair(1000000, 0));
}

// ---- fillet ----

TEST_F(TwoLines, AFilletOfTwoLinesGivesTheTrimmedLinesAndACounterClockwiseArc) {
  Fill();
  // Filled in a fixed order: the two trimmed elements as they were passed in, then the arc.
  QNFigRec out[3]{};
  ASSERT_EQ(PdlFilletGeom(ctx, corner, pages, recs, out), 1);
  EXPECT_EQ(EndsOf(out[0]), Ends(0, 0, 900000, 0));
  EXPECT_EQ(out[0].tableNo, 6);
  // The trimmed copy keeps the number of its original, so a caller can tell which stored line it
  // stands for.
  EXPECT_EQ(out[0].elementNo, first.rec->elementNo);
  EXPECT_EQ(EndsOf(out[1]), Ends(1000000, 100000, 1000000, 1000000));
  EXPECT_EQ(out[2].kind, kFigKindArcCcw);
  // At a right angle the tangent points are one radius, 100000, from the corner, which puts the
  // centre 100000 from both lines.
  EXPECT_EQ(std::make_pair(out[2].p.centre.x, out[2].p.centre.y), std::make_pair(900000, 100000));
  // For an arc the length field holds the radius.
  EXPECT_EQ(out[2].length, 100000);
  EXPECT_EQ(EndsOf(out[2]), Ends(900000, 0, 1000000, 100000));
  EXPECT_EQ(out[2].status, 0x20000u);
  EXPECT_EQ(out[2].tableNo, 6);
  EXPECT_EQ(out[2].pinNo, -1);
  EXPECT_TRUE(Reports().empty()) << "nothing registered or changed";
  EXPECT_EQ(LiveEnds().size(), 2u);
  EXPECT_EQ(EndsOf(*first.rec), Ends(0, 0, 1000000, 0));
}

TEST_F(CornerEdit, AFilletOfALineAndAnArcTakesEachTangentPointToItsOwnElement) {
  const FmtXY c{1000000, 0};
  Stored line = AddLine({0, 0}, c);
  Stored arc = Put(1, ArcRec(kFigKindArcCw, {2000000, 0}, 1000000, c, {2000000, 1000000}));
  // Both orders of passing the elements are tried; the trimmed line must come back in the place
  // the line was given, and likewise the arc.
  for (bool arc_first : {false, true}) {
    DataPH* p[2] = {line.page, arc.page};
    QNFigRec* r[2] = {line.rec, arc.rec};
    if (arc_first) std::swap(p[0], p[1]), std::swap(r[0], r[1]);
    QNFigRec out[3]{};
    ASSERT_EQ(PdlFilletGeom(ctx, c, p, r, out), 1) << arc_first;
    const QNFigRec& l = out[arc_first ? 1 : 0];
    const QNFigRec& a = out[arc_first ? 0 : 1];
    EXPECT_EQ(l.kind, kFigKindLine);
    // The fillet's centre is 100000 from the line and 1100000 from the arc's centre, so x is
    // 2000000 less the root of 1100000 squared minus 100000 squared, or 1095445: 904555.
    EXPECT_EQ(EndsOf(l), Ends(0, 0, 904555, 0));
    EXPECT_EQ(a.kind, kFigKindArcCw);
    // The arc's tangent point is on the way from its centre to the fillet's centre, 1000000 of the
    // 1100000 along: 995859 in x and 90909 in y, which gives (1004141, 90909).
    EXPECT_EQ(EndsOf(a), Ends(1004141, 90909, 2000000, 1000000));
    // Trimming an arc changes its end but not its centre or radius.
    EXPECT_EQ(std::make_tuple(a.p.centre.x, a.p.centre.y, a.length), std::make_tuple(2000000, 0, 1000000));
    EXPECT_EQ(std::make_pair(out[2].p.centre.x, out[2].p.centre.y), std::make_pair(904555, 100000));
    EXPECT_EQ(out[2].length, 100000);
  }
}

TEST_F(CornerEdit, AFilletIsRefusedWhenNoneFitsOrASegmentWouldBeTooShort) {
  const FmtXY c{1000000, 0};
  struct Case {
    const char* what;
    FmtXY far1, far2;
  } cases[] = {
      {"straight on", {0, 0}, {2000000, 0}},
      {"a segment 500 long", {899500, 0}, {1000000, 1000000}},
      {"the tangent beyond the line", {950000, 0}, {1000000, 1000000}},
  };
  for (const Case& k : cases) {
    Stored a = AddLine(k.far1, c), b = AddLine(c, k.far2);
    DataPH* p[2] = {a.page, b.page};
    QNFigRec* r[2] = {a.rec, b.rec};
    QNFigRec out[3]{};
    EXPECT_EQ(PdlFilletGeom(ctx, c, p, r, out), 0) << k.what;
  }
}

// The kind depends on the counter-clockwise turn from the first point to the second around m: less
// than 180 degrees gives a counter-clockwise arc, 180 or more a clockwise one. The last case turns
// about 179.4 degrees and so falls just on the other side of the limit.
TEST(FilletArcKind, ATurnOfExactlyHalfACircleIsClockwise) {
  const FmtXY m{0, 0};
  EXPECT_EQ(PdlFilletArcKind(m, {0, -100}, {100, 0}), kFigKindArcCcw) << "a quarter counter-clockwise";
  EXPECT_EQ(PdlFilletArcKind(m, {100, 0}, {0, -100}), kFigKindArcCw) << "three quarters counter-clockwise";
  EXPECT_EQ(PdlFilletArcKind(m, {0, -100}, {0, 100}), kFigKindArcCw) << "exactly half";
  EXPECT_EQ(PdlFilletArcKind(m, {0, -100}, {1, 100}), kFigKindArcCcw) << "just under half";
}

}  // namespace
