/*
 * Tests the step that clears up what has become too short: it deletes short rats and figure lines
 * and replaces strings with short segments by their remaining pieces, and the operation back
 * undoes all this. The tests add records to net 5 and enter them in the object's lists by hand,
 * then Run() passes those lists to the step and keeps the split table, its count and the message
 * flag. The operation back works from the same lists and the table, so it has to come before the
 * table is freed. Results are checked in the records, the list flags, the message boxes and the
 * reports to the other designers.
 */
#include "core/editops/move_multi_minsize.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/base/heap/heap_internal.h"
#include "core/db/store/page_store_internal.h"
#include "core/nets/rats.h"
#include "tests/core/editops/move_multi_fixture.h"
#include "tests/support/test_env.h"

namespace {

using move_multi_test::At;
using select_test::Pt;

// The shortest length that may stay: the figure line of 99 below is deleted, and string segments
// of 10, 40 and 50 count as short.
constexpr int32_t kMin = 100;
const char* const kShortText = "ラインの長さがゼロになるので、この位置へ移動できません。\nオペレーションバックします。\n\n";

// Owns the split table of the last run; TearDown frees it, so a test that frees it itself must set
// table to null and count to 0.
struct MinSize : move_multi_test::MoveMultiDesign {
  SplitLineRec* table = nullptr;
  int32_t count = 0;
  // Starts as neither 0 nor 1, so a run that fails to write it is noticed.
  int32_t shown = -1;

  void SetUp() override {
    MoveMultiDesign::SetUp();
    ENV_SetLineLenMin(env, kMin);
    tolva::test::MsgBoxScript::AllowAll();
  }
  void TearDown() override {
    // Ends a refusal that a failed test may have left on, before anything is taken down.
    DAM_TestFailAfter(kDamFailBlock, -1);
    DDM_MoveSymMulti_FreeSplitTable(table, count);
    tolva::test::MsgBoxScript::Clear();
    MoveMultiDesign::TearDown();
  }
  // Adds a string to net 5 and catches the given points of it.
  At Str(std::initializer_list<Pt> pts, std::initializer_list<int32_t> caught) {
    const At s = NewString(5, pts);
    for (int32_t p : caught) CatchPoint(s, 5, p);
    return s;
  }
  int32_t Run() {
    // Empties the report queue, so that what a test takes afterwards comes from this run only.
    Reports();
    count = DDM_MoveSymMulti_MinSizeLine(nullptr, ctx, obj.sigLineList, obj.qnLineList, obj.ratsList, &table, &shown);
    return count;
  }
  size_t Boxes() { return tolva::test::MsgBoxScript::Shown().size(); }
  // The points of the net's live strings, in page order.
  std::vector<std::vector<std::pair<int32_t, int32_t>>> LiveStrings(int32_t net) {
    std::vector<std::vector<std::pair<int32_t, int32_t>>> out;
    for (const At& a : StringsOf(net)) {
      const SigStringData* s = String(a);
      // A deleted string keeps its place on the page with its status bit set, so StringsOf still
      // returns it and it has to be skipped here.
      if (s->status & kSigStsDeleted) continue;
      out.emplace_back();
      for (int32_t k = 0; k < s->used; ++k) out.back().emplace_back(SigStringPoint(s, k)->x, SigStringPoint(s, k)->y);
    }
    return out;
  }
};

TEST_F(MinSize, ShortRatsAndLinesAreDeletedArcsStayAndTheOperationBackRestoresThem) {
  AddRats(5, 1, 1, {0, 0}, {0, 0});
  AddRats(5, 1, 1, {0, 0}, {500, 0});
  CatchRats(5, 0, kMoveMultiLineStart);
  // The entry comes in with the deleted flag already set, though its rats is 500 long. The step
  // must take the flag off, or the entry would claim a deletion that did not happen.
  CatchRats(5, 1, kMoveMultiLineStart | kMoveMultiShortDeleted);
  const At line = AddFig(1, kFigKindLine, 0, 0, 99, 0);
  // A quarter circle of radius 10, about 16 long and so far below 100, yet arcs are left alone.
  const At arc = AddFig(1, kFigKindArcCcw, 10, 0, 0, 10, {0, 0}, 10);
  Catch(obj.qnLineList, kMoveMultiLineStart, line);
  Catch(obj.qnLineList, kMoveMultiArcStart | kMoveMultiArcEnd, arc);
  // The result counts strings only, so it is 0 here although a rats and a line are deleted.
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(AllRats(5)[0]->status & kSigStsDeleted);
  EXPECT_FALSE(AllRats(5)[1]->status & kSigStsDeleted);
  auto flags = [&](SelectObj* l, int32_t i) { return l->grp[0]->data[i].flags; };
  EXPECT_EQ(flags(obj.ratsList, 0), kMoveMultiLineStart | kMoveMultiShortDeleted);
  EXPECT_EQ(flags(obj.ratsList, 1), kMoveMultiLineStart);
  EXPECT_TRUE(Fig(line)->status & kFigDeleted);
  EXPECT_EQ(flags(obj.qnLineList, 0), kMoveMultiLineStart | kMoveMultiShortDeleted);
  EXPECT_FALSE(Fig(arc)->status & kFigDeleted);
  EXPECT_EQ(flags(obj.qnLineList, 1), kMoveMultiArcStart | kMoveMultiArcEnd);
  // The deletions reach the other designers with the whole records.
  auto r = Reports();
  auto rats = ReportsOf(r, kPageCodeRats);
  ASSERT_EQ(rats.size(), 1u);
  EXPECT_EQ(rats[0].levelOrMode, 1);
  EXPECT_EQ(rats[0].payload.size(), 46u);
  ASSERT_EQ(ReportsOf(r, kPageCodeFigLinePage).size(), 1u);

  // With no strings split, the count is 0 and the table null; the rats and lines come back through
  // their lists alone, and their deleted flags are taken off.
  DDM_MoveSymMulti_Oback(nullptr, ctx, obj.ratsList, obj.qnLineList, 0, nullptr);
  EXPECT_FALSE(AllRats(5)[0]->status & kSigStsDeleted);
  EXPECT_FALSE(Fig(line)->status & kFigDeleted);
  EXPECT_EQ(flags(obj.ratsList, 0), kMoveMultiLineStart);
  EXPECT_EQ(flags(obj.qnLineList, 0), kMoveMultiLineStart);
  r = Reports();
  EXPECT_EQ(ReportsOf(r, kPageCodeRats).size(), 1u);
  EXPECT_EQ(ReportsOf(r, kPageCodeFigLinePage).size(), 1u);
}

TEST_F(MinSize, ShortStringsAreSplitOnceWithOneMessageAndTheOperationBackUndoesIt) {
  // The segments are 1000 and 50 long, so only the second is short. The next string has a single
  // segment of 40, and the third has no short one.
  const At three = Str({{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 1050, 0}}, {1, 2});
  const At two = Str({{kSigPointFirst, 0, 0}, {kSigPointLine, 40, 0}}, {1});
  const At fine = Str({{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}}, {0});
  // Read before the step, to recognise the old string in the reports later.
  const int32_t oldElement = String(three)->elementNo;
  // One row for each string listed, split or not; the string caught at two points has one row.
  ASSERT_EQ(Run(), 3);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(Boxes(), 1u);
  const plat::MessageBoxCall& box = tolva::test::MsgBoxScript::Shown()[0];
  EXPECT_EQ(box.text, kShortText);
  EXPECT_EQ(box.caption, "部品移動");
  EXPECT_EQ(box.type, unsigned(plat::MB_OK | plat::MB_ICONINFORMATION));

  // The three-point string gave way to one string of its first two points.
  EXPECT_EQ(table[0].netNo, 5);
  EXPECT_EQ(table[0].oldPage, three.page);
  EXPECT_EQ(table[0].oldIndex, three.index);
  EXPECT_EQ(table[0].split, 1);
  ASSERT_EQ(table[0].count, 1);
  const At made{table[0].pairs[0].page, table[0].pairs[0].index};
  const SigStringData* piece = String(made);
  ASSERT_NE(piece, nullptr);
  ASSERT_EQ(piece->used, 2);
  EXPECT_EQ(SigStringPoint(piece, 0)->kind, kSigPointFirst);
  EXPECT_EQ(SigStringPoint(piece, 1)->kind, kSigPointLine);
  EXPECT_EQ(SigStringPoint(piece, 1)->x, 1000);
  // The same as the length of the one segment left, from x = 0 to 1000.
  EXPECT_EQ(SigStringPoint(piece, 0)->value, 1000);
  // The piece is numbered in one run: the string n, its points n + 1 and n + 2.
  EXPECT_EQ(SigStringPoint(piece, 0)->elementNo, piece->elementNo + 1);
  EXPECT_EQ(SigStringPoint(piece, 1)->elementNo, piece->elementNo + 2);
  EXPECT_TRUE(String(three)->status & kSigStsDeleted);
  // The two-point string stays; the string without a short segment too.
  for (int i : {1, 2}) {
    const At old = i == 1 ? two : fine;
    // An unsplit string has one pair too, which names the string itself, so the pairs of each row
    // lead to the strings that now stand.
    EXPECT_EQ(table[i].split, 0);
    ASSERT_EQ(table[i].count, 1);
    EXPECT_EQ(table[i].pairs[0].page, old.page);
    EXPECT_EQ(table[i].pairs[0].index, old.index);
    EXPECT_FALSE(String(old)->status & kSigStsDeleted);
  }
  auto strings = ReportsOf(Reports(), kPageCodeSigString);
  ASSERT_EQ(strings.size(), 2u);
  // The new string is announced before the old one is deleted. Its element number field is 0; the
  // number is in the payload, which has 54 bytes for the string and 26 for each of its two points.
  EXPECT_EQ(strings[0].operation, kTzmcRegister);
  EXPECT_EQ(strings[0].subMode, 1);
  EXPECT_EQ(strings[0].levelOrMode, 5);
  EXPECT_EQ(strings[0].elementNo, 0);
  EXPECT_EQ(strings[0].payload.size(), size_t(54 + 26 * 2));
  EXPECT_EQ(strings[1].operation, kTzmcDelete);
  EXPECT_EQ(strings[1].elementNo, oldElement);

  // The new strings are shown held and in use, their points bounding the rect.
  int32_t rect[4] = {INT_MAX, INT_MIN, INT_MIN, INT_MAX};
  DDM_MoveSymMulti_NewSigLine_SetBit(ctx, count, table, 1, 1, rect);
  // Both bits sit on the point that starts the segment; the last point starts none and stays
  // clear. The unsplit string is not marked by this call.
  EXPECT_EQ(SigStringPoint(String(made), 0)->marks & 6, 6);
  EXPECT_EQ(SigStringPoint(String(made), 1)->marks & 6, 0);
  EXPECT_EQ(SigStringPoint(String(two), 0)->marks & 6, 0);
  EXPECT_EQ(rect[0], 0);
  EXPECT_EQ(rect[2], 1000);
  // The rectangle may be null when only the marks are to be cleared.
  DDM_MoveSymMulti_NewSigLine_SetBit(ctx, count, table, 0, 0, nullptr);
  EXPECT_EQ(SigStringPoint(String(made), 0)->marks & 6, 0);

  // Back: the new string goes (deleted and hidden), the old one stands again,
  // whatever page the new one was stored in.
  DDM_MoveSymMulti_Oback(nullptr, ctx, obj.ratsList, obj.qnLineList, count, table);
  EXPECT_EQ(String(made)->status & 3, 3u);
  EXPECT_FALSE(String(three)->status & kSigStsDeleted);
  EXPECT_FALSE(String(two)->status & kSigStsDeleted);
  strings = ReportsOf(Reports(), kPageCodeSigString);
  ASSERT_EQ(strings.size(), 2u);
  // First the piece is deleted, then the old string is sent as an update, since its record was
  // kept all along.
  EXPECT_EQ(strings[0].operation, kTzmcDelete);
  EXPECT_EQ(strings[0].elementNo, String(made)->elementNo);
  EXPECT_EQ(strings[1].operation, kTzmcUpdate);
  EXPECT_EQ(strings[1].elementNo, oldElement);
  EXPECT_EQ(strings[1].levelOrMode, 1);
}

TEST_F(MinSize, TwoSplitStringsShowTheMessageOnce) {
  // Short at the start here (0 to 10), short at the end in the next string (y from 0 to 10), and
  // each caught only at the outer point of its short segment.
  Str({{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}, {kSigPointLine, 1000, 0}}, {0});
  Str({{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 1000, 10}}, {2});
  ASSERT_EQ(Run(), 2);
  EXPECT_EQ(Boxes(), 1u);
  EXPECT_EQ(table[0].split, 1);
  EXPECT_EQ(table[1].split, 1);
  // The first kept its second segment only, the second its first.
  EXPECT_EQ(SigStringPoint(String({table[0].pairs[0].page, table[0].pairs[0].index}), 0)->x, 10);
  EXPECT_EQ(SigStringPoint(String({table[1].pairs[0].page, table[1].pairs[0].index}), 1)->y, 0);
}

TEST_F(MinSize, AFilletCornerThatFitsOncePlainGivesNoMessageAndLeavesTheDesign) {
  // With the fillet, 50 of the second segment stay straight; plain, 150.
  const At s = Str({{kSigPointFirst, 0, 0}, {kSigPointFillet, 1000, 0, 100}, {kSigPointLine, 1000, 150}}, {2});
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(Boxes(), 0u);
  EXPECT_EQ(table[0].split, 0);
  EXPECT_EQ(table[0].pairs[0].page, s.page);
  // The plain corner serves the test of the length only: the string keeps its fillet and radius,
  // and no report goes out.
  EXPECT_EQ(SigStringPoint(String(s), 1)->kind, kSigPointFillet);
  EXPECT_EQ(SigStringPoint(String(s), 1)->value, 100);
  EXPECT_TRUE(ReportsOf(Reports(), kPageCodeSigString).empty());
}

TEST_F(MinSize, WithoutAStringListTheResultIsZeroAndOutOfMemoryGivesMinusOne) {
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(table, nullptr);
  Str({{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}}, {0});
  // Makes memory run out during the step; the switch is turned off right after the run, before
  // anything else needs memory.
  MemTestFailAfter(0);
  const int32_t got = Run();
  MemTestFailAfter(-1);
  EXPECT_EQ(got, -1);
  EXPECT_EQ(table, nullptr);
  // Run() has stored the -1 in count; TearDown must get 0 to go with the null table.
  count = 0;
}

}  // namespace

namespace {

// A store that refuses a new string at any point of the step leaves the
// design as it was before the step (-1): no string half replaced, the strings
// split before taken back, the short rats standing again; the other designers
// are told of every string made and taken back.
TEST_F(MinSize, AStoreRefusingAnywhereInTheStepLeavesTheDesignAsBefore) {
  AddRats(5, 1, 1, {0, 0}, {0, 0});
  CatchRats(5, 0, kMoveMultiLineStart);
  Str({{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 1050, 0}}, {1, 2});
  // The short segment is the middle one, from 1000 to 1050, so two pieces remain: 0 to 1000 and
  // 1050 to 2050. The string above loses its tail and leaves one piece, which makes the 3 expected
  // below.
  Str({{kSigPointFirst, 0, 500}, {kSigPointLine, 1000, 500}, {kSigPointLine, 1050, 500}, {kSigPointLine, 2050, 500}},
      {1, 2});
  const auto before = LiveStrings(5);
  int refusals = 0;
  // Each pass lets the store refuse one request later than the pass before, until the step gets
  // through. Every pass must leave the design unchanged, or the next would start from another one.
  for (int32_t n = 0; n < 100; ++n) {
    SCOPED_TRACE(n);
    DAM_TestFailAfter(kDamFailBlock, n);
    const int32_t got = Run();
    // Turned off before the results are looked at, so that only the step meets the refusal.
    DAM_TestFailAfter(kDamFailBlock, -1);
    const auto reports = ReportsOf(Reports(), kPageCodeSigString);
    // The refusal now comes too late to hit the step, so this pass checks the full split and its
    // way back, and ends the loop.
    if (got != -1) {
      ASSERT_EQ(got, 2);
      EXPECT_EQ(LiveStrings(5).size(), 3u) << "split: one piece, then two";
      DDM_MoveSymMulti_Oback(nullptr, ctx, obj.ratsList, obj.qnLineList, count, table);
      DDM_MoveSymMulti_FreeSplitTable(table, count);
      // The table is already freed; without this TearDown would free it a second time.
      table = nullptr;
      count = 0;
      EXPECT_EQ(LiveStrings(5), before);
      break;
    }
    ++refusals;
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(LiveStrings(5), before);
    EXPECT_FALSE(AllRats(5)[0]->status & kSigStsDeleted);
    for (const TzmcReport& r : reports) {
      if (r.operation != kTzmcRegister) continue;
      // A register report has 0 as its element number, so the string's number is read from the
      // record at the start of the payload and looked for among the deletes.
      const SigStringData* made = reinterpret_cast<const SigStringData*>(r.payload.data());
      bool takenBack = false;
      for (const TzmcReport& d : reports) takenBack = takenBack || (d.operation == kTzmcDelete && d.elementNo == made->elementNo);
      EXPECT_TRUE(takenBack) << "string " << made->elementNo;
    }
    Reports();
  }
  // With at least two refusals, the step was also stopped at a later request than its first, where
  // there can be work to take back.
  EXPECT_GE(refusals, 2) << "the store was met more than once";
}

}  // namespace
