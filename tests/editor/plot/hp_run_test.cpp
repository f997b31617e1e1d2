// The plot writer run: the plot files, the summary with its settings blocks
// and count tables, and the boxes that report the result.
#include "editor/plot/hp_run.h"

#include <gtest/gtest.h>

#include "editor/nets/netin_file.h"
#include "editor/plot/hp_draw.h"
#include "editor/plot/hp_vias.h"
#include "tests/editor/plot/hp_fixture.h"

namespace {

using hp_test::HpFixture;
using hp_test::ReadFile;

// Tests with a VIA hook depend on this teardown. The hook is set through a free function and not
// through the fixture, so it would stay in place for the next test; clearing it here also covers a
// test that an ASSERT ends early.
struct HpRunTest : HpFixture {
  void TearDown() override {
    HpViaOutTest_SetHook(nullptr);
    HpFixture::TearDown();
  }
  // File numbers in the names count from 1, while gbFileIndex counts from 0: PlotFile(2) reads
  // B1.H02, the file of index 1.
  std::string PlotFile(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "B1.H%02d", n);
    return ReadFile(Native(name));
  }
  // Gives the run a second file with the first one's settings. Call it before changing Set(1),
  // because the copy overwrites that slot.
  void TwoFiles() {
    p.sets->count = 2;
    p.sets->sets[1] = p.sets->sets[0];
    p.setCapacity = 2;
  }
};

TEST_F(HpRunTest, AFileWithoutLevelsHoldsTheStartAndTheEndOnly) {
  ASSERT_EQ(HpOutRun(nullptr, &p), 1);
  EXPECT_EQ(PlotFile(1), "CT0;PA0,0;SP0;");
  const hp_test::Hpgl h = hp_test::ReadHpgl(PlotFile(1));
  EXPECT_TRUE(h.unknown.empty());
  // SP0 is the only pen selection in the file, so the reader sees pen 0 and no drawing pen.
  EXPECT_EQ(h.pens, std::vector<int>{0});
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "プロットデータ作成 正常終了しました\n出力結果の詳細はｻﾏﾘｰﾌｧｲﾙ[" +
                               plat::DisplayPath(p.summaryPath) + "]を参照して下さい");
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "確認");
  std::string complaints;
  // Kept at the end so that the checks above have already run when hp2xx is not there and the
  // macro skips.
  HP_SKIP_WITHOUT_HP2XX(hp_test::Hp2xxComplaints(Native("B1.H01"), &complaints));
  EXPECT_EQ(complaints, "");
}

TEST_F(HpRunTest, FixedRecordsPadTheLastRecordWithBlanks) {
  Set().recordMode = 0;
  ASSERT_EQ(HpOutRun(nullptr, &p), 1);
  // The start and end commands take 4 + 6 + 4 = 14 characters, which leaves 114 blanks in the
  // 128-byte record.
  EXPECT_EQ(PlotFile(1), "CT0;PA0,0;SP0;" + std::string(128 - 14, ' '));
}

TEST_F(HpRunTest, WarningsOfAllFilesGiveTheirBoxesInOrder) {
  TwoFiles();
  HpViaOutTest_SetHook([](HpRunState& run, PlotParam*, PlotCountTbl*) {
    // The bits are or-ed in, so file 0's 0x1 and 0x4 are still set when file 1 adds 0x8. Three
    // warnings and the closing result make the four boxes expected below.
    run.gbWarn |= run.gbFileIndex == 0 ? 0x1 | 0x4 : 0x8;
    return 1;
  });
  ASSERT_EQ(HpOutRun(nullptr, &p), 1);
  const auto& shown = tolva::test::MsgBoxScript::Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].text, "ペン番号未設定のデータがあります。\n該当するデータは出力しません。");
  EXPECT_EQ(shown[0].caption, "警告");
  EXPECT_EQ(shown[1].text, "ＶＩＡが重複しています。");
  EXPECT_EQ(shown[2].text, "ダミーＶＩＡがあります。\n該当するデータは出力しません。");
  EXPECT_EQ(shown[3].text, "プロットデータ作成 正常終了しましたが要確認データを発見しました\n詳細はｻﾏﾘｰﾌｧｲﾙ[" +
                               plat::DisplayPath(p.summaryPath) + "]を参照して下さい。");
  EXPECT_EQ(shown[3].caption, "警告 ****** 要確認!! ******");
}

TEST_F(HpRunTest, AFailedStepEndsTheRunWithItsMessage) {
  TwoFiles();
  // Returning 0 is how a step reports failure; here only the second file's VIA step does so.
  HpViaOutTest_SetHook([](HpRunState& run, PlotParam*, PlotCountTbl*) { return run.gbFileIndex == 1 ? 0 : 1; });
  EXPECT_EQ(HpOutRun(nullptr, &p), 0);
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(BoxTexts()[0], "ＶＩＡ処理中に続行不能エラーの為、強制終了しました");
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "警告 ****** 異常終了!! ******");
  EXPECT_EQ(PlotFile(1), "CT0;PA0,0;SP0;");  // the first file stays whole
  // The run stops before the closing PA0,0;SP0; is written, so only the start is there.
  EXPECT_EQ(PlotFile(2), "CT0;");
}

// The summary of a run of two files, byte for byte.
TEST_F(HpRunTest, TheSummaryHoldsEachFileWholeInTurn) {
  TwoFiles();
  PlotSet& second = Set(1);
  second.format = 1;
  second.hatch = 1;
  second.mirror = 2;
  second.rotation = 3;
  // A scale of 0 is reported as 1.000 in the summary.
  second.scale = 0;
  second.recordMode = 0;
  // Offsets are in 1/100000 mm: 150000 prints as 1.500 and -2500 as -0.025.
  second.offsetX = 150000;
  second.offsetY = -2500;
  second.lineEnd = 0;
  second.netPen = 1;
  // The net pen lists are indexed by file like the sets, and their entries start at 1.
  p.netPens[1] = HpNetListNew(2);
  p.netPens[1]->count = 2;
  p.netPens[1]->entries[1] = {21, "CLK", 2, 0};
  // A net without a name is listed by its number, hence "22 [5]".
  p.netPens[1]->entries[2] = {22, "", 5, 0};
  p.files[0].viaLevel = 0;
  p.files[1].viaLevel = 0;
  ASSERT_EQ(HpOutRun(nullptr, &p), 1);
  char stamp[64];
  // This one string is expected for the start and end times of both files, so the run must have
  // printed the same stamp.
  TimeStampString(stamp, sizeof stamp);
  const std::string t = stamp;
  const std::string f = plat::FromSjis(Folder());
  const std::string sep = ">---------------------------------------------------------------------------";
  // The hatching line appears in the HPGL2 block only; the HPGL block of the first file has none.
  const std::string want =
      "****** ＨＰ作成 実行結果 *****\r\n\r\n処理ファイル名 [ B1 ]\r\n\r\n" + sep + "\r\n"
      "\r\n出力ファイル名 [ " + f + "B1.H01 ]\r\n  出力レベル\r\n  ＶＩＡ出力ＯＦＦ\r\n\r\n開始時刻  " + t + "\r\n\r\n"
      "ファイルフォーマット : ＨＰＧＬ\r\nミラー               : ＯＦＦ\r\nローテーション       : ０゜\r\n"
      "スケール             : 2.000倍\r\nレコード長　　　　　 : 可変\r\n単線出力  　　　　　 : ＯＦＦ\r\n"
      "ＶＩＡ重複チェック   : ＯＮ\r\n塗込アウトライン     : ＯＦＦ\r\n"
      "オフセット           : X=0.000 , Y=0.000  (ﾐﾘ)\r\nＣＲ／ＬＦ           : ＯＮ\r\n"
      "ネット名             : ＯＦＦ\r\n\r\n\r\n終了時刻  " + t + "\r\n" + sep + "\r\n"
      "\r\n出力ファイル名 [ " + f + "B1.H02 ]\r\n  出力レベル\r\n  ＶＩＡ出力ＯＦＦ\r\n\r\n開始時刻  " + t + "\r\n\r\n"
      "ファイルフォーマット : ＨＰＧＬ２\r\n塗込ハッチング       : ベタ\r\nミラー               : Ｙ軸ミラー\r\n"
      "ローテーション       : ２７０゜\r\nスケール             : 1.000倍\r\nレコード長　　　　　 : 固定\r\n"
      "単線出力  　　　　　 : ＯＦＦ\r\nＶＩＡ重複チェック   : ＯＮ\r\n塗込アウトライン     : ＯＦＦ\r\n"
      "オフセット           : X=1.500 , Y=-0.025  (ﾐﾘ)\r\nＣＲ／ＬＦ           : ＯＦＦ\r\n"
      "ネット名             : ＯＮ\r\nネット名［ペン番号］\r\nCLK [2]\r\n22 [5]\r\n\r\n\r\n終了時刻  " + t + "\r\n" +
      sep + "\r\n";
  EXPECT_EQ(Utf8(Summary()), want);
}

TEST_F(HpRunTest, CountTablesListEachKindSortedBySize) {
  // The counts go to a summary of their own, removed first so that the whole file can be compared.
  std::snprintf(run.outSummaryPath, sizeof run.outSummaryPath, "%scounts.hps", Folder().c_str());
  std::remove(Native("counts.hps").c_str());
  auto* sizes = static_cast<PlotSizeTbl*>(std::calloc(1, sizeof(PlotSizeTbl) + 3 * sizeof(PlotSizeRow)));
  sizes->count = 3;
  sizes->rows[1] = hp_test::Size(1, 150000, 10, 1, 1, 0);
  sizes->rows[2] = hp_test::Size(2, 20000, 11, 2, 0, 2);
  // inY stays 0 and prints as 設定無, not as 0.000.
  sizes->rows[2].outY = 20000, sizes->rows[2].inX = 10000;
  // The low bits give the use (0 ﾗｲﾝ, 1 ﾌﾗｯｼｭ, 2 共用) and the bits from 2 up the kind, where 1 is
  // ﾗﾝﾄﾞ.
  sizes->rows[2].flags = 1 | (1 << 2);
  sizes->rows[2].mark = 7;
  sizes->rows[3] = hp_test::Size(3, 50000, 0, 3, 0, 1);
  sizes->rows[3].flags = 2;
  PlotCountTbl counts;
  // Each entry is pen, base size, count and kind (1 VIA, 2 line, 3 text, 4 plane). The kinds are
  // mixed here, yet the tables come in kind order. The pen column follows the entry and not the
  // size: {1, 3, 6, 2} prints pen 1 although size 3 has pen 3.
  counts.entries = {{2, 2, 4, 1}, {3, 3, 1, 4}, {1, 1, 2, 2}, {1, 3, 6, 2}, {3, 1, 1, 3}};
  ASSERT_EQ(HpSummaryCounts(run, sizes, &counts), 1);
  char stamp[64];
  TimeStampString(stamp, sizeof stamp);
  const std::string want =
      "\r\n[ＶＩＡデータ出力個数]\r\n"
      "|基準| 外径X | 外径Y | 内径X | 内径Y |  形状 | 使途 | 種別|ﾍﾟﾝ|ﾏｰｸ| 個数 |\r\n"
      "|   2|  0.200|  0.200|  0.100| 設定無| 円中抜| ﾌﾗｯｼｭ| ﾗﾝﾄﾞ|  2|  7|     4|\r\n"
      "\r\n[ラインデータ出力個数]\r\n|基準No|  外径X |  形状  |  使途 | ﾍﾟﾝ | 幅付 |  個数 | \r\n"
      "|    1 |  1.500 |   円   |  ﾗｲﾝ  |   1 | 幅有 |     2 |\r\n"
      "|    3 |  0.500 |   角   |  共用 |   1 | 幅無 |     6 |\r\n"
      "\r\n[文字データ出力個数]\r\n|基準No|  外径X |  形状  |  使途 | ﾍﾟﾝ | 幅付 |  個数 | \r\n"
      "|    1 |  1.500 |   円   |  ﾗｲﾝ  |   3 | 幅有 |     1 |\r\n"
      "\r\n[塗り込みデータ出力個数]\r\n|基準No|  外径X |  形状  |  使途 | ﾍﾟﾝ |  個数 | \r\n"
      "|    3 |  0.500 |   角   |  共用 |   3 |     1 |\r\n"
      "\r\n終了時刻  " + std::string(stamp) + "\r\n" +
      ">---------------------------------------------------------------------------\r\n";
  EXPECT_EQ(Utf8(ReadFile(Native("counts.hps"))), want);
  std::free(sizes);
}

}  // namespace
