// The bulletin board's model: row operations, approval and display cells,
// registering and applying displays on a design, and the board file written
// and read back.
#include "tests/dialogs/tables/level_fixture.h"
// The core's headers first: their records have fields named as Qt's keywords.
#include "dialogs/tools/bbs_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/sjis.h"

namespace {

using namespace zev;

// A board is one block of 1001 rows: index 0 is the header row and 1 to 1000 are the notes. The
// trailing parentheses zero the block, so an untouched row is an empty one and two boards can be
// compared byte by byte.
struct Board {
  std::unique_ptr<BbsRow[]> rows{new BbsRow[kBbsBoardRows + 1]()};
  void* block() { return rows.get(); }
  BbsRow& operator[](int r) { return rows[size_t(r)]; }
};

// The literals here are UTF-8 while the rows and the board file hold Shift-JIS, so expected
// Japanese text has to be converted before it is compared.
std::string S(const char* utf8) { return plat::ToSjis(utf8); }

// Splits at CR LF and drops the line ends. Whatever follows the last CR LF would be lost from the
// result, so the check that the scan stopped exactly at the end of the bytes reports it.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
    out.push_back(bytes.substr(from, at - from));
  EXPECT_EQ(from, bytes.size()) << "every line ends in CR LF";
  return out;
}

// tm counts years from 1900 and months from 0, so this is 5 January 2026, 9:07:03. The single
// digits show that the writer pads nothing: "2026/1/5  9:7:3".
std::tm Clock() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  t.tm_sec = 3;
  return t;
}

// A row with every field set.
void Fill(BbsRow* row, const std::string& tag) {
  // Text indexes run from 0 to 3 (date, writer, explanation, report); in the file and the grid the
  // same texts are columns 1 to 4, after the row number.
  BbsSetText(row, 0, "2026/1/5");
  BbsSetText(row, 1, tag);
  BbsSetText(row, 2, S("説明") + tag);
  BbsSetText(row, 3, "report " + tag);
  row->approved = 1;
  row->centreX = -123456;
  // Nine characters, the longest number the reader accepts, so a filled row can still be read
  // back.
  row->centreY = 987654321;
  row->width = 40000;
  row->height = 30001;
  // Flags 1 and 3 of three levels, and the via flags 2 and 128, give patterns with gaps; the
  // writer test spells out exactly these, so a change here must be made there too.
  row->LevelCount() = 3;
  row->LevelFlag(1) = 1;
  row->LevelFlag(3) = 1;
  row->ViaFlag(2) = 1;
  row->ViaFlag(128) = 1;
}

// Raw bytes are compared, so fields that no test names count as well. This holds only while both
// boards start zeroed.
bool SameRow(const BbsRow& a, const BbsRow& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(BbsRows, DeletingMovesRowsUpAndLeavesRow1000Empty) {
  // The first row, one in the middle and the last two. Deleting 500 leaves "499" in row 499 and
  // moves "501" into row 500 and "1000" into row 999.
  for (int deleted : {1, 500, 999, 1000}) {
    Board b;
    for (int r = 1; r <= kBbsBoardRows; ++r) BbsSetText(&b[r], 1, std::to_string(r));
    BbsDeleteRow(b.block(), deleted);
    for (int r : {deleted - 1, deleted, 999}) {
      // Deleting row 1 would look at the header row, and deleting row 1000 at the row just
      // emptied; neither has a number to compare, and row 1000 is checked after the loop.
      if (r < 1 || r >= kBbsBoardRows) continue;
      EXPECT_EQ(BbsText(b[r], 1), std::to_string(r < deleted ? r : r + 1)) << deleted << " row " << r;
    }
    EXPECT_FALSE(BbsRowInUse(b[kBbsBoardRows])) << deleted;
  }
  Board b;
  BbsSetText(&b[1], 0, "x");
  BbsDeleteRow(b.block(), 0);
  EXPECT_EQ(BbsText(b[1], 0), "x") << "the header row deletes nothing";
}

TEST(BbsRows, InsertingBelow999LosesRow1000OnlyAfterTheQuestion) {
  Board b;
  BbsSetText(&b[999], 2, "second last");
  EXPECT_FALSE(BbsInsertLosesLastRow(b.block(), 999)) << "row 1000 is empty";
  BbsSetText(&b[kBbsBoardRows], 2, "last note");
  EXPECT_TRUE(BbsInsertLosesLastRow(b.block(), 999));
  // An insertion at any place above pushes row 1000 out, so the answer depends on what row 1000
  // holds, not on how near the insertion is.
  EXPECT_TRUE(BbsInsertLosesLastRow(b.block(), 1));
  EXPECT_FALSE(BbsInsertLosesLastRow(b.block(), kBbsBoardRows)) << "nothing is inserted below row 1000";
  // Row 1000 has nothing below it and row 0 is the header: both insertions are refused and the
  // notes stay as they were.
  EXPECT_FALSE(BbsInsertRowBelow(b.block(), kBbsBoardRows));
  EXPECT_FALSE(BbsInsertRowBelow(b.block(), 0));
  EXPECT_EQ(BbsText(b[kBbsBoardRows], 2), "last note");

  ASSERT_TRUE(BbsInsertRowBelow(b.block(), 999));
  EXPECT_EQ(BbsText(b[999], 2), "second last");
  EXPECT_FALSE(BbsRowInUse(b[kBbsBoardRows])) << "the new empty row took the last place";

  // A row holding only a width or an approval counts as a note; a height
  // alone does not (the question looks at texts, width and approval).
  Board w;
  // The value 2 shows as an empty approval cell, yet it still makes the row a note that would be
  // lost.
  w[kBbsBoardRows].approved = 2;
  EXPECT_TRUE(BbsInsertLosesLastRow(w.block(), 5));
  w[kBbsBoardRows].approved = 0;
  w[kBbsBoardRows].height = 7;
  EXPECT_FALSE(BbsInsertLosesLastRow(w.block(), 5));
  // Rows 4 and up move one down, so row 5 now holds what was row 4, with its height of 0.
  BbsInsertRowBelow(w.block(), 3);
  EXPECT_EQ(w[5].height, 0);
}

TEST(BbsRows, ApprovalAndDisplayCells) {
  Board b;
  // A display exists when width and height are both nonzero; the sign does not matter, as -1 by 1
  // shows.
  struct Case {
    int32_t width, height;
    const char* shown;
  } cases[] = {{0, 0, ""}, {5, 0, ""}, {0, 5, ""}, {5, 5, "有"}, {-1, 1, "有"}};
  for (const Case& c : cases) {
    b[3].width = c.width;
    b[3].height = c.height;
    // The cell texts follow the grid's columns: 0 is the row number, 1 to 4 the texts, 5 the
    // display, 6 the approval.
    EXPECT_EQ(BbsCellTexts(b.block(), 3)[5], c.shown) << c.width << "x" << c.height;
  }
  EXPECT_EQ(BbsCellTexts(b.block(), 3)[6], "");
  EXPECT_EQ(BbsToggleApproval(b.block(), 3), 1);
  EXPECT_EQ(BbsCellTexts(b.block(), 3)[6], "済");
  EXPECT_EQ(BbsToggleApproval(b.block(), 3), 0);
  EXPECT_EQ(BbsCellTexts(b.block(), 3)[6], "");
  b[4].approved = 2;
  EXPECT_EQ(BbsCellTexts(b.block(), 4)[6], "") << "only 1 shows as approved";
  // The toggle turns a nonzero value to 0, so 2 becomes 0 and not 1, though its cell looked empty
  // before.
  EXPECT_EQ(BbsToggleApproval(b.block(), 4), 0);
  EXPECT_EQ(BbsCellTexts(b.block(), 4)[0], "4");
}

TEST(BbsRows, DeletingADisplayClearsAreaAndFlagsOnly) {
  Board b;
  Fill(&b[2], "a");
  // Centre, size, level count and via flags go back to 0; the note's texts and its approval stay.
  BbsDeleteDisplay(b.block(), 2);
  EXPECT_EQ(b[2].width, 0);
  EXPECT_EQ(b[2].centreY, 0);
  EXPECT_EQ(b[2].LevelCount(), 0);
  EXPECT_EQ(b[2].ViaFlag(128), 0);
  EXPECT_EQ(b[2].approved, 1);
  EXPECT_EQ(BbsText(b[2], 1), "a");
}

TEST(BbsFile, WriterBytesForAFixedClock) {
  Board b;
  Fill(&b[1], "w");
  const std::string bytes = BbsWriteFile(b.block(), "DEMO", Clock());
  const std::vector<std::string> lines = Lines(bytes);
  // Five heading lines and 1000 rows: board row r is lines[r + 4], so row 1 is lines[5] and row
  // 1000 is lines[1004].
  ASSERT_EQ(lines.size(), 1005u);
  EXPECT_EQ(lines[0], S("掲示板データ") + ",,,,,,,,,,,,,");
  EXPECT_EQ(lines[1], "DEMO.TPW  2026/1/5  9:7:3,,,,,,,,,,,,,");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], S(",年月日,記入者,説明や指示,報告や補足,承認,コントロールデータ,,,,,,,"));
  // The level field starts with the count, here 3, followed by the flags of levels 1 to 1000. All
  // 1000 flags are written whatever the count says, hence the zeros from level 4 on.
  std::string vias, levels = "3;1;0;1;";
  for (int n = 1; n <= 128; ++n) vias += n == 2 || n == 128 ? "1;" : "0;";
  for (int k = 4; k <= 1000; ++k) levels += "0;";
  // "@" stands before the via flags, "%" before the level field, and "$" ends the row.
  EXPECT_EQ(lines[5], "1,2026/1/5,w," + S("説明") + "w,report w,1,-123456,987654321,40000,30001,@," + vias + ",%," +
                          levels + "$");
  // An empty row is written in full too: 128 via zeros, then 1001 level zeros, one for the count
  // and 1000 for the flags.
  std::string empty = "1000,,,,,0,0,0,0,0,@,";
  for (int n = 1; n <= 128; ++n) empty += "0;";
  empty += ",%,";
  for (int k = 0; k <= 1000; ++k) empty += "0;";
  EXPECT_EQ(lines[1004], empty + "$");
}

TEST(BbsFile, RoundTripReproducesEveryRow) {
  Board b;
  Fill(&b[1], "one");
  Fill(&b[500], "mid");
  b[500].LevelCount() = 256;
  b[500].LevelFlag(256) = 1;
  // 63 characters is the longest text the reader takes; one more stops the import.
  BbsSetText(&b[1000], 3, std::string(63, 'z'));
  Board back;
  // The file has a line for empty rows as well, so reading it must clear what the target row held
  // before.
  BbsSetText(&back[7], 0, "overwritten by the empty row 7");
  const BbsImportResult r = BbsReadFile(back.block(), BbsWriteFile(b.block(), "X", Clock()), 0);
  EXPECT_FALSE(r.error);
  // -1 means that no row of the file fell outside the board.
  EXPECT_EQ(r.overflowRow, -1);
  for (int row = 1; row <= kBbsBoardRows; ++row) ASSERT_TRUE(SameRow(b[row], back[row])) << "row " << row;
}

TEST(BbsFile, FieldLengthsStopTheImport) {
  struct Case {
    const char* what;
    int field;  // 1-4 text, 5 approved, 6-9 numbers
    std::string value;
    bool error;
  } cases[] = {
      {"text of 63", 3, std::string(63, 'a'), false},
      {"text of 64", 3, std::string(64, 'a'), true},
      {"date of 64", 1, std::string(64, 'a'), true},
      {"approved of 2", 5, "1 ", false},
      {"approved of 3", 5, "001", true},
      {"number of 9", 6, "-12345678", false},
      {"centre x of -123456789", 6, "-123456789", true},
      {"height of 10 digits", 9, "1234567890", true},
  };
  for (const Case& c : cases) {
    std::string line = "2";
    // Fills the nine fields with "t" for texts and "1" for numbers, and puts the tried value in
    // its place. An approval of "001" gives "2,t,t,t,t,001,1,1,1,1".
    for (int f = 1; f <= 9; ++f) line += "," + (f == c.field ? c.value : std::string(f <= 4 ? "t" : "1"));
    // Five empty lines stand in for the heading, which the reader skips. The tried row lies
    // between two good ones to show what is kept before an error and what is left out after it.
    // Row 3 ends after its first text: a short line is no error.
    const std::string file = "\r\n\r\n\r\n\r\n\r\n1,first,,,,0,0,0,0,0,@,,%,$\r\n" + line + ",@,,%,$\r\n3,after,\r\n";
    Board b;
    const BbsImportResult r = BbsReadFile(b.block(), file, 0);
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(BbsText(b[1], 0), "first") << c.what << ": rows before the error stay read";
    if (c.error) {
      EXPECT_EQ(r.errorRow, 2) << c.what;
      EXPECT_EQ(BbsText(b[3], 0), "") << c.what << ": nothing after it";
    } else {
      EXPECT_EQ(BbsText(b[3], 0), "after") << c.what;
    }
  }
  // A line of 2006 characters in one field.
  Board b;
  const BbsImportResult r =
      BbsReadFile(b.block(), "\n\n\n\n\n4,a,b,c,d,1,1,1,1,1,@,,%," + std::string(2006, '1') + "$\n", 0);
  // The fields are stored as they are read, so the text "d" in front of the overlong level field
  // is already in the row when the import stops.
  EXPECT_TRUE(r.error);
  EXPECT_EQ(r.errorRow, 4);
  EXPECT_EQ(BbsText(b[4], 3), "d");
}

TEST(BbsFile, AddingBelowRow997FillsTheLastThreeRowsAndReportsTheRest) {
  Board b;
  BbsSetText(&b[997], 0, "used");
  // The base is the last row in use, and row r of the file goes to row base + r.
  ASSERT_EQ(BbsImportBase(b.block(), kBbsAppend), 997);
  std::string file = "h\r\n\r\n\r\n\r\nheader\r\n";
  for (int r = 1; r <= 5; ++r) file += std::to_string(r) + ",note " + std::to_string(r) + ",,,,0,0,0,0,0,@,,%,$\r\n";
  const BbsImportResult r = BbsReadFile(b.block(), file, 997);
  EXPECT_FALSE(r.error);
  // With base 997 the file's row 3 lands on 1000 and row 4 would need 1001. The reported number is
  // 1000 - 997 = 3.
  EXPECT_EQ(r.overflowRow, 3);
  EXPECT_EQ(BbsText(b[997], 0), "used");
  EXPECT_EQ(BbsText(b[998], 0), "note 1");
  EXPECT_EQ(BbsText(b[1000], 0), "note 3");

  EXPECT_EQ(BbsImportBase(b.block(), kBbsAppend), -1) << "row 1000 in use: nothing can be added";
  EXPECT_EQ(BbsImportBase(b.block(), kBbsOverwrite), 0);
  Board empty;
  EXPECT_EQ(BbsImportBase(empty.block(), kBbsAppend), 0);
  empty[12].height = 1;
  // A height alone marks the row as used here, unlike in the question asked before an insertion.
  EXPECT_EQ(BbsImportBase(empty.block(), kBbsAppend), 12);
}

TEST(BbsFile, OddLinesKeepToTheirRows) {
  // A comma inside a text is written as it is and moves the line's later
  // fields one place on when read back.
  Board b;
  BbsSetText(&b[1], 2, "a,b");
  b[1].approved = 1;
  Board back;
  EXPECT_FALSE(BbsReadFile(back.block(), BbsWriteFile(b.block(), "X", Clock()), 0).error);
  EXPECT_EQ(BbsText(back[1], 2), "a");
  EXPECT_EQ(BbsText(back[1], 3), "b");
  // The line reads "1,,,a,b,,1,...": the approval's 1 now stands in the sixth field, where the
  // centre x is read.
  EXPECT_EQ(back[1].approved, 0) << "the report's empty field landed in approved";

  // Rows outside 1..1000, a level field of more than 1001 values, a short
  // via field, a count of 32767.
  std::string many;
  // 1002 values of two characters make 2004, just under the 2006 that stop the import in the test
  // above.
  for (int i = 0; i < 1002; ++i) many += "1;";  // as many as the line's limit allows
  const std::string file = "\n\n\n\n\n0,zero,,,,1,1,1,1,1,@,,%,5;1;$\n-3,minus\n1001,far\n" + std::string("") +
                           "2,two,,,,0,0,0,9,9,@,1;0;1,%,32767;0;" + "\n";
  Board c;
  BbsRow guard = c[0];
  const BbsImportResult r = BbsReadFile(c.block(), file, 0);
  // Rows 0 and -3 are passed over and reading goes on, but row 1001 ends it. With base 0 the
  // reported number is 1000 - 0.
  EXPECT_EQ(r.overflowRow, 1000);
  EXPECT_TRUE(SameRow(c[0], guard)) << "row 0 is never written";
  EXPECT_EQ(BbsText(c[2], 0), "") << "reading stopped at row 1001";

  Board d;
  const std::string levels = "\n\n\n\n\n2,two,,,,0,0,0,9,9,@,1;0;1,%," + many + "$\n3,three,,,,0,0,0,0,0,@,,%,32767;$\n";
  EXPECT_FALSE(BbsReadFile(d.block(), levels, 0).error);
  EXPECT_EQ(d[2].LevelCount(), 1);
  EXPECT_EQ(d[2].LevelFlag(1000), 1) << "1001 values: the count and 1000 flags";
  // The via field "1;0;1" was read first and set via flag 2 to 0. A 1002nd level value of 1 would
  // land in that same word and turn it to 1.
  EXPECT_EQ(d[2].ViaFlag(2), 0) << "the 1002nd value is not read into the next word";
  EXPECT_EQ(d[2].ViaFlag(1), 1) << "level 1000 and via row 1 share a word";
  // The count is stored as the file gives it, without regard to how many flags follow.
  EXPECT_EQ(d[3].LevelCount(), 32767);
  EXPECT_EQ(d[3].LevelFlag(1), 0);
}

// Levels 1-2 wiring with via layers; the fixture's other levels as the
// system table gives them.
class BbsDisplayTest : public tolva::test::LevelDesignTest {};

TEST_F(BbsDisplayTest, RegisterTakesViewAreaLevelsAndViaLayers) {
  // Level 1 is visible with its via layer on, level 2 is hidden with its layer off, so both values
  // of each flag have to come through.
  PageLevel(2)->dispSts |= kLevDispHidden;
  ViaPage()->layers[PageLevel(1)->viaLayerIdx].dispFlag = 1;
  ViaPage()->layers[PageLevel(2)->viaLayerIdx].dispFlag = 0;
  Board b;
  EXPECT_FALSE(BbsRegisterDisplay(b.block(), 0, ctx_, 1, 2, ViewArea{0, 100, 50, 0})) << "the header row";
  // The area is given as x1, y1, x2, y2 with y1 the upper edge: width 300 - (-100) = 400, height
  // 400 - 100 = 300. The centre is stored as passed and not worked out from the area, whose middle
  // would be (100, 250).
  ASSERT_TRUE(BbsRegisterDisplay(b.block(), 4, ctx_, 500, 600, ViewArea{-100, 400, 300, 100}));
  const BbsRow& r = b[4];
  EXPECT_EQ(r.centreX, 500);
  EXPECT_EQ(r.centreY, 600);
  EXPECT_EQ(r.width, 400);
  EXPECT_EQ(r.height, 300);
  EXPECT_EQ(r.LevelCount(), PageLevelCount());
  EXPECT_EQ(r.LevelFlag(1), 1);
  EXPECT_EQ(r.LevelFlag(2), 0);
  EXPECT_EQ(r.ViaFlag(PageLevel(1)->viaLayerIdx), 1);
  EXPECT_EQ(r.ViaFlag(PageLevel(2)->viaLayerIdx), 0);
  EXPECT_EQ(BbsCellTexts(b.block(), 4)[5], "有");
}

TEST_F(BbsDisplayTest, ApplyWritesLevelsInUseViaSlotsAndGivesTheArea) {
  Board b;
  BbsRow& r = b[9];
  r.centreX = 1000;
  r.centreY = -1000;
  r.width = 7;
  r.height = 5;
  r.LevelCount() = 32767;  // as a board file may claim
  for (int k = 1; k <= 1000; ++k) r.LevelFlag(k) = 0;
  r.LevelFlag(1) = 1;
  const int via2 = PageLevel(2)->viaLayerIdx;
  r.ViaFlag(via2) = 1;
  // Level 1 starts hidden and is flagged to show, while level 2 is not flagged, so applying must
  // both clear and set the hidden bit.
  PageLevel(1)->dispSts |= kLevDispHidden;
  const int used = PageLevelCount();
  // Applying writes to the via page in place, so the comparison at the end needs a copy taken now.
  const ViaTableHead before = *ViaPage();

  ViewArea area{};
  ASSERT_TRUE(BbsApplyDisplay(b.block(), 9, ctx_, &area));
  // Odd sizes split unevenly: 7 / 2 = 3 goes to the left and the other 4 to the right; of the
  // height 5, 2 goes up and 3 down. The whole width and height are kept.
  EXPECT_EQ(area.x1, 1000 - 3);
  EXPECT_EQ(area.x2, 1000 + 4);
  EXPECT_EQ(area.y1, -1000 + 2);
  EXPECT_EQ(area.y2, -1000 - 3);
  EXPECT_EQ(PageLevel(1)->dispSts & kLevDispHidden, 0);
  EXPECT_NE(PageLevel(2)->dispSts & kLevDispHidden, 0);
  EXPECT_EQ(PageLevelCount(), used) << "no level past those in use was made";
  EXPECT_EQ(ViaPage()->layers[via2].dispFlag, 1);
  EXPECT_EQ(ViaPage()->layers[PageLevel(1)->viaLayerIdx].dispFlag, 0);
  // Only one via layer is flagged, so it takes the first display slot and the others are 0.
  EXPECT_EQ(ViaPage()->slots[0].level, ViaPage()->layers[via2].level);
  for (int s = 1; s < kViaDispSlots; ++s) EXPECT_EQ(ViaPage()->slots[s].level, 0) << s;
  EXPECT_EQ(before.useNum, ViaPage()->useNum);

  b[10].width = 5;  // no height: no display
  EXPECT_FALSE(BbsApplyDisplay(b.block(), 10, ctx_, &area));
}

}  // namespace
