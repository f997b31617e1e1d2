// The Gerber input's block reader: words by digit format, zero suppression,
// unit and mode; blocks cut at the end-of-block text with "%" sections
// skipped; comments; EBCDIC; the end of a file and an over-long block.
#include "editor/plot/gb_in_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "editor/plot/gb_in_param.h"
#include "editor/plot/out_run_state.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/plot/gb_in_fixture.h"
#include "tests/support/test_env.h"

namespace {

// Exercises the reader from single coordinate words up to whole files. Settings supplies the
// format for the word tests, which hand text straight to GbInReadCoords, GbInParseText and
// GbInApplyStatement. The GbInBlocks tests write a small file, open it as a GbInFile, derive the
// end-of-block text with GbInEob_Init and then read block by block. The GbInBlock carries the
// current point from one call to the next, so the order of the calls decides the expected
// coordinates.
GbInSet Settings(int unit, int intDigits, int decDigits, int zeros, int mode = 0) {
  GbInSet s;
  GbInSet_Default(&s, 1);
  s.unit = static_cast<int16_t>(unit);
  s.intDigits = static_cast<int16_t>(intDigits);
  s.decDigits = static_cast<int16_t>(decDigits);
  s.zeroSuppress = static_cast<int16_t>(zeros);
  s.coordMode = static_cast<int16_t>(mode);
  return s;
}

TEST(GbInReader, CoordinateWordsFollowTheFormat) {
  // Results count 1/100000 mm. With 3.4 and leading zeros omitted, X12345 is 1.2345 mm, so 123450;
  // with trailing zeros omitted it is padded to 1234500, which is 123.45 mm, so 12345000. In
  // inches X10000 is 1.0000 inch, or 25.4 mm, so 2540000. The last range row reads 9000 inches,
  // far more than 32 bits hold in this unit.
  struct Case {
    const char* what;
    GbInSet set;
    const char* block;
    int32_t prevX, wantX;
  } cases[] = {
      {"3.4 LEADING", Settings(0, 3, 4, 1), "X12345", 0, 123450},
      {"3.4 TRAILING", Settings(0, 3, 4, 2), "X12345", 0, 12345000},
      {"3.4 OFF as TRAILING", Settings(0, 3, 4, 0), "X12345", 0, 12345000},
      {"inch LEADING", Settings(1, 3, 4, 1), "X10000", 0, 2540000},
      {"2.4 seven digits fail, X stays", Settings(0, 2, 4, 1), "X-1234567", 777, 777},
      {"a signed word", Settings(0, 3, 4, 1), "X-500", 0, -5000},
      {"a 30-character word fails", Settings(0, 5, 5, 1), "X123456789012345678901234567890", 42, 42},
      {"beyond the 32-bit range fails", Settings(0, 5, 5, 2), "X9999999999", 42, 42},
      {"inch beyond the range fails", Settings(1, 5, 5, 2), "X0900000000", 42, 42},
      {"4.6 LEADING", Settings(0, 4, 6, 1), "X1234567890", 0, 123456789},
      {"6.6 TRAILING", Settings(0, 6, 6, 2), "X000012", 0, 1200000},
  };
  for (const Case& c : cases) {
    GbInBlock b;
    // The earlier coordinate is loaded first, so a failing word can be seen to leave it alone.
    b.curX = c.prevX;
    const int ok = GbInReadCoords(&c.set, &b, c.block);
    EXPECT_EQ(b.curX, c.wantX) << c.what;
    // Success is worked out from the row itself: a row whose wanted X equals its earlier X is
    // expected to fail. A new row for a word that converts therefore needs a wanted X that differs
    // from prevX.
    EXPECT_EQ(ok, c.wantX == c.prevX ? 0 : 1) << c.what;
  }
}

// A word the format cannot convert is the block's result, not a block that
// keeps the earlier point and so draws a line the file never gave.
TEST(GbInReader, AWordTheFormatCannotConvertIsTheBlocksResult) {
  GbInRun run;
  GbInParam p{};
  p.cur = Settings(0, 2, 4, 1);
  GbInBlock b;
  // A value no word here can give, which makes an unwanted write visible.
  b.curX = 777;
  EXPECT_EQ(GbInParseText(run, "X-1234567Y100D01", &p, &b, 0), kGbInBadWord);
  EXPECT_STREQ(GbInLastBlock(run), "X-1234567Y100D01");
  // Six digits just fit 2.4: X-123456 is -12.3456 mm, stored as -1234560. The same b is used again
  // after the failed block, so a failure doesn't spoil the next parse.
  EXPECT_EQ(GbInParseText(run, "X-123456Y100D01", &p, &b, 0), kGbInXY);
  EXPECT_EQ(b.curX, -1234560);
  // A stray letter inside a word, or in place of its digits, damages it: its
  // first digits alone would be a point far from the one meant.
  for (const char* damaged : {"X03A0000Y0150000D01", "X0300a00Y0150000D01", "XQ0300Y0150000D01", "X0300Y01E0000D01"}) {
    EXPECT_EQ(GbInParseText(run, damaged, &p, &b, 0), kGbInBadWord) << damaged;
    // The whole block is kept as the last one read, not just the damaged word, so that a message
    // can quote it.
    EXPECT_STREQ(GbInLastBlock(run), damaged);
  }
  // Codes may follow a word directly, in either case.
  EXPECT_EQ(GbInParseText(run, "x100y200d01", &p, &b, 0), kGbInXY);
  // Under 2.4 the word x100 is 0.0100 mm, which is 1000 units.
  EXPECT_EQ(b.curX, 1000);
  EXPECT_EQ(GbInParseText(run, "X100Y200G03I10J0D01", &p, &b, 0), kGbInIJ);
}

// The format and unit statements of a file: what each sets, and the
// statements that are not one (or cannot be read) change nothing.
TEST(GbInReader, FormatAndUnitStatementsSetTheirSettings) {
  struct Case {
    const char* statement;
    int applied;
    int zeros, mode, whole, decimals, unit;
  } cases[] = {
      {"FSLAX46Y46", 1, 1, 0, 4, 6, 0},
      {"fstix25y25", 1, 2, 1, 2, 5, 0},
      {"FSDAX34Y34", 1, 0, 0, 3, 4, 0},
      {"FSLAN2G1D2M3X66Y66", 1, 1, 0, 6, 6, 0},
      {"MOIN", 1, 2, 0, 3, 3, 1},
      {"FSLAX9", 0, 2, 0, 3, 3, 0},
      {"FSLAX07Y07", 0, 2, 0, 3, 3, 0},
      {"FSLAX77Y77", 0, 2, 0, 3, 3, 0},
      {"ADD10C,0.2", 0, 2, 0, 3, 3, 0},
  };
  for (const Case& c : cases) {
    // Every row starts from 3.3, millimetres and trailing zeros omitted. A refused statement must
    // give exactly these back, and MOIN may change the unit alone.
    GbInSet s = Settings(0, 3, 3, 2);
    EXPECT_EQ(GbInApplyStatement(&s, c.statement), c.applied) << c.statement;
    EXPECT_EQ(s.zeroSuppress, c.zeros) << c.statement;
    EXPECT_EQ(s.coordMode, c.mode) << c.statement;
    EXPECT_EQ(s.intDigits, c.whole) << c.statement;
    EXPECT_EQ(s.decDigits, c.decimals) << c.statement;
    EXPECT_EQ(s.unit, c.unit) << c.statement;
  }
}

TEST(GbInReader, IncrementalWordsAddToThePreviousPoint) {
  // The last argument selects incremental mode, in which 100 under 3.4 moves the point by 1000
  // units.
  const GbInSet s = Settings(0, 3, 4, 1, 1);
  GbInBlock b;
  GbInReadCoords(&s, &b, "X100Y100");
  EXPECT_EQ(b.curX, 1000);
  EXPECT_EQ(b.curY, 1000);
  GbInReadCoords(&s, &b, "X100Y100");
  EXPECT_EQ(b.curX, 2000);
  EXPECT_EQ(b.curY, 2000);
  // The previous point is where the second call started, not the origin.
  EXPECT_EQ(b.prevX, 1000);
  // A sum leaving the range fails and keeps the coordinate.
  b.curX = -2147400000;
  const GbInSet wide = Settings(0, 5, 5, 2, 1);
  // X-0100000 under 5.5 is padded to ten digits and means -1000 mm, or -100000000 units. Added to
  // -2147400000 it would give -2247400000, below the 32-bit minimum of -2147483648.
  EXPECT_EQ(GbInReadCoords(&wide, &b, "X-0100000"), 0);
  EXPECT_EQ(b.curX, -2147400000);
}

// Turns a byte string into the list of blocks the reader cuts from it, so that a case needs just
// its bytes, its settings and the expected texts.
struct GbInBlocks : gbin_test::GbInFixture {
  // The blocks of the file with the settings, as text, up to the end ("M00"
  // last) or a failure ("!" and the result).
  std::vector<std::string> Blocks(const std::string& bytes, const GbInSet& s) {
    const std::string name = "blocks.gbr";
    // Binary mode keeps CR and LF as given. The stream is a temporary that closes at the end of
    // the statement, so the bytes are on disk before Open.
    std::ofstream(Native(name), std::ios::binary) << bytes;
    GbInFile f;
    f.Open(nullptr, (Folder() + name).c_str());
    GbInEob eob;
    GbInEob_Init(&s, &eob);
    std::vector<std::string> out;
    for (;;) {
      // One more than the longest block, for the closing NUL.
      char block[kGbInBlockMax + 1];
      const int r = GbInReadBlock(&f, &eob, s.charCode, block);
      // The normal end adds nothing to the list, so text after the last end-of-block is absent
      // rather than reported.
      if (r == kGbInBlockEnd) break;
      if (r != kGbInBlockRead) {
        // The result number is part of the expected text: the cases below want !2 for a block that
        // is too long and !4 for a NUL inside one.
        out.push_back("!" + std::to_string(r));
        break;
      }
      out.push_back(block);
    }
    f.Close(nullptr);
    return out;
  }
};

TEST_F(GbInBlocks, BlocksAreCutAtTheEndOfBlockText) {
  GbInSet ascii;
  GbInSet_Default(&ascii, 1);
  GbInSet crlf = ascii;
  // The star is switched off here, so CR followed by LF is the whole end text. In starLf the star
  // stays on and LF is added to it, which makes a star alone an ordinary character.
  crlf.eobStar = 0, crlf.eobCR = 1, crlf.eobLF = 1;
  GbInSet starLf = ascii;
  starLf.eobLF = 1;
  GbInSet ebcdic = ascii;
  ebcdic.charCode = 0;
  // Strings that hold a NUL are built with an explicit length, since the constructor would
  // otherwise stop at the first one. The top bit is cleared before a character is judged: 0xB1
  // becomes 0x31, the digit 1, and 0x80 becomes NUL and fails its block. A block of 99 characters
  // is still read and one of 100 is refused.
  struct Case {
    const char* what;
    GbInSet set;
    std::string bytes;
    std::vector<std::string> want;
  } cases[] = {
      {"blanks and line ends dropped", ascii, "G01 X1\r\nY2*\nD02*", {"G01X1Y2", "D02"}},
      {"a % section skipped whole", ascii, "%FSLAX34Y34*MOMM*%X1*", {"X1"}},
      {"no final end: the last block is lost", ascii, "X1*Y2", {"X1"}},
      {"CR LF ends", crlf, "X1\r\nY2\r\n", {"X1", "Y2"}},
      {"a broken longer end keeps looking", starLf, "X1**\nY2*\n", {"X1*", "Y2"}},
      {"top bit cleared", ascii, std::string("X\xB1*"), {"X1"}},
      {"EBCDIC: no %, small letters give nothing", ebcdic, "\xE7\xF1\x6C\x81\x5C", {"X1"}},
      {"100 characters", ascii, std::string(100, '1') + "*", {"!2"}},
      {"99 characters", ascii, std::string(99, '1') + "*", {std::string(99, '1')}},
      {"a NUL inside a block fails it", ascii, std::string("X1*X2\0Y3*X4*", 12), {"X1", "!4"}},
      {"a byte that reads as NUL fails it", ascii, std::string("X2\x80Y3*"), {"!4"}},
      {"NULs after the last end are padding", ascii, std::string("X1*\0\0\0", 6), {"X1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Blocks(c.bytes, c.set), c.want) << c.what;
}

TEST_F(GbInBlocks, TheStatementsOfPercentSectionsAreHandedOn) {
  // Three statements stand before the block X1 and one after it, spread over two sections with a
  // line end between them.
  std::ofstream(Native("st.gbr"), std::ios::binary) << "%FSLAX46Y46*MOIN*%\n%ADD10C,0.2*%X1*%LPD*%";
  GbInFile f;
  f.Open(nullptr, (Folder() + "st.gbr").c_str());
  GbInSet s;
  GbInSet_Default(&s, 1);
  GbInEob eob;
  GbInEob_Init(&s, &eob);
  char block[kGbInBlockMax + 1];
  std::vector<std::string> statements;
  EXPECT_EQ(GbInReadBlock(&f, &eob, 1, block, &statements), kGbInBlockRead);
  EXPECT_STREQ(block, "X1");
  // LPD is not in the list, because the read stops at the end of X1 and the section behind it is
  // left for the next call. The statements arrive in file order without their stars.
  EXPECT_EQ(statements, (std::vector<std::string>{"FSLAX46Y46", "MOIN", "ADD10C,0.2"}));
  f.Close(nullptr);
}

TEST_F(GbInBlocks, ParsingGivesCodesAndTheEndAsM00) {
  const std::string name = "parse.gbr";
  std::ofstream(Native(name), std::ios::binary) << "G54D10*G04 any text*X1Y2I3*X5*M02*X9*";
  GbInParam& q = p;
  GbInSet_Default(&q.cur, 1);
  GbInFile f;
  f.Open(nullptr, (Folder() + name).c_str());
  GbInEob eob;
  GbInEob_Init(&q.cur, &eob);
  // The parser writes comment blocks to the summary, whose path is set by hand because no whole
  // run has prepared it.
  std::snprintf(run.out.outSummaryPath, sizeof run.out.outSummaryPath, "%s", p.summaryPath);
  GbInBlock b;
  EXPECT_EQ(GbInParseBlock(run, &f, &q, &eob, &b, 1), kGbInNoWord);
  EXPECT_EQ(b.gCode, 54);
  EXPECT_EQ(b.dCode, 10);
  EXPECT_EQ(GbInParseBlock(run, &f, &q, &eob, &b, 1), kGbInNoWord);
  EXPECT_EQ(b.gCode, 4);
  // The comment is logged as the block reader delivers it, with its blanks already dropped.
  EXPECT_EQ(Summary(), "コメント[G04anytext]\r\n");
  EXPECT_EQ(GbInParseBlock(run, &f, &q, &eob, &b, 1), kGbInIJ);
  EXPECT_EQ(b.arcI, 30);
  EXPECT_EQ(GbInParseBlock(run, &f, &q, &eob, &b, 1), kGbInXY);
  EXPECT_EQ(b.curX, 50);
  // The block X5 has no Y word, so Y keeps the 20 from the block before.
  EXPECT_EQ(b.curY, 20);
  EXPECT_EQ(GbInParseBlock(run, &f, &q, &eob, &b, 1), kGbInMcode);
  // M02 is reported as a code but doesn't stop the parser, so X9 behind it is still read. Ending
  // at an M code is left to the caller.
  EXPECT_EQ(GbInParseBlock(run, &f, &q, &eob, &b, 1), kGbInXY);
  EXPECT_EQ(GbInParseBlock(run, &f, &q, &eob, &b, 1), kGbInMcode);  // the end reads as M00
  f.Close(nullptr);
}

TEST_F(GbInBlocks, AFileThatDidNotOpenFailsItsFirstRead) {
  GbInSet_Default(&p.cur, 1);
  GbInFile f;
  f.Open(nullptr, (Folder() + "missing.gbr").c_str());
  EXPECT_FALSE(f.IsOpen());
  // Open itself shows the box, so the caller need not report the failed open again.
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "ガーバーイン");
  GbInEob eob;
  GbInEob_Init(&p.cur, &eob);
  GbInBlock b;
  // Parsing a file that isn't open is allowed and gives a read failure, which is also recorded in
  // the run's error field.
  EXPECT_EQ(GbInParseBlock(run, &f, &p, &eob, &b, 0), kGbInReadFail);
  EXPECT_EQ(run.out.gbError, 2);
}

}  // namespace
