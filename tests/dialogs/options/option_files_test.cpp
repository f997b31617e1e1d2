// The option dialogs' entry-point sequence and their parameter files: the
// refusal of a record without its name, the result of the modal run, the
// exception guard, and how the files are written and read back.
#include "dialogs/options/option_files.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "dialogs/options/option_frame.h"
#include "dialogs/tables/table_frame.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using zev::OptionFileReader;
using zev::OptionFileWriter;

// Checks two things the option dialogs share: RunOptionExport, which refuses a record without a
// name and turns the modal result into 0 or 1, and the line-based parameter files. The writer
// keeps its lines, so Save can be repeated after a refusal. The reader hands the lines back one by
// one, and CheckSection tells afterwards whether the reading went past the end or failed. Stored
// gives both a path in stored form, while Slurp and Put reach the same files directly in the
// temporary folder, so the bytes on disk are checked independently.
std::string Stored(const std::string& name) { return plat::WindowsPath(tolva::test::TempDir() + name); }

std::string Slurp(const std::string& name) {
  // Binary mode keeps "\r\n" as it is on each platform, so the line ends themselves can be
  // compared.
  std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Put(const std::string& name, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the function returns.
  std::ofstream(tolva::test::TempDir() + name, std::ios::binary) << bytes;
}

// --- the entry-point sequence ---

TEST(OptionFrame, RecordWithoutNameIsRefusedWithTheMissingItem) {
  struct Rec {
    char name[8];
  } empty{};
  // Counts the runs of the dialog; it has to stay 0, since the refusal comes before anything
  // opens.
  int runs = 0;
  auto run = [&] {
    ++runs;
    return zev::kModalOk;
  };
  MsgBoxScript::Expect("PCBファイル名");
  EXPECT_EQ(zev::RunOptionExport(&empty, empty.name, "PCBファイル名", run), 0);
  MsgBoxScript::Expect("IDFファイル名");
  EXPECT_EQ(zev::RunOptionExport(nullptr, nullptr, "IDFファイル名", run), 0);
  EXPECT_EQ(runs, 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ZevDlg");
}

TEST(OptionFrame, OnlyOkGivesOne) {
  // The array serves as both record and name, as these cases only need a record that is not null
  // and a name that is not empty.
  const char name[] = "a.tpw";
  struct Case {
    int modal;
    int result;
  } cases[] = {{zev::kModalOk, 1}, {zev::kModalCancel, 0}, {0, 0}};  // 0: the close box
  for (const Case& c : cases)
    EXPECT_EQ(zev::RunOptionExport(name, name, "x", [&] { return c.modal; }), c.result) << c.modal;
}

TEST(OptionFrame, ExceptionInsideGivesZeroUnlessUnguarded) {
  const char name[] = "a.tpw";
  auto thrower = []() -> int { throw std::runtime_error("inside"); };
  EXPECT_EQ(zev::RunOptionExport(name, name, "x", thrower), 0);
  // With kNone the exception reaches the caller instead of becoming 0.
  EXPECT_THROW(zev::RunOptionExport(name, name, "x", thrower, zev::OptionGuard::kNone), std::runtime_error);
}

// --- values ---

TEST(OptionFiles, TimeLinesFollowTheirPattern) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 6;
  t.tm_hour = 7;
  t.tm_min = 5;
  plat::FixClock(t);
  EXPECT_EQ(zev::OptionTimeLine("// %Y/%m/%d %H:%M"), "// 2026/12/06 07:05");
  EXPECT_EQ(zev::OptionTimeLine("%% %Y/%m/%d %H:%M"), "% 2026/12/06 07:05");
  // The fixed time is shared state; without the release, later tests would see it too.
  plat::ReleaseClock();
}

TEST(OptionFiles, NumbersReadLikeTheCLibraryAndSaturate) {
  // Leading blanks and a sign are accepted and reading stops at the first other character, so "
  // -7x" gives -7. A line without digits gives 0, and values beyond 32 bits stop at the nearest
  // limit.
  struct Case {
    const char* line;
    int32_t value;
  } cases[] = {{"12", 12},          {"  -7x", -7},          {"+3", 3},
               {"abc", 0},          {"", 0},                {"99999999999", INT32_MAX},
               {"-99999999999", INT32_MIN}, {"-2147483648", INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(zev::OptionNumber(c.line), c.value) << c.line;
  // The low 16 bits are read as a signed number: 70000 - 65536 = 4464, while INT32_MAX ends in
  // sixteen set bits and gives -1.
  EXPECT_EQ(zev::OptionLow16(70000), 4464);
  EXPECT_EQ(zev::OptionLow16(-1), -1);
  EXPECT_EQ(zev::OptionLow16(INT32_MAX), -1);
}

TEST(OptionFiles, TextsAreCutAtACharacterBoundary) {
  char field[4];
  // The filling makes the zero expected in the last byte meaningful: the copy must clear the field
  // beyond the text's terminator.
  std::memset(field, 'z', sizeof field);
  // Four bytes leave room for three, which would be "a", "b" and the lead byte 0x95; half a
  // character is dropped, so "ab" remains.
  zev::OptionCopyText(field, sizeof field, "ab\x95\x5c");  // "ab表": the lead byte would be left alone
  EXPECT_STREQ(field, "ab");
  EXPECT_EQ(field[3], '\0');
  zev::OptionCopyText(field, sizeof field, "abcdef");
  EXPECT_STREQ(field, "abc");
  zev::OptionCopyText(field, sizeof field, "\x95\x5c");
  EXPECT_STREQ(field, "\x95\x5c");
}

// --- writing ---

TEST(OptionFiles, SavedLinesEndInCrLf) {
  OptionFileWriter w;
  w.Line("// head");
  w.Number(-12);
  w.Line("%END");
  EXPECT_EQ(w.Save(Stored("a.gbp")), OptionFileWriter::kSaved);
  // The last line gets its line end as well; the reader depends on that, since it gives an
  // unfinished last line as empty.
  EXPECT_EQ(Slurp("a.gbp"), "// head\r\n-12\r\n%END\r\n");
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST(OptionFiles, AnExistingFileIsReplacedOnlyAfterYes) {
  Put("a.gbp", "old\r\n");
  OptionFileWriter w;
  w.Line("new");
  // After "No" the old bytes must still be there; the same writer then saves its line once "Yes"
  // is given.
  MsgBoxScript::Expect("a.gbp", plat::IDNO);
  EXPECT_EQ(w.Save(Stored("a.gbp")), OptionFileWriter::kDeclined);
  EXPECT_EQ(Slurp("a.gbp"), "old\r\n");
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  MsgBoxScript::Expect("a.gbp", plat::IDYES);
  EXPECT_EQ(w.Save(Stored("a.gbp")), OptionFileWriter::kSaved);
  EXPECT_EQ(Slurp("a.gbp"), "new\r\n");
}

// The default parameter folder is missing on a fresh install: registering
// into it makes the folder; a folder that cannot be made still shows 2101.
TEST(OptionFiles, AMissingFolderIsMadeAndAnImpossibleOneShows2101) {
  // Removes what an earlier run may have left, so that both folder levels really have to be made.
  std::filesystem::remove_all(tolva::test::TempDir() + "new-folder");
  OptionFileWriter w;
  w.Line("x");
  EXPECT_EQ(w.Save(Stored("new-folder/Template/a.gbp")), OptionFileWriter::kSaved);
  EXPECT_EQ(Slurp("new-folder/Template/a.gbp"), "x\r\n");
  EXPECT_TRUE(MsgBoxScript::Shown().empty());

  // A plain file stands where the folder would have to be, so the folder cannot be made and the
  // save fails.
  Put("plain-file", "x");
  MsgBoxScript::Expect("書込モードでオープンできません");
  EXPECT_EQ(w.Save(Stored("plain-file/a.gbp")), OptionFileWriter::kFailed);
}

// --- reading ---

TEST(OptionFiles, LinesAreReadWholeWithoutTheirEnds) {
  const std::string longLine(300, 'p');
  // Covers a line of 300 characters, an empty line in the middle and a last line without its end.
  Put("a.gbp", "one\r\n" + longLine + "\r\n\r\nlast");
  OptionFileReader r;
  ASSERT_EQ(r.Open(Stored("a.gbp")), 0);
  EXPECT_EQ(r.Line(), "one");
  EXPECT_EQ(r.Line(), longLine);
  EXPECT_EQ(r.Line(), "");
  // The empty text just read was a real line; AtEnd is what tells it from the empty text given at
  // the end of the file.
  EXPECT_FALSE(r.AtEnd());
  EXPECT_EQ(r.CheckSection(), 0);
  // A last line without its line end reads empty, as the end of the file.
  EXPECT_EQ(r.Line(), "");
  EXPECT_TRUE(r.AtEnd());
  MsgBoxScript::Expect("ファイルの書式が違います");
  EXPECT_EQ(r.CheckSection(), -1);
}

TEST(OptionFiles, WrittenValuesReadBack) {
  OptionFileWriter w;
  w.Line("// head");
  w.Number(INT32_MIN);
  w.Line("\x95\x5c");  // a trail byte 0x5c is no path separator and no line end
  w.Line("//END");
  ASSERT_EQ(w.Save(Stored("b.gbp")), OptionFileWriter::kSaved);
  OptionFileReader r;
  ASSERT_EQ(r.Open(Stored("b.gbp")), 0);
  EXPECT_EQ(r.Line(), "// head");
  EXPECT_EQ(r.Number(), INT32_MIN);
  EXPECT_EQ(r.Line(), "\x95\x5c");
  EXPECT_EQ(r.Line(), "//END");
  // Reading exactly the last finished line does not go past the end, so the section is still good.
  EXPECT_EQ(r.CheckSection(), 0);
}

TEST(OptionFiles, AMissingFileShows2103UnlessQuiet) {
  OptionFileReader r;
  // The quiet flag only suppresses the message; the result is 1 either way.
  EXPECT_EQ(r.Open(Stored("none.gbp"), true), 1);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  MsgBoxScript::Expect("none.gbp");
  EXPECT_EQ(r.Open(Stored("none.gbp")), 1);
}

TEST(OptionFiles, AFileThatCannotBeReadShows2104) {
  // A folder under a file's name: where the platform lets it be opened, the failure comes only
  // with the first read.
  ASSERT_TRUE(std::filesystem::create_directory(tolva::test::TempDir() + "dir.gbp"));
  OptionFileReader r;
  if (r.Open(Stored("dir.gbp")) != 0) GTEST_SKIP() << "a folder cannot be opened here";
  EXPECT_EQ(r.Line(), "");
  MsgBoxScript::Expect("読込中にエラーが発生しました");
  // Line gives just an empty text when reading fails; the error is reported here.
  EXPECT_EQ(r.CheckSection(), -1);
}

}  // namespace
