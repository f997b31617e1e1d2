// The DXF output dialog without its window: the rows' level lists and the
// levels rebuilt from them, the check of "処理開始", and the .dop file.
#include "core/tables/level_table.h"
#include "dialogs/options/dxfout_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/options/dxfout_files.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using zev::DxfOutModel;

// Gives a temporary file's path in the Windows form that the record stores, while Put and Slurp
// open the same file by its native path.
std::string Stored(const std::string& name) { return plat::WindowsPath(tolva::test::TempDir() + name); }
// The binary mode keeps the CR LF pairs as given. The unnamed stream closes at the end of the
// statement, so the bytes are on disk before the next Load.
void Put(const std::string& name, const std::string& bytes) {
  std::ofstream(tolva::test::TempDir() + name, std::ios::binary) << bytes;
}
std::string Slurp(const std::string& name) {
  std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Copies the eight slots into a vector so that one comparison covers the unused zeros behind the
// levels as well.
std::vector<int16_t> Levels(const DxfFileEntry& e) { return {e.levels, e.levels + 8}; }

// Tests set slots in rec_ directly as well as through the model, which holds the record's address
// and works on the same data. rec_ and levels_ must stay declared before model_, since members are
// built in that order and model_ takes their addresses.
class DxfOutModelTest : public ::testing::Test {
 protected:
  // Fifteen levels: level k on layer k, named "L<k>".
  DxfOutModelTest() : levels_(15) {
    std::memset(&rec_, 0, sizeof rec_);
    for (int i = 0; i < 15; ++i) {
      std::memset(&levels_[i], 0, sizeof levels_[i]);
      levels_[i].number = int16_t(i + 1);
      levels_[i].layer = int16_t(i + 1);
      levels_[i].levelCode = 2;
      std::snprintf(levels_[i].name, sizeof levels_[i].name, "L%d", i + 1);
    }
    // The rows are named board-A.dxf for row 0, board-B.dxf for row 1 and so on up to board-J.dxf
    // for row 9.
    for (int r = 0; r < kDxfOutFiles; ++r) std::snprintf(rec_.files[r].fileName, 262, "c:\\pcb\\board-%c.dxf", 'A' + r);
    // Save and Load take no path argument; the file the tests write and read for them is the one
    // named here in row 0.
    std::snprintf(rec_.files[0].paramPath, 262, "%s", Stored("board.dop").c_str());
  }
  // Reads the numbers back from the displayed items: atoi skips the leading blanks and stops at
  // the blank after the first number, so "   3   3 L3" gives 3.
  std::vector<int> Numbers(int row) const {
    std::vector<int> out;
    for (const std::string& item : model_.Items(row)) out.push_back(std::atoi(item.c_str()));
    return out;
  }
  // Adds levels (numbers) to the current row.
  void Add(std::initializer_list<int> levels) {
    // The model takes a zero-based index into the level table, so level 12 is passed as 11.
    for (int k : levels) model_.Add(k - 1);
  }

  DxfOutParam rec_;
  std::vector<LevelRec> levels_;
  DxfOutModel model_{&rec_, levels_.data(), 15};
};

TEST_F(DxfOutModelTest, LevelsAreListedInOrderAndStoredAscendingOnce) {
  // Added out of order on purpose: both the list and the slots must come out ascending.
  Add({12, 3, 7});
  EXPECT_EQ(Numbers(0), (std::vector<int>{3, 7, 12}));
  // The number and the layer each take four columns, right-aligned, and one blank stands before
  // the name.
  EXPECT_EQ(model_.Items(0)[0], "   3   3 L3");
  EXPECT_EQ(Levels(rec_.files[0]), (std::vector<int16_t>{3, 7, 12, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(model_.Add(7 - 1));  // already listed
  EXPECT_EQ(Levels(rec_.files[0]), (std::vector<int16_t>{3, 7, 12, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(model_.Add(-1));  // nothing selected
  // The argument is a level index like Add's, so 2 means level 3.
  EXPECT_EQ(model_.Columns(2), (std::vector<std::string>{"3", "3", "L3", "配線層", "ポジ"}));
}

TEST_F(DxfOutModelTest, ANinthLevelIsRefusedWithItsNotice) {
  Add({1, 2, 3, 4, 5, 6, 7, 8});
  // The message has to be expected before the call, because it comes up inside Add.
  MsgBoxScript::Expect("出力レベル数の上限に達しました");
  EXPECT_FALSE(model_.Add(9 - 1));
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(Levels(rec_.files[0]), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DxfOutModelTest, ClearingTwoOfFiveMovesTheRestUp) {
  Add({2, 4, 6, 8, 10});
  // Clear takes positions in the row's list, not level numbers: in 2, 4, 6, 8, 10 position 3 is 8
  // and position 1 is 4. The freed slots at the end must return to 0.
  model_.Clear({3, 1});  // levels 8 and 4
  EXPECT_EQ(Numbers(0), (std::vector<int>{2, 6, 10}));
  EXPECT_EQ(Levels(rec_.files[0]), (std::vector<int16_t>{2, 6, 10, 0, 0, 0, 0, 0}));
}

TEST_F(DxfOutModelTest, TheCurrentRowChangesOnlyByItsRadio) {
  model_.SelectRow(1);
  // Naming row 5 must not make it current, so the level added next still goes to row 1.
  model_.SetFileName(5, "c:\\x\\f.dxf");
  Add({4});
  EXPECT_EQ(model_.CurrentRow(), 1);
  EXPECT_EQ(rec_.files[1].levels[0], 4);
  EXPECT_EQ(rec_.files[5].levels[0], 0);
  EXPECT_EQ(model_.FileName(5), "c:\\x\\f.dxf");
  // Rows run from 0 to 9; an index past them leaves the current row as it was.
  model_.SelectRow(10);  // no such row
  EXPECT_EQ(model_.CurrentRow(), 1);
}

TEST_F(DxfOutModelTest, OkNeedsARowWithALevel) {
  MsgBoxScript::Expect("出力するレベルの指定がありません");
  EXPECT_FALSE(model_.Ok());
  // A level in a later slot alone does not count: rows are used by their first level.
  rec_.files[2].levels[3] = 5;
  MsgBoxScript::Expect("出力するレベルの指定がありません");
  EXPECT_FALSE(model_.Ok());
  // Levels entered through the model land in the first slot, so these rows count as used and Ok
  // succeeds without a third message.
  for (int r = 6; r < 10; ++r) {
    model_.SelectRow(r);
    Add({r});
  }
  EXPECT_TRUE(model_.Ok());
  EXPECT_EQ(MsgBoxScript::Shown().size(), 2u);
}

TEST_F(DxfOutModelTest, AWrittenFileReadsBackEveryNameAndLevel) {
  const std::string longName = "c:\\" + std::string(123, 'n');  // 126 characters
  std::snprintf(rec_.files[3].fileName, 262, "%s", longName.c_str());
  rec_.files[4].fileName[0] = '\0';
  // Row r holds r*10-3 to r*10+4, so row 0 has -3 to 4 and row 9 has 87 to 94. No value occurs
  // twice, which makes a shifted line show, and row 0 covers negative numbers and zero.
  for (int r = 0; r < kDxfOutFiles; ++r)
    for (int k = 0; k < 8; ++k) rec_.files[r].levels[k] = int16_t(r * 10 + k - 3);
  model_.Save();
  const std::string text = Slurp("board.dop");
  // rfind with position 0 matches at the start of the text alone, so this asks whether the file
  // begins with a comment line.
  EXPECT_EQ(text.rfind("// ", 0), 0u);
  EXPECT_NE(text.find("\r\nc:\\pcb\\board-A.dxf\r\n-3\r\n-2\r\n"), std::string::npos);
  // The end marker has five characters and its CR LF two, hence 7.
  EXPECT_EQ(text.substr(text.size() - 7), "//END\r\n");

  const DxfOutParam saved = rec_;
  // The wipe proves that the values come from the file. It also clears row 0's parameter path,
  // which lies in the same array, so that path must be set again before Load.
  std::memset(rec_.files, 0, sizeof rec_.files);
  std::snprintf(rec_.files[0].paramPath, 262, "%s", Stored("board.dop").c_str());
  model_.Load();
  for (int r = 0; r < kDxfOutFiles; ++r) {
    EXPECT_STREQ(rec_.files[r].fileName, saved.files[r].fileName) << r;
    EXPECT_EQ(Levels(rec_.files[r]), Levels(saved.files[r])) << r;
  }
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

// Builds one row as the .dop file holds it: a name line, then eight level lines, the missing ones
// filled with 0. Row("a.dxf", {1}) gives the name, "1" and seven "0" lines.
std::string Row(const std::string& name, std::initializer_list<int> levels) {
  std::string s = name + "\r\n";
  for (int k : levels) s += std::to_string(k) + "\r\n";
  for (size_t i = levels.size(); i < 8; ++i) s += "0\r\n";
  return s;
}

TEST_F(DxfOutModelTest, AnEarlyEndSetsTheRowsReadAndKeepsTheOthers) {
  // A mark in a row beyond the three in the file, to show that Load does not clear rows it has not
  // read.
  rec_.files[5].levels[0] = 9;
  Put("board.dop", "// 2026/12/16 00:10\r\n" + Row("a.dxf", {1}) + Row("b.dxf", {2}) + Row("c.dxf", {3}) + "//END\r\n");
  model_.Load();
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_STREQ(rec_.files[2].fileName, "c.dxf");
  EXPECT_STREQ(rec_.files[3].fileName, "c:\\pcb\\board-D.dxf");
  EXPECT_EQ(rec_.files[5].levels[0], 9);
}

TEST_F(DxfOutModelTest, CommentLinesAreSkippedAndEmptyLinesAreValues) {
  // Row A takes a.dxf, then 5, the empty line as 0, 7 and five zeros, which makes eight levels.
  // The next empty line is therefore row B's name, and 1 to 8 are its levels.
  Put("board.dop", "// time\r\n// a comment\r\na.dxf\r\n5\r\n//another\r\n\r\n7\r\n0\r\n0\r\n0\r\n0\r\n0\r\n\r\n" +
                       std::string("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n//END\r\n"));
  model_.Load();
  EXPECT_STREQ(rec_.files[0].fileName, "a.dxf");
  EXPECT_EQ(Levels(rec_.files[0]), (std::vector<int16_t>{5, 0, 7, 0, 0, 0, 0, 0}));
  EXPECT_STREQ(rec_.files[1].fileName, "");
  EXPECT_EQ(Levels(rec_.files[1]), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DxfOutModelTest, MalformedAndMissingFilesAreReported) {
  struct Case {
    const char* what;
    std::string bytes;  // "" : no file
    const char* message;
    const char* rowA;  // row A's name afterwards
    const char* rowJ;
  };
  std::string ten;
  for (int r = 0; r < 10; ++r) ten += Row("f" + std::to_string(r), {r + 1});
  // In the first case all ten rows are read before the wrong line appears where the end marker
  // belongs, so their names stay set although the file is reported. In the second, row A is
  // complete and is kept too.
  const Case cases[] = {
      {"no end after the tenth row", "// t\r\n" + ten + "junk\r\n", "ファイルの書式が違います", "f0", "f9"},
      {"cut inside row B", "// t\r\n" + Row("x.dxf", {1}) + "y.dxf\r\n2\r\n", "ファイルの書式が違います", "x.dxf", "c:\\pcb\\board-J.dxf"},
      {"no file", "", "board.dop", "c:\\pcb\\board-A.dxf", "c:\\pcb\\board-J.dxf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the "no file" case would find the previous case's file. Removing a file that is
    // not there is no error.
    std::filesystem::remove(tolva::test::TempDir() + "board.dop");
    // The case before has changed names, and the rows that a file does not reach are compared with
    // these.
    for (int r = 0; r < kDxfOutFiles; ++r) std::snprintf(rec_.files[r].fileName, 262, "c:\\pcb\\board-%c.dxf", 'A' + r);
    if (!c.bytes.empty()) Put("board.dop", c.bytes);
    // Drops the earlier cases' messages so that the count below covers this case alone.
    MsgBoxScript::Clear();
    MsgBoxScript::Expect(c.message);
    model_.Load();
    EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_STREQ(rec_.files[0].fileName, c.rowA);
    // A row the file did not reach keeps its name.
    EXPECT_STREQ(rec_.files[9].fileName, c.rowJ);
  }
}

TEST_F(DxfOutModelTest, AfterALoadEachListShowsExactlyItsLevels) {
  // These rows get lists before the load, so that the empty rows in the file have something to
  // clear.
  for (int r = 6; r < 10; ++r) {
    model_.SelectRow(r);
    Add({1, 2});
  }
  std::string text = "// t\r\n" + Row("a", {12, 3, 3}) + Row("b", {0, 5, -2});
  for (int r = 2; r < 10; ++r) text += Row("", {});
  // A level the design does not have is listed by its number, never looked up by it.
  text.replace(text.find("a\r\n12"), 5, "a\r\n99");
  Put("board.dop", text + "//END\r\n");
  model_.Load();
  // Row A was read as 99, 3, 3: the list sorts the levels and shows the repeated 3 once.
  EXPECT_EQ(Numbers(0), (std::vector<int>{3, 99}));
  // A number missing from the level table is shown with layer 0 and an empty name.
  EXPECT_EQ(model_.Items(0)[1], "  99   0 ");
  // Zero and negative numbers stay out of the list, so 0, 5, -2 leaves just 5.
  EXPECT_EQ(Numbers(1), (std::vector<int>{5}));
  for (int r = 2; r < 10; ++r) EXPECT_TRUE(model_.Items(r).empty()) << r;
  // The levels keep what was read until the row's list changes.
  EXPECT_EQ(Levels(rec_.files[1]), (std::vector<int16_t>{0, 5, -2, 0, 0, 0, 0, 0}));
  model_.SelectRow(1);
  // Adding rebuilds the slots from the list, which held only 5. The result is 1, 5 and zeros, and
  // the -2 from the file is gone.
  Add({1});
  EXPECT_EQ(Levels(rec_.files[1]), (std::vector<int16_t>{1, 5, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
