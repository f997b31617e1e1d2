/*
 * Checks how text becomes strokes, sizes and corner points, using a three-glyph font small enough
 * to work out by hand. The fixture writes that font and initialises the font code before each of
 * its tests. Stroke tests flatten a returned list into plain points and compare these in order,
 * first for FNT_Text2Line and later for the rubber lists of FNT_TextRubber, which must place text
 * the same way. The corner tests need no font and run without the fixture.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/heap/heap.h"
#include "tests/core/base/font/font_fixture.h"
#include "tests/support/test_env.h"

namespace {

// 'A': advance 20; a stroke (0,0)-(10,32)-(20,0), a lift, a stroke (5,16)-(15,16).
// 'B': advance 10, a stroke (0,0)-(0,5) and a lift as its last point. 'C': only its advance (8).
constexpr const char* kFont =
    "A K0AK-5F 00W0-GG\n"
    "B A00- 005-\n"
    "C 8 0\n";

constexpr int32_t kHeight = 3200;  // 100 design units per font unit
// The angle sits above the low 8 bits in thousandths of a degree. Bits 1 and 2 below it mirror x
// and y, so a mirror and an angle can share one word.
constexpr PlaceFlags kRot90 = 90000u << 8;

struct Pt {
  uint16_t kind;
  int32_t x, y;
  bool operator==(const Pt&) const = default;
};

// Lays the codes out with a gap of 5 font units after each glyph. The flags turn the text about
// its own origin, while place, px and py move it with the part that holds it.
std::vector<Pt> Strokes(const std::vector<uint16_t>& codes, int32_t x, int32_t y, PlaceFlags flags = 0,
                        PlaceFlags place = 0, int32_t px = 0, int32_t py = 0) {
  FntStrokeList* list =
      FNT_Text2Line(codes.data(), 0, kHeight, 1.0, static_cast<int>(codes.size()), x, y, flags, 5, place, px, py);
  std::vector<Pt> out;
  // A null list becomes an empty vector, so a failed call shows up as a mismatch in the caller's
  // comparison.
  if (!list) return out;
  for (int i = 0; i < list->count; ++i) {
    const SigPoint& p = list->points[i];
    // One OR covers the five fields: the result is 0 only if each of them is 0.
    EXPECT_EQ(p.marks | p.furtherMarks | p.value | p.taperPage | p.elementNo, 0);
    out.push_back({p.kind, p.x, p.y});
  }
  // The list belongs to the caller and has to be released here, after the points are copied out.
  MemFree(nullptr, list, "test");
  return out;
}

class FontStroke : public ::testing::Test {
 protected:
  // The font must be on disk before FNT_Initialize runs. A failed ASSERT here keeps the test body
  // from running.
  void SetUp() override {
    font_test::WriteFont(kFont);
    ASSERT_EQ(FNT_Initialize(), 1);
  }
};

// Kind 273 starts a stroke and 274 continues it, so the lift inside 'A' shows up as a second 273.
// The lift that ends 'B' adds no point. The peak of 'A' is (1000 + 10 * 100, 2000 + 32 * 100) =
// (2000, 5200).
TEST_F(FontStroke, PointKindsInDesignUnits) {
  // "AxB": 'x' has no glyph and does not advance; 'B' starts at (20 + 5) * 100.
  EXPECT_EQ(Strokes({'A', 'x', 'B'}, 1000, 2000),
            (std::vector<Pt>{{273, 1000, 2000},
                             {274, 2000, 5200},
                             {274, 3000, 2000},
                             {273, 1500, 3600},
                             {274, 2500, 3600},
                             {273, 3500, 2000},
                             {274, 3500, 2500}}));
}

// 'C' draws nothing, but its advance and the gap still count: (8 + 5) * 100 = 1300.
TEST_F(FontStroke, GlyphWithOnlyAnAdvanceMovesThePen) {
  EXPECT_EQ(Strokes({'C', 'B'}, 0, 0), (std::vector<Pt>{{273, 1300, 0}, {274, 1300, 500}}));
}

TEST_F(FontStroke, TextFlagsTurnTheStringAboutItsOrigin) {
  // Rotated by 90 degrees: font x runs up, font y runs left.
  EXPECT_EQ(Strokes({'C', 'B'}, 100, 0, kRot90), (std::vector<Pt>{{273, 100, 1300}, {274, -400, 1300}}));
  // Mirrored in x: the string runs to the left.
  EXPECT_EQ(Strokes({'C', 'B'}, 0, 0, 1), (std::vector<Pt>{{273, -1300, 0}, {274, -1300, 500}}));
}

// The text origin turns with the part before the offset is added: (1000, 0) becomes (0, 1000),
// then (50, 1060). The stroke's 500 units of height then run left, to x = -450.
TEST_F(FontStroke, PlacementTurnsTheTextWithItsPart) {
  // The text at (1000, 0) of a part turned by 90 degrees and placed at (50, 60).
  EXPECT_EQ(Strokes({'B'}, 1000, 0, 0, kRot90, 50, 60), (std::vector<Pt>{{273, 50, 1060}, {274, -450, 1060}}));
}

TEST_F(FontStroke, ConvFntPointScalesAndRounds) {
  // The factor 1.5 stretches x only, so y is 5 * 1000 / 32 = 156.25 before the offset.
  FmtXY p = FNT_ConvFntPoint(3, 5, 1000, 1.5, 10, 20, 0);  // 3 * 1000 * 1.5 / 32 = 140.625
  EXPECT_EQ(p.x, 151);
  EXPECT_EQ(p.y, 176);  // 156.25 + 20
  p = FNT_ConvFntPoint(1, 1, 16, 1.0, 0, 0, 3);  // 0.5 rounds away from zero, then both mirrored
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, -1);
}

// The width is 3 * 25 + 20 = 95 font units of 62500000 each, about 5.9e9, which is beyond int32_t.
TEST_F(FontStroke, StringWidthOfAHugeHeightClampsInsteadOfWrapping) {
  const uint16_t codes[] = {'A', 'A', 'A', 'A'};
  FmtXY wh = FNT_CalcStrWidth(nullptr, 1, codes, 2000000000, 4);
  EXPECT_EQ(wh.x, std::numeric_limits<int32_t>::max());
}

TEST_F(FontStroke, StringWidthLeavesTheGapOffTheLastCharacter) {
  struct Case {
    std::vector<uint16_t> codes;
    int32_t width;
  } cases[] = {
      {{}, 0},
      {{'A'}, 2000},
      {{'A', 'B'}, 3500},
      {{'A', 'x', 'B'}, 3500},
      {{'B', 'A', 'x'}, 4000},  // the last code has no glyph: 'A' keeps its gap
  };
  for (const Case& c : cases) {
    // With no codes the width is 0, yet the height is still reported.
    FmtXY wh = FNT_CalcStrWidth(nullptr, 1, c.codes.data(), kHeight, static_cast<int>(c.codes.size()));
    EXPECT_EQ(wh.x, c.width) << c.codes.size();
    EXPECT_EQ(wh.y, kHeight);
  }
}

TEST(FontArea, ExtremeSizesFromAFileStayDefined) {
  // Found by fuzzing the part-library reader: a huge width at a huge position.
  FmtXY a, b, c, d;
  // Flag 1 mirrors x, so the width runs back from the position to 0. The height is the one int32_t
  // value whose negation does not fit the type.
  EXPECT_EQ(FNT_CalcArea(1, 2122219134, 0, 2122219134, std::numeric_limits<int32_t>::min(), &a, &b, &c, &d), 1);
  EXPECT_EQ(b.x, 2122219134) << "the origin corner is the position itself";
  EXPECT_EQ(b.y, 0);
}

// The corners come as height only, origin, width and height, width only. Turned by 90 degrees, the
// width of 50 runs up from (100, 200) to (100, 250) and the height of 10 runs left to (90, 200).
TEST(FontArea, CornersComeOutInTheirOrder) {
  struct Case {
    PlaceFlags flags;
    FmtXY p0h, p00, pwh, pw0;
  } cases[] = {
      {0, {100, 210}, {100, 200}, {150, 210}, {150, 200}},
      {kRot90, {90, 200}, {100, 200}, {90, 250}, {100, 250}},
      {1, {100, 210}, {100, 200}, {50, 210}, {50, 200}},
      {2, {100, 190}, {100, 200}, {150, 190}, {150, 200}},
  };
  for (const Case& c : cases) {
    FmtXY p[4];
    ASSERT_EQ(FNT_CalcArea(c.flags, 100, 200, 50, 10, &p[0], &p[1], &p[2], &p[3]), 1);
    const FmtXY want[4] = {c.p0h, c.p00, c.pwh, c.pw0};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(p[i].x, want[i].x) << "flags " << c.flags << " corner " << i;
      EXPECT_EQ(p[i].y, want[i].y) << "flags " << c.flags << " corner " << i;
    }
  }
}

}  // namespace

namespace {

std::vector<Pt> RubberSteps(const RubberList* list) {
  std::vector<Pt> out;
  const RubberStep* s = RubberListSteps(list);
  for (int i = 0; i < list->stepCount; ++i) {
    EXPECT_EQ(s[i].flags | static_cast<uint32_t>(s[i].radius) | static_cast<uint32_t>(s[i].spare), 0u);
    out.push_back({s[i].kind, s[i].x, s[i].y});
  }
  return out;
}

class FontRubber : public FontStroke {};

// A null list makes the call create one. The points match those of FNT_Text2Line, with kinds 401
// and 402 in place of 273 and 274.
TEST_F(FontRubber, NewListHasTheWhitePenAndRelativeSteps) {
  const uint16_t codes[] = {'C', 'B'};
  RubberList* list = FNT_TextRubber(nullptr, codes, 0, kHeight, 1.0, 2, 0, 0, 0, 5, 0, 0, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->colour, 0xFFFFFFu);
  EXPECT_EQ(list->halfWidth, 0);
  EXPECT_EQ(list->baseDx, 0);
  EXPECT_EQ(list->baseDy, 0);
  EXPECT_EQ(RubberSteps(list), (std::vector<Pt>{{401, 1300, 0}, {402, 1300, 500}}));
  RubberListFree(nullptr, list, "test");
}

TEST_F(FontRubber, WordsCombineAnglesAddAndMirrorsCancel) {
  const uint16_t codes[] = {'C', 'B'};
  struct Case {
    PlaceFlags text, place;
    int32_t x, y, px, py;
    std::vector<Pt> steps;
  } cases[] = {
      // Placed as FNT_Text2Line places it: origin turned with the part, strokes turned once.
      {0, kRot90, 100, 0, 50, 60, {{401, 50, 1460}, {402, -450, 1460}}},
      // 90 + 90: the string runs to the left, upside down.
      {kRot90, kRot90, 0, 0, 0, 0, {{401, -1300, 0}, {402, -1300, -500}}},
      // Mirrored twice: not mirrored.
      {1, 1, 0, 0, 0, 0, {{401, 1300, 0}, {402, 1300, 500}}},
  };
  // In the first case the origin (100, 0) turns to (0, 100) and moves to (50, 160); the 1300 units
  // before 'B' then run up to 1460.
  for (const Case& c : cases) {
    RubberList* list = FNT_TextRubber(nullptr, codes, 0, kHeight, 1.0, 2, c.x, c.y, c.text, 5, c.place, c.px, c.py);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(RubberSteps(list), c.steps) << c.text << " " << c.place;
    RubberListFree(nullptr, list, "test");
  }
}

TEST_F(FontRubber, AppendsToAGivenListAndKeepsItsSteps) {
  const uint16_t b[] = {'B'};
  RubberList* list = FNT_TextRubber(nullptr, b, 0, kHeight, 1.0, 1, 0, 0, 0, 5, 0, 0, 0);
  // A colour other than the white of a new list shows whether the second call keeps the header.
  list->colour = 0x123456;
  list = FNT_TextRubber(list, b, 0, kHeight, 1.0, 1, 1000, 0, 0, 5, 0, 0, 0);
  EXPECT_EQ(list->colour, 0x123456u);
  EXPECT_EQ(RubberSteps(list),
            (std::vector<Pt>{{401, 0, 0}, {402, 0, 500}, {401, 1000, 0}, {402, 1000, 500}}));
  RubberListFree(nullptr, list, "test");
}

}  // namespace
