/*
 * Checks three small helpers: the time text, the trimming and testing of strings, and the test for
 * an existing file. The time tests run on a fixed clock that has to be released again, the string
 * cases come from a table, and the file tests work on a real file in the temporary folder. Failing
 * input gives 0 or an empty result throughout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/db/pages/file_exist.h"
#include "core/db/pages/text_checks.h"
#include "core/db/pages/time_string.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::TempDir;

TEST(TimeString, ModesOnAFixedClock) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so month 2 is March.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  t.tm_sec = 3;
  plat::FixClock(t);
  char buf[64];
  // The result is the text's length: 10 for the date, 3 blanks and 5 for the time make 18, and the
  // seconds add 3 to give 21.
  EXPECT_EQ(GetSystemTime_String(2, sizeof buf, buf), 21);
  EXPECT_STREQ(buf, "2024/03/05   09:07:03");
  EXPECT_EQ(GetSystemTime_String(1, sizeof buf, buf), 18);
  EXPECT_STREQ(buf, "2024/03/05   09:07");
  EXPECT_EQ(GetSystemTime_String(0, sizeof buf, buf), 10);
  EXPECT_STREQ(buf, "2024/03/05");
  // Too small for the whole text, or an unknown mode: nothing.
  EXPECT_EQ(GetSystemTime_String(2, 21, buf), 0);
  // The 21 characters need 22 bytes with the terminator, so a size of 21 is refused as a whole and
  // the text is not cut short.
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(GetSystemTime_String(3, sizeof buf, buf), 0);
  EXPECT_EQ(GetSystemTime_String(0, 0, buf), 0);
  // The fixed time is global and would otherwise stay in force for later tests in the same
  // program.
  plat::ReleaseClock();
}

// One text, what is left once its trailing blanks are cut, and 1 if it holds anything besides
// blanks.
struct SpaceCase {
  const char* in;
  const char* cut;
  int displayable;
};

class Moji : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(Moji, CutsTrailingBlanksAndTellsWhetherAnythingShows) {
  std::string s = GetParam().in;
  // The case's text is a literal, so it is copied to a writable buffer for the cut. The check runs
  // first, on the text with its blanks still in place.
  std::vector<char> buf(s.begin(), s.end());
  buf.push_back('\0');
  EXPECT_EQ(Moji_DispStrCheck(buf.data()), GetParam().displayable);
  EXPECT_STREQ(Moji_spacecut(buf.data()), GetParam().cut);
}

INSTANTIATE_TEST_SUITE_P(Texts, Moji,
                         ::testing::Values(SpaceCase{"AB  ", "AB", 1}, SpaceCase{"   ", "", 0},
                                           SpaceCase{"A B", "A B", 1}, SpaceCase{"", "", 0},
                                           SpaceCase{" x", " x", 1},
                                           // A full-width blank (0x81 0x40) stays.
                                           SpaceCase{"A\x81\x40 ", "A\x81\x40", 1}));

TEST(Moji, NullIsNothing) {
  EXPECT_EQ(Moji_spacecut(nullptr), nullptr);
  EXPECT_EQ(Moji_DispStrCheck(nullptr), 0);
}

// Makes one real file, boards/board.tpw, and keeps its folder in the backslash form that the
// function is given.
struct FileExist : ::testing::Test {
  std::string folder;  // stored form, ending in a backslash
  void SetUp() override {
    std::filesystem::create_directories(TempDir() + "boards");
    std::ofstream(TempDir() + "boards/board.tpw") << "x";
    folder = plat::WindowsPath(TempDir() + "boards") + "\\";
  }
};

// The parts are joined without adding separators: the folder brings its final backslash and the
// extension its dot. Trailing blanks are cut from each part first, and a null extension adds
// nothing.
TEST_F(FileExist, JoinsTheTrimmedParts) {
  EXPECT_EQ(FIL_IsFileExist(folder.c_str(), "board", ".tpw"), 1);
  EXPECT_EQ(FIL_IsFileExist((folder + "  ").c_str(), "board  ", ".tpw "), 1);
  EXPECT_EQ(FIL_IsFileExist(folder.c_str(), "board.tpw", nullptr), 1);
  EXPECT_EQ(FIL_IsFileExist(folder.c_str(), "board", ".TPW"), 1);  // as Windows finds it
  EXPECT_EQ(FIL_IsFileExist(folder.c_str(), "other", ".tpw"), 0);
}

TEST_F(FileExist, NothingOrAFolderIsNoFile) {
  EXPECT_EQ(FIL_IsFileExist(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(FIL_IsFileExist("   ", " ", nullptr), 0);
  // This path does exist, but it names a folder, so the answer is still 0.
  EXPECT_EQ(FIL_IsFileExist(folder.c_str(), nullptr, nullptr), 0);
}

}  // namespace
