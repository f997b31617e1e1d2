// The three text searches and the picks, box picks and marks built on them,
// on a view of one unit a pixel, and the walks over marked texts.
#include "editor/parts/text_pick.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/heap/heap.h"
#include "core/db/store/page_lists.h"
#include "core/select/kind_pick_index.h"
#include "core/tables/level_table.h"
#include "editor/parts/text_marked.h"
#include "editor/parts/text_pick_list.h"
#include "tests/editor/parts/text_test_fixture.h"

namespace {

// Checks which texts the editable, any and level searches find, and what picks, box picks and
// marks do with them. Box() makes texts with exact corners, so that a test can work out which ones
// a point or box touches. Single picks share a search position that lasts from call to call, while
// marks are status bits in the records, which Marked() collects by walking the text pages. Taken()
// frees the list it reads, so a list must not be used after it.
struct TextPick : tolva::test::TextFixture {
  void Lock(int16_t level) { TLV_SetLevStatus(TLV_Get_TlvClass(), level, kLevStatusLock); }
  // Tests for any of the given bits and does not leave out deleted texts. The numbers come in walk
  // order, so some tests sort them first.
  std::vector<int32_t> Marked(uint32_t bits) {
    std::vector<int32_t> out;
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) {
      if (t.status & bits) out.push_back(t.elementNo);
      return true;
    });
    return out;
  }
};

TEST_F(TextPick, ClicksOnOverlappingTextsCycleInPageOrder) {
  const int32_t a = Box(1, 0, 0, 40, 20), b = Box(1, 10, 0, 40, 20), c = Box(1, 20, 0, 40, 20);
  // The fourth text inserted. The fixture starts the element counter at 100, so this one is number
  // 104 in the checks below.
  Box(1, 100, 100, 10, 10);  // elsewhere
  std::vector<int32_t> order;
  // The point (30, 10) lies in all three boxes. Each pick goes on from the text found before, and
  // the fourth wraps round to the first.
  for (int i = 0; i < 4; ++i) order.push_back(Taken(PdtPick(30, 10)).at(0));
  EXPECT_EQ(order, (std::vector<int32_t>{a, b, c, a}));
  EXPECT_TRUE(Taken(PdtPick(-50, -40)).empty());
  // A lone text is found on every click.
  EXPECT_EQ(Taken(PdtPick(105, 105)), (std::vector<int32_t>{104}));
  EXPECT_EQ(Taken(PdtPick(105, 105)), (std::vector<int32_t>{104}));
}

TEST_F(TextPick, ABoxPicksEveryTouchedTextOnceFromAnyPosition) {
  const int32_t a = Box(1, 0, 0, 40, 20), b = Box(2, 30, 30, 40, 20), c = Box(1, 60, -40, 10, 10);
  Box(1, 90, 40, 5, 5);  // outside
  const int32_t big = Box(2, -1000, -1000, 2000, 2000);
  for (int start = 0; start < 4; ++start) {
    SCOPED_TRACE(start);
    // The point (65, -35) touches both the small third text and the big one, so repeated picks
    // leave the search at different places before the box pick. The result must not depend on
    // that.
    for (int i = 0; i < start; ++i) Taken(PdtPick(65, -35));  // moves the shared position
    auto got = Taken(PdtBoxPickList(35, -35, 75, 35));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int32_t>{a, b, c, big})) << "the big text holds the whole box";
  }
  EXPECT_TRUE(Taken(PdtBoxPickList(5000, 5000, 5100, 5100)).empty());
}

TEST_F(TextPick, ARegistrationBoxPickCutsEachTextIntoPieces) {
  const int32_t longText = Put(1, "ABABABABABABABABABAB", 0, 0), shortText = Put(2, "IB", 0, 50);
  ElemPickList* list = PdtBoxPickListRegist(-10, -10, 1000, 100);
  ASSERT_NE(list, nullptr);
  std::vector<int> counts;
  std::vector<DataPH*> pages;
  for (int32_t i = 0; i < list->count; ++i) {
    // In this kind of list, pins points to a piece made for the list and not to the record in the
    // page.
    counts.push_back(reinterpret_cast<TextRec*>(list->entries[i].pins)->count);
    pages.push_back(list->entries[i].part);
  }
  std::sort(counts.begin(), counts.end());
  // The 20 characters of the long text are cut into pieces of 13 and 7; the text of 2 stays in one
  // piece.
  EXPECT_EQ(counts, (std::vector<int>{2, 7, 13}));
  EXPECT_EQ(Rec(longText).count, 20) << "the text itself stays whole";
  EXPECT_EQ(Rec(shortText).count, 2);
  // The pieces are blocks of their own, freed with the list.
  for (int32_t i = 0; i < list->count; ++i)
    if (i == 0 || list->entries[i].part != list->entries[i - 1].part) MemFree(nullptr, list->entries[i].pins, "test");
  // The list goes last because the loop above still reads its entries. Pieces of one text share a
  // block, so the loop frees only at the first entry of each run with the same part.
  MemFree(nullptr, list, "test");
}

TEST_F(TextPick, TheSearchKindsDifferOnLevelsAndEmptyTexts) {
  Lock(2);
  // Inserted in this order so that the expected lists below are already in rising element number,
  // as the sorted results are. Level 3 is hidden by the fixture.
  const int32_t shown = Box(1, 0, 0, 10, 10), hidden = Box(3, 0, 0, 10, 10), locked = Box(2, 0, 0, 10, 10);
  struct Case {
    const char* what;
    int32_t (*mark)(int, int16_t, int32_t, int32_t, int32_t, int32_t, uint32_t);
    std::vector<int32_t> found;
  } cases[] = {
      {"editable: shown and unlocked", PdtBoxMark, {shown}},
      {"any: shown, locked too", PdtBoxMarkAny, {shown, locked}},
      {"level: every level", PdtBoxMarkLevel, {shown, hidden, locked}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A level argument of 0 sets no filter, and the last argument is the status bit given to the
    // texts found. The return value is their number.
    EXPECT_EQ(c.mark(1, 0, -5, -5, 5, 5, 4), int32_t(c.found.size()));
    auto got = Marked(4);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.found);
  }
  EXPECT_EQ(PdtBoxMarkLevel(1, 3, -5, -5, 5, 5, 4), 1) << "a level filter";
  // The call before marked all three texts with this bit. Only one has it now, so a first argument
  // of 1 drops the earlier marks.
  EXPECT_EQ(Marked(4), std::vector<int32_t>{hidden});
}

TEST_F(TextPick, ATextWithoutCharactersIsDeletedAndReportedByTwoSearches) {
  struct Case {
    const char* what;
    int32_t (*mark)(int, int16_t, int32_t, int32_t, int32_t, int32_t, uint32_t);
    bool deleted;
  } cases[] = {
      {"editable", PdtBoxMark, true},
      {"level", PdtBoxMarkLevel, true},
      {"any: tested like any text", PdtBoxMarkAny, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t no = Box(1, 0, 0, 10, 10);
    Rec(no).count = 0;
    Reports();
    // The editable and level searches delete the emptied text as they meet it and do not count it;
    // the any search marks it and leaves it in place.
    EXPECT_EQ(c.mark(0, 0, -5, -5, 5, 5, 4), c.deleted ? 0 : 1);
    EXPECT_EQ((Rec(no).status & kTextDeleted) != 0, c.deleted);
    EXPECT_EQ(Reports(), c.deleted ? std::vector<std::string>{"2:" + std::to_string(no)} : std::vector<std::string>{});
    // Takes this round's text out of the way, as the any search leaves it alive and it would be
    // counted in a later round.
    Rec(no).status |= kTextDeleted;
  }
}

TEST_F(TextPick, BusyTextsAreNeverFound) {
  // Each status is assigned whole, so every text is kept out by just one of the three bits.
  for (uint32_t busy : {kTextDeleted, kTextInUse, kTextHeld}) Rec(Box(1, 0, 0, 10, 10)).status = busy;
  EXPECT_TRUE(Taken(PdtPickAny(5, 5)).empty());
  EXPECT_EQ(PdtBoxMarkLevel(1, 0, -5, -5, 5, 5, 4), 0);
}

TEST_F(TextPick, MarkedTextsAreReservedDrawnAndCleared) {
  const int32_t a = Box(1, 0, 0, 10, 10), b = Box(1, 20, 0, 10, 10);
  Box(1, 40, 0, 10, 10);
  Rec(a).status |= 1;
  Rec(b).status |= 1 | kTextDeleted;
  Reports();
  PdtSetEditFlagsMarked(1, 1, 1);
  // One report of operation 4 goes out for each marked text, then a single flush for them all.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + std::to_string(a), "4:" + std::to_string(b), "3:flush"}))
      << "deleted ones too";
  EXPECT_EQ(Rec(a).status & (kTextInUse | kTextHeld), kTextInUse | kTextHeld);
  PdtSetEditFlagsMarked(0x80, 0, 0);
  EXPECT_EQ(Reports(), std::vector<std::string>{"3:flush"}) << "none marked: the flush alone";

  // In use draws as mode 0 (painted out) whatever the mode asked.
  dc.Clear();
  Rec(b).status &= ~kTextDeleted;
  // Now only the first text is in use. It draws in colour 0, while the second draws in colour 2 as
  // mode 1 asks.
  Rec(b).status &= ~kTextInUse;
  EXPECT_EQ(PdtDrawMarked(1, 1), 2);
  const std::string copy = std::to_string(plat::R2_COPYPEN);
  EXPECT_EQ(Strokes(), (std::vector<std::string>{"colour 0 rop " + copy, "colour 2 rop " + copy}));

  Rec(a).work = 7;
  // Clears the mark but keeps the work field; PdtClearFlagsAndLink below sets that field to 0 as
  // well.
  PdtClearFlagsAll(1);
  EXPECT_TRUE(Marked(1).empty());
  EXPECT_EQ(Rec(a).work, 7);
  Rec(a).status |= 2;
  PdtClearFlagsAndLink(2);
  EXPECT_EQ(Rec(a).work, 0);
}

TEST_F(TextPick, BoxMarkByLayerTakesTheSilkLevelsOfTheLayer) {
  SetLevel(4, 7, 5);
  SetLevel(5, 7, 5);
  SetLevel(6, 7, 2);  // not silk
  SetLevel(7, 8, 5);  // another layer
  SetLevel(8, 7, 5);  // not checked
  // Level 8 is left without the flag. Levels 6, 7 and 8 thus each fail a single condition, which
  // shows that all three are needed.
  for (int k : {4, 5, 6, 7}) tables2_test::Put<uint32_t>(Level(k), 24, kLevFlagDrc);
  const int32_t s4 = Box(4, 0, 0, 10, 10), s5 = Box(5, 0, 0, 10, 10);
  Box(6, 0, 0, 10, 10);
  Box(7, 0, 0, 10, 10);
  Box(8, 0, 0, 10, 10);
  EXPECT_EQ(PdtBoxMarkByLayer(1, 5, -5, -5, 5, 5, 8), 2);
  EXPECT_EQ(Marked(8), (std::vector<int32_t>{s4, s5}));
}

// Texts over many pages, picked through the picks' index of the text pages:
// each write between two picks (a text moved in place, a text emptied, texts
// added on new pages) is seen by the next pick without building it again.
TEST_F(TextPick, EveryWriteBetweenTwoPicksIsSeenByTheNext) {
  std::vector<int32_t> grid;
  // A grid of 50 columns and 40 rows at a pitch of 100. The boxes are 40 x 20 and do not touch, so
  // a pick at a box's centre finds one text.
  for (int i = 0; i < 2000; ++i) grid.push_back(Box(1, (i % 50) * 100, (i / 50) * 100, 40, 20));
  for (int i : {0, 49, 1234, 1999}) EXPECT_EQ(Taken(PdtPick((i % 50) * 100 + 20, (i / 50) * 100 + 10)), std::vector<int32_t>{grid[size_t(i)]}) << i;
  // Read after the first picks, so the index already exists; the same count at the end proves that
  // no later pick built it again.
  const uint64_t builds = KindPickIndexBuilds(kKindTexts);
  TextRec& moved = Rec(grid[7]);
  // Only the corners move, not the origin, so the picks below show that the search goes by the
  // corners. The grid ends at y = 3920, well clear of the new place.
  for (TextCorner& c : moved.corner) c.y += 10000;
  EXPECT_EQ(Taken(PdtPick(720, 10010)), std::vector<int32_t>{grid[7]});
  EXPECT_TRUE(Taken(PdtPick(720, 10)).empty());
  Rec(grid[8]).count = 0;  // emptied: the next editable search marks it deleted
  EXPECT_TRUE(Taken(PdtPick(820, 10)).empty());
  EXPECT_TRUE(Rec(grid[8]).status & kTextDeleted);
  int32_t last = 0;
  // Adds a second row of 2000 texts far above the grid; picking the last of them shows that the
  // index has taken in the new pages.
  for (int i = 0; i < 2000; ++i) last = Box(1, i * 100, 20000, 40, 20);
  EXPECT_EQ(Taken(PdtPick(1999 * 100 + 20, 20010)), std::vector<int32_t>{last});
  EXPECT_EQ(KindPickIndexBuilds(kKindTexts), builds);
}

}  // namespace
