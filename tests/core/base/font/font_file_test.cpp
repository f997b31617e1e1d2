/*
 * Pins how the font text file becomes the glyph table and which message boxes a faulty file
 * raises. Each test writes a file, loads it with FNT_Initialize and then reads the table back. An
 * entry is a triple of code, x string and y string, with one character per coordinate. An expected
 * box has to be announced before the load, since it appears during it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/font/font_internal.h"
#include "platform/paths.h"
#include "tests/core/base/font/font_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// An argument of 1 starts the walk and 0 continues it. The position is kept between the calls, so
// a walk must not be interleaved with another.
std::vector<int> CodesInTable() {
  std::vector<int> codes;
  for (FontGlyph* g = FNT_Search(1); g; g = FNT_Search(0)) codes.push_back(g->code);
  return codes;
}

// The tokens bl and BL stand for the half-width and full-width space. Two single-byte characters
// form one code with the first on top, so AB is 0x4142.
TEST(FontFile, CodeTokens) {
  font_test::WriteFont("bl 8 0\nBL W 0\nA K0 00\nア 90 00\nAB 1 1\n");
  ASSERT_EQ(FNT_Initialize(), 1);
  EXPECT_EQ(CodesInTable(), (std::vector<int>{32, 0x8140, 65, 0x8341, 0x4142}));
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST(FontFile, CoordinateCharacters) {
  font_test::WriteFont("A 09:AW- 09:AW-\n");
  ASSERT_EQ(FNT_Initialize(), 1);
  int n = 0;
  FontPoint* p = FNT_Point(FNT_GetFontInformation('A'), &n);
  ASSERT_EQ(n, 6);
  // Digits give their value and letters count on from A = 10, so W is 32. The colon follows 9 in
  // ASCII and also gives 10.
  const int expect[] = {0, 9, 10, 10, 32, kFntPenLift};
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(p[i].x, expect[i]) << i;
    EXPECT_EQ(p[i].y, expect[i]) << i;
  }
}

struct BadLine {
  const char* name;
  // A std::string, because some cases contain zero bytes that would end a C string.
  std::string line;
  const char* message;  // the whole box text
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class FontBadLine : public ::testing::TestWithParam<BadLine> {};

// The bad triple is reported with caption "FONT" and the stop icon, skipped,
// and reading goes on with the next triple.
TEST_P(FontBadLine, IsReportedAndSkipped) {
  const BadLine& c = GetParam();
  // The good lines on both sides show that one bad triple costs neither what was read before it
  // nor what follows.
  font_test::WriteFont("C 5 0\n" + c.line + "\nD 5 0\n");
  MsgBoxScript::Expect("");
  ASSERT_EQ(FNT_Initialize(), 1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  const auto& box = MsgBoxScript::Shown()[0];
  EXPECT_EQ(box.text, c.message);
  EXPECT_EQ(box.caption, "FONT");
  EXPECT_EQ(box.type, plat::MB_OK | plat::MB_ICONSTOP);
  EXPECT_EQ(CodesInTable(), (std::vector<int>{'C', 'D'}));
}

const std::string kLong(250, '1');

// Unequal or excessive lengths get the count message, other faults the character message. X would
// be 33, one past the grid's 32, and a pen lift must stand at the same place in both strings.
INSTANTIATE_TEST_SUITE_P(
    Lines, FontBadLine,
    ::testing::Values(BadLine{"LengthsDiffer", "A 01234 0123", "端点数[A],x:    5 y:    4"},
                      BadLine{"CapitalX", "A 0X 00", "不正文字[A],(0X)(00)"},
                      BadLine{"SmallA", "A 00 0a", "不正文字[A],(00)(0a)"},
                      BadLine{"LiftInOneString", "A 0-1 021", "不正文字[A],(0-1)(021)"},
                      BadLine{"KanaCode", "ア 0 00", "端点数[ア],x:    1 y:    2"},
                      BadLine{"XStringTooLong", "A " + kLong + " " + kLong, "端点数[A],x:  250 y:  250"},
                      BadLine{"CodeTooLong", "ABCDEFGHIJKLM 0 0", "不正文字[ABCDEFGHIJK],(0)(0)"},
                      BadLine{"NoPoints", std::string("A \0 \0", 5), "不正文字[A],()()"},
                      BadLine{"ZeroByteInString", std::string("A 1\0 23", 7), "不正文字[A],(1)(23)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The rejected first triple uses up one of the allowed reads, so one entry fewer than the limit is
// stored and Z is never reached. Repeated codes each keep their own entry.
TEST(FontFile, Only9000TriplesAreRead) {
  std::string text = "A 0 00\n";  // rejected, but counts
  for (int i = 1; i < kFntMaxEntries; ++i) text += "B 0 0\n";
  text += "Z 0 0\n";
  font_test::WriteFont(text);
  MsgBoxScript::Expect("端点数");
  ASSERT_EQ(FNT_Initialize(), 1);
  EXPECT_EQ(CodesInTable().size(), size_t{kFntMaxEntries - 1});
  EXPECT_EQ(FNT_GetFontInformation('Z'), nullptr);
}

TEST(FontFile, TextModeEndsAtControlZ) {
  // The literal is split because the hex escape would otherwise take in the B.
  font_test::WriteFont("A 0 0\n\x1A" "B 0 0\n");
  ASSERT_EQ(FNT_Initialize(), 1);
  EXPECT_EQ(CodesInTable(), (std::vector<int>{'A'}));
}

TEST(FontFile, MissingFileLeavesAnEmptyTable) {
  // The first load fills the table, so that the failing one has something to clear.
  font_test::WriteFont("A 0 0\n");
  ASSERT_EQ(FNT_Initialize(), 1);
  std::remove((plat::ProgramFolder() + "text.fnt").c_str());
  MsgBoxScript::Expect("Text.fntファイルが見つかりませんでした。");
  EXPECT_EQ(FNT_Initialize(), 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].text,
            "Text.fntファイルが見つかりませんでした。\nファイルを所定の位置へコピーしてTolvaを再起動してください");
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "読み込み");
  EXPECT_EQ(MsgBoxScript::Shown()[0].type, plat::MB_OK | plat::MB_ICONWARNING);
  EXPECT_TRUE(CodesInTable().empty());
  EXPECT_EQ(FNT_CharLimitCheck('A', 2), 0);
}

// Loading keeps both A lines as entries 0 and 1. FNT_Entry then overwrites the first match, and a
// new code goes to the end at index 2.
TEST(FontTable, EntryOverwritesOrAppends) {
  font_test::WriteFont("A 5 0\nA 9 0\n");
  ASSERT_EQ(FNT_Initialize(), 1);
  const FontPoint pts[] = {{7, 0}, {1, 2}, {3, 4}};
  ASSERT_EQ(FNT_Entry('A', 3, pts), 1);
  int index = -1, n = 0;
  FontGlyph* g = FNT_FindEntry('A', &index);
  EXPECT_EQ(index, 0);
  FontPoint* p = FNT_Point(g, &n);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(p[2].x, 3);
  EXPECT_EQ(p[2].y, 4);
  ASSERT_EQ(FNT_Entry(0x8341, 1, pts), 1);
  FNT_FindEntry(0x8341, &index);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(FNT_Entry('Q', 0, pts), 0);  // no advance point
  EXPECT_EQ(FNT_GetFontInformation('Q'), nullptr);
}

}  // namespace
