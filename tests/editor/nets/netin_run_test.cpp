// A whole net-input run on a small design: the log's lines, the nets and
// rats it makes, the ratsnest question after an error, a run without pins.
#include "editor/nets/netin_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/figures/via_kind.h"
#include "core/db/pages/env_paths.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/nets/netin_param_model.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/nets/rats_fixture.h"
#include "tests/editor/nets/netlist_report_text.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// RecordLog is handed over as a plain function, so it leaves the lines it receives here at file
// scope. SetUp empties the vector, so lines from an earlier test cannot satisfy a check on what
// was shown.
std::vector<std::string> g_shown;
void RecordLog(plat::Hwnd, const std::vector<std::string>& lines) { g_shown = lines; }

// Each test calls Parts and Settings as it needs, runs NetInMain, then reads the result back from
// three places: the log file, the lines given to RecordLog, and the code stored in the settings
// record.
struct NetInRun : rats_test::RatsDesign {
  std::string folder;
  void SetUp() override {
    RatsDesign::SetUp();
    ASSERT_EQ(PDS_ModuleInit(ctx), 1);
    folder = plat::WindowsPath(tolva::test::TempDir());
    // The design path decides where the log goes: with board.tpw in the temporary folder, Log
    // finds the text in board.NIL beside it.
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", folder.c_str());
    std::snprintf(design.file, sizeof design.file, "board.tpw");
    ENV_SetPCBpathfile(env, &design);
    g_shown.clear();
    NetInLog_SetWindow(RecordLog);
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026, the date the
    // expected stamp spells out.
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 10, t.tm_min = 30;
    plat::FixClock(t);
  }
  // The clock and the log hook outlive the fixture, so both are put back before the base tears the
  // design down.
  void TearDown() override {
    plat::ReleaseClock();
    NetInLog_SetWindow(nullptr);
    RatsDesign::TearDown();
  }
  // U1-1 lies at (0, 0) and U2-1 at (5000, 0), which fixes the one rats segment expected for N1.
  // U1-2 is left over for a net with a single pin.
  void Parts() {
    tolva::test::AddTestPart(ctx, "U1", {"1", "2"}, {{1, "1", 1, 0, 0}, {2, "2", 1, 1000, 0}});
    tolva::test::AddTestPart(ctx, "U2", {"1"}, {{1, "1", 1, 5000, 0}});
  }
  // The settings with one ".net" file of these bytes.
  void Settings(const std::string& bytes, int32_t makeRats = 1) {
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // run opens the file. Binary mode keeps the line ends as given.
    std::ofstream(tolva::test::TempDir() + "a.net", std::ios::binary) << bytes;
    // Starts from the stored record, so fields not set below, such as clearNets, keep their
    // values.
    NetInSettings s = NetInSettingsGet(DDM_Open_PDSCommon(ctx));
    s.netFileCount = 1;
    std::snprintf(s.netFiles[0].folder, sizeof s.netFiles[0].folder, "%s", folder.c_str());
    std::snprintf(s.netFiles[0].file, sizeof s.netFiles[0].file, "a.net");
    s.makeRats = makeRats;
    NetInSettingsPut(DDM_Open_PDSCommon(ctx), s);
  }
  std::string Log() {
    std::ifstream in(tolva::test::TempDir() + "board.NIL", std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    // The log is stored in Shift-JIS and converted here to compare with the literals. A file that
    // cannot be opened reads as empty text.
    return plat::FromSjis(b.str());
  }
  int32_t LastCode() { return NetInSettingsGet(DDM_Open_PDSCommon(ctx)).lastCode; }
};

TEST_F(NetInRun, ARunMakesTheNetsAndTheirRatsAndShowsTheLogOfASinglePinNet) {
  Parts();
  Settings("N1[U1-1,U2-1]\nN2[U1-2]\n");
  NetInMain(nullptr, ctx);
  const std::string file = "a.net";
  const std::string stamp = "2026/12/15   10:30";
  // The log names its files as the system does.
  const std::string want = plat::DisplayPath(folder) + file + " の処理開始     " + stamp + "\r\n" +
                           plat::DisplayPath(folder) + file + " の処理終了     " + stamp + "\r\n\r\n" +
                           "ラッツネスト発生処理開始       " + stamp + "\r\n" +
                           " N2 のデータに行き先がありません。\r\n" +
                           "ラッツネスト発生処理終了       " + stamp + "\r\n\r\n";
  EXPECT_EQ(Log(), want);
  const int32_t n1 = SigLin_GetNetnoFromName(ctx, "N1");
  // Stops here without a net number, since the rats lookup below depends on it.
  ASSERT_GT(n1, 0);
  EXPECT_EQ(RatsOf(n1), (std::vector<rats_test::Seg>{{0, 0, 5000, 0}}));
  EXPECT_EQ(LastCode(), 6);
  // The log view lists the lines without CR LF, the blank ones too.
  ASSERT_EQ(g_shown.size(), 7u);
  // The log splits into two file lines, a blank, three ratsnest lines and a blank, seven in all,
  // so index 2 is the first blank and index 3 opens the ratsnest block.
  EXPECT_EQ(g_shown[2], "");
  EXPECT_EQ(g_shown[3], "ラッツネスト発生処理開始       " + stamp);
}

TEST_F(NetInRun, TheRunReportsThePinsGivenNetsAndTheSignalDataItDeletedAndMade) {
  using Lines = std::vector<std::string>;
  Parts();
  Settings("N1[U1-1,U2-1]\n");
  TzmcReportRecorder recorder;
  NetInMain(nullptr, ctx);
  // The rats as it is made; at the end each part pin and pin figure whose
  // net changed (U1-2's figure too: the clearing marks it in no net), then
  // the flush.
  EXPECT_EQ(tolva::test::ReportLines(TZMC_TestTakeReports()),
            (Lines{"1 A5020 1", "3 A5000 0", "3 740A0 0", "3 740A0 0", "3 A5000 0", "3 740A0 0", "3 0 0"}));
  // Again, clearing the nets first: the pins join new net groups and the
  // old rats goes.
  NetInSettings s = NetInSettingsGet(DDM_Open_PDSCommon(ctx));
  // The record still names a.net, so the second run reads the same netlist again.
  s.clearNets = 1;
  NetInSettingsPut(DDM_Open_PDSCommon(ctx), s);
  NetInMain(nullptr, ctx);
  // Taking the reports also empties them: this list holds the second run's alone. The new rats is
  // reported before the old one is deleted.
  EXPECT_EQ(tolva::test::ReportLines(TZMC_TestTakeReports()),
            (Lines{"1 A5020 1", "3 A5000 0", "3 A5000 0", "2 A5020 1", "3 0 0"}));
}

TEST_F(NetInRun, ABrokenSettingsRecordIsToldAndNothingIsRead) {
  Parts();
  struct Case {
    const char* what;
    void (*breakIt)(NetInSettings&);
  };
  const Case cases[] = {
      {"nine net files", [](NetInSettings& s) { s.netFileCount = 9; }},
      {"a negative count", [](NetInSettings& s) { s.netFileCount = -1; }},
      {"four inner-layer files", [](NetInSettings& s) { s.innFileCount = 4; }},
      {"a folder without its end", [](NetInSettings& s) { std::memset(s.netFiles[0].folder, 'a', 260); }},
      {"a file name without its end", [](NetInSettings& s) {
         // The count goes to 1 so that the entry broken below is one the record claims to use.
         s.innFileCount = 1;
         std::memset(s.innFiles[0].file, 'b', 260);
       }},
  };
  for (const Case& c : cases) {
    // Writes a file count of 1 and properly ended names again before the next break.
    Settings("N1[U1-1,U2-1]\n");
    NetInSettings s = NetInSettingsGet(DDM_Open_PDSCommon(ctx));
    c.breakIt(s);
    NetInSettingsPut(DDM_Open_PDSCommon(ctx), s);
    MsgBoxScript::Clear();
    MsgBoxScript::Expect("ネットインの設定が壊れています。");
    NetInMain(nullptr, ctx);
    EXPECT_EQ(MsgBoxScript::Shown().size(), 1u) << c.what;
    EXPECT_EQ(SigLin_GetNetnoFromName(ctx, "N1"), -1) << c.what;
    // The refusal comes before the log is created, so not even an empty file may exist.
    EXPECT_FALSE(std::ifstream(tolva::test::TempDir() + "board.NIL").good()) << c.what;
  }
}

TEST_F(NetInRun, AReadErrorAsksBeforeTheRatsnestAndNoLeavesItOut) {
  Parts();
  // The comma before the bracket in the second line is what raises the read error; the first line
  // is well formed.
  Settings("N1[U1-1,U2-1]\nN2,[U1-2]\n");
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("エラーが発生しています！！ラッツネストを作成しますか？", plat::IDNO);
  NetInMain(nullptr, ctx);
  const std::string log = Log();
  EXPECT_NE(log.find("ラッツネストの発生はしません。\r\n"), std::string::npos);
  // This would also hold for an empty log; the check above proves that the log was written.
  EXPECT_EQ(log.find("ラッツネスト発生処理"), std::string::npos);
  EXPECT_TRUE(RatsOf(SigLin_GetNetnoFromName(ctx, "N1")).empty());
  EXPECT_EQ(LastCode(), -2);
  EXPECT_FALSE(g_shown.empty());
}

TEST_F(NetInRun, WithoutPartPinsNoFileIsReadButItsLinesAreWritten) {
  // Parts is not called, so the design has no pins to match, and the 0 turns the ratsnest off.
  Settings("N1[U1-1,U2-1]\n", 0);
  NetInMain(nullptr, ctx);
  EXPECT_NE(Log().find("a.net の処理開始"), std::string::npos);
  EXPECT_NE(Log().find("a.net の処理終了"), std::string::npos);
  EXPECT_LE(SigLin_GetNetnoFromName(ctx, "N1"), 0);
  EXPECT_EQ(LastCode(), 0);
  EXPECT_TRUE(g_shown.empty());  // nothing reported, no log view
}

}  // namespace
