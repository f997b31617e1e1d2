// The routing-tool export from the confirmation on, over a small board (two
// Signal levels, a Power level, both outlines, a relay via and a routed
// net): where the files go, what SpOut.SUM holds, the questions and
// messages on the way, and what a declined question or a missing level
// leaves behind.
#include "editor/exchange/dsn_out_cmd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <unistd.h>

#include "core/tables/line_table.h"
#include "editor/exchange/dsn_error_dialog_model.h"
#include "platform/clock.h"
#include "platform/os_file.h"
#include "tests/editor/exchange/dsn_structure_fixture.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;
using tolva::test::MsgBoxScript;
using tolva::test::StringBuf;

constexpr char kRule[] = "========================================================\r\n";
constexpr char kConfirm[] = "設定を確認して下さい";
constexpr char kDone[] = "正常終了しました ［確認］";

SpectraErrorList g_shown;
int g_windows = 0;
void RecordWindow(plat::Hwnd, const SpectraErrorList& list) {
  g_shown = list;
  ++g_windows;
}

struct SpectraOut : dsn_test::StructureDesign {
  std::string oldHome;

  void SetUp() override {
    StructureDesign::SetUp();
    // The run opens its own files.
    DsnFileClose(nullptr, dsn);
    DsnFileClose(nullptr, tmp);
    DsnFileClose(nullptr, DsnRun().errorList);
    dsn = tmp = nullptr;
    DsnRun() = DsnRunState{};
    // Every drive but Z is the home folder: here a folder of the test's own.
    if (const char* h = std::getenv("HOME")) oldHome = h;
    fs::create_directories(Drive());
    setenv("HOME", Drive().c_str(), 1);
    fs::create_directories(Drive() + "work/deep/board");
    std::tm fixed{};
    fixed.tm_year = 126, fixed.tm_mon = 11, fixed.tm_mday = 5, fixed.tm_wday = 6;
    fixed.tm_hour = 9, fixed.tm_min = 8, fixed.tm_sec = 7;
    plat::FixClock(fixed);
    MsgBoxScript::Clear();
    SpectraError_SetWindow(RecordWindow);
    g_shown = {};
    g_windows = 0;
    run.boardFolder = "D:\\work\\deep\\board\\";
    run.boardName = "board";
  }
  void TearDown() override {
    SpectraError_SetWindow(nullptr);
    plat::ReleaseClock();
    setenv("HOME", oldHome.c_str(), 1);
    StructureDesign::TearDown();
  }
  static std::string Drive() { return tolva::test::TempDir() + "drive/"; }
  static std::string Read(const std::string& native) {
    std::string s;
    return plat::os::ReadWholeFile(native, &s) ? plat::FromSjis(s) : "<missing>";
  }
  static bool Exists(const std::string& native) { return fs::exists(native); }

  void Name(int16_t k, const char* utf8) {
    const std::string s = plat::ToSjis(utf8);
    std::snprintf(Level(k)->name, sizeof Level(k)->name, "%s", s.c_str());
  }
  // Signal levels 1 (layer 1) and 2 (layer 3), Power level 3 (layer 2), the
  // board outline on 10 and the wiring outline on 11; relay via 1.
  void Board() {
    Choose(1, kDsnSignal, 1);
    Choose(2, kDsnSignal, 3, 2);
    Choose(3, kDsnPower, 2);
    Choose(10, kDsnBoardOutline, 0);
    Choose(11, kDsnWiringOutline, 0);
    Name(1, "表面");
    Name(2, "裏面");
    Name(3, "GND層");
    Name(10, "基板");
    Name(11, "配線枠");
    SetRule(1, 1);
    SetRule(2, 2);
    Rectangle(10, 0, 0, 10000000, 5000000);
    Rectangle(11, 100000, 100000, 9900000, 4900000);
    Via(1, 1, {1, 2, 3});
    LineWidth(1, 20000);
    run.list = list;
  }
  void LineWidth(int32_t lineNo, int32_t width) {
    auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                           size_t(lineNo) * sizeof(ZLinTbl));
    row->aptNo = 0;
    row->width = width;
  }
  // A two-point string of net 7 "SIG" on level 1 with line row lineNo.
  void Route(int32_t lineNo = 1) {
    StringBuf s(2);
    s.Add(kSigPointFirst, 1000000, 1000000).Add(kSigPointLine, 2000000, 1000000);
    s.head()->level = 1;
    s.head()->lineNo = lineNo;
    DAMPageNo no{};
    ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), 7, "SIG", "", &no), 0);
  }
  void Export() { SpectraExport(ctx, run); }

  SpectraExportRun run;
};

TEST(SpectraOutFolder, TheRouterFolderOfABoardFolder) {
  const struct {
    const char* board;
    const char* router;
  } cases[] = {
      {"\\\\server\\share\\pcb\\", "C:\\Specctra\\"},  // a network path counts as drive C
      {"D:\\work\\deep\\board\\", "D:\\Specctra\\"},
      {"D:\\", "D:\\Specctra\\"},
      {"", "C:\\Specctra\\"},  // a board never saved
  };
  for (const auto& c : cases) EXPECT_EQ(SpectraRouterFolder(c.board), c.router) << c.board;
}

TEST(SpectraOutTime, EnglishNamesAndARightAlignedDay) {
  std::tm t{};
  t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 5, t.tm_wday = 1, t.tm_hour = 23, t.tm_min = 4, t.tm_sec = 0;
  EXPECT_EQ(DsnTimeText(t), "Mon Jan  5 23:04:00 2026\r\n");
  t.tm_mon = 11, t.tm_mday = 15, t.tm_wday = 2;
  EXPECT_EQ(DsnTimeText(t), "Tue Dec 15 23:04:00 2026\r\n");
}

TEST_F(SpectraOut, ACleanExportWithoutARouterFolderGoesToTheDriveRoot) {
  Board();
  Route();
  MsgBoxScript::Expect(kConfirm, plat::IDYES);
  MsgBoxScript::Expect(kDone);
  Export();
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "設定状況確認");
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "DSN OUT");
  // The box and the summary name the files and their folder.
  const std::string written = "出力先: " + Drive() + "\n  board.DSN\n  board.W\n  SpOut.SUM\n";
  EXPECT_EQ(MsgBoxScript::Shown()[1].text, std::string(kDone) + "\n\n" + written);

  EXPECT_FALSE(Exists(Drive() + "Specctra"));  // the folder was only looked for
  EXPECT_FALSE(Exists(Drive() + "SpOut.TMP"));
  const std::string dsnText = Read(Drive() + "board.DSN");
  EXPECT_EQ(dsnText.rfind("(PCB", 0), 0u) << dsnText;
  EXPECT_NE(Read(Drive() + "board.W").find("(wiring"), std::string::npos);
  const std::string sum = Read(Drive() + "SpOut.SUM");
  EXPECT_EQ(sum.rfind(std::string("エラー：\r\n    無\r\n\r\n") + kRule + "出力レベル\r\n" +
                          "Signal    ： 表面   裏面   \r\n" + "Power     ： GND層   \r\n" +
                          "配線外形  ： 配線枠   \r\n" + "基板外形  ： 基板   \r\n",
                      0),
            0u)
      << sum;
  const std::string end = "\r\n出力先: " + Drive() + "\r\n  board.DSN\r\n  board.W\r\n  SpOut.SUM\r\n" +
                          "\r\n" + kRule + " Start  Time  Sat Dec  5 09:08:07 2026\r\n" +
                          " Report Time  Sat Dec  5 09:08:07 2026\r\n" + kRule + kRule + kRule;
  ASSERT_GE(sum.size(), end.size());
  EXPECT_EQ(sum.substr(sum.size() - end.size()), end);
  EXPECT_EQ(sum.find("\r\r"), std::string::npos);  // every copied line ends in one CR LF
  EXPECT_EQ(DsnRun().listFilePath, "D:\\SpOut.SUM");
  EXPECT_EQ(DsnRun().errorList, nullptr);
}

TEST_F(SpectraOut, ARouterFolderWithoutCfgGetsCfgWithEveryFile) {
  Board();
  Route();
  fs::create_directories(Drive() + "Specctra");
  MsgBoxScript::Expect(kConfirm, plat::IDYES);
  MsgBoxScript::Expect(kDone);
  Export();
  const std::string cfg = Drive() + "Specctra/Cfg/";
  for (const char* f : {"SpOut.SUM", "board.DSN", "board.W"}) EXPECT_TRUE(Exists(cfg + f)) << f;
  EXPECT_FALSE(Exists(cfg + "SpOut.TMP"));
  EXPECT_FALSE(Exists(Drive() + "board.DSN"));
}

TEST_F(SpectraOut, ABoardWithoutANameWritesSpectraDsnAfterTheOverwriteQuestion) {
  Board();
  run.boardName = "";
  std::ofstream(Drive() + "SPECTRA.DSN") << "old";
  MsgBoxScript::Expect(kConfirm, plat::IDYES);
  MsgBoxScript::Expect("は既に存在します。\r\n上書きしますか？", plat::IDNO);
  Export();
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "確　認");
  // Declined quietly: the old file stays, the summary is empty and the work
  // file holds the two closing rules.
  EXPECT_EQ(Read(Drive() + "SPECTRA.DSN"), "old");
  EXPECT_EQ(Read(Drive() + "SpOut.SUM"), "");
  EXPECT_EQ(Read(Drive() + "SpOut.TMP"), std::string(kRule) + kRule);

  MsgBoxScript::Clear();
  MsgBoxScript::Expect(kConfirm, plat::IDYES);
  MsgBoxScript::Expect("上書きしますか？", plat::IDYES);
  MsgBoxScript::Expect(kDone);
  Export();
  EXPECT_EQ(Read(Drive() + "SPECTRA.DSN").rfind("(PCB", 0), 0u);
  EXPECT_FALSE(Exists(Drive() + "SpOut.TMP"));
}

TEST_F(SpectraOut, AMissingLevelStopsBeforeTheConfirmation) {
  Board();
  const struct {
    int variant;
    int16_t dropKind;
    bool stops;
    const char* named;  // the kind the box names as unset
  } cases[] = {
      {0, kDsnSignal, true, "未設定: Signal"},         {1, kDsnSignal, true, "未設定: Signal"},
      {0, kDsnBoardOutline, true, "未設定: 基板外形"}, {1, kDsnBoardOutline, true, "未設定: 基板外形"},
      {0, kDsnWiringOutline, true, "未設定: 配線外形"}, {1, kDsnWiringOutline, false, nullptr},
  };
  for (const auto& c : cases) {
    MsgBoxScript::Clear();
    run.variant = c.variant;
    run.list = list;
    for (DsnLevelEntry& e : run.list.entries)
      if (e.kind == c.dropKind) e.flags = 0;
    if (c.stops)
      MsgBoxScript::Expect("レベルが正しく設定されていません 処理を中断します");
    else
      MsgBoxScript::Expect(kConfirm, plat::IDNO);
    Export();
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u) << c.variant << " " << c.dropKind;
    if (c.named) {
      EXPECT_NE(MsgBoxScript::Shown()[0].text.find(c.named), std::string::npos) << MsgBoxScript::Shown()[0].text;
    }
  }
  EXPECT_TRUE(fs::is_empty(Drive() + "work/deep/board"));
  EXPECT_FALSE(Exists(Drive() + "SpOut.SUM"));
}

TEST_F(SpectraOut, NoAtTheConfirmationLeavesNoFileAndNoFolder) {
  Board();
  Route();
  fs::create_directories(Drive() + "Specctra");
  MsgBoxScript::Expect(kConfirm, plat::IDNO);
  Export();
  EXPECT_TRUE(fs::is_empty(Drive() + "Specctra"));  // no Cfg made
  EXPECT_FALSE(Exists(Drive() + "SpOut.SUM"));
  EXPECT_FALSE(Exists(Drive() + "board.DSN"));
}

TEST_F(SpectraOut, WithoutWiringNoWiringFileIsMade) {
  Board();
  MsgBoxScript::Expect(kConfirm, plat::IDYES);
  MsgBoxScript::Expect(kDone);
  Export();
  EXPECT_TRUE(Exists(Drive() + "board.DSN"));
  EXPECT_FALSE(Exists(Drive() + "board.W"));
}

TEST_F(SpectraOut, TheBoardSimulatorAppendsTheWiringAndABareLineFeed) {
  Board();
  Route();
  run.variant = 1;
  MsgBoxScript::Expect(kConfirm, plat::IDYES);
  MsgBoxScript::Expect(kDone);
  Export();
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  // Levels only: no grids or clearances in the board simulator's question.
  EXPECT_EQ(MsgBoxScript::Shown()[0].text.find("グリッド"), std::string::npos);
  const std::string board = Drive() + "work/deep/board/";
  const std::string d = Read(board + "board.DSN");
  const size_t wiring = d.rfind("(wiring");
  ASSERT_NE(wiring, std::string::npos) << d;
  // The section's own closing line, then the command's.
  ASSERT_GE(d.size(), 5u);
  EXPECT_EQ(d.substr(d.size() - 5), ")\r\n)\n") << d.substr(wiring);
  EXPECT_FALSE(Exists(board + "board.W"));
  EXPECT_TRUE(Exists(board + "SpOut.SUM"));
  EXPECT_FALSE(Exists(board + "SpOut.TMP"));
}

TEST_F(SpectraOut, AWriterErrorAsksAndYesShowsTheSummary) {
  Board();
  LineWidth(2, 0);
  Route(2);  // a zero-width line: the board simulator's wiring stops with its warning
  run.variant = 1;
  MsgBoxScript::Expect(kConfirm, plat::IDYES);
  MsgBoxScript::Expect("ライン幅が０");
  MsgBoxScript::Expect("エラーがありました 表示しますか？", plat::IDYES);
  Export();
  ASSERT_EQ(MsgBoxScript::Shown().size(), 3u);
  EXPECT_EQ(MsgBoxScript::Shown()[2].caption, "DSN OUT");
  ASSERT_EQ(g_windows, 1);
  ASSERT_FALSE(g_shown.lines.empty());
  EXPECT_EQ(g_shown.lines[0], "エラー：");
  EXPECT_EQ(g_shown.lines[1], "");  // the level block's empty first line
  size_t longest = 0;
  for (const std::string& l : g_shown.lines) longest = std::max(longest, plat::ToSjis(l).size());
  EXPECT_EQ(g_shown.longest, longest);
  EXPECT_EQ(SpectraErrorExtent(g_shown, 7), int(longest) * 7);

  // No: the summary stays unseen.
  MsgBoxScript::Clear();
  MsgBoxScript::Expect(kConfirm, plat::IDYES);
  MsgBoxScript::Expect("上書きしますか？", plat::IDYES);
  MsgBoxScript::Expect("ライン幅が０");
  MsgBoxScript::Expect("エラーがありました", plat::IDNO);
  Export();
  EXPECT_EQ(g_windows, 1);
}

TEST_F(SpectraOut, TheConfirmationListsLevelsGridsAndClearances) {
  Board();
  Via(2, 5, {1, 2, 3});
  // The second Signal level's rule differs: the first level's rule counts.
  Rule(2)->entries[2] = RuleEntry{kRuleViaGrid, 0, 90000};
  std::string text = SpectraConfirmText(ctx, list, 0, 2);
  EXPECT_EQ(text,
            "\r\n出力レベル\r\n\r\n"
            "Signal      ： 表面   裏面   \r\n"
            "Power      ： GND層   \r\n"
            "配線外形  ： 配線枠   \r\n"
            "基板外形  ： 基板   \r\n\r\n"
            "中継ＶＩＡ個数 =2\r\n\r\n"
            "ＶＩＡグリッド =0.1000\r\n\r\n"
            "ワイヤーグリッド =0.0500\r\n\r\n"
            "基本クリアランス =0.1500\r\n\r\n"
            "配線-領域    ｸﾘｱﾗﾝｽ=0.1500\r\n\r\n"
            "VIA-PIN,SMD ｸﾘｱﾗﾝｽ=0.1500\r\n\r\n");
  int16_t count = 0;
  EXPECT_EQ(SpectraRelayViaCount(ctx, nullptr, &count), 0);
  EXPECT_EQ(count, 2);
  // No Power level: no Power line; the board simulator lists no wiring outline.
  for (DsnLevelEntry& e : list.entries)
    if (e.kind == kDsnPower) e.flags = 0;
  EXPECT_EQ(SpectraConfirmText(ctx, list, 1, 0),
            "\r\n出力レベル\r\n\r\nSignal      ： 表面   裏面   \r\n基板外形  ： 基板   \r\n\r\n");
}

TEST_F(SpectraOut, AClearanceTheRuleLacksIsShownAsMinusOne) {
  Board();
  RuleEntry* e = Rule(1)->entries;
  e[6] = RuleEntry{0, 0, 0};  // the via-pin clearance gone
  const std::string text = SpectraConfirmText(ctx, list, 0, 0);
  EXPECT_NE(text.find("VIA-PIN,SMD ｸﾘｱﾗﾝｽ=-0.0000\r\n"), std::string::npos) << text;
}

TEST_F(SpectraOut, TheSummaryJoinCopiesLongLinesWholeAndEndsAfterAMissingFile) {
  const std::string tmpPath = Drive() + "SpOut.TMP", sumPath = Drive() + "SpOut.SUM";
  const std::string longLine(300, 'x');
  std::ofstream(tmpPath, std::ios::binary) << "a\r\n" << longLine << "\r\nb\n" << "tail";
  std::ofstream(sumPath, std::ios::binary) << "head\r\n";
  EXPECT_EQ(DsnSummaryJoin(nullptr, plat::WindowsPath(tmpPath), plat::WindowsPath(sumPath), "DSN OUT"), 1);
  EXPECT_EQ(Read(sumPath), "head\r\na\r\n" + longLine + "\r\nb\r\ntail");

  MsgBoxScript::Expect("ファイルがオープンできません");
  fs::remove(tmpPath);
  EXPECT_EQ(DsnSummaryJoin(nullptr, plat::WindowsPath(tmpPath), plat::WindowsPath(sumPath), "DSN OUT"), 1);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(Read(sumPath), "head\r\na\r\n" + longLine + "\r\nb\r\ntail");
}

TEST_F(SpectraOut, TheErrorListDropsOnlyACarriageReturn) {
  const std::string path = Drive() + "SpOut.SUM";
  std::ofstream(path, std::ios::binary) << plat::ToSjis("エラー：\r\n") << std::string(300, 'y') << "\r\nlast\r\n";
  const SpectraErrorList l = SpectraErrorListRead(nullptr, plat::WindowsPath(path));
  // A line over 256 characters comes as two lines; neither loses a character.
  ASSERT_EQ(l.lines.size(), 4u);
  EXPECT_EQ(l.lines[0], "エラー：");
  EXPECT_EQ(l.lines[1], std::string(256, 'y'));
  EXPECT_EQ(l.lines[2], std::string(44, 'y'));
  EXPECT_EQ(l.lines[3], "last");
  EXPECT_EQ(l.longest, 256u);

  MsgBoxScript::Expect("ファイルがオープンできません。");
  EXPECT_TRUE(SpectraErrorListRead(nullptr, plat::WindowsPath(Drive() + "none.SUM")).lines.empty());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DSN OUT");
}

}  // namespace

namespace {

TEST_F(SpectraOut, AWriterFailureReportsItsCodeAndJoinsTheSummary) {
  Board();
  // The relay via has no land: the structure stops with 6, reported as 3.
  QNViaTblRec* via = Via(1, 1, {});
  std::memset(via->apt, 0, sizeof via->apt);
  MsgBoxScript::Expect(kConfirm, plat::IDYES);
  MsgBoxScript::Expect("ランド未設定の中継VIA");
  MsgBoxScript::Expect("SpOut.sum ファイルを参照してください");
  Export();
  ASSERT_EQ(MsgBoxScript::Shown().size(), 3u);
  EXPECT_FALSE(Exists(Drive() + "SpOut.TMP"));
  const std::string sum = Read(Drive() + "SpOut.SUM");
  EXPECT_EQ(sum.rfind("エラー：\r\n", 0), 0u) << sum;
  EXPECT_NE(sum.find("出力レベル\r\n"), std::string::npos);  // the work file's lines were joined
  EXPECT_EQ(sum.substr(sum.size() - 2 * std::strlen(kRule)), std::string(kRule) + kRule);
  EXPECT_EQ(DsnRun().listFilePath, "D:\\SpOut.SUM");
  EXPECT_EQ(DsnRun().errorList, nullptr);
}

}  // namespace

namespace {

// No file of the export, nor a temporary one, in the folder.
std::string ExportFilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string n = e.path().filename().string();
    if (n.find(".DSN") != std::string::npos || n.find(".W") != std::string::npos) names.insert(n);
  }
  std::string found;
  for (const std::string& n : names) found += n + " ";
  return found;
}

// An export that stops after the design file was begun leaves the files of
// the export before as they were: never a cut design or wiring file, and no
// temporary file beside them.
TEST_F(SpectraOut, AStoppedExportKeepsThePreviousFilesWhole) {
  const struct {
    const char* name;
    std::function<void(SpectraOut&)> spoil;
    const char* message;
  } cases[] = {
      {"the structure stops: a relay via without a land",
       [](SpectraOut& t) {
         QNViaTblRec* via = t.Via(1, 1, {});
         std::memset(via->apt, 0, sizeof via->apt);
       },
       "ランド未設定の中継VIA"},
      {"the wiring stops: a zero-width line", [](SpectraOut& t) {
         t.LineWidth(2, 0);
         t.Route(2);
       }, "ライン幅が０"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Board();
    std::ofstream(Drive() + "board.DSN", std::ios::binary) << "old design";
    std::ofstream(Drive() + "board.W", std::ios::binary) << "old wiring";
    c.spoil(*this);
    MsgBoxScript::AllowAll(plat::IDYES);
    Export();
    bool told = false;
    for (const auto& m : MsgBoxScript::Shown()) told = told || m.text.find(c.message) != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(Read(Drive() + "board.DSN"), "old design");
    EXPECT_EQ(Read(Drive() + "board.W"), "old wiring");
    EXPECT_EQ(ExportFilesIn(Drive()), "board.DSN board.W ") << "no temporary file is left";
  }
}

// A design outside the home folder lies on the drive whose root is the file
// system's root: the router's export writes beside the design, never there.
TEST_F(SpectraOut, ADesignOutsideTheHomeFolderExportsBesideItself) {
  Board();
  Route();
  const std::string outside = tolva::test::TempDir() + "outside/board/";
  fs::create_directories(outside);
  run.boardFolder = plat::WindowsPath(outside);
  ASSERT_TRUE(run.boardFolder.rfind("z:", 0) == 0 || run.boardFolder.rfind("Z:", 0) == 0) << run.boardFolder;
  run.boardName = "dsnidf_outside_" + std::to_string(::getpid());
  MsgBoxScript::Expect(kConfirm, plat::IDYES);
  MsgBoxScript::Expect(kDone);
  Export();
  const std::string root = "/" + run.boardName;
  const bool inRoot = Exists(root + ".DSN");
  for (const char* ext : {".DSN", ".W"}) fs::remove(root + ext);  // what a wrong run left there
  EXPECT_FALSE(inRoot);
  EXPECT_EQ(Read(outside + run.boardName + ".DSN").rfind("(PCB", 0), 0u);
  EXPECT_TRUE(Exists(outside + run.boardName + ".W"));
  EXPECT_TRUE(Exists(outside + "SpOut.SUM"));
  EXPECT_FALSE(Exists(outside + "SpOut.TMP"));
  EXPECT_EQ(DsnRun().listFilePath, run.boardFolder + "SpOut.SUM");
}

}  // namespace
