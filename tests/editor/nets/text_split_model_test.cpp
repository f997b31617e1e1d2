// The text split dialog's model: the text from its codes, the pieces a
// click makes (never half a double-byte character, never cut short), the OK
// check and where the dialog stands beside the text.
#include "editor/nets/text_split_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextSplitModel, TheTextComesFromItsCodesAndAZeroCodeEndsIt) {
  const uint16_t codes[] = {'A', 0x82A0, 'B', 0, 'C'};
  EXPECT_EQ(TextSplit_String(codes, 5), "A\x82\xA0" "B");
  EXPECT_EQ(TextSplit_String(codes, 0), "");
}

TEST(TextSplitModel, AClickSplitsBetweenCharactersOnly) {
  const std::string mixed = "A\x82\xA0\x82\xA2" "B";  // A, two double-byte characters, B
  struct Case {
    std::string text;
    int at;
    std::string first, second;
    bool ok;
  } cases[] = {
      {"ABCDE", 2, "AB", "CDE", true},
      {"ABCDE", 0, "", "ABCDE", false},   // before the first character
      {"ABCDE", 5, "ABCDE", "", false},   // after the last
      {"ABCDE", 9, "ABCDE", "", false},   // past the end: the end
      {mixed, 1, "A", "\x82\xA0\x82\xA2" "B", true},
      {mixed, 2, "A\x82\xA0", "\x82\xA2" "B", true},
      {mixed, 3, "A\x82\xA0\x82\xA2", "B", true},
  };
  for (const Case& c : cases) {
    TextSplitParam p;
    p.text = c.text;
    TextSplit_Init(p);
    EXPECT_EQ(p.first, c.text);
    EXPECT_TRUE(p.second.empty());
    TextSplit_Click(p, c.at);
    EXPECT_EQ(p.first, c.first) << c.text << " at " << c.at;
    EXPECT_EQ(p.second, c.second) << c.text << " at " << c.at;
    EXPECT_EQ(TextSplit_Ok(p), c.ok) << c.text << " at " << c.at;
    EXPECT_EQ(p.result, c.ok ? 1 : 0);
  }
  EXPECT_EQ(TextSplit_CharCount(mixed), 4);
}

TEST(TextSplitModel, PiecesOfALongDoubleByteTextAreKeptWhole) {
  std::vector<uint16_t> codes(62, 0x82A0);
  TextSplitParam p;
  p.text = TextSplit_String(codes.data(), 62);
  ASSERT_EQ(p.text.size(), 124u);
  TextSplit_Init(p);
  TextSplit_Click(p, 1);
  EXPECT_EQ(p.first.size(), 2u);
  EXPECT_EQ(p.second.size(), 122u) << "61 characters of two bytes each";
  TextSplit_Click(p, 61);
  EXPECT_EQ(p.first.size(), 122u);
}

TEST(TextSplitModel, TheDialogStandsBesideTheTextOrInTheMiddle) {
  const SplitRect dialog{0, 0, 100, 50};
  // A small text in the dialog's first place: the dialog steps right past it.
  const FmtXY small[4] = {{20, 10}, {60, 10}, {60, 30}, {20, 30}};
  EXPECT_EQ(TextSplit_Place(dialog, small, 800, 600).x, 70);
  EXPECT_EQ(TextSplit_Place(dialog, small, 800, 600).y, 0);
  // A text wider than the screen row at the top: the dialog goes down.
  const FmtXY wide[4] = {{0, 10}, {800, 10}, {800, 40}, {0, 40}};
  const FmtXY down = TextSplit_Place(dialog, wide, 800, 600);
  EXPECT_EQ(down.x, 0);
  EXPECT_EQ(down.y, 50);
  // A text the dialog's box holds no corner of but whose edges it crosses.
  const FmtXY cross[4] = {{-50, 20}, {150, 20}, {150, 25}, {-50, 25}};
  EXPECT_EQ(TextSplit_Place(dialog, cross, 800, 600).x, 160);
  // A text over the whole screen: the middle.
  const FmtXY all[4] = {{0, 0}, {800, 0}, {800, 600}, {0, 600}};
  const FmtXY mid = TextSplit_Place(dialog, all, 800, 600);
  EXPECT_EQ(mid.x, 350);
  EXPECT_EQ(mid.y, 275);
}

}  // namespace
