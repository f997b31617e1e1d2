/*
 * Checks the CSV form of the settings table: the exact bytes written, and what a read does with
 * good, odd and broken input. A test builds a Table in memory, gets bytes from SLN_CsvBytes or
 * supplies its own text, and passes them to SLN_CsvRead, which changes the rows in place and
 * reports what it refuses. Rows are matched by net name, so the table read into must already hold
 * the names. Limits sets the ranges for the values, and ReadBack gathers the messages in one
 * string.
 */
#include "core/nets/sig_lin_csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sjis.h"

namespace {

using plat::ToSjis;

// A table of n rows named as given, every value 0.
struct Table {
  std::vector<char> block;
  // Head and rows share one block, which the vector fills with zeros. It is sized once here, so
  // count must equal the number of rows allotted.
  explicit Table(std::initializer_list<const char*> names)
      : block(kSigLinTableHead + sizeof(SigLinDlgRow) * names.size()) {
    t()->count = static_cast<int32_t>(names.size());
    int i = 0;
    for (const char* n : names) std::strcpy(t()->rows[i++].netName, n);
  }
  SigLinDlgTable* t() { return reinterpret_cast<SigLinDlgTable*>(block.data()); }
  SigLinDlgRow& operator[](int i) { return t()->rows[i]; }
};

SlnCsvLimits Limits() {
  SlnCsvLimits l;
  // Both limits are inclusive: line number 10 and rule 5 are taken, 11 and 6 are refused.
  l.lineRows = 10;
  l.rules = 5;
  l.isRatsLevel = [](int16_t k) { return k == 3 || k == 4; };
  return l;
}

// A read of bytes in memory with the log it made.
struct Read {
  SlnCsvRead r;
  std::string log;
};
Read ReadBack(Table& t, std::string_view csv) {
  Read out;
  out.r = SLN_CsvRead(t.t(), csv, Limits(), &out.log);
  return out;
}

const std::string kHead = ToSjis("#ネット名,ラッツ入力層（レベル番号）,ラッツライン番号,配線ライン番号,ルール番号,ロック,色,,,,,,");

TEST(SigLinCsv, TheWrittenBytesExactly) {
  Table t{"GND", "A1"};
  t[0] = SigLinDlgRow{0, 1, "GND", 3, 2, 7, 1, 1, 12};
  t[1].lock = 2;
  std::tm when{};
  // tm counts years from 1900 and months from 0, so this is 2 January 2026. The numbers are
  // written without leading zeros, as 2026/1/2.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 3;
  when.tm_min = 4;
  when.tm_sec = 5;
  const std::string expected = ToSjis("#信号線設定表データ,,,,,,,,,,,,,\r\n") +
                               "#BOARD.TPW  2026/1/2  3:4:5,,,,,,,,,,,,,\r\n\r\n\r\n" + kHead + "\r\n" +
                               "GND,3,2,7,1,1,12,$\r\nA1,0,0,0,0,2,0,$\r\n";
  EXPECT_EQ(SLN_CsvBytes(t.t(), "BOARD", when), expected);
}

TEST(SigLinCsv, ARoundTripGivesEveryRowBack) {
  Table out{"GND", "VCC", "D\x83\x5c"};  // a name whose second byte is a backslash
  out[0] = SigLinDlgRow{0, 1, "GND", 3, 10, 1, 5, 1, 99};
  out[1] = SigLinDlgRow{0, 2, "VCC", 4, 1, 10, 1, 0, 4};
  // The date may stay all zeros, because it lands in a line starting with '#', which a read skips.
  std::tm when{};
  const std::string bytes = SLN_CsvBytes(out.t(), "X", when);
  Table in{"GND", "VCC", "D\x83\x5c"};
  const auto [r, log] = ReadBack(in, bytes);
  EXPECT_FALSE(r.logged) << log;
  EXPECT_FALSE(r.aborted);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(in[i].ratsLevel, out[i].ratsLevel) << i;
    EXPECT_EQ(in[i].ratsLineNo, out[i].ratsLineNo) << i;
    EXPECT_EQ(in[i].routeLineNo, out[i].routeLineNo) << i;
    EXPECT_EQ(in[i].ruleNo, out[i].ruleNo) << i;
    EXPECT_EQ(in[i].lock, out[i].lock) << i;
    EXPECT_EQ(in[i].colour, out[i].colour) << i;
  }
}

TEST(SigLinCsv, NamesHoldingCommasDollarsAndQuotesComeBackTheSame) {
  struct Case {
    const char* name;
    const char* field;  // as written
  } cases[] = {{"A,B", "\"A,B\""},        {"$1N23", "\"$1N23\""},   {"X$", "\"X$\""},
               {",", "\",\""},            {"\"Q", "\"\"\"Q\""},   {"Q\"R", "Q\"R"},
               {"\"A,\"", "\"\"\"A,\"\"\""}, {"D\x83\x5c,", "\"D\x83\x5c,\""}};
  // A comma, a dollar sign or a quote at the front puts the field in quotes, and each quote inside
  // is then doubled: "A," becomes """A,""". A quote in the middle alone, as in Q"R, leaves the
  // field bare.
  for (const Case& c : cases) {
    Table out{"GND", c.name};
    out[1] = SigLinDlgRow{0, 2, "", 3, 4, 5, 2, 1, 6};
    // netName is an array and cannot be initialised from a pointer, so the name is copied in after
    // the row is set.
    std::strcpy(out[1].netName, c.name);
    std::tm when{};
    const std::string bytes = SLN_CsvBytes(out.t(), "X", when);
    EXPECT_NE(bytes.find(std::string("\r\n") + c.field + ",3,4,5,2,1,6,$\r\n"), std::string::npos) << c.name;
    Table in{"GND", c.name};
    const auto [r, log] = ReadBack(in, bytes);
    EXPECT_FALSE(r.logged) << c.name << ": " << log;
    EXPECT_EQ(in[1].ratsLevel, 3) << c.name;
    EXPECT_EQ(in[1].colour, 6) << c.name;
    EXPECT_EQ(in[0].ratsLevel, 0) << c.name;
  }
}

TEST(SigLinCsv, AnUnclosedQuoteEndsWithItsLine) {
  Table t{"GND", "VCC"};
  // The open quote swallows the rest of the first line, commas included, so GND is not set and
  // nothing is logged for it. In the last line the text after the closing quote joins the name,
  // giving VCCx.
  const auto [r, log] = ReadBack(t, "\"GND,3,1,1,1,1,1,$\r\nVCC,4,2,2,2,0,0,$\r\n\"VCC\"x,0,0,0,0,0,0,$\r\n");
  EXPECT_EQ(t[0].ratsLevel, 0);
  EXPECT_EQ(t[1].ratsLevel, 4);
  EXPECT_EQ(log, ToSjis("ネット名 VCCx は論理ネット名にありません \r\n"));
}

TEST(SigLinCsv, TheFirstOfEqualNamesTakesTheRow) {
  Table t{"GND", "GND"};
  ReadBack(t, "GND,3,1,1,1,1,1,$\r\n");
  EXPECT_EQ(t[0].ratsLevel, 3);
  EXPECT_EQ(t[1].ratsLevel, 0);
}

// A read hands each log line on before it asks for more input, so neither the
// file nor its log is held whole.
TEST(SigLinCsv, LogLinesLeaveAsTheyAreMade) {
  Table t{"GND"};
  const std::vector<std::string> lines = {"N1,1,$\r\n", "N2,1,$\r\n", "N3,1,$\r\n"};
  size_t next = 0;
  // Entry k is the number of log lines already out at request k, so 0, 1, 2, 3 means that each
  // line was dealt with before the next was fetched.
  std::vector<size_t> logged_when_asked;
  std::vector<std::string> log;
  const SlnCsvRead r = SLN_CsvRead(
      t.t(),
      [&](char* into, size_t room) -> size_t {
        logged_when_asked.push_back(log.size());
        if (next == lines.size()) return 0;
        const std::string& line = lines[next++];
        EXPECT_LE(line.size(), room);
        line.copy(into, line.size());
        return line.size();
      },
      Limits(), [&](std::string_view line) { log.emplace_back(line); });
  EXPECT_TRUE(r.logged);
  EXPECT_EQ(logged_when_asked, (std::vector<size_t>{0, 1, 2, 3}));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], ToSjis("ネット名 N3 は論理ネット名にありません \r\n"));
}

TEST(SigLinCsv, UnknownNetsLaterRowsLocksAndLimits) {
  Table t{"GND", "VCC"};
  const std::string csv =
      "#comment,4,4,4,4,1,9,$\r\n" + kHead + "\r\n" +
      "NOPE,4,1,1,1,1,1,$\r\n"
      "GND,3,1,2,3,0,5,$\r\n"
      "GND,4,10,11,6,2,7,$\r\n"   // later row wins; route line 11 and rule 6 are out of range
      "VCC,5,0,0,0,,,$\r\n";      // level 5 is no rats layer; zeros and empty fields change nothing
  const auto [r, log] = ReadBack(t, csv);
  EXPECT_FALSE(r.aborted);
  EXPECT_EQ(t[0].ratsLevel, 4);
  EXPECT_EQ(t[0].ratsLineNo, 10);  // equal to the rows in use: taken
  // Only the field out of range is refused. The earlier row's 2 stays, while the later row's other
  // values are still taken.
  EXPECT_EQ(t[0].routeLineNo, 2);
  EXPECT_EQ(t[0].ruleNo, 3);
  EXPECT_EQ(t[0].lock, 2);
  EXPECT_EQ(t[0].colour, 7);
  EXPECT_EQ(t[1].ratsLevel, 0);
  EXPECT_TRUE(r.logged);
  EXPECT_EQ(log, ToSjis("ネット名 NOPE は論理ネット名にありません \r\n"
                          "ネット名 GND の配線ライン番号は入力範囲外です \r\n"
                          "ネット名 GND のルール番号は入力範囲外です \r\n"
                          "ネット名 VCC のラッツ入力レベルはラッツ層ではありません \r\n"));
}

TEST(SigLinCsv, CommentLinesChangeNothing) {
  // The table does hold a net of this name, so an unchanged row means the line was skipped and not
  // that the net was unknown.
  Table t{"#GND"};
  const auto [r, log] = ReadBack(t, "#GND,3,1,1,1,1,1,$\r\n\r\n");
  EXPECT_EQ(t[0].ratsLevel, 0);
  EXPECT_EQ(t[0].colour, 0);
  EXPECT_TRUE(log.empty());
}

TEST(SigLinCsv, AnOverLongFieldAbortsWithItsLineKeepingEarlierRows) {
  struct Case {
    std::string line;
  } cases[] = {{"VCC,12345,1,1,1,1,1,$"}, {"VCC,3,1,1,1,123,1,$"}, {"VCC,3,1,1,1,1,1234,$"},
               {std::string(2001, 'N') + ",$"}, {std::string(2006, 'N')}};
  for (const Case& c : cases) {
    Table t{"GND", "VCC"};
    // The bad line stands third in the text, after a blank one, yet it is reported as number 2.
    const std::string csv = "GND,3,1,1,1,1,1,$\r\n\r\n" + c.line + "\r\nGND,4,2,2,2,0,0,$\r\n";
    const auto [r, log] = ReadBack(t, csv);
    EXPECT_TRUE(r.aborted) << c.line.substr(0, 30);
    // An over-long name is cut off before its comma: its line is not counted.
    const int32_t line = c.line.find(',') == std::string::npos || c.line.find(',') > 2006 ? 1 : 2;
    EXPECT_EQ(r.abortLine, line) << c.line.substr(0, 30);
    EXPECT_EQ(log, ToSjis("読み込みファイルにエラーがあります。処理を中断しました。行番号＝") + std::to_string(line));
    // The last line would set level 4, so a 3 here means that reading stopped before it and that
    // the row already taken was not undone.
    EXPECT_EQ(t[0].ratsLevel, 3);
    EXPECT_EQ(t[0].ratsLineNo, 1);
  }
}

TEST(SigLinCsv, LogLinesCarryLongNamesWhole) {
  Table t{"GND"};
  const std::string name(1999, 'Q');
  // The text ends without a line break, and its line is read all the same.
  EXPECT_EQ(ReadBack(t, name + ",1,$").log, ToSjis("ネット名 ") + name + ToSjis(" は論理ネット名にありません \r\n"));
}

}  // namespace
