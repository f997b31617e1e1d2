// The Gerber input run: both passes over several files, the area check, the
// final boxes, the summary byte for byte, hostile files that must leave the
// design as it was, and files written by hand in RS-274X as other tools
// write them.
#include "editor/plot/gb_in_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/db/pages/environ_lookup.h"
#include "editor/plot/gb_in_interp.h"
#include "tests/editor/plot/gb_in_fixture.h"
#include "tests/support/lock_counting_client.h"

namespace {

using gbin_test::Arc;
using gbin_test::Flash;
using gbin_test::GbInFixture;
using gbin_test::Line;
using gbin_test::Made;

// Runs the whole Gerber input over small files and compares what it leaves behind. A test adds
// each file with File, which also returns its settings for changes, then calls Run and looks at
// the created items, the message boxes and the summary text. A run checks all its files before it
// creates anything, so one bad file leaves the design empty even when the others are good. The two
// texts here are the closing boxes, with %s replaced by the summary path in WithSummary.
constexpr const char* kFailed = "ガーバーイン 異常終了しました\nｻﾏﾘｰﾌｧｲﾙ[%s]を参照して下さい";
constexpr const char* kDone = "ガーバーイン 正常終了しました\n出力結果の詳細はｻﾏﾘｰﾌｧｲﾙ[%s]を参照して下さい";

using GbInRunTest = GbInFixture;

TEST_F(GbInRunTest, AnOverlongBlockInTheSecondFileCreatesNothing) {
  File("a.gbr", "G54D10*X0Y0D02*X1000Y0D01*");
  // The run of 120 digits is longer than the 99 characters a block may hold. The third argument is
  // the level the file is read into.
  File("b.gbr", "G54D10*" + std::string(120, '1') + "*", 2);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Created().empty());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"文字コードが異なるかブロック長オーバーです、強制終了しました",
                                                 WithSummary(kFailed)}));
  const std::string s = Summary();
  // The file that passed the check has no section of its own. The summary names just the file that
  // stopped the run.
  EXPECT_EQ(s.find("a.gbr"), std::string::npos);
  EXPECT_NE(s.find("ガーバーファイル名 [ b.gbr ]\r\n読み込みレベル     [ 2 : LV2]\r\n"), std::string::npos);
  EXPECT_NE(s.find("ＥＯＢ               : ＊\r\n\r\n"
                   "文字コードが異なるかブロック長オーバーです、強制終了しました\r\n"
                   "\r\n終了時刻  2026/12/15   10:30\r\n\r\n"),
            std::string::npos)
      << s;
}

TEST_F(GbInRunTest, LinesBeyondTheAreaStopEveryFile) {
  File("a.gbr", "G54D10*X0Y0D02*X1000Y0D01*");
  // 16000000 has eight digits, so the format must be widened from 3.4 to 4.4 to read it. It then
  // means 1600.0000 mm, the value quoted in the summary, and lies beyond the 1500 mm limit.
  File("far.gbr", "G54D10*X0Y0D02*X16000000Y0D01*").intDigits = 4;
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Created().empty());
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"作成準備中に続行不能エラーの為、強制終了しました", WithSummary(kFailed)}));
  EXPECT_NE(Summary().find("ラインのＸ座標値が最大領域を超えています。データ最大値[1600.0000]\r\n\r\n終了時刻  "
                           "2026/12/15   10:30\r\n\r\nガーバーデータが配置領域を超えているので全てのガーバーインを中止"
                           "します。\r\n"),
            std::string::npos)
      << Summary();
}

TEST_F(GbInRunTest, FarFlashesDoNotStopARunThatOmitsVias) {
  GbInSet& s = File("far.gbr", "G54D20*X16000000Y0D03*G54D10*X0Y0D02*X1000Y0D01*");
  s.intDigits = 4;
  // With vias omitted the flash at 1600 mm is never created, so it must not count in the area
  // check either.
  s.viaOmit = 1;
  EXPECT_EQ(Run(), 1);
  // The line drawn with D10 remains: X1000 under 3.4 is 0.1 mm, or 10000 units.
  EXPECT_EQ(Created(), (std::vector<Made>{Line(1, 1, 0, 0, 10000, 0)}));
}

TEST_F(GbInRunTest, OnlyUnregisteredDcodesEndWithTheirWarning) {
  File("u.gbr", "G54D12*X0Y0D02*X1000Y0D01*");
  // An unknown D-code is no failure. The run still returns 1, and the warning takes the place of
  // the usual closing box instead of adding a second one.
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "警告");
  EXPECT_EQ(BoxTexts()[0], WithSummary("ガーバーイン 正常終了しましたがＤコード未設定のデータがありました\n詳細はｻﾏﾘｰﾌｧｲﾙ[%s]"
                                       "を参照して下さい"));
}

// The whole summary of a clean run of two files, one with a D-code no
// aperture row carries.
TEST_F(GbInRunTest, TheSummaryIsWrittenByteForByte) {
  File("one.gbr", "G54D10*X0Y0D02*X1000Y0D01*X2000Y0D01*G54D20*D03*");
  // Each block ends with star, dollar, hash and line feed in that order, matching the four
  // end-of-block settings made below. The summary lists them in the same order.
  GbInSet& s = File("two.gbr", "G54D99*$#\nX0Y0D02*$#\nX0001Y0D01*$#\n", 2);
  // These settings reach the summary in readable form: mirror 3 is the Y axis mirror, rotation 2
  // is 180 degrees, and scale 250000 is 2.500 because 100000 stands for 1.
  s.unit = 1, s.coordMode = 1, s.zeroSuppress = 2, s.mirror = 3, s.rotation = 2, s.scale = 250000;
  // 2540000 units are 25.4 mm, which the summary prints as X=1.000 because this file is in inches.
  s.offsetX = 2540000, s.eobDollar = 1, s.eobOther = 1, s.eobLF = 1, s.viaOmit = 1;
  std::strcpy(s.eobOtherText, "#");
  EXPECT_EQ(Run(), 1);
  const std::string head1 =
      "ガーバーファイル名 [ one.gbr ]\r\n読み込みレベル     [ 1 : LV1]\r\n\r\n開始時刻  2026/12/15   10:30\r\n\r\n"
      "文字コード           : ＡＳＣＩＩ\r\n座標モード           : 絶対座標(ABS)\r\n座標単位             : ミリ\r\n"
      "ＶＩＡ省略           : ＯＦＦ\r\n座標フォーマット     : 整数部 3 桁  , 小数部 4 桁\r\n"
      "ゼロ省略             : ＬＥＡＤＩＮＧ\r\nローテーション       : ０゜\r\nミラー               : ＯＦＦ\r\n"
      "スケール             : 1.000倍\r\nオフセット           : X=0.000 , Y=0.000  (ﾐﾘ)\r\n"
      "ＥＯＢ               : ＊\r\n\r\n";
  const std::string head2 =
      "ガーバーファイル名 [ two.gbr ]\r\n読み込みレベル     [ 2 : LV2]\r\n\r\n開始時刻  2026/12/15   10:30\r\n\r\n"
      "文字コード           : ＡＳＣＩＩ\r\n座標モード           : 相対座標(INC)\r\n座標単位             : インチ\r\n"
      "ＶＩＡ省略           : ＯＮ\r\n座標フォーマット     : 整数部 3 桁  , 小数部 4 桁\r\n"
      "ゼロ省略             : ＴＲＡＩＬＩＮＧ\r\nローテーション       : １８０゜\r\nミラー               : Ｙ軸ミラー\r\n"
      "スケール             : 2.500倍\r\nオフセット           : X=1.000 , Y=0.000  (ｲﾝﾁ)\r\n"
      "ＥＯＢ               : ＊＄#[LF]\r\n\r\n";
  const std::string sep = ">---------------------------------------------------------------------------";
  const std::string lineHead = "Dｺｰﾄﾞ  外径X   外径Y   内径X   内径Y   形状  使途   種別   ﾗｲﾝNo   個数\r\n";
  const std::string viaHead = "Dｺｰﾄﾞ  外径X   外径Y   内径X   内径Y   形状  使途   種別   VIANo   個数\r\n";
  const std::string end = "\r\n終了時刻  2026/12/15   10:30\r\n\r\n" + sep + "\r\n\r\n";
  // The number of the fallback line is asked for, not written out. It is right-aligned in four
  // columns below, so it may have at most four digits; a longer one would make the unsigned
  // padding length wrap.
  const std::string def = std::to_string(GbInDefaultLine());
  const std::string kNoSizes(21, ' ');  // outer Y, inner X and Y of 0
  const std::string want =
      "***** ガーバーイン 実行結果 *****\r\n\r\n処理ファイル名 [ B1 ]\r\n\r\n" + sep + "\r\n\r\n" + head1 +
      "[ラインデータ入力個数]\r\n" + lineHead +
      "  10   0.200 " + kNoSizes + "     円    MOVE  設定無    1        2\r\n"
      "\r\n[ＶＩＡデータ入力個数]\r\n" + viaHead +
      "  20   0.600 " + kNoSizes + "     円    MOVE  設定無    7        1\r\n" + end + head2 +
      "Ｄコード[99]番はライン表に設定されていません。ライン[" + def + "]番に変換します。\r\n"
      "[ラインデータ入力個数]\r\n" + lineHead + "  99   0.000 " + kNoSizes + "     円    MOVE  設定無 " +
      std::string(4 - def.size(), ' ') + def + "        1\r\n"
      "\r\n[ＶＩＡデータ入力個数]\r\n　ＶＩＡ省略がオンの為、ＶＩＡデータは入力されません。\r\n" + end;
  EXPECT_EQ(Summary(), want);
}

// Each hostile file ends with its message and leaves the design as it was.
TEST_F(GbInRunTest, HostileFilesLeaveTheDesignAsItWas) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(109);
  std::string noise;
  while (noise.size() < 4096) {
    const char c = static_cast<char>(random() & 0xFF);
    // The reader clears the top bit, so 0xAA would also read as a star. Both forms are left out,
    // and the noise never contains an end of block.
    if ((c & 0x7F) != '*') noise += c;
  }
  std::string manyDcodes;
  // D10 to D30009 are 30,000 different codes, each in a block of its own, with no coordinates and
  // so nothing to draw.
  for (int d = 10; d < 30010; ++d) manyDcodes += "D" + std::to_string(d) + "*";
  constexpr const char* kLong = "文字コードが異なるかブロック長オーバーです、強制終了しました";
  constexpr const char* kBadWord = "座標値が座標フォーマットの桁数を超えているか読めません、強制終了しました";
  constexpr const char* kBadChar = "ガーバーデータに読めない文字(NUL)があります、強制終了しました";
  // The last row passes the word checks and fails later. Under 5.0 the offsets of 21000 mm are
  // 2100000000 units and still fit 32 bits, but the radius, about 1.414 times that, doesn't. In
  // the row above it, 1600 mm scaled by 200 gives 32000000000 units, so both ends leave the range.
  // Rows ending in kDone are odd but readable files that simply create nothing.
  struct Case {
    const char* what;
    std::string bytes;
    const char* firstBox;  // a format with the summary path, or the text
    std::function<void(GbInSet&)> tweak = nullptr;
  } cases[] = {
      {"an empty file", "", kDone},
      {"random bytes", noise, kLong},
      {"no end of block at all", std::string(300, 'X'), kLong},
      {"an unclosed %", "%FSLAX34Y34*G54D10*X0Y0D02*X1000Y0D01*", kDone},
      {"a 30-character coordinate word", "G54D10*X0Y0D02*X123456789012345678901234567890Y0D01*", kBadWord},
      {"a stray letter inside a coordinate word", "G54D10*X0Y0D02*X03A0000Y0150000D01*", kBadWord},
      {"numbers beyond 32 bits", "G54D10*X0Y0D02*X9999999999Y0D01*", kBadWord,
       [](GbInSet& s) { s.intDigits = 5, s.decDigits = 5; }},
      {"a NUL inside a block", std::string("G54D10*X0Y0D02*X1000\0Y0D01*", 27), kBadChar},
      {"codes beyond 16 bits", "G999999999D999999999*", kDone},
      {"I and J without an arc code", "G54D10*X0Y0D02*X1000Y0I10J10D01*", "円弧用Ｇコードがありません、強制終了しました"},
      {"an EBCDIC file read as ASCII", std::string(200, '\xE7') + "\x5C", kLong},
      {"30,000 distinct D-codes", manyDcodes, kDone},
      {"coordinates beyond 1500 mm", "G54D10*X-16000000Y0D02*X0Y0D01*", "作成準備中に続行不能エラーの為、強制終了しました",
       [](GbInSet& s) { s.intDigits = 4; }},
      {"a via beyond 1500 mm", "G54D20*X0Y16000000D03*", "作成準備中に続行不能エラーの為、強制終了しました",
       [](GbInSet& s) { s.intDigits = 4; }},
      // Both ends saturate at the 32-bit limits: no record field may be
      // computed from them (an UBSan build sees the overflow).
      {"a line between the 32-bit limits", "G54D10*X-16000000Y0D02*X16000000Y0D01*",
       "作成準備中に続行不能エラーの為、強制終了しました",
       [](GbInSet& s) { s.intDigits = 4, s.scale = 20000000; }},
      {"an arc whose circle leaves the 32-bit range", "G54D10*X0Y0D02*G03X1Y0I21000J21000D01*",
       "作成準備中に続行不能エラーの為、強制終了しました", [](GbInSet& s) { s.intDigits = 5, s.decDigits = 0; }},
  };
  ENV_SetLineLenMin(ENV_Of(DDM_SessionContext()), 1);
  for (const Case& c : cases) {
    // Empties the table so that File fills the first row again; otherwise each case would also run
    // the files of the earlier ones.
    p.sets->count = 0;
    GbInSet& s = File("hostile.gbr", c.bytes);
    if (c.tweak) c.tweak(s);
    // The boxes of the previous case are dropped, so the first text read below belongs to this
    // one.
    tolva::test::MsgBoxScript::Clear();
    tolva::test::MsgBoxScript::AllowAll();
    // The result isn't compared, because some rows end normally and others fail. The first box
    // tells them apart.
    Run();
    EXPECT_TRUE(Created().empty()) << c.what;
    // Stops here when no box was shown, since the next line reads the first element.
    ASSERT_FALSE(BoxTexts().empty()) << c.what;
    EXPECT_EQ(BoxTexts()[0], WithSummary(c.firstBox)) << c.what;
  }
}

TEST_F(GbInRunTest, AMissingFileFailsItsReadAndCreatesNothing) {
  File("a.gbr", "G54D10*X0Y0D02*X1000Y0D01*");
  File("gone.gbr", "G54D10*X0Y0D02*X1000Y0D01*");
  // The file goes away after its settings row has been made, so the run still tries to open it.
  // The good file before it must not be created either.
  std::remove(Native("gone.gbr").c_str());
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Created().empty());
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 3u);  // the system's text, then the run's two boxes
  // The first box holds the system's own wording, so just the run's message behind it is compared.
  EXPECT_EQ(boxes[1], "ガーバーデータのファイルリードエラーです、強制終了しました");
}

TEST_F(GbInRunTest, AFileGoneBeforeItsCreationPassEndsThatPass) {
  File("gone.gbr", "");
  std::remove(Native("gone.gbr").c_str());
  GbInDcodeUse use;
  GbInEob eob{};
  // The two calls below are made without the surrounding run, so the index of the current file has
  // to be set by hand.
  run.out.gbFileIndex = 0;
  ASSERT_EQ(GbInFileBegin(run, &p, &use, &eob), 1);
  // The last argument asks for the creation pass. The file is already gone, so the read itself
  // must report the failure.
  EXPECT_EQ(GbInReadFile(run, nullptr, &p, &eob, &use, 1), kGbInReadFail);
  EXPECT_TRUE(Created().empty());
}

// RS-274X written by hand as photoplot tools write it: the "%" header's
// apertures are skipped, its format agrees with the settings.
TEST_F(GbInRunTest, HandWrittenRs274xReadsBackAsItsLinesArcsAndFlashes) {
  // Under 3.4 X100000 is 10 mm, or 1000000 units. The arc starts at (100000, 50000), and I-50000
  // J0 puts its centre at (50000, 50000). It therefore ends at (50000, 100000) after a quarter
  // turn with a radius of 500000 units. D10 and D20 stand without G54 and still select their
  // apertures.
  const std::string file =
      "%FSLAX34Y34*%\n%MOMM*%\n%ADD10C,0.2000*%\n%ADD20C,0.6000*%\n%LPD*%\n"
      "G01*\nG75*\nD10*\nX0Y0D02*\nX100000Y0D01*\nX100000Y50000D01*\n"
      "G03X50000Y100000I-50000J0D01*\nG01*\nD20*\nX0Y0D03*\nX100000Y100000D03*\nM02*\n";
  GbInSet& s = File("board.gbr", file, 1);
  // The star alone ends a block. The line feeds behind it are dropped as blanks, so they need no
  // setting.
  s.eobLF = 0;
  // It has to exist before the run starts in order to count its locks.
  tolva::test::LockCountingClient client;  // the creation pass runs under the data lock
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Created(), (std::vector<Made>{Line(1, 1, 0, 0, 1000000, 0), Line(1, 1, 1000000, 0, 1000000, 500000),
                                          Arc(1, 1, 1000000, 500000, 500000, 1000000, 500000, 500000, 500000),
                                          Flash(7, 0, 0), Flash(7, 1000000, 1000000)}));
  // One lock covers the whole creation pass, not one for each item, and it is released again at
  // the end.
  EXPECT_EQ(client.locks, 1);
  EXPECT_EQ(client.unlocks, 1);
}

// A file whose coordinate word is longer than its format ends the run with
// its own message and the block in the summary: no line to a point the file
// never gave.
TEST_F(GbInRunTest, AnOverlongCoordinateWordEndsTheRunAndNamesItsBlock) {
  // X12345678 has eight digits where 3.4 holds seven. The valid line before it isn't created,
  // because the word is already refused in the checking pass.
  File("a.gbr", "G54D10*X0Y0D02*X1000Y0D01*X12345678Y0D01*X2000Y0D01*");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Created().empty());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"座標値が座標フォーマットの桁数を超えているか読めません、強制終了しました",
                                                 WithSummary(kFailed)}));
  EXPECT_NE(Summary().find("座標値が座標フォーマットの桁数を超えているか読めません、強制終了しました\r\n"
                           "ブロック[X12345678Y0D01]\r\n"),
            std::string::npos)
      << Summary();
}

// The file's own format and unit statements decide how its words read,
// whatever the dialog's settings (3.4, millimetres, leading zeros omitted);
// the summary says which statement was followed.
TEST_F(GbInRunTest, TheFilesOwnFormatStatementDecidesItsCoordinates) {
  // In 4.6 X12500000 is 12.5 mm, so 1250000 units. In 2.5 with trailing zeros omitted X125 is
  // padded to 1250000 and also means 12.5 mm, while Y001 becomes 0010000, or 0.1 mm. In 2.4 inches
  // X10000 is one inch, so 2540000. In 3.3 X2000 is 2 mm, added to a first point at the origin.
  struct Case {
    const char* what;
    std::string head;
    std::string words;  // the second point; the first is X0Y0
    int32_t x, y;
  } cases[] = {
      {"4.6", "%FSLAX46Y46*%", "X12500000Y1000000", 1250000, 100000},
      {"2.5 trailing zeros", "%FSTAX25Y25*%", "X125Y001", 1250000, 10000},
      {"inch", "%FSLAX24Y24*%%MOIN*%", "X10000Y0", 2540000, 0},
      {"incremental, both in one section", "%FSLIX33Y33*MOMM*%", "X2000Y2000", 200000, 200000},
  };
  for (const Case& c : cases) {
    p.sets->count = 0;
    File("fs.gbr", c.head + "\nG54D10*X0Y0D02*" + c.words + "D01*M02*");
    tolva::test::MsgBoxScript::Clear();
    tolva::test::MsgBoxScript::AllowAll();
    EXPECT_EQ(Run(), 1) << c.what;
    EXPECT_EQ(Created(), (std::vector<Made>{Line(1, 1, 0, 0, c.x, c.y)})) << c.what;
    // Takes the text between the opening percent sign and the first star, so %FSLAX46Y46*% gives
    // FSLAX46Y46. Where a file has two statements, this is the format statement.
    const std::string statement = c.head.substr(1, c.head.find('*') - 1);
    EXPECT_NE(Summary().find("ファイルのフォーマット指定[" + statement + "]に従って読み込みます。\r\n"),
              std::string::npos)
        << c.what << Summary();
  }
}

// A file that changes between two unregistered apertures many times names
// each D-code once in the summary.
TEST_F(GbInRunTest, EachUnregisteredDcodeIsNamedOnce) {
  std::string body = "X0Y0D02*";
  // Even steps use D99 and odd ones D98, so the aperture changes before each of the 200 lines.
  // Every line starts where the last one ended and reaches 100 further in X.
  for (int i = 0; i < 200; ++i) body += std::string(i % 2 ? "G54D98*" : "G54D99*") + "X" + std::to_string(i * 100 + 100) + "Y0D01*";
  File("u.gbr", body);
  File("v.gbr", "G54D99*X0Y0D02*X100Y0D01*", 2);
  EXPECT_EQ(Run(), 1);
  // 200 lines come from the first file and one from the second; an unknown D-code doesn't drop its
  // line.
  EXPECT_EQ(Created().size(), 201u);
  const std::string s = Summary();
  const auto count = [&s](const std::string& what) {
    size_t n = 0;
    // The search moves on by the length of the text found, so matches don't overlap. Passing an
    // empty text would never end.
    for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
  };
  // Once in each file that meets it.
  EXPECT_EQ(count("Ｄコード[99]番はライン表に設定されていません。"), 2u) << s;
  // D98 is used in the first file alone, so it is named once in the whole summary.
  EXPECT_EQ(count("Ｄコード[98]番はライン表に設定されていません。"), 1u) << s;
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{WithSummary(
                            "ガーバーイン 正常終了しましたがＤコード未設定のデータがありました\n詳細はｻﾏﾘｰﾌｧｲﾙ[%s]"
                            "を参照して下さい")}));
}

}  // namespace
