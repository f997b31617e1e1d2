// Flash hit tests, the cycling search, pick lists and drawing, on the figure
// paint fixture (levels 1-8, level 3 hidden, level colour 4, a recording
// view). Apertures: 1 round of 1 mm, 2 square 200 (Y 0), 3 rectangle
// 200 x 50, 4 of no width, 5 of shape code 9 and 10 wide.
#include "editor/figure/flash_search.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/flash_lists.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store_internal.h"
#include "editor/figure/fig_marks_reset.h"
#include "tests/editor/figure/fig_paint_fixture.h"
#include "tests/support/test_env.h"

namespace {

// Exercises the flash code from hit test to drawing on records that each test stores itself.
// FlashRec builds a record whose elementNo serves as a tag, Put stores it on a level's page, and
// Pick or PdfCollectAt finds it again by position. Searches share one cursor and one remembered
// first hit, so the result of a pick depends on the picks before it. SetUp therefore clears both
// after the base fixture is up. Collected lists belong to the test, which passes each on to the
// list edits or drawing and then frees it.
struct FlashSearch : tolva::test::FigPaintFixture {
  void SetUp() override {
    FigPaintFixture::SetUp();
    // After the number come the X size, the Y size and the shape code. The 1 mm round is 100000
    // across, so its rim lies 50000 from the centre.
    SetAperture(1, 100000, 100000, 0);
    SetAperture(2, 200, 0, 1);
    SetAperture(3, 200, 50, 3);
    SetAperture(4, 0, 100, 1);
    SetAperture(5, 10, 0, 9);
    // This drops the first hit of a sequence but leaves the cursor where it was, so the cursor is
    // cleared separately.
    FigResetMarks();
    *ENV_GetPdfVSearchPointer(ENV_Of(DDM_SessionContext())) = EnvSearchCursor{};
  }
  void TearDown() override {
    // A count of -1 disarms the create failure, so that an armed one cannot reach the base
    // teardown or a later test.
    DAM_TestFailAfter(kDamFailCreate, -1);
    FigPaintFixture::TearDown();
  }
  static QNFigRec FlashRec(int32_t apt, int32_t x, int32_t y, uint32_t status = 0, int32_t tag = 0) {
    QNFigRec r{};
    r.kind = kFigKindFlash;
    r.tableNo = apt;
    r.status = status;
    r.p.pos = {x, y};
    r.elementNo = tag;
    return r;
  }
  QNFigRec* Put(int16_t level, const QNFigRec& r) {
    QNFigRec* stored = TmpList_Append(level, &r, nullptr);
    // A fatal ASSERT can only stand in a function returning void, so a failed append is reported
    // here and the null goes back to the caller.
    EXPECT_NE(stored, nullptr);
    return stored;
  }
  // A miss becomes -1, which matches no tag in use, so a failed pick shows as a wrong number
  // instead of a null dereference.
  static int32_t Tag(const QNFigRec* r) { return r ? r->elementNo : -1; }
  // Restart 1 begins a new sequence without rewinding the cursor: the search goes on behind the
  // last hit. With 0 the sequence continues and ends in null at its first hit. Only one point is
  // passed on, so box tests call PdfFlashSearch directly.
  static QNFigRec* Pick(int restart, FmtXY p, int test = kFlashTestPoint, int16_t level = 0, int visible = 0) {
    return PdfFlashSearch(kKindEditListByLevel, restart, level, visible, 0, test, &p, nullptr, nullptr);
  }
  // The brush colour and raster operation of the one shape drawn, or "" when
  // none was.
  std::string Shape() const {
    std::string out;
    // The shapes are strung together, so a second one drawn by mistake also fails the comparison.
    for (const auto& e : dc.Entries())
      if (e.call.rfind("Ellipse", 0) == 0 || e.call.rfind("Rectangle", 0) == 0)
        out += e.call.substr(0, e.call.find(' ')) + " colour " + std::to_string(e.brush.color & 0xFFFF) + " rop " +
               std::to_string(e.rop) + (e.brush.color & 0x1000000 ? " palette" : "");
    return out;
  }
};

TEST_F(FlashSearch, PointAndBoxTestsFollowTheShape) {
  struct Case {
    const char* what;
    int32_t apt;
    FmtXY at;  // from a centre at (1000, 2000)
    int hit;
  };
  // Sizes count from the centre by halves, with the edge inside: 200 wide reaches 100, and 50 high
  // reaches 25, so 26 misses. The point (40000, 40000) is about 56569 from the centre, beyond the
  // radius of 50000.
  const Case cases[] = {
      {"round: on the rim along an axis", 1, {50000, 0}, 1},
      {"round: one past the rim", 1, {0, -50001}, 0},
      {"round: inside its square, outside the circle", 1, {40000, 40000}, 0},
      {"Y 0: a square of side X", 2, {100, -100}, 1},
      {"Y 0: one past the square", 2, {100, 101}, 0},
      {"rectangle: on its corner", 3, {-100, 25}, 1},
      {"rectangle: past its height", 3, {0, 26}, 0},
      {"no width: not even the centre", 4, {0, 0}, 0},
      {"unknown shape: anywhere", 5, {900000, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QNFigRec f = FlashRec(c.apt, 1000, 2000);
    // The centre is away from the origin, so a test that ignored the flash's position would fail:
    // the rim point becomes (51000, 2000).
    EXPECT_EQ(PdvFlashSize(0, FmtXY{1000 + c.at.x, 2000 + c.at.y}, &f), c.hit);
  }
  // Boxes: a round flash counts as its square; no width never meets a box.
  const QNFigRec round = FlashRec(2, 0, 0);  // square 200 here
  const QNFigRec roundBig = FlashRec(1, 0, 0);
  // The corner of this box lies outside the circle but inside its square.
  const FmtXY corner[4] = {{40000, 40000}, {60000, 40000}, {60000, 60000}, {40000, 60000}};
  // The box shares just the corner (50000, 50000) with the square. Unlike the point test, where
  // the rim is a hit, the box test wants a real overlap.
  const FmtXY touching[4] = {{50000, 50000}, {60000, 50000}, {60000, 60000}, {50000, 60000}};
  EXPECT_EQ(PdfFlashInBox(0, 4, corner, &roundBig), 1);
  EXPECT_EQ(PdfFlashInBox(0, 4, touching, &roundBig), 0) << "touching counts as apart";
  // This box lies wholly inside the 200 square, so no edges cross and containment alone has to
  // count as a hit.
  const FmtXY around[4] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  EXPECT_EQ(PdfFlashInBox(0, 4, around, &round), 1);
  const QNFigRec none = FlashRec(4, 0, 0);
  EXPECT_EQ(PdfFlashInBox(0, 4, around, &none), 0);
}

TEST_F(FlashSearch, RepeatedPicksCycleThroughTheFlashesAtAPointAndACollectorGetsEachOnce) {
  Put(1, FlashRec(2, 0, 0, 0, 11));
  Put(1, FlashRec(2, 5000, 0, 0, 99));  // elsewhere
  Put(1, FlashRec(2, 0, 0, 0, 12));
  Put(2, FlashRec(2, 0, 0, 0, 13));
  std::vector<int32_t> picks;
  // Three flashes cover the point, so the fourth pick shows the wrap. Level 2's page was made last
  // and is walked first, which puts 13 ahead of 11 and 12.
  for (int i = 0; i < 4; ++i) picks.push_back(Tag(Pick(1, {0, 0})));
  // The kind's pages in the store's walk (newest first), records in order,
  // then round again.
  EXPECT_EQ(picks, (std::vector<int32_t>{13, 11, 12, 13}));

  FlashPickList* list = PdfCollectAt(kKindEditListByLevel, 0, 0, 0, FmtXY{0, 0});
  ASSERT_NE(list, nullptr);
  std::vector<int32_t> got;
  for (int32_t i = 0; i < list->count; ++i) got.push_back(Tag(FlashPickRecord(list, i, nullptr)));
  EXPECT_EQ(got.size(), 3u);
  // The multiset ignores the order of the list but would still show a flash collected twice.
  EXPECT_EQ(std::multiset<int32_t>(got.begin(), got.end()), (std::multiset<int32_t>{11, 12, 13}));
  MemFree(nullptr, list, "test");

  // The 200 square covers (1, 0), so a shape test would hit. The 1 before the point asks for the
  // centre itself, and finding nothing gives null, not an empty list.
  EXPECT_EQ(PdfCollectAt(kKindEditListByLevel, 0, 0, 1, FmtXY{1, 0}), nullptr) << "exact centre only";
  EXPECT_EQ(PdfCollectAt(kKindEditListByPart, 0, 0, 0, FmtXY{0, 0}), nullptr) << "the other kind's pages";
}

// One cursor serves both kinds: a position on a free-flash page is no
// position for a search of the part flashes.
TEST_F(FlashSearch, PartFlashesAreSearchedFromTheirOwnFirstPage) {
  QNFigRec part = FlashRec(2, 0, 0, 0, 21);
  ASSERT_NE(TmpList2_Append(8, 1, &part, nullptr), nullptr);
  part.elementNo = 22;
  ASSERT_NE(TmpList2_Append(8, 1, &part, nullptr), nullptr);
  for (int32_t tag : {1, 2, 3}) Put(1, FlashRec(2, 0, 0, 0, tag));
  // This pick leaves the shared cursor on a free-flash page, which is the state the part search
  // must cope with.
  ASSERT_EQ(Tag(Pick(1, {0, 0})), 1);
  const FmtXY at{0, 0};
  DataPH* page = nullptr;
  QNFigRec* hit = PdfFlashSearch(kKindEditListByPart, 1, 0, 0, 0, kFlashTestPoint, &at, &page, nullptr);
  EXPECT_EQ(Tag(hit), 21);
  ASSERT_NE(page, nullptr);
  // The page handed back is the part's own: its fourth key holds the 8 given to TmpList2_Append.
  EXPECT_EQ(page->key[3].value, 8);
  FlashPickList* list = PdfCollectAt(kKindEditListByPart, 0, 0, 1, at);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 2);
  MemFree(nullptr, list, "test");
}

TEST_F(FlashSearch, ADesignLoadForgetsTheFirstHitOfASequence) {
  for (int32_t tag : {1, 2, 3}) Put(1, FlashRec(2, 0, 0, 0, tag));
  ASSERT_EQ(Tag(Pick(1, {0, 0})), 1);
  EXPECT_EQ(Tag(Pick(0, {0, 0})), 2);
  EXPECT_EQ(Tag(Pick(0, {0, 0})), 3);
  // The walk from 3 wraps to 1, sees the first hit and returns null, but the cursor has moved on
  // to 1. The next restart therefore finds 2.
  EXPECT_EQ(Pick(0, {0, 0}), nullptr) << "come round to the first hit";

  ASSERT_EQ(Tag(Pick(1, {0, 0})), 2) << "the cursor stayed on the first hit";
  FigResetMarks();
  std::vector<int32_t> after;
  for (int i = 0; i < 3; ++i) after.push_back(Tag(Pick(0, {0, 0})));
  // The cursor still stands on 2, so the walk gives 3, 1 and 2. Had 2 been kept as the first hit,
  // the third pick would be null.
  EXPECT_EQ(after, (std::vector<int32_t>{3, 1, 2})) << "no first hit left to stop at";
}

TEST_F(FlashSearch, SkippedFlashesLevelsAndTestTypes) {
  Put(1, FlashRec(2, 0, 0, kFigDeleted, 1));
  Put(1, FlashRec(2, 0, 0, kFigInUse, 2));
  Put(1, FlashRec(2, 0, 0, kFigHeld, 3));
  // The test type accepts any position, so the status bits alone must be what rejects these three.
  EXPECT_EQ(Pick(1, {0, 0}, kFlashTestAny), nullptr) << "deleted, selected, highlighted";

  Put(1, FlashRec(4, 0, 0, 0, 4));  // no width
  EXPECT_EQ(Pick(1, {0, 0}), nullptr);
  const FmtXY box[4] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  EXPECT_EQ(PdfFlashSearch(kKindEditListByLevel, 1, 0, 0, 0, kFlashTestBox, box, nullptr, nullptr), nullptr);
  EXPECT_EQ(Tag(Pick(1, {0, 0}, kFlashTestAny)), 4);
  EXPECT_EQ(Tag(Pick(1, {0, 0}, -1)), 4);

  Put(3, FlashRec(2, 0, 0, 0, 5));  // level 3 is hidden
  DataPH* page = nullptr;
  int16_t seen = 0;
  // The point read is the box's first corner, (-5, -5), well inside the 200 square. The miss thus
  // comes from asking for visible levels only, and the next search without that limit finds the
  // flash.
  EXPECT_EQ(PdfFlashSearch(kKindEditListByLevel, 1, 3, 1, 0, kFlashTestPoint, box, &page, &seen), nullptr);
  QNFigRec* hit = PdfFlashSearch(kKindEditListByLevel, 1, 3, 0, 0, kFlashTestBox, box, &page, &seen);
  EXPECT_EQ(Tag(hit), 5);
  EXPECT_EQ(page->key[0].value, 3);
  EXPECT_EQ(seen, 3);
  // Flash 5 still covers this point on level 3, so the null comes from the limit to level 2.
  EXPECT_EQ(Pick(1, {0, 0}, kFlashTestPoint, 2), nullptr) << "no flash on level 2";
}

TEST_F(FlashSearch, ListEditsMoveDeleteSelectAndCopy) {
  for (int32_t tag : {1, 2, 3}) Put(4, FlashRec(2, 100, 100, 0, tag));
  FlashPickList* list = PdfCollectAt(kKindEditListByLevel, 0, 0, 0, FmtXY{100, 100});
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 3);

  // The list must be taken from the return value. Two rounds over three entries add six, each
  // round shifted once more: (100, 100) gives (110, 80) and then (120, 60).
  list = PdfListCopy(list, 0, 0, 10, -20, 2);
  ASSERT_EQ(list->count, 9);
  std::vector<std::pair<int32_t, int32_t>> at;
  for (int32_t i = 3; i < 9; ++i) {
    DataPH* page = nullptr;
    const QNFigRec* c = FlashPickRecord(list, i, &page);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(page->key[0].value, 4);
    at.push_back({c->p.pos.x, c->p.pos.y});
  }
  EXPECT_EQ(at, (std::vector<std::pair<int32_t, int32_t>>{
                    {110, 80}, {110, 80}, {110, 80}, {120, 60}, {120, 60}, {120, 60}}));
  EXPECT_EQ(dam_NextPage(nullptr, kKindEditListByLevel, 1, 4)->cnt, 9);

  // The first flag governs kFigInUse and the second kFigHeld. A 0 clears its bit, so the later
  // call with 0 and 1 leaves kFigHeld alone.
  PdfListSetSelect(list, 1, 1);
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(FlashPickRecord(list, i, nullptr)->status, kFigInUse | kFigHeld);
  PdfListSetSelect(list, 0, 1);
  EXPECT_EQ(FlashPickRecord(list, 0, nullptr)->status, kFigHeld);

  // The position is absolute, not an offset: originals and copies all end at x -7 wherever they
  // stood.
  PdfListMoveTo(list, -7, 7);
  for (int32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(FlashPickRecord(list, i, nullptr)->p.pos.x, -7);
    EXPECT_EQ(list->entries[i].state, kFlashPickMoved);
  }
  EXPECT_EQ(PdfListCopy(list, 0, 0, 1, 1, 1)->count, 9) << "only entries at state 0 are copied";
  // Deleting only marks the records, so they can still be read through the list afterwards.
  PdfListDelete(list);
  for (int32_t i = 0; i < 9; ++i) {
    EXPECT_TRUE(FlashPickRecord(list, i, nullptr)->status & kFigDeleted);
    EXPECT_EQ(list->entries[i].state, kFlashPickDeleted);
  }
  MemFree(nullptr, list, "test");
  EXPECT_EQ(PdfListCopy(nullptr, 0, 0, 1, 1, 1), nullptr);
  PdfListMoveTo(nullptr, 0, 0);
  PdfListDelete(nullptr);
}

// A copy with no page to store into stops the copying; the list keeps what
// was made.
TEST_F(FlashSearch, ACopyWithNoPageToStoreIntoEndsTheCopy) {
  tolva::test::MsgBoxScript::AllowAll();
  // These 131 and the next three fill the page with 134 records, so the first copy needs a new
  // page. At 9000 they are out of reach of the point collected below.
  for (int32_t i = 0; i < 131; ++i) Put(5, FlashRec(2, 9000, 9000));
  for (int32_t tag : {1, 2, 3}) Put(5, FlashRec(2, 0, 0, 0, tag));  // the page is full
  FlashPickList* list = PdfCollectAt(kKindEditListByLevel, 0, 0, 0, FmtXY{0, 0});
  ASSERT_NE(list, nullptr);
  // Armed only now, since storing the flashes above may itself create a page.
  DAM_TestFailAfter(kDamFailCreate, 0);
  list = PdfListCopy(list, 0, 0, 1, 0, 2);
  DAM_TestFailAfter(kDamFailCreate, -1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 3);
  int32_t pages = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindEditListByLevel, 1, 5); p; p = dam_NextPage(p, kKindEditListByLevel, 1, 5))
    ++pages;
  EXPECT_EQ(pages, 1);
  MemFree(nullptr, list, "test");
}

TEST_F(FlashSearch, DrawingTakesColourAndRasterFromModeAndState) {
  struct Case {
    const char* what;
    int32_t apt;
    uint32_t status;
    int mode;
    std::string shape;
  };
  const std::string copy = std::to_string(plat::R2_COPYPEN), merge = std::to_string(plat::R2_MERGEPEN);
  const Case cases[] = {
      {"normal", 2, 0, 0, "Rectangle colour 4 rop " + merge + " palette"},
      {"deleted, painted out", 2, kFigDeleted, 0, "Rectangle colour 0 rop " + copy + " palette"},
      {"selected, painted out", 2, kFigInUse, 0, "Rectangle colour 0 rop " + copy + " palette"},
      {"shown highlighted", 2, kFigHeld, 1, "Rectangle colour 2 rop " + copy + " palette"},
      {"shown", 2, kFigInUse, 1, "Rectangle colour 4 rop " + copy + " palette"},
      {"round", 1, 0, 0, "Ellipse colour 4 rop " + merge + " palette"},
      {"unknown shape: its rectangle", 5, 0, 0, "Rectangle colour 4 rop " + merge + " palette"},
      {"no width", 4, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recording would otherwise keep the shapes of earlier cases, and Shape would return them
    // too.
    dc.Clear();
    const QNFigRec f = FlashRec(c.apt, 0, 0, c.status);
    PdvDrawFlash(nullptr, &f, 1, c.mode);
    EXPECT_EQ(Shape(), c.shape);
    // Whatever a case draws, even nothing, the port must be left with nothing outstanding and no
    // painting open.
    EXPECT_EQ(port.Outstanding(), 0);
    EXPECT_EQ(port.State()->painting, 0);
  }
  dc.Clear();
  QNFigRec via = FlashRec(2, 0, 0);
  // Aperture 2 draws well as a flash, so only the record's kind can be what stops it here.
  via.kind = kFigKindVia;
  PdvDrawFlash(nullptr, &via, 1, 0);
  EXPECT_FALSE(Painted());

  // With a page the page's level gives the colour; a list draws each flash.
  SetLevel(6, 1, 2, 9);
  Put(6, FlashRec(3, 0, 0));
  FlashPickList* list = PdfCollectAt(kKindEditListByLevel, 0, 0, 1, FmtXY{0, 0});
  ASSERT_NE(list, nullptr);
  dc.Clear();
  PdfListDraw(list, 0);
  // Colour 9 belongs to level 6, while the cases above drew in colour 4.
  EXPECT_EQ(Shape(), "Rectangle colour 9 rop " + merge + " palette");
  MemFree(nullptr, list, "test");
}

}  // namespace
