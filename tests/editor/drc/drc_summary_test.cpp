// The settings summary of the report, byte for byte on a small board: rule 1
// sets 0.1 mm for a few pairs, the other cells are unset.
#include "editor/drc/drc_summary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/pages/drc_param.h"
#include "core/nets/net_walk_internal.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_run_parts.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/editops/rt_board_fixture.h"
#include "tests/support/test_env.h"

namespace {

// Checks the text that DrcReport_WriteSummary puts into a report file. The fixture prepares a
// three-level board and its parameter table, a test changes the few fields it is about, and Write
// creates the file, runs the writer, closes the file and hands the content back as UTF-8. The
// result is compared as a whole, by its tail or by a fragment. Expected tails end in this row of
// 79 stars, so nothing may follow it. The last test calls the cell formatter directly.
const std::string kStars = std::string(79, '*') + "\n";

struct Summary : rt_board::BoardDesign {
  void SetUp() override {
    BoardDesign::SetUp();
    for (int16_t k = 1; k <= 3; ++k) std::snprintf(board.Levels()[k].name, 32, "L%d", k);
    DRCParam* p = board.Param();
    p->entryCount = 3;
    for (int i = 0; i < 3; ++i) p->entries[i] = DrcLevelEntry{i + 1, 0};
    p->errorMax = 100;
    p->errorLine = 1;
    p->netListDigits = 50;
    std::memset(p->outputs, 0, sizeof p->outputs);
    std::strcpy(p->outputs[kDrcOutErrors].path, "c:\\a.drc");
    std::strcpy(p->outputs[kDrcOutNet].path, "c:\\a.net");
  }
  void TearDown() override {
    // The source is global and outlives the fixture; left in place, it would supply a clearance to
    // later tests.
    DrcReport_SetSameNetFillClearanceSource(nullptr);
    BoardDesign::TearDown();
  }
  // The summary as written, in UTF-8; *result gets the writer's result.
  std::string Write(int32_t warning = 0, int* result = nullptr) {
    const std::string path = plat::WindowsPath(tolva::test::TempDir() + "s.drc");
    DrcReportState state;
    EXPECT_EQ(DrcFile_Create(nullptr, &state.file, path.c_str()), 1);
    const int r = DrcReport_WriteSummary(ctx, nullptr, &state, board.Param(), warning);
    if (result) *result = r;
    DrcFile_Close(nullptr, state.file);
    std::string bytes;
    plat::os::ReadWholeFile(tolva::test::TempDir() + "s.drc", &bytes);
    return plat::FromSjis(bytes);
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(Summary, WiringLevelsByteForByte) {
  DRCParam* p = board.Param();
  // With this one flag set, just the first of the four selections reads する. Further down, the
  // unrouted pins, the via correction, the duplicate pins and the hole check read する too, so those
  // options count as on while their flags are clear.
  p->flags = kDrcRoutingParts;
  p->entries[0].errorLevel = 3;
  p->outputs[kDrcOutNet].on = 1;
  board.Levels()[2].rule = 0;                  // no clearance rule
  // An unchecked level keeps its row in the error level list but gets no clearance block: the
  // expected text goes from level 2 straight to the stars.
  board.SetLevel(3, 0, 2, false);              // not checked
  std::snprintf(board.Levels()[3].name, 32, "L3");
  int result = 0;
  const std::string text = Write(0, &result);
  EXPECT_EQ(result, 1);
  // Both cells are ten characters wide. A pair can be filled in from one side: the ライン row has
  // 0.1000 under ＶＩＡ, while the ＶＩＡ row has dashes under ライン.
  const std::string v = "   0.1000 ", d = " -------- ";
  const std::string want =
      "\n\n------------------　サマリー出力  ---------------\n"
      "\n"
      "  [ＤＲＣ選択]\n"
      "    配線/部品チェック　 する\n"
      "    シルク/レジスト　   しない\n"
      "    禁止エリア　        しない\n"
      "    ベタ導通チェック    しない\n"
      "\n  [エラー出力層]\n"
      "    L1                                  L3(   3)\n"
      "    L2                                  設定なし\n"
      "    L3                                  設定なし\n"
      "    ﾈｯﾄ比較                             設定なし\n\n"
      "  [出力ファイル]\n"
      "    ＤＲＣエラーファイル名  c:\\a.drc\n"
      "    ネットファイル名　　　  c:\\a.net\n"
      "    インデックスファイル名  出力なし\n"
      "    アキピンファイル名      出力なし\n"
      "    線長ファイル名　　　　  出力なし\n\n"
      "  [チェック内容]\n"
      "    クロスチェックなし\n"
      "    Ｔ分岐チェックなし\n"
      "    重複チェックなし\n"
      "    ネット比較なし\n"
      "    未配線ピンをエラーにする\n"
      "    ラッツ削除しない\n"
      "    浮きパターンチェックなし\n"
      "    断線チェックなし\n"
      "    定義VIA化しない\n"
      "    定義VIA補正する\n"
      "    信号線設定表を参照しない\n"
      "    同ネットPIN/VIAをチェックしない\n"
      "    重複PINをネットに出力する\n"
      "    PIN/VIAのﾎｰﾙ有無ﾁｪｯｸをする\n"
      "    同ネット塗り込みをチェックしない\n"
      "\n  [詳細設定内容]\n"
      "    エラー最大値      100\n"
      "    エラーライン番号  1\n"
      "    ﾈｯﾄﾘｽﾄ桁数        50\n"
      "\n\n"
      "  [実行レベルとクリアランス]"
      "\n  #レイヤー  1  [配線層]  L1 (1) \n"
      "    　ルール番号　1  \n"
      "                  ＶＩＡ   ライン    塗　込    ピ　ン    ホール    文　字    \n"
      "        ＶＩＡ  " + v + d + d + v + v + d + "\n"
      "        ライン  " + v + v + d + v + v + d + "\n"
      "        塗　込  " + v + v + d + d + v + d + "\n"
      "                  ピ　ン    ホール    文字\n"
      "        ピ　ン  " + d + d + d + "\n"
      "        ホール  " + d + d + d + "\n"
      "\n  #レイヤー  2  [配線層]  L2 (2) \n"
      "    　ルール番号　0  \n"
      "        部品高さ" + d + "\n\n"
      "                   禁　止\n"
      "        ＶＩＡ  " + d + "\n"
      "        ライン  " + d + "\n"
      "        塗　込  " + d + "\n"
      "\n" + kStars;
  EXPECT_EQ(text, want);
}

TEST_F(Summary, ErrorLevelLinesOfTheCommonLevelOption) {
  // The per-level rows give way to one row for all layers. With common level 2 both rows read L2,
  // and with 0 both read 設定なし, although the net comparison's own level is 3 in each case.
  const struct {
    int16_t common;
    const char* all;
    const char* net;
  } cases[] = {
      {0, "    全層共通                            設定なし\n", "    ﾈｯﾄ比較                             設定なし\n\n"},
      {2, "    全層共通                            L2(   2)\n", "    ﾈｯﾄ比較                             L2(   2)\n\n"},
  };
  for (const auto& c : cases) {
    DRCParam* p = board.Param();
    p->flags = kDrcCommonLevel;
    p->commonErrorLevel = c.common;
    p->netCompareErrorLevel = 3;  // the common level stands for it
    const std::string text = Write();
    EXPECT_TRUE(Has(text, std::string("\n  [エラー出力層]\n") + c.all + c.net + "  [出力ファイル]")) << text;
  }
}

TEST_F(Summary, WithoutTheWiringCheckNoWiringOrNetGroupBlock) {
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, 4, "VCC", "", 0));
  // VCC has a rule and the net rules flag is set, so the missing routing flag is what keeps its
  // table out.
  NetGrpFind(ctx, 4)->ruleNo = 1;
  board.Param()->flags = kDrcNetRulesFirst;
  const std::string text = Write();
  const std::string tail = "  [実行レベルとクリアランス]\n" + kStars;
  // The sizes are unsigned: a text shorter than the tail would wrap the difference and make substr
  // throw, so the length is checked first.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_FALSE(Has(text, "#レイヤー"));
  EXPECT_FALSE(Has(text, "VCC"));
}

TEST_F(Summary, NetGroupsWithARuleGetTheirTable) {
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, 4, "VCC", "", 0));
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, 5, "GND", "", 0));
  NetGrpFind(ctx, 4)->ruleNo = 1;
  NetGrpFind(ctx, 5)->ruleNo = 0;
  // Gives the via against outline pair 25000, which shows up as 0.2500 in the last column of the
  // ＶＩＡ row. The level tables of the first test have no such column.
  board.SetClearance(1, 18, 80, 25000);
  board.Param()->flags = kDrcRoutingParts | kDrcNetRulesFirst;
  for (int16_t k = 1; k <= 3; ++k) board.SetLevel(k, k, 2, false);
  const std::string v = "   0.1000 ", d = " -------- ";
  const std::string block =
      "\n    VCC\n"
      "    　ルール番号　1\n"
      "                  ＶＩＡ    ライン    塗　込    ピ　ン    ホール    文　字    外　形    \n"
      "        ＶＩＡ  " + v + d + d + v + v + d + "   0.2500 \n"
      "        ライン  " + v + v + d + v + v + d + d + "\n"
      "        塗　込  " + v + v + d + d + v + d + d + "\n"
      "                  ピ　ン    ホール    \n"
      "        ピ　ン  " + d + d + "\n"
      "        ホール  " + d + d + "\n" + kStars;
  const std::string text = Write();
  ASSERT_GE(text.size(), block.size());
  EXPECT_EQ(text.substr(text.size() - block.size()), block);
  EXPECT_FALSE(Has(text, "GND")) << "a net group of rule 0 has no block";
}

TEST_F(Summary, AreaLevelOnLayerZeroListsEveryOtherCheckedLevel) {
  board.SetLevel(1, 1, 2);
  board.SetLevel(2, 2, 15);
  board.SetLevel(3, 0, 8);
  board.LevelHead()->levelUseNum = 5;
  board.SetLevel(4, 4, 10);
  board.SetLevel(5, 5, 10, false);  // not checked
  // The entries are written through the returned pointer, and after the capacity check, since the
  // loop below fills five where SetUp filled three.
  DRCParam* p = DDM_ReSize_FmtDrcTable(ctx);  // room for the five levels
  ASSERT_NE(p, nullptr);
  ASSERT_GE(p->capacity, 5);
  p->entryCount = 5;
  for (int i = 0; i < 5; ++i) p->entries[i] = DrcLevelEntry{i + 1, 0};
  for (int16_t k = 4; k <= 5; ++k) std::snprintf(board.Levels()[k].name, 32, "L%d", k);
  board.SetClearance(1, 18, 128, 20000);
  // Without the routing flag, levels 1, 2 and 4 get no tables of their own; they appear as targets
  // in the list under level 3's tables. Level 3 itself and the unchecked level 5 are not in that
  // list.
  p->flags = kDrcProhibited;
  const std::string d = " -------- ";
  const std::string block =
      "  [実行レベルとクリアランス]"
      "\n  #レイヤー  0  [エリア指定層]  L3 (3) \n"
      "    　ルール番号　1 \n"
      "        部品高さ" + d + "\n\n"
      "                   禁　止\n"
      "        ＶＩＡ     0.2000 \n"
      "        ライン  " + d + "\n"
      "        塗　込  " + d + "\n"
      "\n    　<禁止エリアＤＲＣの対象レベル>"
      "\n    　レイヤー  1  [配線層]  L1 (1) "
      "\n    　レイヤー  2  [配線層２]  L2 (2) "
      "\n    　レイヤー  4  [部品層]  L4 (4) "
      "\n"
      "\n" + kStars;
  const std::string text = Write();
  ASSERT_GE(text.size(), block.size());
  EXPECT_EQ(text.substr(text.size() - block.size()), block);
}

TEST_F(Summary, WarningsAndTheSameNetFillClearance) {
  board.Param()->flags = kDrcSameNetFill;
  DrcReport_SetSameNetFillClearanceSource([](DDMContext*) { return int32_t{25000}; });
  const std::string text = Write(2);
  // Searching backwards from position 0 tests for a prefix, so the warning has to stand before the
  // summary's first heading. Warning 2 speaks of arcs, warning 1 of dashed lines.
  EXPECT_EQ(text.rfind("@H●円弧に異常なデータが存在します。ログを確認してください\n\n\n---", 0), 0u) << text;
  EXPECT_TRUE(Has(text, "    同ネット塗り込みをチェックする\n       ｸﾘｱﾗﾝｽ：0.2500\n\n  [詳細設定内容]"));
  EXPECT_EQ(Write(1).rfind("@H●図形線に破線が存在します。確認してください\n", 0), 0u);
}

TEST_F(Summary, AFailedWriteEndsTheSummaryAtOnce) {
  board.Param()->flags = kDrcRoutingParts | kDrcNetRulesFirst;
  DrcReportState state;  // no open file: every write fails
  tolva::test::MsgBoxScript::AllowAll();
  EXPECT_EQ(DrcReport_WriteSummary(ctx, nullptr, &state, board.Param(), 1), 0);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 2u) << "the warning's failure, then the first line's";
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[1].text, "DRC File Write Error.");
}

// Values are in units of 0.00001 mm: 12346 is 0.12346 mm and rounds to 0.1235. Zero is a real
// clearance and is printed, while -1 gives dashes. The largest int32 takes twelve characters
// instead of ten, so a buffer sized for the usual cell would be too small.
TEST(SummaryCell, CellsInMillimetresOrDashes) {
  char buf[32];
  EXPECT_STREQ(DrcReport_ClearanceCell(12346, buf), "   0.1235 ");
  EXPECT_STREQ(DrcReport_ClearanceCell(0, buf), "   0.0000 ");
  EXPECT_STREQ(DrcReport_ClearanceCell(-1, buf), " -------- ");
  EXPECT_STREQ(DrcReport_ClearanceCell(2147483647, buf), " 21474.8365 ");
}

}  // namespace
