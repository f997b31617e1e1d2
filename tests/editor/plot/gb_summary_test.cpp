// The Gerber summaries: heads, file sections and aperture tables, byte for
// byte in both languages.
#include "editor/plot/gb_summary.h"

#include <gtest/gtest.h>

#include "platform/paths.h"

#include "tests/editor/plot/gb_fixture.h"

namespace {

using gb_test::GbFixture;
using gb_test::ReadFile;

// The rule with a blank line on both sides: the first CR LF closes an empty line after text that
// already ended its own line. The English head carries it twice, a Japanese file section starts
// with it, and the English aperture table ends with it.
const std::string kSeparator =
    "\r\n>---------------------------------------------------------------------------\r\n\r\n";

// SetUp builds a level table and one output file, then begins both summaries, so a test starts
// with the two heads already on disk. What a test writes is appended behind them. The tests
// therefore measure the summaries first, call the writers, and compare the text from the measured
// place on.
struct GbSummaries : GbFixture {
  GbOutFile* file = nullptr;
  void SetUp() override {
    GbFixture::SetUp();
    // Rows are filled from index 1, so a level's number is also its row index; row 0 gets no name
    // here.
    p.levelTbl = GbWorkTableNew<GbLevelTbl>(3, 4);
    for (int k = 1; k <= 3; ++k) {
      p.levelTbl->rows[k].number = static_cast<int16_t>(k);
      std::snprintf(p.levelTbl->rows[k].name, sizeof p.levelTbl->rows[k].name, "L%d", k);
    }
    file = &p.files[0];
    // Level 2 is left out of the output levels and used as the VIA level instead. The expected
    // sections can then show that L2 appears in the VIA line and not in the level list.
    file->levels[0] = 1;
    file->levels[1] = 3;
    file->viaLevel = 2;
    std::snprintf(run.gbFilePath, sizeof run.gbFilePath, "%s", file->path);
    // A failed ASSERT in SetUp keeps gtest from running the test body, so no test compares
    // summaries that were never begun.
    ASSERT_EQ(GbSummaryBegin(run, &p), 1);
    ASSERT_EQ(GbSummaryBeginEn(run, &p), 1);
  }
  // Reads the whole file anew at each call and converts it to UTF-8, the form of the literals in
  // this source. Sizes taken from the result count converted bytes, so they may only be used as
  // offsets into another result of this method, not into the file.
  std::string Ja() { return Utf8(ReadFile(Native("B1.gbs"))); }
  std::string En() { return Utf8(ReadFile(Native("B1.ges"))); }
  // The output as the summaries name it: its native path.
  std::string Path() { return plat::DisplayPath(file->path); }
  // The sections of the set alone, after the heads.
  std::pair<std::string, std::string> Sections(const GbOutSet& s) {
    // Both sizes must be taken before the writers run: they mark where the new text begins. This
    // also lets one test call Sections repeatedly, as the text of earlier calls lies before the
    // mark.
    const size_t ja = Ja().size(), en = En().size();
    // The set comes from the caller and not from p, so a changed copy can be summarised while
    // p.cur keeps its defaults. The output file is the fixture's own, however, and changes to it
    // stay until they are undone.
    GbSummaryFileHead(run, &s, file, p.levelTbl);
    GbSummaryFileHeadEn(run, &s, file, p.levelTbl);
    return {Ja().substr(ja), En().substr(en)};
  }
};

// The heads are compared as whole files, which works only before Sections has appended anything.
// The default set then fixes each line of a section, so a changed blank, width or line end shows
// up here.
TEST_F(GbSummaries, HeadsAndDefaultSectionsByteForByte) {
  EXPECT_EQ(Ja(), "処理ファイル名 [B1]\r\n\r\n\r\n");
  EXPECT_EQ(En(), "                    ZU-VOREV Gerber output summary file\r\n\r\n"
                  "ZU-VOREV File Name [B1]\r\n" +
                      kSeparator +
                      "[SHAPE]\r\n Cir   --- Circle\r\n Rec   --- Rectangle\r\n"
                      " Th45C --- Circle Thermal 45 digree\r\n Th90C --- Circle Thermal 90 digree\r\n"
                      " Th45R --- Rectangle Thermal 45 digree\r\n Th90R --- Rectangle Thermal 90 digree\r\n"
                      " RingC --- Circle Ring\r\n RingR --- Rectangle Ring\r\n\r\n"
                      "[TYPE]\r\n MOVE  --- for LINE\r\n FLASH --- for VIA\r\n BOTH  --- for LINE or VIA\r\n" +
                      kSeparator);
  const auto [ja, en] = Sections(p.cur);
  // With no title the Japanese section keeps the heading and a line of padding. The repeat line is
  // also written out at zero, with both pitches and counts.
  EXPECT_EQ(ja, kSeparator + "出力ファイル名 [" + Path() +
                    "]\r\n"
                    "  ＧＢ名称\r\n"
                    "        　　 \r\n"
                    "  出力レベル\r\n"
                    "         1 L1\r\n"
                    "         3 L3\r\n"
                    "  ＶＩＡ出力レベル＝ 2 (L2)\r\n"
                    "\r\n開始時刻　2026/12/15   10:30\r\n"
                    "ファイル形式         : 通常ＧＢ(RS274D)\r\n"
                    "文字コード           : ＡＳＣＩＩ\r\n"
                    "座標モード           : 絶対座標(ABS)\r\n"
                    "レコード長　　　　　 :  512 ﾊﾞｲﾄ\r\n"
                    "ＸＹオミット         : ＯＦＦ\r\n"
                    "単    位             : ミリ\r\n"
                    "フォーマット         : 整数部 3 桁  , 小数部 4 桁\r\n"
                    "ゼロサプレス         : ＯＦＦ\r\n"
                    "ミラー               : ＯＦＦ\r\n"
                    "ローテーション       : ０゜\r\n"
                    "スケール             : 1.000\r\n"
                    "パリティ             : ＯＦＦ\r\n"
                    "ＶＩＡ重複チェック   : ＯＮ\r\n"
                    "オフセット           : X=0.000 , Y=0.000  (ﾐﾘ)\r\n"
                    "塗込アウトライン     : ＯＦＦ\r\n"
                    "自動Ｄコード         : ＯＦＦ\r\n"
                    "リピート             : X=0.000(0個) , Y=0.000(0個) (ﾐﾘ)（単）\r\n"
                    "ＥＯＢ               : ＊\r\n"
                    "円弧補間             : G03(反時計廻り)、G75(360°ﾓｰﾄﾞ) \r\n"
                    "制御コード           : G17*G90*G71*G75\r\n"
                    "アパチャーコード     : G54D-1\r\n"
                    "ストップコード       : M00\r\n"
                    "フラッシュコード     : G01XYD03\r\n"
                    "オープンコード       : G01XYD01\r\n"
                    "クローズコード       : G01XYD02\r\n"
                    "ヘッダー             : ＯＦＦ\r\n\r\n");
  // The English section is no line for line translation: an empty title leaves no line at all, and
  // a repeat of zero is given as OFF.
  EXPECT_EQ(en, "Gerber File Name [" + Path() +
                    "]\r\n\r\n"
                    "  Output Level  (Level name)\r\n"
                    "          :  1  (L1)\r\n"
                    "          :  3  (L3)\r\n"
                    "\r\n  VIA Output Level (Level name) : 2 (L2)\r\n"
                    "\r\nStart Time           : 2026/12/15   10:30\r\n"
                    "Data type            : RS-274D\r\n"
                    "Character code       : ASCII\r\n"
                    "Coordinate data      : ABS\r\n"
                    "Record length        :  512 byte\r\n"
                    "XY Omit              : OFF\r\n"
                    "Mode(unit)           : milimeter\r\n"
                    "Format digits        : integer 3 , fractional 4\r\n"
                    "Zero suppress        : OFF\r\n"
                    "Mirror               : OFF\r\n"
                    "Rotation             : 0\r\n"
                    "Scale                : 1.000\r\n"
                    "Parity check         : OFF\r\n"
                    "VIA duplicate check  : ON\r\n"
                    "Offset               : X=0.000 , Y=0.000  (mm.)\r\n"
                    "Copper outline only  : OFF\r\n"
                    "Auto D-code          : OFF\r\n"
                    "Repeat               : OFF\r\n"
                    "EOB code             : *\r\n"
                    "ARC code             : G03(CCW)、G75(360degree) \r\n"
                    "Control code         : G17*G90*G71*G75\r\n"
                    "Aperture select code : G54D-1\r\n"
                    "STOP code            : M00\r\n"
                    "FLASH Code           : G01XYD03\r\n"
                    "MOVE Code(open)      : G01XYD01\r\n"
                    "MOVE Code(close)     : G01XYD02\r\n"
                    "\r\n");
}

TEST_F(GbSummaries, SettingsChangeTheirLines) {
  // The cases hold fragments, not whole sections. Repeat: counts of 1 and 2 are copies beyond the
  // first, so (1+1) x (2+1) gives the total of 6, and a pitch of 1000000 prints as 10.000 mm.
  // Inch: the offset 2540000 is 25.4 mm and prints as 1.000. One mirrored axis turns G03 into G02,
  // and mirroring both turns it back.
  const struct {
    const char* what;
    // Gets the set and the output file, since the tested values are spread over both: the title
    // and the VIA level belong to the file, the codes and units to the set.
    std::function<void(GbOutSet&, GbOutFile&)> set;
    // The cases fill these by position: fragments that must appear in Japanese and in English,
    // then those that must not. An empty list checks nothing for that language.
    std::vector<std::string> ja, en, notJa, notEn;
  } cases[] = {
      {"title", [](GbOutSet&, GbOutFile& f) { std::strcpy(f.gbName, "TOP"); },
       {"        　　 TOP\r\n"}, {"  Gerber Title  : TOP\r\n"}, {}, {}},
      {"no title", [](GbOutSet&, GbOutFile&) {}, {"  ＧＢ名称\r\n        　　 \r\n"}, {}, {}, {"Gerber Title"}},
      {"mirror X", [](GbOutSet& s, GbOutFile&) { s.mirror = 1; },
       {"G02(時計廻り)、", "Ｘ軸ミラー"}, {"G02(CW)、", "X-axis"}, {}, {}},
      {"mirror both", [](GbOutSet& s, GbOutFile&) { s.mirror = 3; },
       {"G03(反時計廻り)、", "Ｙ軸ミラー"}, {"G03(CCW)、"}, {}, {}},
      {"repeat", [](GbOutSet& s, GbOutFile&) { s.repeatCountX = 1, s.repeatCountY = 2, s.repeatPitchX = 1000000; },
       {"X=10.000(1個) , Y=0.000(2個) (ﾐﾘ)（6面付）\r\n"}, {"X=10.000(x1) , Y=0.000(x2) (mm.)(total 6)\r\n"}, {}, {}},
      {"inch", [](GbOutSet& s, GbOutFile&) { s.unit = 1, s.offsetX = 2540000; },
       {"X=1.000 , Y=0.000  (ｲﾝﾁ)", "単    位             : インチ"}, {"X=1.000 , Y=0.000  (inch)"}, {}, {}},
      {"codes off", [](GbOutSet& s, GbOutFile& f) { s.apertureCode[0] = s.controlCode[0] = '\0', f.viaLevel = 0; },
       {"アパチャーコード     : ＯＦＦ（Ｄコードも出力されません）\r\n", "制御コード           : ＯＦＦ\r\n",
        "  ＶＩＡ出力ＯＦＦ\r\n"},
       {"Aperture select code : OFF（D-code doesn't output!）\r\n", "Control code         : OFF\r\n",
        "\r\n  VIA Output Level : OFF\r\n"},
       {}, {}},
      {"RS-274X", [](GbOutSet& s, GbOutFile&) { s.fileFormat = 1, s.recordLen = 0; },
       {"拡張ＧＢ(RS274X)", "レコード長           : 無指定\r\n"}, {"RS-274X", "variable length"}, {"制御コード"},
       {"Control code"}},
      {"outlines and auto", [](GbOutSet& s, GbOutFile&) { s.planeOutlineDcode = -1, s.autoDcode = 30; },
       {"塗込アウトライン     : ＯＮ（個別Ｄコード）\r\n", "自動Ｄコード         : ＯＮ（指定番号以降 Dｺｰﾄﾞ = 30 ）\r\n"},
       {"Copper outline only  : ON（ D-code = Copper ）\r\n", "Auto D-code          : ON（Start D-code = 30 ）\r\n"},
       {}, {}},
      {"EOB", [](GbOutSet& s, GbOutFile&) { s.eobDollar = s.eobCR = s.eobLF = 1; },
       {"ＥＯＢ               : ＊＄[CR][LF]\r\n"}, {"EOB code             : *$[CR][LF]\r\n"}, {}, {}},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that settings do not add up from one case to the next.
    GbOutSet s = p.cur;
    // The file is changed in place because Sections reads it through the fixture's pointer. It is
    // put back right after the sections are written; otherwise the title TOP of the first case
    // would break the "no title" case.
    GbOutFile saved = *file;
    c.set(s, *file);
    const auto [ja, en] = Sections(s);
    *file = saved;
    // These are plain searches: they prove that a fragment is somewhere in the section, not where
    // it stands. The case's name and the fragment go into the message, as the loop would otherwise
    // not tell which one failed.
    for (const auto& t : c.ja) EXPECT_NE(ja.find(t), std::string::npos) << c.what << ": " << t;
    for (const auto& t : c.en) EXPECT_NE(en.find(t), std::string::npos) << c.what << ": " << t;
    for (const auto& t : c.notJa) EXPECT_EQ(ja.find(t), std::string::npos) << c.what << ": " << t;
    for (const auto& t : c.notEn) EXPECT_EQ(en.find(t), std::string::npos) << c.what << ": " << t;
  }
}

// Code 10 is used with two hole kinds, three times as a via and twice as a stroke. The table must
// give it one line with the sum 3 + 2 = 5, the type MOVE and both hole kinds side by side.
TEST_F(GbSummaries, TwoRowsOfOneCodeAreOneLineWithTheirHoleKinds) {
  GbDcodeUse use;
  GbDcodeUse_Add(&use, 10, 1, 1, 0);  // a through via
  GbDcodeUse_Add(&use, 10, 1, 1, 0);
  GbDcodeUse_Add(&use, 10, 1, 1, 0);
  GbDcodeUse_Add(&use, 10, 1, 9, 1);  // a line stroke
  GbDcodeUse_Add(&use, 10, 1, 9, 1);
  // The code is negative here but is printed as 11, with the mark in the Japanese column for
  // automatic codes. The size 30000 comes out as 0.300.
  GbApertureRow automatic = gb_test::Circle(2, -11, 30000, 1);
  automatic.flags = 1 | (1 << 2);
  // The table in place is freed before its pointer is overwritten, as nothing else here would
  // still refer to it.
  MemFree(nullptr, p.apertureTbl, nullptr);
  p.apertureTbl = gb_test::Apertures({gb_test::Circle(1, 10, 20000), automatic});
  GbDcodeUse_Add(&use, -11, 2, 5, 0);
  // Taken after the heads and before the tables, so the comparisons below see the tables alone.
  const size_t ja = Ja().size(), en = En().size();
  ASSERT_EQ(GbSumApertures(run, p.apertureTbl, &use, 0), 1);
  ASSERT_EQ(GbSumAperturesEn(run, p.apertureTbl, &use, 0), 1);
  // The automatic code is listed first although its aperture row is the second. It was used once,
  // as a flash.
  EXPECT_EQ(Ja().substr(ja),
            "Dｺｰﾄﾞ  外径X   外径Y  内径X  内径Y    形状   個数   使途   種別  自動 ﾎｰﾙ種別\r\n"
            "  11   0.300                           角       1  ﾌﾗｯｼｭ   ﾗﾝﾄﾞ   ＊  他\r\n"
            "  10   0.200                           円       5   MOVE  設定無      ｽﾙｰ, ﾎｰﾙ無し\r\n"
            "\r\n終了時刻  2026/12/15   10:30\r\n\r\n");
  // The English table has no columns for the land kind, the automatic mark or the hole kinds, so
  // the two kinds of code 10 leave no trace in it beyond the summed quantity.
  EXPECT_EQ(En().substr(en),
            "Dcode  X(out)  Y(out)  X(in)  Y(in)  SHAPE    QTY   TYPE\r\n"
            "  11   0.300                           Rec      1  FLASH\r\n"
            "  10   0.200                           Cir      5   MOVE\r\n"
            "\r\nEnd time             : 2026/12/15   10:30\r\n" +
                kSeparator);
}

}  // namespace
