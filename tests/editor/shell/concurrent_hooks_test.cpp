// Automatic backup, the snapshot for a joining member and the info file.
#include "editor/shell/concurrent_hooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/work_file_internal.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/shell/fresh_folder.h"
#include "tests/editor/shell/route_recorder.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;
using tolva::test::MsgBoxScript;
using tolva::test::RouteRecorder;
using tolva::test::UiStandIn;

using tolva::test::FreshFolder;
// The temporary stream closes at the end of the statement, so the file is complete when this
// returns.
void Touch(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Generation 0 has no number in its name: 0 gives b.tpw-snapshot.TPW and 3 gives
// b.tpw-snapshot3.TPW.
std::string Gen(const std::string& folder, int k) {
  return folder + "b.tpw-snapshot" + (k ? std::to_string(k) : "") + ".TPW";
}

// Each case: the generations present before (their content is their number),
// then which generation holds which former one afterwards (-1 missing).
TEST(BackupRotation, MovesUpToTheFirstGap) {
  // In the gap case 0 moves to 1, which was free, so 2 stays where it is. In the full case 9 moves
  // to 10 and the former 10 is lost. Generation 0 is missing after every rotation, ready for the
  // next backup.
  struct Case {
    const char* name;
    std::vector<int> present;
    std::vector<int> after;  // index: generation, value: former generation
  } cases[] = {
      {"none", {}, {-1, -1}},
      {"two", {0, 1}, {-1, 0, 1, -1}},
      {"gap", {0, 2}, {-1, 0, 2, -1}},
      {"full", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = FreshFolder("rotate");
    for (int k : c.present) Touch(Gen(folder, k), std::to_string(k));
    // The path is passed without number and extension; the rotation adds both.
    Backup_Rotate(plat::WindowsPath(folder) + "b.tpw-snapshot");
    for (size_t k = 0; k < c.after.size(); ++k) {
      if (c.after[k] < 0)
        EXPECT_FALSE(fs::exists(Gen(folder, static_cast<int>(k)))) << k;
      else
        EXPECT_EQ(Read(Gen(folder, static_cast<int>(k))), std::to_string(c.after[k])) << k;
    }
  }
}

// Gives each test an in-memory design whose environment names a fresh folder and the file "board",
// from which the backup takes its path. The work store is installed for the engine during the test
// and withdrawn before the design and then the store are closed.
struct AutoBackupTest : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  std::string folder;
  TzmcReportRecorder reports;
  void SetUp() override {
    MsgBoxScript::Clear();
    store = WPS_OpenInMemory(16u << 20);
    ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    folder = FreshFolder("backup");
    EnvPathFile p{};
    std::snprintf(p.folder, sizeof p.folder, "%s", plat::WindowsPath(folder).c_str());
    std::snprintf(p.file, sizeof p.file, "board");
    ENV_SetPCBpathfile(ENV_Of(DDM_SessionContext()), &p);
    ENGENV_SetWorkStore(store);
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    // The backup state outlives a test, and one of them sets it to 1.
    TZMC_TestSetBackupState(0);
    ENGENV_SetWorkStore(nullptr);
    DDM_Close(ctx);
    WPS_Close(store);
    MsgBoxScript::Clear();
  }
  // Keeps only reports with a data code of 0xF0000 or more and packs two fields into one number:
  // 10 means subMode 1 with levelOrMode 0, and 1 means subMode 0 with levelOrMode 1.
  std::vector<std::pair<uint32_t, int>> Notices() {
    std::vector<std::pair<uint32_t, int>> out;
    for (const TzmcReport& r : TZMC_TestTakeReports())
      if (r.dataCode >= 0xF0000) out.push_back({r.dataCode, r.subMode * 10 + r.levelOrMode});
    return out;
  }
  RouteRecorder port;
  UiStandIn ui;
};

TEST_F(AutoBackupTest, ConfirmedBackupAnnouncesAndWritesGenerationZero) {
  ui.Start(nullptr);
  // The answer has to be scripted before AutoBackup asks.
  MsgBoxScript::Expect("バックアップを開始します", plat::IDOK);
  AutoBackup(nullptr);
  EXPECT_TRUE(fs::exists(folder + "board-snapshot.TPW"));
  // Compared in order: 0xF00E0 is sent with subMode 1 near the start and with 0 at the very end.
  const std::vector<std::pair<uint32_t, int>> want = {
      {0xF00C0, 0}, {0xF00E0, 10}, {0xF00C0, 10}, {0xF00E0, 0}};
  EXPECT_EQ(Notices(), want);
  auto timers = port.Named("setTimer");
  ASSERT_FALSE(timers.empty());
  EXPECT_EQ(timers.back().a, 2);
  // 1200000 ms is 20 minutes, the same wait as after a cancelled backup.
  EXPECT_EQ(timers.back().b, 1200000);
}

TEST_F(AutoBackupTest, CancelAndAnotherMembersBackupArmTheTimer) {
  ui.Start(nullptr);
  MsgBoxScript::Expect("バックアップを開始します", plat::IDCANCEL);
  AutoBackup(nullptr);
  EXPECT_FALSE(fs::exists(folder + "board-snapshot.TPW"));
  EXPECT_EQ(port.Named("setTimer").back().b, 1200000);
  EXPECT_TRUE(Notices().empty());

  TZMC_TestSetBackupState(1);
  AutoBackup(nullptr);
  // About 2 minutes 13 seconds, much sooner than the 20 minutes after a cancel.
  EXPECT_EQ(port.Named("setTimer").back().b, 133333);
  const std::vector<std::pair<uint32_t, int>> warning = {{0xF00C0, 1}};
  EXPECT_EQ(Notices(), warning) << "the two-minute warning";
}

TEST_F(AutoBackupTest, BusyCommandPostponesWithoutWaiting) {
  ui.Start(nullptr);
  DIN_SetBusy(DIN_TopRequest(), 1);
  AutoBackup(nullptr);
  DIN_SetBusy(DIN_TopRequest(), 0);
  EXPECT_EQ(port.Named("setTimer").back().b, static_cast<int>(kBackupBusyRetryMs));
  // No question was shown: a busy command is noticed before the user is asked.
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(AutoBackupTest, JoiningMemberGetsASnapshotAndTheDialogItsTimer) {
  // Only its address matters, as the identity of the dialog.
  int dialog_tag = 0;
  TZMC_TestTakeSyncReady();
  SyncDlg_Run(&dialog_tag, 7);
  EXPECT_TRUE(fs::exists(plat::ProgramFolder() + "_snapshot_.tpw"));
  // The member number given to SyncDlg_Run comes back as the one reported ready.
  EXPECT_EQ(TZMC_TestTakeSyncReady(), std::vector<uint16_t>{7});
  EXPECT_EQ(TZMC_TestDialogWnd(), &dialog_tag);
  auto timers = port.Named("setTimer");
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].a, 4);
  // Timer 4 runs for 30 seconds.
  EXPECT_EQ(timers[0].b, 30000);
  SyncDlg_End(&dialog_tag);
  EXPECT_EQ(TZMC_TestDialogWnd(), nullptr);
}

TEST(TzmInfo, NamesThisComputerAndTheDesign) {
  const std::string folder = FreshFolder("info");
  const std::string windows = plat::WindowsPath(folder);
  // The limit is 14 characters. One more is refused with 0, and no file is created.
  EXPECT_EQ(TzmInfo_WriteAs(windows.c_str(), "board", "ABCDEFGHIJKLMNO"), 0) << "15 characters";
  EXPECT_FALSE(fs::exists(folder + "info.tzm"));
  ASSERT_EQ(TzmInfo_WriteAs(windows.c_str(), "board", "ABCDEFGHIJKLMN"), 1);
  EXPECT_EQ(Read(folder + "info.tzm"), plat::ToSjis("# 親マシン名\r\nParent=ABCDEFGHIJKLMN\r\n# ＰＣＢ名\r\nPcbName=board\r\n"));
  // Takes no path, so it depends on the preceding write to know which file to remove.
  TzmInfo_Delete();
  EXPECT_FALSE(fs::exists(folder + "info.tzm"));
}

// The file names the computer as it joins: a long host name is cut to the
// 14 bytes the members use, never refused.
TEST(TzmInfo, ALongComputerNameIsWrittenCutAsTheMembersKnowIt) {
  const std::string folder = FreshFolder("info-long");
  const std::string windows = plat::WindowsPath(folder);
  const char* before = std::getenv("TOLVA_COMPUTERNAME");
  // Copied, because setenv may invalidate the pointer getenv returned.
  const std::string saved = before ? before : "";
  setenv("TOLVA_COMPUTERNAME", "workstation-of-the-layout-group.example", 1);
  const int written = TzmInfo_Write(windows.c_str(), "board");
  // Restored before the ASSERT, which would otherwise leave the test with the variable still
  // changed. A variable that was not set is removed again and not left empty.
  if (before) setenv("TOLVA_COMPUTERNAME", saved.c_str(), 1);
  else unsetenv("TOLVA_COMPUTERNAME");
  ASSERT_EQ(written, 1);
  EXPECT_EQ(Read(folder + "info.tzm"), plat::ToSjis("# 親マシン名\r\nParent=workstation-of\r\n# ＰＣＢ名\r\nPcbName=board\r\n"));
  TzmInfo_Delete();
}

// When the link to the others ends, the installed hook frees in the work
// design what they held (under the data lock), and nothing else.
TEST(LinkLost, TheOthersHoldsInTheWorkDesignAreCleared) {
  WPSHandle store = WPS_OpenInMemory(16u << 20);
  DDMContext* ctx = DDM_Open(store);
  DDM_Initialize(ctx, nullptr);
  ENGENV_SetWorkStore(store);
  void* data = DAM_CreatePage(ctx->dam, kDamFigLines, 0x24010, 60 * 2);
  DataPH* h = DAM_GetPageHeader(data);
  // The record counts are set by hand, so that both 60-byte records count as present on the page.
  h->max = 2;
  h->cnt = 2;
  RecPut<uint32_t>(data, 0, 0xC0000800u);   // held and selected by the other member
  RecPut<uint32_t>(data, 60, 0x80000000u);  // deleted by the other member
  // Only the page number is kept; the data pointer is fetched again after the clearing.
  const DAMPageNo no = h->pageNo;
  DDM_AddPageToLevelPage(ctx, data, 1);
  TzcClientRec* client = TZMC_Open(nullptr, 0);
  TzcHooks_Install(client);
  TZMC_ClearForeignHolds(client);
  data = DAM_GetPage(ctx->dam, no);
  // Both words had bit 31 set, but only the first also carried 0x40000000 and 0x800. It drops to
  // 0, while the deletion mark, bit 31 alone, must survive.
  EXPECT_EQ(RecGet<uint32_t>(data, 0), 0u);
  EXPECT_EQ(RecGet<uint32_t>(data, 60), 0x80000000u);
  // The hook is removed before the client and the work store go away, so no later test can run it.
  TZMC_SetLinkLostHook(nullptr);
  TZMC_Close(client);
  ENGENV_SetWorkStore(nullptr);
  DDM_Close(ctx);
  WPS_Close(store);
}

}  // namespace
