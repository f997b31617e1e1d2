// The check's text files: creating, opening and appending, the open, write
// and close failures with their boxes, the time text and the blank trim.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/drc/drc_file.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// The file functions under test take Windows paths, while Contents and Put reach the same files by
// their native path.
std::string Stored(const std::string& name) { return plat::WindowsPath(tolva::test::TempDir() + name); }

// Binary mode keeps line ends as stored, so "\r\n" and "\n" stay distinguishable. A missing file
// also reads as empty, so a test that needs the file to exist has to check that separately.
std::string Contents(const std::string& name) {
  std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Put(const std::string& name, const std::string& bytes) {
  // The stream is a temporary and closes at the end of the statement, so the bytes are in the file
  // before the test opens it.
  std::ofstream(tolva::test::TempDir() + name, std::ios::binary) << bytes;
}

// OpenAlways keeps "old" and the write lands behind it, giving "oldnew\n"; Create on the same file
// then leaves it empty.
TEST(DrcFile, CreateEmptiesAnExistingFileAndOpenAlwaysKeepsIt) {
  Put("a.drc", "old");
  DrcHandle h = nullptr;
  ASSERT_EQ(DrcFile_OpenAlways(nullptr, &h, Stored("a.drc").c_str()), 1);
  EXPECT_EQ(DrcFile_Write(nullptr, h, "new\n"), 1);
  EXPECT_EQ(DrcFile_Close(nullptr, h), 1);
  EXPECT_EQ(Contents("a.drc"), "oldnew\n");

  ASSERT_EQ(DrcFile_Create(nullptr, &h, Stored("a.drc").c_str()), 1);
  EXPECT_EQ(DrcFile_Close(nullptr, h), 1);
  EXPECT_EQ(Contents("a.drc"), "");

  ASSERT_EQ(DrcFile_OpenAlways(nullptr, &h, Stored("b.drc").c_str()), 1);
  EXPECT_EQ(DrcFile_Close(nullptr, h), 1);
  // Checked apart from the contents, because Contents gives the same empty text for a file that
  // was never created.
  EXPECT_TRUE(std::ifstream(tolva::test::TempDir() + "b.drc").good());
  EXPECT_EQ(Contents("b.drc"), "");
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

// Two handles are open on one file at once and write in turn, so a write must go to the file's
// current end and not to the handle's own position, or "two" would overwrite "one".
TEST(DrcFile, WritersAppendInTurnWhateverThePositionAndKeepTheBytes) {
  const std::string path = Stored("r.drc");
  DrcHandle first = nullptr, second = nullptr;
  ASSERT_EQ(DrcFile_Create(nullptr, &first, path.c_str()), 1);
  ASSERT_EQ(DrcFile_OpenAlways(nullptr, &second, path.c_str()), 1);
  // The second writer's position is 0: its line still lands behind the first's.
  EXPECT_EQ(DrcFile_Write(nullptr, first, "one\r\n"), 1);
  EXPECT_EQ(DrcFile_Write(nullptr, second, "two\n"), 1);
  // Writing an empty text succeeds and adds nothing.
  EXPECT_EQ(DrcFile_Write(nullptr, first, ""), 1);
  EXPECT_EQ(DrcFile_Close(nullptr, first), 1);
  EXPECT_EQ(DrcFile_Close(nullptr, second), 1);
  DrcHandle third = nullptr;
  ASSERT_EQ(DrcFile_OpenAlways(nullptr, &third, path.c_str()), 1);
  EXPECT_EQ(DrcFile_Write(nullptr, third, "three\n"), 1);
  EXPECT_EQ(DrcFile_Close(nullptr, third), 1);
  EXPECT_EQ(Contents("r.drc"), "one\r\ntwo\nthree\n");
}

// Closing a null handle counts as success, so a caller can close without first asking whether its
// open worked.
TEST(DrcFile, CloseOfNoFileGivesOneSilently) {
  EXPECT_EQ(DrcFile_Close(nullptr, nullptr), 1);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_TRUE(tolva::test::Beeps().empty());
}

TEST(DrcFile, CreatingInAMissingFolderShowsTheOpenErrorOnce) {
  MsgBoxScript::Expect("");
  // Starts as a non-null value so that the check for nullptr proves that a failed create clears
  // the handle.
  DrcHandle h = reinterpret_cast<DrcHandle>(1);
  EXPECT_EQ(DrcFile_Create(nullptr, &h, (Stored("") + "missing\\a.drc").c_str()), 0);
  EXPECT_EQ(h, nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ファイルオープンエラー");
  EXPECT_EQ(MsgBoxScript::Shown()[0].text, std::strerror(ENOENT));
}

TEST(DrcFile, AFailedWriteShowsTheWriteErrorAndGivesZero) {
  // The full device takes the open but refuses every byte.
  DrcHandle h = nullptr;
  ASSERT_EQ(DrcFile_OpenAlways(nullptr, &h, "z:\\dev\\full"), 1);
  MsgBoxScript::Expect("DRC File Write Error.");
  EXPECT_EQ(DrcFile_Write(nullptr, h, "line\n"), 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "");
  EXPECT_EQ(MsgBoxScript::Shown()[0].type, plat::MB_OK | plat::MB_ICONERROR);
  ASSERT_FALSE(tolva::test::Beeps().empty());
  EXPECT_EQ(tolva::test::Beeps().back(), unsigned{plat::MB_ICONERROR});
  // A failed write leaves the handle open; it still has to be closed, and that succeeds.
  EXPECT_EQ(DrcFile_Close(nullptr, h), 1);

  // Writing through no file (an open that failed) is the same failure.
  MsgBoxScript::Expect("DRC File Write Error.");
  EXPECT_EQ(DrcFile_Write(nullptr, nullptr, "line\n"), 0);
}

// The first read takes "abcd" and stops at 4. The write puts "gh" at the end, and the next read
// goes on from 4: it asks for 8 bytes and gets the 4 that remain, "efgh".
TEST(DrcFile, ReadsGoOnFromWhereTheLastEndedWhateverTheWrites) {
  Put("in.drc", "abcdef");
  DrcHandle h = nullptr;
  ASSERT_EQ(DrcFile_OpenAlways(nullptr, &h, Stored("in.drc").c_str()), 1);
  char buf[8] = {};
  EXPECT_EQ(DrcFile_Read(nullptr, h, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "abcd");
  EXPECT_EQ(DrcFile_Write(nullptr, h, "gh"), 1) << "a write appends and leaves the read position";
  EXPECT_EQ(DrcFile_Read(nullptr, h, buf, sizeof buf), 4);
  EXPECT_EQ(std::string(buf, 4), "efgh");
  EXPECT_EQ(DrcFile_Read(nullptr, h, buf, sizeof buf), 0) << "the end";
  EXPECT_EQ(DrcFile_Close(nullptr, h), 1);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());

  MsgBoxScript::Expect("");
  // A failed read gives -1, distinct from the 0 that marks the end of the file.
  EXPECT_EQ(DrcFile_Read(nullptr, nullptr, buf, sizeof buf), -1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ＤＲＣエラー出力");
}

TEST(DrcFile, TimeTextHasThreeBlanksBetweenDateAndTime) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so 126 and 0 mean January 2026.
  t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 5, t.tm_hour = 7, t.tm_min = 8, t.tm_sec = 9;
  plat::FixClock(t);
  char buf[24];
  // The length leaves out the terminator: 10 for the date, 3 blanks and 8 for the time make 21.
  EXPECT_EQ(DrcFile_TimeText(buf, sizeof buf), 21u);
  EXPECT_STREQ(buf, "2026/01/05   07:08:09");
  // The fixed clock is process-wide, so it is released here for the tests that follow.
  plat::ReleaseClock();
}

// A tab is not a blank here: "ab\t " loses its last character and stops at the tab. A text of
// blanks becomes empty, and leading blanks stay.
TEST(DrcFile, TrimRightRemovesOnlyTrailingBlanks) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"ab  ", "ab"}, {"   ", ""}, {"a b ", "a b"}, {"ab\t ", "ab\t"}, {"", ""}, {" ab", " ab"}};
  for (const auto& c : cases) {
    // The trim works in place, so each case is copied from its literal into a writable buffer.
    char buf[16];
    std::strcpy(buf, c.in);
    DrcFile_TrimRight(buf);
    EXPECT_STREQ(buf, c.out) << '"' << c.in << '"';
  }
}

}  // namespace
