// The comparison's reports, bytes compared: the list, log and CSV lines of
// single differences, the reports of a comparison without differences at a
// fixed clock, the report kind chosen by the saved name, and the CSV read
// back by Python's csv module.
#include "dialogs/tools/compare_reports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/clock.h"
#include "platform/sjis.h"
#include "tests/dialogs/tools/param_compare_fixture.h"

namespace {

using namespace zev;
using tolva::test::MsgBoxScript;

// One expected line: CompareLine for this table, difference and form must return the text exactly,
// half-width and full-width characters and padding spaces included. ParamDiff is filled by
// position, so reordering its members silently changes the meaning of the cases below, and
// trailing members left out take their defaults.
struct LineCase {
  CompareTable table;
  ParamDiff d;
  ReportForm form;
  const char* text;
};

TEST(CompareReportLines, EachKindPrintsItsValuesInItsForm) {
  // The cast keeps the bit pattern and makes it negative: 0x90000005 is 2415919109, less 2^32
  // gives the -1879048187 seen in the texts.
  const int32_t word = static_cast<int32_t>(0x90000005u);
  // The same stored size prints with different precision: 150000 is 1.500 in the via table and
  // 1.5000 in the aperture-size table. What the leading number stands for also depends on the
  // kind: {5, 15, ..., 2, 1} prints the fifth value as "No 2" and the first as "FlsNo 5", while
  // kind 21 prints the first value 7 as "No 7".
  const LineCase cases[] = {
      // Sizes take their format's precision.
      {kCmpVia, {5, 15, 150000, 100000, 2, 1}, ReportForm::kList, "No 2 FlsNo 5  :ﾌﾗｯｼｭｻｲｽﾞX :　1.500→1.000"},
      {kCmpApSize, {5, 11, 150000, 100000}, ReportForm::kList, "No 5  :ｻｲｽﾞX :1.5000→1.0000"},
      {kCmpApSize, {5, 11, 150000, 100000}, ReportForm::kCsv, "5  ,,ｻｲｽﾞX ,,1.5000,,1.0000,"},
      // An aperture word prints whole, flag and kind bits included.
      {kCmpVia, {7, 21, word, word + 1, 2, 2}, ReportForm::kList, "No 7  ( 2/配線層):ﾌﾗｯｼｭ変更 :-1879048187→-1879048186"},
      {kCmpVia, {7, 21, word, word + 1, 2, 2}, ReportForm::kCsv, "7  ,2,配線層,ﾌﾗｯｼｭ変更 ,,-1879048187,,-1879048186"},
      {kCmpVia, {word, 14, 1, 2, 3, 4}, ReportForm::kLog, "No3 FlsNo -1879048187:ﾌﾗｯｼｭ形状 :角→円中抜"},
      {kCmpVia, {word, 14, 1, 2, 3, 4}, ReportForm::kCsv, "3 FlsNo-1879048187,4,,フラッシュ形状,,角,,円中抜"},
      {kCmpVia, {9, 31, 0x300, 0x100}, ReportForm::kList, "No 9      :種別:テスト端子→通常"},
      {kCmpVia, {9, 12, 30, 0}, ReportForm::kList, "No 9      :ﾄﾞﾘﾙ径 : 30→  0"},
      // DRC switches print master first.
      {kCmpLevel, {3, 17, 1, 0}, ReportForm::kList, "No 3   :DRC　ｵﾝ･ｵﾌ       　ｵﾝ → ｵﾌ"},
      {kCmpLevel, {3, 16, 0, 1}, ReportForm::kLog, "No 3   :ポジ・ネガ      　　ﾎﾟｼﾞ → ﾈｶﾞ"},
      // Hole shape 7 shares its text with 5.
      {kCmpHole, {2, 18, 7, 5}, ReportForm::kList, "No 2 :形状       角ｻｰﾏﾙ90 → 角ｻｰﾏﾙ90"},
      {kCmpHole, {2, 17, 1, 9}, ReportForm::kLog, "No 2 :種別     スルー → 他"},
      {kCmpDefVia, {4, 13, 5, 6, 3, 2}, ReportForm::kList, "No 4 :定義VIA層(3)ｸﾘｱ  5 → 6"},
      {kCmpDefVia, {4, 13, 5, 6, 3, 3}, ReportForm::kLog, "No 4 :定義VIA層(3)サーマル  5 → 6"},
      {kCmpDefVia, {4, 14, 5, 6, 0, 0}, ReportForm::kCsv, "4 ,,ドリル(1)  ,,5 ,, 6"},
      // Values outside a name table print as their number.
      {kCmpLine, {1, 14, 9, 0}, ReportForm::kList, "No 1 ;ライン形状　　9 → 円"},
      {kCmpLine, {1, 17, 3, 1}, ReportForm::kList, "No 1 ;ラインポジネガ　3 → ネガ"},
      // Row counts in every table, worded like the aperture-size table's.
      {kCmpApSize, {0, 1, 256, 255}, ReportForm::kList, "===基準ｻｲｽﾞ表総数が違っています=== :256→255"},
      {kCmpTextLine, {0, 1, 8, 12}, ReportForm::kList, "===文字ライン表総数が違っています=== :  8→ 12"},
      {kCmpLevel, {0, 1, 8, 12}, ReportForm::kCsv, ",===レベル表総数が違っています=== ,,  8,, 12,,"},
      {kCmpVia, {0, 2, 2, 2}, ReportForm::kCsv, ",===VIAﾚｲﾔｰ表の設定が異なっているのでVIA表の比較を中止しました===,,,"},
  };
  // Kinds repeat between tables (14 occurs for vias, defined vias and lines), so read the printed
  // kind together with the expected text to find the failing row.
  for (const LineCase& c : cases) EXPECT_EQ(CompareLine(c.table, c.d, c.form), c.text) << c.d.kind;
  EXPECT_EQ(CompareLine(kCmpVia, {0, 1, 2, 3}, ReportForm::kList), "");  // the via table has no count line
}

// Adds to the design fixture the two things a report's header depends on, the time and the path of
// the current file, so that whole files can be compared byte for byte.
class CompareReportTest : public tolva::test::CompareDesignTest {
 protected:
  void SetUp() override {
    CompareDesignTest::SetUp();
    // The tm fields count years from 1900 and months from 0, so these values print as
    // 2026/1/5:9:5:3. The one-digit parts are useful: they show that the header does not pad with
    // zeros.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    // The clock has to be fixed before Compare, which already writes the temporary CSV with its
    // time line, and not just before SaveReport.
    plat::FixClock(t);
    // The model gets the folder in Windows form and the name without an extension; the reports
    // then name board.tpw in this folder as the current file.
    std::snprintf(path_.folder, sizeof path_.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
    std::snprintf(path_.file, sizeof path_.file, "board");
  }
  // Undone in the reverse order of SetUp, so that the fixed time does not leak into later tests.
  void TearDown() override {
    plat::ReleaseClock();
    CompareDesignTest::TearDown();
  }
  // Binary mode keeps the CR LF pairs, which are part of what is compared. The bytes come back
  // undecoded, and a file that cannot be opened gives an empty string, which then fails the
  // comparison.
  static std::string ReadNative(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  EnvPathFile path_{};
};

TEST_F(CompareReportTest, WithoutDifferencesTheReportsHoldHeadersAndEmptyTables) {
  ParamCompareModel m(path_, ctx_, nullptr);
  m.MasterChosen(Stored("master.tpw"));
  ASSERT_EQ(m.Compare(), ParamCompareModel::CompareResult::kDone);
  const std::string master = Native("master.tpw"), current = Native("board.tpw");
  // Written here as UTF-8 and converted to Shift-JIS for the comparison. The aperture-size heading
  // ends in four commas and the other headings in five; the bytes must match, so do not even them
  // out. Only the five compared tables appear, whereas the log also names the other three as "No
  // Compare".
  const std::string csv =
      "#CpParamaterErrLog:2026/1/5:9:5:3,,,,,\r\n,,,,,\r\nﾏｽﾀｰﾌｧｲﾙ名（他TPW）" + master + ",,,,,\r\n現在のTPWﾌｧｲﾙ名" +
      current +
      ",,,,,\r\n\r\n"
      "\r\nVIA表エラー*************************0件,,,,,\r\n"
      "\r\n基準ｻｲｽﾞ表エラー**************************0件,,,,\r\n"
      "\r\nライン表エラー****************************0件,,,,,\r\n"
      "\r\n塗込みライン表エラー**********************0件,,,,,\r\n"
      "\r\n文字ライン表エラー************************0件,,,,,\r\n";
  EXPECT_EQ(ReadNative(ParamCompareModel::TempCsvPath()), plat::ToSjis(csv));

  // SaveReport works from the finished comparison; the .err name selects the log form instead of
  // the CSV form.
  ASSERT_TRUE(m.SaveReport(Stored("result.err")));
  const std::string log =
      "#CpParamaterErrLog:2026/1/5:9:5:3\r\n\r\nﾏｽﾀｰﾌｧｲﾙ名（他TPW）" + master + "\r\n現在のTPWﾌｧｲﾙ名" + current +
      "\r\n\r\n#COMP RESULT\r\n"
      "Via表:ｴﾗｰ:0\r\n基準ｻｲｽﾞ表:ｴﾗｰ:0\r\nﾗｲﾝ表:ｴﾗｰ:0\r\n塗込ﾗｲﾝ表:ｴﾗｰ:0\r\n文字ﾗｲﾝ表:ｴﾗｰ:0\r\n"
      "ホール表:No Compare\r\n定義VIA表:No Compare\r\nﾚﾍﾞﾙ表:No Compare\r\n"
      "\r\nVIA表エラー******************************0件\r\n"
      "\r\n基準サイズ表エラー************************0件\r\n"
      "\r\nライン表エラー****************************0件\r\n"
      "\r\n塗込みライン表エラー**********************0件\r\n"
      "\r\n文字ライン表エラー************************0件\r\n"
      "\r\n#End Of File\r\n";
  EXPECT_EQ(ReadNative(Native("result.err")), plat::ToSjis(log));
}

TEST_F(CompareReportTest, TheSavedNameChoosesTheReportAndTheMasterPathIsTheEditsText) {
  ParamCompareModel m(path_, ctx_, nullptr);
  m.MasterChosen(Stored("master.tpw"));
  // Row 3 of 68-byte rows after a 16-byte start, field at byte 30: offset 250. It must be written
  // before Compare, and the report then shows it as number 3, "5 → 99".
  Put<int32_t>(kCmpTextLine, 16 + 68 * 3 + 30, 99);  // a character gap
  ASSERT_EQ(m.Compare(), ParamCompareModel::CompareResult::kDone);
  // Changed after the comparison on purpose: the header takes the text at the time of saving, not
  // the path that was compared.
  m.masterText = "typed over";
  // The extension is matched by case: only "result.csv" gets the CSV, and "RESULT.CSV" gets the
  // log like the other names.
  for (const char* name : {"result.csv", "result.err", "result.txt", "RESULT.CSV"}) {
    ASSERT_TRUE(m.SaveReport(Stored(name)));
    const std::string bytes = plat::FromSjis(ReadNative(Native(name)));
    const bool csv = std::string(name) == "result.csv";
    // rfind with position 0 can match only at the start, so this checks the first line without
    // comparing the whole file.
    EXPECT_EQ(bytes.rfind(csv ? "#CpParamaterErrLog:2026/1/5:9:5:3,,,,,\r\n" : "#CpParamaterErrLog:2026/1/5:9:5:3\r\n", 0), 0u)
        << name;
    EXPECT_NE(bytes.find("ﾏｽﾀｰﾌｧｲﾙ名（他TPW）typed over"), std::string::npos) << name;
    EXPECT_NE(bytes.find(csv ? "3 ,,文字間隔,,　5,,99\r\n" : "No 3 ;文字間隔　　5 → 99\r\n"), std::string::npos) << name;
  }
  // A file that cannot be created: the box, nothing written.
  MsgBoxScript::Expect("ファイルオープンエラー");
  EXPECT_FALSE(m.SaveReport(Stored("no such folder\\result.csv")));
}

// The CSV as Python's csv module reads it (cp932): the same fields as the
// lines split at their commas (the report never quotes).
TEST_F(CompareReportTest, TheCsvReadsBackWithPythonsCsvModule) {
  // A missing interpreter or module gives a nonzero status, so the test is skipped there rather
  // than failed.
  if (std::system("/usr/bin/python3 -c 'import csv' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  ParamCompareModel m(path_, ctx_, nullptr);
  // Without this call the hole, defined-via and level tables are not compared, and two or more of
  // the edits below would leave no trace.
  m.AllTables();
  m.MasterChosen(Stored("master.tpw"));
  Put<int32_t>(kCmpHole, 12 + 48 * 2 + 24, 150000);
  // Flipping the bit makes the row differ whatever value the fixture stored there.
  Put<uint32_t>(kCmpLevel, 162498 + 66 * 2 + 24, Get<uint32_t>(kCmpLevel, 162498 + 66 * 2 + 24) ^ 4u);
  Put<int32_t>(kCmpDefVia, 358 + 426 + 10, 3);
  ASSERT_EQ(m.Compare(), ParamCompareModel::CompareResult::kDone);
  const std::string out = Native("fields.txt");
  const std::string script =
      "import csv,sys\n"
      "with open(sys.argv[1], encoding='cp932', newline='') as f, open(sys.argv[2], 'w', encoding='utf-8') as o:\n"
      "    for row in csv.reader(f):\n"
      "        o.write('|'.join(row) + '\\n')\n";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before Python starts.
  std::ofstream(Native("read.py")) << script;
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + Native("read.py") + "' '" + ParamCompareModel::TempCsvPath() + "' '" + out +
                         "'")
                            .c_str()),
            0);
  std::string expected;
  std::istringstream lines(plat::FromSjis(ReadNative(ParamCompareModel::TempCsvPath())));
  // Blank lines need no special case: csv.reader returns an empty row for them, which the script
  // also writes as an empty line.
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line) c = c == ',' ? '|' : c;
    expected += line + "\n";
  }
  EXPECT_EQ(ReadNative(out), expected);
  // Guards against agreement on a report that holds headings only.
  EXPECT_NE(expected.find("サイズＸ"), std::string::npos);
}

}  // namespace
