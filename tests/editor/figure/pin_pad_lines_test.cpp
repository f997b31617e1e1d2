// Figure lines touching a pin's pads, on the selection fixture: via row 5 has
// a round 1000 pad (aperture 7) on level 1; here also a 2000 x 600 rectangle
// (aperture 8) on level 2, and nothing on level 3.
#include "editor/figure/pin_pad_lines.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

using Touches = std::pair<int32_t, int32_t>;  // start, end
using Listed = std::map<int32_t, Touches>;    // by element number

// Keeps one growing list across calls: count and list describe the same array and must change
// together. TearDown frees the list before the base fixture takes its own state down.
struct PinPadLinesTest : tolva::test::SelEngineFixture {
  void SetUp() override {
    SelEngineFixture::SetUp();
    for (int k = 1; k <= 3; ++k) tables2_test::Put<int32_t>(Level(k), 12, k);
    SetAperture(8, 2000, 600, 1);
    // The apt array is indexed by level number, so slot 2 is the pad on level 2; slot 3 stays
    // without one.
    Via(5)->apt[2] = 8;
    // The search remembers where its last walk ended. Without the reset a test would begin at the
    // place left by the test before it.
    PdlPadEndSearchReset();
  }
  void TearDown() override {
    MemFree(nullptr, list, nullptr);
    SelEngineFixture::TearDown();
  }
  static QNFigRec Pin(int32_t x, int32_t y, uint32_t status = 0, int32_t row = 5) {
    QNFigRec p{};
    p.kind = kFigKindVia;
    p.status = status;
    p.tableNo = row;
    p.p.pos = {x, y};
    return p;
  }
  // Adds the pin's lines to the test's list (a new one with first set).
  Listed Catch(const QNFigRec& pin, int first = 1) {
    // With first set the old list is freed and the call starts from null; with 0 the present list
    // goes in to be extended. The count is not reset here, that is left to the call.
    if (first) MemFree(nullptr, list, nullptr), list = nullptr;
    PinLineItem* got = PdpPinCatchFigLines(ctx, first, nullptr, &pin, &count, list);
    // Null with a count above zero means the list could not grow and the old one is still ours, so
    // the pointer is kept. Null with a zero count means nothing was found.
    if (got || count == 0) list = got;
    Listed out;
    for (int32_t i = 0; i < count; ++i) {
      const QNFigRec* r = PinLineRecord(list[i]);
      EXPECT_NE(r, nullptr);
      if (!r) continue;
      // Checked before storing, because the map would silently swallow a second entry for the same
      // element.
      EXPECT_EQ(out.count(r->elementNo), 0u) << "listed twice: " << r->elementNo;
      out[r->elementNo] = {list[i].startTouch, list[i].endTouch};
    }
    return out;
  }
  int32_t count = 0;
  PinLineItem* list = nullptr;
};

TEST(PinPadHit, RoundAndRectangularPadsIncludeTheirRims) {
  // x and y are offsets from the pad's centre. The point (400, 400) is about 566 away from it,
  // past the radius of 500, though inside the enclosing square. A diameter of 1001 halves to 500,
  // so 501 misses.
  struct Case {
    const char* what;
    bool round;
    int32_t w, h, x, y;
    int hit;
  } cases[] = {
      {"rim", true, 1000, 0, 500, 0, 1},
      {"past the rim", true, 1000, 0, 501, 0, 0},
      {"corner of the round pad's square", true, 1000, 0, 400, 400, 0},
      {"odd diameter halves downward", true, 1001, 0, 501, 0, 0},
      {"corner of a rectangle", false, 1000, 400, -500, 200, 1},
      {"past the rectangle's height", false, 1000, 400, 0, 201, 0},
  };
  for (const Case& c : cases) {
    const int got = c.round ? PadRoundHit(100, 100, c.w, 100 + c.x, 100 + c.y)
                            : PadRectHit(100, 100, c.w, c.h, 100 + c.x, 100 + c.y);
    EXPECT_EQ(got, c.hit) << c.what;
  }
}

TEST_F(PinPadLinesTest, EachLineOnceWithTheEndsOnThePadsOfItsLevel) {
  // The round pad reaches 500 from (10000, 10000), so an end 300 away touches as well as one lying
  // on the centre.
  const int32_t both = Line(1, 10000, 10000, 10300, 10000);
  const int32_t endOnly = Line(1, 20000, 0, 10000, 10400);
  const int32_t startOnly = Line(1, 10000, 9600, 10000, 0);
  Line(1, 9000, 10000, 11000, 10000);                          // crosses the pad, ends outside
  Line(3, 10000, 10000, 12000, 12000);                         // no pad on level 3
  // Half of 2000 x 600 is 1000 x 300: the offset (900, 250) is inside, while the next line's
  // height offset of 350 is not.
  const int32_t rect = Line(2, 10900, 10250, 20000, 20000);    // in the rectangle's corner
  Line(2, 10000, 10350, 20000, 20000);                         // above the rectangle
  const Listed want{{both, {1, 1}}, {endOnly, {0, 1}}, {startOnly, {1, 0}}, {rect, {1, 0}}};
  EXPECT_EQ(Catch(Pin(10000, 10000)), want);
  // Again, from where the first walk left the search: the same lines.
  EXPECT_EQ(Catch(Pin(10000, 10000)), want);
  EXPECT_EQ(Catch(Pin(50000, 50000)), Listed{});
}

TEST_F(PinPadLinesTest, ALineBetweenTwoPinsIsListedOnceWithBothTouches) {
  const int32_t between = Line(1, 0, 0, 5000, 0);
  const int32_t other = Line(1, 5000, 0, 5000, 9000);
  EXPECT_EQ(Catch(Pin(0, 0)), (Listed{{between, {1, 0}}}));
  // With first at 0 the second pin adds to the first pin's list. The line found there already
  // gains its end touch in place, and the other line becomes a new entry.
  EXPECT_EQ(Catch(Pin(5000, 0), 0), (Listed{{between, {1, 1}}, {other, {1, 0}}}));
}

TEST_F(PinPadLinesTest, LargePadsAreTestedAtThreeTenthsOfAMillimetre) {
  SetAperture(7, 100000, 100000, 0);  // round
  SetAperture(8, 1000, 100000, 1);    // tall rectangle
  // At 100000 units to the millimetre the limit is 30000, so the pad reaches 15000: 14000 is in
  // and 16000 is out. At its full size it would reach 50000 and take both.
  const int32_t inRound = Line(1, 14000, 0, 90000, 0);
  Line(1, 16000, 0, 90000, 0);
  // The tall rectangle is limited in the same way, from 100000 to 30000 in height, so -14000
  // touches and 16000 does not.
  const int32_t inRect = Line(2, 0, -14000, 0, -90000);
  Line(2, 0, 16000, 0, 90000);
  EXPECT_EQ(Catch(Pin(0, 0)), (Listed{{inRound, {1, 0}}, {inRect, {1, 0}}}));
}

TEST_F(PinPadLinesTest, HiddenLevelsAreSearchedAndMarkedLinesNeverListed) {
  Hide(1);
  const int32_t shown = Line(1, 0, 0, 3000, 0);
  const uint32_t marks[] = {0x800000u, 0x100000u, kFigDeleted, kMarkSelected, kMarkHighlighted};
  // Every marked line starts on the pin just as the shown one does, so its status bit alone keeps
  // it off the list.
  for (uint32_t m : marks) LineRec(Line(1, 0, 0, 0, 3000)).status |= m;
  EXPECT_EQ(Catch(Pin(0, 0)), (Listed{{shown, {1, 0}}}));
}

TEST_F(PinPadLinesTest, AMirroredPinHasItsPadsOnTheSwapLevels) {
  const int32_t onOne = Line(1, 0, 0, 3000, 0);
  const int32_t onThree = Line(3, 0, 0, 0, 3000);
  tables2_test::Put<int16_t>(Level(1), 32, 3);  // levels 1 and 3 pair
  tables2_test::Put<int16_t>(Level(3), 32, 1);
  // The pad of level 1 moves to level 3. Level 3 has no pad to give back, so the line on level 1
  // is left out.
  EXPECT_EQ(Catch(Pin(0, 0, kFigMirrored)), (Listed{{onThree, {1, 0}}}));
  EXPECT_EQ(Catch(Pin(0, 0)), (Listed{{onOne, {1, 0}}}));
  // A pair level past the level table has no pad and is not written.
  tables2_test::Put<int16_t>(Level(1), 32, 3000);
  tables2_test::Put<int16_t>(Level(2), 32, -7);
  // Level 3 still names level 1 as its pair, yet its line is no longer found: a pad goes from its
  // own level to the pair, not the other way.
  EXPECT_EQ(Catch(Pin(0, 0, kFigMirrored)), Listed{});
}

TEST_F(PinPadLinesTest, AListThatCannotGrowIsLeftToTheCaller) {
  const int32_t a = Line(1, 0, 0, 3000, 0), b = Line(1, 0, 0, 0, 3000);
  ASSERT_EQ(Catch(Pin(0, 0)).size(), 2u);
  Line(1, 0, 0, -3000, 0);  // a third to add
  tolva::test::MsgBoxScript::Expect("メモリ(Heap)の再確保に失敗しました");
  // Zero makes the next allocation fail and -1 switches the failure off again, before the checks
  // below allocate for themselves.
  MemTestFailAfter(0);
  const QNFigRec pin = Pin(0, 0);
  // Called directly, since Catch would hide the null result. The two earlier entries and their
  // count must survive, and TearDown frees them.
  PinLineItem* got = PdpPinCatchFigLines(ctx, 0, nullptr, &pin, &count, list);
  MemTestFailAfter(-1);
  EXPECT_EQ(got, nullptr);
  ASSERT_EQ(count, 2);
  std::set<int32_t> kept;
  for (int32_t i = 0; i < count; ++i) kept.insert(PinLineRecord(list[i])->elementNo);
  EXPECT_EQ(kept, (std::set<int32_t>{a, b}));
}

}  // namespace
