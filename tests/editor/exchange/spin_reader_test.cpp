// Reading routed results back into a small design: the resolution, the line
// rules, the net check, layer, width and via mapping, protection, the
// duplicate question, the summary's bytes, hostile files and the round trip
// through the export's wiring writer.
#include "editor/exchange/spin_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "editor/exchange/dsn_wiring.h"
#include "editor/exchange/spin_cmd.h"
#include "editor/exchange/spin_panel_model.h"
#include "platform/text_file.h"
#include "tests/editor/exchange/spin_import_fixture.h"

namespace {

using spin_test::Seg;
using spin_test::ViaAt;
using tolva::test::MsgBoxScript;

// Feeds short routed-result texts to Import and checks the outcome in three places: what the
// reader kept in run, what reached the design through Segments() and Vias(), and the summary.
// Questions take their reply from answers and are logged in asked, while message boxes go through
// MsgBoxScript, so a test that provokes an error prepares both. run and the design live through a
// whole test, which is why some tests call DeleteWiring between two imports. With this heading a
// file coordinate is multiplied by 10; the heading leaves "(wiring" open, so the text added to it
// supplies the closing bracket.
constexpr char kHead[] = "(wiring\n (resolution MM 10000)\n";

struct SpinRead : spin_test::SpinDesign {};

// The factor comes from the number alone: 100000 / 10000 = 10 for mm and mil alike. So x 100
// becomes 1000 and x 300 becomes 3000, and width 2000 finds line row 1.
TEST_F(SpinRead, TheUnitOfTheResolutionIsReadAndNotUsed) {
  for (const char* unit : {"mm", "mil"}) {
    SCOPED_TRACE(unit);
    DeleteWiring();
    Import(std::string("(wiring\n(resolution ") + unit + " 10000)\n# net A\n(wire (path L1 2000 100 200 300 200))\n)\n");
    EXPECT_EQ(run.factor, 10);
    ASSERT_EQ(run.segments.size(), 1u);
    EXPECT_EQ(run.segments[0].x1, 1000);
    EXPECT_EQ(run.segments[0].x2, 3000);
    EXPECT_EQ(run.segments[0].lineNo, 1);
  }
}

// With bare line feeds the second wire lies behind the end of the data and is lost without any
// question. After the change to CR LF the same line still holds a CR, so it is not empty and both
// wires arrive.
TEST_F(SpinRead, AnEmptyLineEndsTheDataOnlyWithBareLineFeeds) {
  const std::string lf = "(wiring\n(resolution MM 10000)\n# net A\n(wire (path L1 2000 0 0 100 0))\n\n"
                         "(wire (path L1 2000 0 0 0 100))\n)\n";
  Import(lf);
  EXPECT_EQ(run.segments.size(), 1u);
  DeleteWiring();
  Import(plat::ToCrLf(lf));
  EXPECT_EQ(run.segments.size(), 2u);
  EXPECT_EQ(run.errorFlag, 0) << plat::FromSjis(run.summary);
}

// Net A exists and its wire stands before the unknown net, yet it is not read either: the net
// check covers the whole file before the first wire is taken.
TEST_F(SpinRead, ANetMissingInTheDesignStopsBeforeAnythingIsRead) {
  MsgBoxScript::Expect("ネットが不足しています");
  const auto before = Segments();
  Import(std::string(kHead) + "# net A\n(wire (path L1 2000 0 0 100 0))\n# net NOPE\n(wire (path L1 2000 0 0 0 9))\n)\n");
  EXPECT_TRUE(run.segments.empty());
  EXPECT_EQ(Segments(), before);
  EXPECT_FALSE(tolva::test::Beeps().empty());
}

// If either spelling were taken for a net name, the net check would stop the import and no segment
// would arrive.
TEST_F(SpinRead, WiringCommentsAreIgnoredByCheckAndReaderAlike) {
  for (const char* comment : {"# Wiring of the router", "#Wiring of the router"}) {
    SCOPED_TRACE(comment);
    DeleteWiring();
    Import(std::string(kHead) + comment + "\n# net A\n(wire (path L1 2000 0 0 100 0))\n)\n");
    EXPECT_EQ(run.segments.size(), 1u);
  }
  // The keyword is found in either case and with or without a blank after the hash, and a CR at
  // the end does not become part of the name.
  std::string name;
  EXPECT_EQ(SpinParseComment("# Net GND\r", &name), SpinComment::kNet);
  EXPECT_EQ(name, "GND");
  EXPECT_EQ(SpinParseComment("#net X", &name), SpinComment::kNet);
  EXPECT_EQ(name, "X");
  EXPECT_EQ(SpinParseComment("#", &name), SpinComment::kOther);
  EXPECT_EQ(SpinParseComment("# something", &name), SpinComment::kOther);
}

TEST_F(SpinRead, MappingFallbacksGoToTheSummaryAndAskBeforeRegistering) {
  // L7 maps to no level (one line for its two segments); width 0.3 matches
  // no row; the path of four points gives three segments.
  answers = {plat::IDYES};
  MsgBoxScript::Expect("エラーを表示しますか", plat::IDCANCEL);
  Import(std::string(kHead) +
         "# net A\n(wire (path L7 3000 0 0 100 0 100 100 0 100))\n(wire (path L7 2000 0 0 0 -100))\n)\n");
  ASSERT_EQ(run.segments.size(), 4u);
  for (const SpinSegment& s : run.segments) EXPECT_EQ(s.level, 64);
  EXPECT_EQ(run.segments[0].lineNo, 1);
  const std::string sum = Summary();
  size_t layerLines = 0;
  // Counts the places where the text occurs; the step past each hit keeps find from returning the
  // same one again.
  for (size_t at = 0; (at = sum.find("論理層６４", at)) != std::string::npos; ++at) ++layerLines;
  EXPECT_EQ(layerLines, 1u) << sum;
  EXPECT_NE(sum.find("該当するライン番号がありません ライン番号１に設定します\r\n"), std::string::npos) << sum;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "エラーがありました。データを登録しますか？");
  const auto segs = Segments();
  EXPECT_EQ(segs.size(), 4u);
  // Yes registers the fallback values as they are: level 64, under net A's number 7.
  EXPECT_TRUE(std::all_of(segs.begin(), segs.end(), [](const Seg& s) { return s.level == 64 && s.net == 7; }));
}

// The answer No comes after reading, so run still holds the segment and the summary still counts
// it; only the design stays empty.
TEST_F(SpinRead, TheErrorQuestionAnsweredNoRegistersNothing) {
  answers = {plat::IDNO};
  MsgBoxScript::Expect("エラーを表示しますか", plat::IDCANCEL);
  Import(std::string(kHead) + "# net A\n(wire (path L1 3000 0 0 100 0))\n)\n");
  EXPECT_EQ(run.segments.size(), 1u);
  EXPECT_TRUE(Segments().empty());
  EXPECT_NE(Summary().find(" 読み込みライン総数  ：     1\r\n"), std::string::npos) << Summary();
}

// Only "protect" marks wiring as protected; "fix" does not. The first import therefore keeps one
// of the two wires and no via, the second keeps all three elements.
TEST_F(SpinRead, ProtectedWiringIsSkippedUnlessReadingItIsOn) {
  const std::string file = std::string(kHead) +
                           "# net A\n(wire (path L1 2000 0 0 100 0) (type protect))\n"
                           "(wire (path L1 2000 0 0 0 100) (type fix))\n"
                           "(via VIA12 5 5 (type protect))\n)\n";
  Import(file);
  EXPECT_EQ(run.segments.size(), 1u);
  EXPECT_TRUE(run.vias.empty());
  // The first import has registered the "fix" wire. Left in place, it would meet itself in the
  // second import and raise the duplicate question.
  DeleteWiring();
  run.readProtected = 1;
  Import(file);
  EXPECT_EQ(run.segments.size(), 2u);
  EXPECT_EQ(run.vias.size(), 1u);
}

// Five statements give four vias. The unknown VIA99 leaves a summary line and no via, so index 3
// is the contact statement. The name is compared with its case: via12 does not find the row of
// VIA12 and falls back to via 1.
TEST_F(SpinRead, ViaNamesMapToRowsAndAnOtherCaseGetsViaOne) {
  answers = {plat::IDYES};
  MsgBoxScript::Expect("エラーを表示しますか", plat::IDCANCEL);
  Import(std::string(kHead) +
         "# net A\n(via VIA12 10 20)\n(via VIA 30 40 (net A))\n(via via12 50 60)\n(via VIA99 70 80)\n"
         "(via VIA12 90 90 contact L2)\n)\n");
  ASSERT_EQ(run.vias.size(), 4u);
  EXPECT_EQ(run.vias[0].viaNo, 2);
  EXPECT_EQ(run.vias[1].viaNo, 1);
  EXPECT_EQ(run.vias[2].viaNo, 1);
  EXPECT_EQ(run.vias[3].viaNo, 1);  // no class-2 aperture on the contact's via layer
  const std::string sum = Summary();
  // The word in round brackets equals the last word of the statement: 60 here, L2 for the contact
  // statement below.
  EXPECT_NE(sum.find("中継VIA［via12］に該当するフラッシュが見つかりません(60) VIA番号を1にしました\r\n"), std::string::npos)
      << sum;
  EXPECT_NE(sum.find("中継VIA名称［VIA99］が設定されていません\r\n"), std::string::npos) << sum;
  EXPECT_NE(sum.find("中継VIA［VIA12］にあてはまるフラッシュが見つかりません(L2) VIA番号を[1]にしました\r\n"),
            std::string::npos) << sum;
  const auto vias = Vias();
  ASSERT_EQ(vias.size(), 4u);
  // The file's first via has row 2, so Vias() does not keep the file's order. The entry is the
  // second statement: 30 and 40 times 10, on net 7.
  EXPECT_EQ(vias[0], (ViaAt{1, 7, 300, 400}));
}

// The second import holds the two segments of the first with their ends swapped, which still
// counts as a duplicate. One Yes covers both, and the design then holds them twice, 2 + 2 = 4.
TEST_F(SpinRead, DuplicatesAskOnceAndYesReadsTheRest) {
  Import(std::string(kHead) + "# net A\n(wire (path L1 2000 0 0 100 0 100 100))\n)\n");
  ASSERT_EQ(Segments().size(), 2u);
  answers = {plat::IDYES};
  Import(std::string(kHead) + "# net A\n(wire (path L1 2000 100 0 0 0))\n(wire (path L1 2000 100 100 100 0))\n)\n");
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "ラインが重複しますが読み込みますか？\n  「いいえ」で処理を中断します");
  EXPECT_EQ(Segments().size(), 4u);
  // The earlier Yes does not carry over to the next run: the question comes again. No ends the run
  // with dupState -1 and leaves the four segments alone.
  answers = {plat::IDNO};
  asked.clear();
  Import(std::string(kHead) + "# net A\n(wire (path L1 2000 0 0 100 0))\n(via VIA 1 1)\n)\n");
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(Segments().size(), 4u);
  EXPECT_EQ(run.dupState, -1);
}

// The path of three points counts as two lines of row 1, and the L2 wire adds one of row 2, 3 in
// all. Without errors this block is the entire file, so any stray line before it would show.
TEST_F(SpinRead, TheSummaryResultBlockByteForByte) {
  Import(std::string(kHead) + "# net A\n(wire (path L1 2000 0 0 100 0 200 0))\n(wire (path L2 1000 0 0 0 50))\n"
                              "# Net B\n(via VIA12 5 5)\n(via VIA12 6 6)\n(via VIA 7 7)\n)\n");
  const std::string expected = plat::ToSjis(
      "\r\n---------処理結果--------\r\n\r\n"
      "ライン番号［  1］    ：     2\r\n"
      "ライン番号［  2］    ：     1\r\n"
      " 読み込みライン総数  ：     3\r\n\r\n"
      "ＶＩＡ番号( VIA)[  1]：     1\r\n"
      "ＶＩＡ番号(VIA12)[  2]：     2\r\n"
      " 読み込みＶＩＡ総数  ：     3\r\n\r\n");
  EXPECT_EQ(tolva::test::ReadFileBytes(tolva::test::TempDir() + "SpIn.sum"), expected);
  const auto vias = Vias();
  ASSERT_EQ(vias.size(), 3u);
  EXPECT_EQ(vias[0], (ViaAt{1, 8, 70, 70}));
}

// The number 100 gives 100000 / 100 = 1000. The second import must not inherit that: it falls back
// to 10, and x 1 becomes 10. Its wire runs from 10 to 20, the earlier one from 1000 to 2000, so
// the single Yes is left for the error question.
TEST_F(SpinRead, TheResolutionIsTakenPerRunAndAMissingOneFallsBackWithItsLine) {
  Import("(wiring\n(resolution MM 100)\n# net A\n(wire (path L1 20 1 0 2 0))\n)\n");
  EXPECT_EQ(run.factor, 1000);
  answers = {plat::IDYES};
  MsgBoxScript::Expect("エラーを表示しますか", plat::IDCANCEL);
  Import("(wiring\n# net A\n(wire (path L1 2000 1 0 2 0))\n)\n");
  EXPECT_EQ(run.factor, 10);
  EXPECT_EQ(run.segments.at(0).x1, 10);
  // Position 0 means that the line about the resolution opens the summary, ahead of the result
  // block.
  EXPECT_EQ(Summary().find("resolution 未設定のため 1/10000 mm として読み込みます\r\n"), 0u) << Summary();
}

// Hostile files: each leaves its summary line or message, and nothing reaches
// the design unless the error question is answered Yes (here: No).
TEST_F(SpinRead, HostileFilesNeverRegisterWithoutTheQuestion) {
  // The fixed seed yields the same 4000 bytes in every run, so a failure can be repeated.
  std::string random;
  uint32_t seed = 12345;
  for (int i = 0; i < 4000; ++i) random += char((seed = seed * 1103515245u + 12345u) >> 16);
  std::string manyLayers = kHead + std::string("# net A\n");
  for (int i = 0; i < 40; ++i) manyLayers += "(wire (path X" + std::to_string(i) + " 2000 0 0 100 0))\n";
  // A case with question set must raise the error question, and one without it must not. "beyond
  // 32 bits" fails as a number, whereas "beyond the area" is a valid number: 20000000 times 10
  // still fits 32 bits but lies outside the permitted range.
  struct Case {
    const char* name;
    std::string file;
    const char* expect;  // in the summary, or "" for a message or nothing
    bool question;
  };
  const Case cases[] = {
      {"empty", "", "", false},
      {"random", random, "壊れて", true},
      {"no resolution", "(wiring\n# net A\n(wire (path L1 2000 0 0 5 0))\n)\n", "resolution 未設定", true},
      {"resolution 0", "(resolution MM 0)\n# net A\n(wire (path L1 2000 0 0 5 0))\n)\n", "resolution 未設定", true},
      {"resolution -5", "(resolution MM -5)\n# net A\n(wire (path L1 2000 0 0 5 0))\n)\n", "resolution 未設定", true},
      {"never closed", std::string(kHead) + "# net A\n(wire (path L1 2000 0 0 5 0\n 7 7\n", "閉じていない", true},
      {"long word", std::string(kHead) + "# net A\n(wire (path L1 2000 " + std::string(100000, '9') + " 0 5 0))\n)\n",
       "長すぎる", true},
      {"40 layers", manyLayers, "論理層６４", true},
      {"beyond 32 bits", std::string(kHead) + "# net A\n(wire (path L1 2000 0 0 99999999999 0))\n)\n", "数値が正しくない",
       true},
      {"beyond the area", std::string(kHead) + "# net A\n(wire (path L1 2000 0 0 20000000 0))\n)\n", "範囲外", true},
      {"wire before net", std::string(kHead) + "(wire (path L1 2000 0 0 5 0))\n)\n", "ネットが指定されていない", true},
      {"CR only", "(wiring\r(resolution MM 10000)\r# net A\r(wire (path L1 2000 0 0 5 0))\r)\r", "", false},
      {"hash alone", std::string(kHead) + "#\n# net A\n(wire (path L1 2000 0 0 5 0))\n)\n", "", false},
      {"cut after a wire", std::string(kHead) + "# net A\n(wire (path L1 2000 0 0 5 0))\n", "途中で終わって", true},
      {"zero-filled tail", std::string(kHead) + "# net A\n(wire (path L1 2000 0 0 5 0))\n" + std::string(300, '\0'),
       "壊れて", true},
      {"NUL inside a statement", std::string(kHead) + "# net A\n(wire (path L1 2000 0 0 5 0))\n(wire (path L1\n" +
       std::string(8, '\0') + "\n 2000 0 0 5 5))\n)\n", "壊れて", true},
      {"via name of 30", std::string(kHead) + "# net A\n(via VIA" + std::string(27, '1') + " 5 5)\n)\n", "長すぎる", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Segments();
    const auto beforeVias = Vias();
    asked.clear();
    answers.clear();
    if (c.question) answers = {plat::IDNO};
    // Some cases show a box and others none, so every box is allowed here rather than expected one
    // by one; Clear ends this before the next case.
    MsgBoxScript::AllowAll(plat::IDCANCEL);
    Import(c.file);
    EXPECT_EQ(Segments(), before);
    EXPECT_EQ(Vias(), beforeVias);
    EXPECT_EQ(!asked.empty(), c.question);
    if (*c.expect) {
      EXPECT_NE(Summary().find(c.expect), std::string::npos) << Summary();
    }
    MsgBoxScript::Clear();
  }
}

// Three routes of 2 + 1 + 1 segments and two vias go out through the export and come back.
// Negative coordinates, both line rows and both nets are among them.
TEST_F(SpinRead, TheExportsWiringReadBackRestoresEveryElement) {
  using tolva::test::StringBuf;
  // A failing ASSERT inside a lambda leaves only the lambda. The count of four segments further
  // down is what stops the test when a route was not registered.
  auto route = [&](int16_t level, int32_t net, const char* name, int32_t lineNo, std::vector<FmtXY> pts) {
    StringBuf s(int32_t(pts.size()));
    s.Add(kSigPointFirst, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) s.Add(kSigPointLine, pts[i].x, pts[i].y);
    s.head()->level = level;
    s.head()->lineNo = lineNo;
    DAMPageNo no{};
    ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), net, name, "", &no), 0);
  };
  auto via = [&](int32_t viaNo, int32_t net, const char* name, int32_t x, int32_t y) {
    SigVia v{};
    DDM_MakeFmtSigVia(ctx, viaNo, -1, 0, x, y, &v);
    ASSERT_TRUE(DDM_RegistorSigVia(ctx, &v, net, name, "", nullptr));
  };
  route(1, 7, "A", 1, {{100000, 200000}, {300000, 200000}, {300000, 500000}});
  route(2, 7, "A", 2, {{300000, 500000}, {-120000, 500000}});
  route(1, 8, "B", 2, {{0, 0}, {0, -70000}});
  via(2, 7, "A", 300000, 500000);
  via(1, 8, "B", 0, -70000);
  const auto segments = Segments();
  const auto vias = Vias();
  ASSERT_EQ(segments.size(), 4u);
  ASSERT_EQ(DsnWiringWrite(nullptr, dsn, tmp, list), 0);
  // The file is closed before it is read back. Success is 1 here but 0 for the writer above.
  ASSERT_EQ(DsnFileClose(nullptr, dsn), 1);
  dsn = nullptr;
  DeleteWiring();
  ASSERT_TRUE(Segments().empty());
  const std::string wiring = tolva::test::ReadFileBytes(tolva::test::TempDir() + "out.dsn");
  TzmcReportRecorder recorder;
  // The result is dropped, so that the reports counted at the end are those of the import.
  TZMC_TestTakeReports();
  run.readProtected = 1;  // the export marks every element protected
  Import(wiring);
  EXPECT_EQ(run.errorFlag, 0) << plat::FromSjis(run.summary);
  EXPECT_EQ(Segments(), segments);
  EXPECT_EQ(Vias(), vias);
  int strings = 0, viaReports = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    if (r.operation != kTzmcRegister) continue;
    strings += r.dataCode == kPageCodeSigString;
    viaReports += r.dataCode == kPageCodeSigVia;
  }
  // Three strings went out but four come back, because each segment is registered as a string of
  // its own. Segments() compares single segments and so does not notice the difference.
  EXPECT_EQ(strings, 4);
  EXPECT_EQ(viaReports, 2);
}

TEST_F(SpinRead, TheMappingByDbConversionNumberFollowsThePanel) {
  // Level 2's DB-conversion number is 5: by number "L5" is level 2; by layer
  // number level 2 is "L2".
  LevelRec* l2 = Level(2);
  l2->dbConvNo = 5;
  PanelRecord rec{};
  SpinPanel_Click(&rec, kSpinDbConvButton);
  run.mapping = SpinPanel_Settings(&rec).mapping;
  Import(std::string(kHead) + "# net A\n(wire (path L5 2000 0 0 5 0))\n)\n");
  ASSERT_EQ(run.segments.size(), 1u);
  EXPECT_EQ(run.segments[0].level, 2);
  SpinPanel_Click(&rec, kSpinLayerButton);
  run.mapping = SpinPanel_Settings(&rec).mapping;
  // The wire lies at y 9 instead of 0. Both imports end on level 2, so the same position would
  // raise the duplicate question.
  Import(std::string(kHead) + "# net A\n(wire (path L2 2000 0 9 5 9))\n)\n");
  ASSERT_EQ(run.segments.size(), 1u);
  EXPECT_EQ(run.segments[0].level, 2);
  EXPECT_EQ(run.layers.size(), 2u);
}

// The via rows still lack their numbers when the missing file is tried, and the open error is what
// appears: the file is opened before the via table is checked.
TEST_F(SpinRead, MissingTablesAndAnUncreatableSummaryStopWithTheirMessages) {
  for (int32_t k = 1; k <= 2; ++k) TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), k)->convTarget = 0;
  MsgBoxScript::Expect("ＶＩＡ表にＤＢ変換番号の設定がありません");
  Import(std::string(kHead) + "# net A\n(wire (path L1 2000 0 0 5 0))\n)\n");
  EXPECT_TRUE(run.segments.empty());
  MsgBoxScript::Expect("ファイルのオープンエラー 処理を中断します");
  SpIn_Import(ctx, nullptr, Path("missing.spw"), &run);
  // A folder where the summary would be: the import stops before reading.
  for (int32_t k = 1; k <= 2; ++k) TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), k)->convTarget = k == 1 ? 1 : 12;
  ASSERT_EQ(::mkdir((tolva::test::TempDir() + "d").c_str(), 0700), 0);
  // The summary is created beside the input file, and a folder of the same name makes that
  // creation fail.
  ASSERT_EQ(::mkdir((tolva::test::TempDir() + "d/SpIn.sum").c_str(), 0700), 0);
  MsgBoxScript::Expect("ファイルのオープンエラー 処理を中断します");
  WriteFile(std::string(kHead) + "# net A\n(wire (path L1 2000 0 0 5 0))\n)\n", "d/in.spw");
  SpIn_Import(ctx, nullptr, Path("d/in.spw"), &run);
  EXPECT_TRUE(run.segments.empty());
  EXPECT_TRUE(Segments().empty());
}

}  // namespace
