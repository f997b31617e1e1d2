/*
 * Moves a picked trace segment sideways on small boards and checks what becomes of the strings,
 * vias, rats, tapers, repaints and reports. A test lays out its objects, puts the picked segment
 * into the line selection and lets the connect catch add what joins it. The move then works from
 * these three selections, so the objects must exist before the catch and the catch must come
 * before the move. Where no segment gets too short the points change in place; otherwise new
 * strings replace the old ones and both stay in the selection, so that an operation back can swap
 * them. The last two tests run with the real-time check switched on.
 */
#include "core/editops/parallel_move.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/editops/parallel_move_check.h"
#include "core/tables/defvia_table.h"
#include "tests/core/editops/parallel_move_fixture.h"
#include "tests/core/editops/rt_board_fixture.h"
#include "tests/support/recording_sink.h"
#include "tests/support/test_env.h"

namespace {

using pmv_test::StrAt;
using route_board::Bytes;
using route_board::Head;
using route_board::ReportHead;

// The joints of the picked segment. A move by (0, 1000) takes them to (0, 1000) and (10000, 1000),
// the points that most expectations repeat.
constexpr FmtXY kA{0, 0}, kB{10000, 0};
// Says that the defined via table has no flash, so no connection can be made. It is the text the
// message box is expected to show.
constexpr char kNoFlash[] = "定義ＶＩＡ表にフラッシュの設定が無いので接続できません";

// As a pair, so that one expectation compares both coordinates and prints them when they differ.
std::pair<int32_t, int32_t> Xy(FmtXY p) { return {p.x, p.y}; }

// Net 1 on level 1: the picked string A (0, 0) - B (10000, 0), t1 ending at A
// and t2 starting at B.
struct ParallelMove : pmv_test::Board {
  // The tests read the replacements of these three at entries 3, 4 and 5 of the line selection, in
  // this order.
  StrAt picked, t1, t2;
  // One end of first has to lie on A and one end of second on B, or there is nothing to join at
  // that point. Which end it is does not matter: first ends at A in some tests and starts there in
  // others.
  void Build(std::vector<FmtXY> first, std::vector<FmtXY> second, int16_t level = 1) {
    picked = Str(1, level, {kA, kB});
    t1 = Str(1, level, first);
    t2 = Str(1, level, second);
  }
  // Vias and tapers a test needs must be on the board before this call. The reports are drained at
  // the end, so that a later Reports() holds those of the move alone.
  void Catch() {
    Pick({{picked, 0}});
    ASSERT_EQ(Connect(), 1);
    Reports();
  }
  // The 0 before operationBack keeps the real-time check off; the checked tests at the end pass 1
  // there.
  int Run(FmtXY d, int operationBack = 0) {
    return DDM_ParallelMoveLine_Move(ctx, EditSink_Members(), view, 1, lines, rats, vias, d.x, d.y, 0, operationBack);
  }
  bool Deleted(StrAt a) { return S(a)->status & kSigStsDeleted; }
  // Valid only after a move that rebuilt the strings: with three strings caught, entries from 3 on
  // do not exist before that.
  StrAt Replacement(int32_t c) { return {PmvEntry(lines, c).pageNo, PmvEntry(lines, c).index}; }
};

// Each joined string grows from 5000 to 6000, far above the minimum length of 10, so no point has
// to go and the three strings are edited in place.
TEST_F(ParallelMove, WithoutCollapseEachStringMovesItsJointWithLengthsAndTapers) {
  Build({{0, -5000}, kA}, {kB, {10000, -5000}});
  AddTaper(t1, 1, kTaperStsAtSecond);
  Catch();
  ASSERT_EQ(DDM_ParallelMoveLine_Check(ctx, view, 1, lines, vias, 0, 1000), 1);
  // Receive the ends of the picked segment after the offset.
  FmtXY s{}, e{};
  ASSERT_EQ(DDM_ParallelMoveLine_CheckOrMove(ctx, EditSink_Members(), view, 1, 1, lines, vias, 0, 1000, &s, &e, 0, 0), 1);
  EXPECT_EQ(Xy(s), Xy({0, 1000}));
  EXPECT_EQ(Xy(e), Xy({10000, 1000}));
  EXPECT_EQ(Xy(P(picked, 0)), Xy({0, 1000}));
  EXPECT_EQ(Xy(P(picked, 1)), Xy({10000, 1000}));
  EXPECT_EQ(Xy(P(t1, 0)), Xy({0, -5000}));
  EXPECT_EQ(Xy(P(t1, 1)), Xy({0, 1000}));
  EXPECT_EQ(Xy(P(t2, 0)), Xy({10000, 1000}));
  // The first point carries the new length: from y = -5000 to y = 1000 is 6000 for both joined
  // strings.
  EXPECT_EQ(SigStringPoint(S(t1), 0)->value, 6000);
  EXPECT_EQ(SigStringPoint(S(t2), 0)->value, 6000);
  // The string's extent has to follow its points; it was 0 before the move.
  EXPECT_EQ(S(picked)->maxy, 1000);
  // The taper sits on the joint and points back along t1. Its pad and centre move with the joint,
  // while its far end stays on the point that does not move.
  const SigTaper* t = Taper(t1, 1, kTaperStsAtSecond);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Xy({t->padX, t->padY}), Xy({0, 1000}));
  EXPECT_EQ(Xy({t->cx, t->cy}), Xy({0, 1000}));
  EXPECT_EQ(Xy({t->farX, t->farY}), Xy({0, -5000}));
  EXPECT_EQ(Count(lines), 3);  // nothing replaced
  EXPECT_TRUE(Reports().empty());

  PmvEntry(lines, 0).flags |= kPmvMoved;  // operation back by the opposite offset
  ASSERT_EQ(DDM_ParallelMoveLine_CheckOrMove(ctx, EditSink_Members(), view, 1, 1, lines, vias, 0, -1000, &s, &e, 0, 1), 1);
  EXPECT_EQ(Xy(P(picked, 0)), Xy(kA));
  EXPECT_EQ(Xy(P(t1, 1)), Xy(kA));
  EXPECT_EQ(Xy(P(t2, 0)), Xy(kB));
}

// t1 leaves A upwards to (0, 1000) and then turns left. Moving A by (0, 1000) puts it on t1's
// second point, which leaves a segment of length 0, below the minimum of 10. The strings are then
// rebuilt as new ones, including picked and t2, which do not collapse themselves.
TEST_F(ParallelMove, ACollapseReplacesTheStringsAndAnOperationBackSwapsThem) {
  Build({kA, {0, 1000}, {-5000, 1000}}, {kB, {10000, -5000}});
  Catch();
  ASSERT_EQ(DDM_ParallelMoveLine_Check(ctx, view, 1, lines, vias, 0, 1000), 1);
  ASSERT_EQ(Run({0, 1000}), 1);
  ASSERT_EQ(Count(lines), 6);
  // The originals may keep other flags, so only the replaced bits are compared; a replacement
  // entry has to carry its one flag and nothing else.
  for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(Flags(lines, c) & kPmvReplaced, kPmvReplaced);
  for (int32_t c = 3; c < 6; ++c) EXPECT_EQ(Flags(lines, c), kPmvReplacement);
  for (StrAt a : {picked, t1, t2}) EXPECT_EQ(S(a)->status & 3u, 3u);
  const StrAt np = Replacement(3), n1 = Replacement(4), n2 = Replacement(5);
  ASSERT_EQ(S(np)->used, 2);
  EXPECT_EQ(Xy(P(np, 0)), Xy({0, 1000}));
  EXPECT_EQ(Xy(P(np, 1)), Xy({10000, 1000}));
  ASSERT_EQ(S(n1)->used, 2);  // the doubled point is dropped
  EXPECT_EQ(Xy(P(n1, 0)), Xy({0, 1000}));
  EXPECT_EQ(Xy(P(n1, 1)), Xy({-5000, 1000}));
  // Whichever of the two points at (0, 1000) stays, it now starts the string and must be of the
  // first kind, although t1's own point there was a line point.
  EXPECT_EQ(SigStringPoint(S(n1), 0)->kind, kSigPointFirst);
  EXPECT_EQ(Xy(P(n2, 0)), Xy({10000, 1000}));
  EXPECT_EQ(Xy(P(t1, 0)), Xy(kA));  // the replaced strings stay as they were

  // Three registrations, then two updates for each of the three replaced strings: 3 + 3 * 2 = 9.
  auto r = Reports();
  ASSERT_EQ(r.size(), 9u);
  const StrAt made[] = {np, n1, n2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Head(r[size_t(i)]), (ReportHead{kTzmcRegister, kPageCodeSigString, 1, 1, S(made[i])->elementNo, 0, 0, 0}));
    // A two-point string gives 54 + 26 * 2 = 106 bytes.
    EXPECT_EQ(r[size_t(i)].payload.size(), 54u + 26u * 2);
    // The string and its first point must not share an element number.
    EXPECT_NE(S(made[i])->elementNo, SigStringPoint(S(made[i]), 0)->elementNo);
  }
  // The updates come in pairs at 3, 5 and 7, one pair for each replaced string.
  for (size_t i = 3; i < 9; i += 2) {
    EXPECT_EQ(r[i].operation, kTzmcUpdate);
    EXPECT_EQ(r[i].subMode, 2);
    EXPECT_EQ(r[i + 1].subMode, 0);
  }

  // Each operation back in these tests sets this flag on entry 0 before the call.
  PmvEntry(lines, 0).flags |= kPmvMoved;
  ASSERT_EQ(Run({0, -1000}, 1), 1);
  // The originals never left their old coordinates, so bringing them back to life is enough to
  // restore the board; the replacements take over the deleted state.
  for (StrAt a : {picked, t1, t2}) EXPECT_FALSE(Deleted(a));
  for (StrAt a : {np, n1, n2}) EXPECT_TRUE(Deleted(a));
  for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(Flags(lines, c) & (kPmvReplaced | kPmvReplacement), 0);
  for (int32_t c = 3; c < 6; ++c) EXPECT_EQ(Flags(lines, c), kPmvReplaced);
  // Six strings change their state, with two updates each: 6 * 2 = 12.
  EXPECT_EQ(Reports().size(), 12u);
  EXPECT_EQ(Xy(P(picked, 0)), Xy(kA));
}

// A move that rebuilds strings tells its sink alone: each new string after
// its copied tapers, then each replaced string marked deleted (as it stood,
// then as it stands); the release tells the replaced strings' tapers gone.
TEST_F(ParallelMove, ARebuildingMoveAndItsReleaseTellTheirSinkAlone) {
  Build({kA, {0, 1000}, {-5000, 1000}}, {kB, {10000, -5000}});
  // The taper lies on t2's far end, which does not move, yet the rebuilt string needs a copy of
  // it.
  AddTaper(t2, 1, kTaperStsAtSecond);
  Catch();
  tolva::test::RecordingSink sink;
  ASSERT_EQ(DDM_ParallelMoveLine_Move(ctx, sink, view, 1, lines, rats, vias, 0, 1000, 0, 0), 1);
  EXPECT_TRUE(Reports().empty()) << "the members heard it besides the sink";
  // Gives the kind, the code in hex, the sub mode, the level and the element number. The level is
  // fixed at 1, where all strings of this test lie.
  auto note = [](char kind, uint32_t code, int sub, const SigStringData* s) {
    char line[80];
    std::snprintf(line, sizeof line, "%c:%x:%d/1:%d", kind, code, sub, s->elementNo);
    return std::string(line);
  };
  const StrAt np = Replacement(3), n1 = Replacement(4), n2 = Replacement(5);
  const SigTaper* copied = Taper(n2, 1, kTaperStsAtSecond);
  ASSERT_NE(copied, nullptr);
  char taper[80];
  std::snprintf(taper, sizeof taper, "a:%x:0/1:%d", kPageCodeSigTaper, copied->elementNo);
  // Compared in order: three new strings, one copied taper and 3 * 2 state changes make ten lines.
  const std::vector<std::string> moved = {
      note('a', kPageCodeSigString, 1, S(np)), note('a', kPageCodeSigString, 1, S(n1)), taper,
      note('a', kPageCodeSigString, 1, S(n2)), note('c', kPageCodeSigString, 2, S(picked)),
      note('u', kPageCodeSigString, 0, S(picked)), note('c', kPageCodeSigString, 2, S(t1)),
      note('u', kPageCodeSigString, 0, S(t1)), note('c', kPageCodeSigString, 2, S(t2)),
      note('u', kPageCodeSigString, 0, S(t2))};
  EXPECT_EQ(sink.told, moved);
  tolva::test::RecordingSink released;
  // Read before the release, because the record cannot be looked up afterwards.
  const int32_t gone = Taper(t2, 1, kTaperStsAtSecond)->elementNo;
  EXPECT_EQ(DDM_ParallelMoveLine_DeleteStringTapaer(ctx, released, lines), 1);
  EXPECT_TRUE(Reports().empty());
  std::snprintf(taper, sizeof taper, "d:%x:0/1:%d", kPageCodeSigTaper, gone);
  EXPECT_EQ(released.told, std::vector<std::string>{taper});
}

// The release goes by which strings are deleted at that moment. After a plain move these are the
// originals, after an operation back the replacements, and the live set must keep its taper in
// both cases.
TEST_F(ParallelMove, TheReleaseTakesOnlyTheTapersOfDeletedStrings) {
  for (bool back : {false, true}) {
    SCOPED_TRACE(back);
    // A fresh board for each pass, so that the second does not meet the strings of the first. The
    // pair stays balanced with the SetUp and TearDown that gtest runs itself.
    TearDown();
    SetUp();
    Build({kA, {0, 1000}, {-5000, 1000}}, {kB, {10000, -5000}});
    AddTaper(t2, 1, kTaperStsAtSecond);
    Catch();
    ASSERT_EQ(Run({0, 1000}), 1);
    const StrAt n2 = Replacement(5);
    ASSERT_NE(Taper(n2, 1, kTaperStsAtSecond), nullptr);  // a copy of its own
    // With a shared page, releasing the taper of one string would take it from the other as well.
    EXPECT_NE(SigStringPoint(S(n2), 1)->taperPage, SigStringPoint(S(t2), 1)->taperPage);
    EXPECT_EQ(Xy({Taper(n2, 1, kTaperStsAtSecond)->farX, Taper(n2, 1, kTaperStsAtSecond)->farY}), Xy({10000, 1000}));
    if (back) {
      PmvEntry(lines, 0).flags |= kPmvMoved;
      ASSERT_EQ(Run({0, -1000}, 1), 1);
    }
    EXPECT_EQ(DDM_ParallelMoveLine_DeleteStringTapaer(ctx, EditSink_Members(), lines), 1);
    const StrAt live = back ? t2 : n2, gone = back ? n2 : t2;
    EXPECT_NE(Taper(live, 1, kTaperStsAtSecond), nullptr);
    EXPECT_EQ(Taper(gone, 1, kTaperStsAtSecond), nullptr);
    // The reference has to be cleared too, or the point would still name a taper that is gone.
    EXPECT_TRUE(IsPagenoEmpty(SigStringPoint(S(gone), 1)->taperPage));
  }
}

TEST_F(ParallelMove, AGeneratedViaIsRenumberedAtItsNewPlaceAndReported) {
  Build({{0, -5000}, kA}, {kB, {10000, -5000}});
  SigVia* via = Via(1, Plain(), 0, 0);
  // Kept by value, since the old number is needed once the record has changed.
  const SigVia before = *via;
  Catch();
  ASSERT_EQ(Count(vias), 1);
  ASSERT_EQ(Run({0, 1000}), 1);
  via = PmvEntryVia(ctx, PmvEntry(vias, 0));
  EXPECT_EQ(Xy({via->x, via->y}), Xy({0, 1000}));
  EXPECT_NE(via->viaNo, before.viaNo);
  const auto r = Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 1, 1, 1, 0, 1, 0}));
  // The payload holds the new position together with the old number, so the expected bytes are
  // built from the moved via with its former number put back.
  SigVia old = *via;
  old.viaNo = before.viaNo;
  EXPECT_EQ(r[0].payload, Bytes(old));
}

// Neither via can get a new number, yet one box is expected for both, and the failure does not
// stop either of them from moving.
TEST_F(ParallelMove, AViaWithoutAFlashKeepsItsNumberButEveryViaMoves) {
  for (int k = 0; k < 4; ++k) SetDefViaApt(1, 2, k, 0);  // defined via 1 has no pad on level 2
  Build({{0, -5000}, kA}, {kB, {10000, -5000}}, 2);
  const int32_t row = Plain();
  Via(1, row, 0, 0);
  Via(1, row, 10000, 0);
  Catch();
  ASSERT_EQ(Count(vias), 2);
  ASSERT_EQ(Run({0, 1000}), 1);
  ExpectOneBox(kNoFlash, "ＶＩＡ番号更新", plat::MB_ICONHAND);
  const SigVia* v0 = PmvEntryVia(ctx, PmvEntry(vias, 0));
  const SigVia* v1 = PmvEntryVia(ctx, PmvEntry(vias, 1));
  EXPECT_EQ(Xy({v0->x, v0->y}), Xy({0, 1000}));
  EXPECT_EQ(Xy({v1->x, v1->y}), Xy({10000, 1000}));
  EXPECT_EQ(v0->viaNo, row);
  EXPECT_EQ(v1->viaNo, row);
}

// The first rats starts at joint A and the second ends at joint B, which covers both ends; the
// ends away from the joints must stay.
TEST_F(ParallelMove, RatsEndsAtTheJointsFollow) {
  picked = Str(1, 1, {kA, kB});
  AddRats(1, kA, {-5000, 0});
  AddRats(1, {15000, 0}, kB);
  Catch();
  ASSERT_EQ(Run({0, 1000}), 1);
  const Rats* r0 = PmvEntryRats(ctx, PmvEntry(rats, 0));
  const Rats* r1 = PmvEntryRats(ctx, PmvEntry(rats, 1));
  EXPECT_EQ(Xy({r0->x1, r0->y1}), Xy({0, 1000}));
  EXPECT_EQ(Xy({r0->x2, r0->y2}), Xy({-5000, 0}));
  EXPECT_EQ(Xy({r1->x2, r1->y2}), Xy({10000, 1000}));
  // With the first rats deleted the call gives up and returns 0, and the second, though live,
  // keeps its place.
  PmvEntryRats(ctx, PmvEntry(rats, 0))->status |= kSigStsDeleted;
  EXPECT_EQ(DDM_ParallelMoveLine_ConnectRatsMove(ctx, rats, 5, 5, 6, 6), 0);
  EXPECT_EQ(PmvEntryRats(ctx, PmvEntry(rats, 1))->x2, 10000);
}

TEST_F(ParallelMove, TheDisplayMarksAndRepaintsTheSelection) {
  Build({{0, -5000}, kA}, {kB, {10000, -5000}});
  Catch();
  // The result is dropped on purpose: this clears earlier paints, so that the 3 below counts those
  // of the display alone.
  port.Paints();
  DDM_ParallelMoveLine_Disp(ctx, view, 1, lines, 1, 1, 0);
  // The arguments 1, 1 set both bits of 0x6; the next test passes 1, 0 and finds 0x2 alone.
  EXPECT_EQ(SigStringPoint(S(picked), 0)->marks & 0x6, 0x6);
  EXPECT_EQ(SigStringPoint(S(t1), 0)->marks & 0x6, 0x6);
  EXPECT_EQ(port.Paints().size(), 3u);
  DDM_ParallelMoveLine_Disp(ctx, view, 1, lines, 0, 0, 0);
  EXPECT_EQ(SigStringPoint(S(picked), 0)->marks & 0x6, 0);
}

TEST_F(ParallelMove, AfterARebuildTheDisplayShowsTheReplacementsWhole) {
  Build({kA, {0, 1000}, {-5000, 1000}}, {kB, {10000, -5000}});
  Catch();
  ASSERT_EQ(Run({0, 1000}), 1);
  port.Paints();
  DDM_ParallelMoveLine_Disp(ctx, view, 1, lines, 1, 0, 0);
  // A replacement entry stands for its whole string, so each point is looked at and not just one
  // segment.
  for (int32_t c = 3; c < 6; ++c) {
    const SigStringData* s = S(Replacement(c));
    for (int32_t i = 0; i < s->used; ++i) EXPECT_EQ(SigStringPoint(s, i)->marks & 0x6, 0x2);
  }
  EXPECT_EQ(SigStringPoint(S(t1), 0)->marks & 0x6, 0);  // a replaced string is left
  EXPECT_EQ(port.Paints().size(), 3u);  // one segment per two-point replacement
}

// The routed board of the real-time check: net 1's segment picked along a
// pick line, joined by bends at both ends; net 2 lies where it goes.
struct ParallelMoveChecked : rt_board::BoardDesign {
  static constexpr int32_t kMm = 100000;
  SelectObj *lines = nullptr, *rats = nullptr, *vias = nullptr;
  void SetUp() override {
    BoardDesign::SetUp();
    board.AddString(1, 1, {{0, 0}, {kMm, 0}});
    board.AddString(1, 1, {{0, -kMm}, {0, 0}});
    board.AddString(1, 1, {{kMm, 0}, {kMm, -kMm}});
    // Net 2 runs at y = 220000 from x = 20000 to 80000. A move by 2 * kMm brings the picked line
    // to y = 200000, 20000 below it, which is close enough for a finding.
    board.AddString(2, 1, {{kMm / 5, 2 * kMm + kMm / 5}, {kMm * 4 / 5, 2 * kMm + kMm / 5}});
    // The pick line runs up x = 50000 and crosses the segment at (50000, 0), clear of the bends at
    // x = 0 and x = 100000.
    lines = DDM_ParallelMoveLine_LineCatchFromLine(ctx, nullptr, kMm / 2, -kMm / 2, kMm / 2, kMm / 2);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(DDM_ParallelMoveLine_CatchLineCheck(ctx, lines), 1);
    // The other fixture gives its picked entries this flag in Entry(); a selection made from a
    // pick line gets it here, before the connect catch.
    PmvEntry(lines, 0).flags |= kPmvFirstOfString;
    ASSERT_EQ(DDM_ParallelMoveLine_ConnectCatch(ctx, lines, 0, &rats, &vias), 1);
    ASSERT_EQ(PmvCount(lines), 3);
  }
  void TearDown() override {
    // A selection can still be null when SetUp stopped at a failed assertion.
    for (SelectObj* s : {lines, rats, vias})
      if (s) DDM_SelectObjFree(ctx, s);
    BoardDesign::TearDown();
  }
};

// A finding does not stop the move: it still returns 1, and the beep is the only sign, as no list
// is kept.
TEST_F(ParallelMoveChecked, TheSingleLineMoveBeepsAtAFinding) {
  const size_t beeps = tolva::test::Beeps().size();
  FmtXY s{}, e{};
  ASSERT_EQ(DDM_ParallelMoveLine_CheckOrMove(ctx, EditSink_Members(), nullptr, 1, 1, lines, vias, 0, 2 * kMm, &s, &e, 1, 0), 1);
  ASSERT_GT(tolva::test::Beeps().size(), beeps);
  EXPECT_EQ(tolva::test::Beeps()[beeps], 0x30u);
  // Starts at -1 so that the 0 below is known to come from the call.
  int32_t count = -1;
  EXPECT_EQ(DDM_ParallelMoveLineDrcDataGet(&count), nullptr);
  EXPECT_EQ(count, 0);
}

// Here the move stays silent and keeps the moved lines for its caller: three strings of one
// segment each give a count of 3.
TEST_F(ParallelMoveChecked, TheMultiLineMoveCollectsOneLinePerLiveSegment) {
  const size_t beeps = tolva::test::Beeps().size();
  ASSERT_EQ(DDM_ParallelMoveLine_Move(ctx, EditSink_Members(), nullptr, 1, lines, rats, vias, 0, 2 * kMm, 1, 0), 1);
  EXPECT_EQ(tolva::test::Beeps().size(), beeps);
  int32_t count = 0;
  DDMLHead* list = DDM_ParallelMoveLineDrcDataGet(&count);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(count, 3);
  const DDMLRec& first = DDML_Records(list)[0];
  EXPECT_EQ(first.level, 1);
  EXPECT_EQ(first.fig.kind, kFigKindLine);
  EXPECT_EQ(first.fig.lgNet, 1);
  EXPECT_EQ(first.fig.u.ends.y1, 2 * kMm);
  // The fetched list is freed by whoever asked for it; the clear then makes the next request
  // return null.
  MemFree(nullptr, list, nullptr);
  DDM_ParallelMoveLineDrcDataClear();
  EXPECT_EQ(DDM_ParallelMoveLineDrcDataGet(&count), nullptr);
  // The checked move leaves convSwitch at 1 on each string until the work clear resets it and
  // returns how many strings it handled.
  for (int32_t c = 0; c < 3; ++c)
    EXPECT_EQ(PmvStringAt(ctx, PmvEntry(lines, c).pageNo, PmvEntry(lines, c).index)->convSwitch, 1);
  EXPECT_EQ(DDM_ParallelMoveLine_DrcWorkClear(ctx, nullptr, 1, lines), 3);
  for (int32_t c = 0; c < 3; ++c)
    EXPECT_EQ(PmvStringAt(ctx, PmvEntry(lines, c).pageNo, PmvEntry(lines, c).index)->convSwitch, 0);
}

}  // namespace
