/*
 * Tests a page store kept in a work file on disk: how it is opened, reopened, locked, copied and
 * deleted, how its size is read from "dozar.are", and how blocks are handed out inside it. The
 * fixture writes a size of 128 MB into the test folder first, so stores opened there have a known
 * size. Message boxes are scripted: a test queues the expected ones before the call that shows
 * them and reads back afterwards what appeared. Checks on the store read its header fields
 * straight through the handle, while checks on the file go by its path.
 */
#include "core/db/store/work_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/store/dozar_file.h"
#include "core/db/store/page_store.h"
#include "core/db/store/work_file_internal.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::TempDir;

// Unsigned 32 bits are enough: the largest product here, 512 * kMB, is 536870912. File sizes are
// compared as 128ll * kMB to match the signed result of FileSize.
constexpr uint32_t kMB = 1048576;

// Binary mode keeps "\r\n" as it stands, so line ends can be compared byte for byte. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Replaces what the file held. The stream is a temporary, closed at the end of the statement, so
// the content is in the file before the next call opens it.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Gives the length of the file, holes included, not the disk space it takes. A missing file gives
// -1, which is how the tests tell that a delete worked.
long long FileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// The folder of the test in stored form, as the editor passes it.
std::string StoredFolder() { return plat::WindowsPath(TempDir()); }

struct WorkFile : ::testing::Test {
  void SetUp() override { WriteFile(TempDir() + "dozar.are", "%wpssize:128\r\n"); }
  WPSHandle Open() { return WPS_Open(StoredFolder().c_str(), "qntolva.wps"); }
};

TEST_F(WorkFile, NewFileIsReservedAtTheConfiguredSizeAndEmpty) {
  WPSHandle s = Open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(FileSize(TempDir() + "qntolva.wps"), 128ll * kMB);
  EXPECT_EQ(s->size, 128u * kMB);
  EXPECT_EQ(s->limit, s->size);
  EXPECT_EQ(s->used, 8032u);
  EXPECT_EQ(s->lastBlock, 0u);
  // Or-ing the three fields gives 0 only when each of them is 0.
  EXPECT_EQ(s->fileHandle | s->mappingHandle | s->viewAddress, 0u);
  EXPECT_EQ(DAM_GetStoreHandle(), s);
  EXPECT_EQ(WPS_Close(s), 1);
  EXPECT_EQ(DAM_GetStoreHandle(), nullptr);
}

// Pages are found again by number: the numbers are taken before the close, as the pointers a and b
// end with the store they point into.
TEST_F(WorkFile, ReopenedStoreKeepsItsPagesAndNumbers) {
  WPSHandle s = Open();
  ASSERT_NE(s, nullptr);
  DAMHandle* h = DAM_Open(s, nullptr);
  auto* a = static_cast<char*>(DAM_CreatePage(h, 2, 0x24010, 100));
  auto* b = static_cast<char*>(DAM_CreatePage(h, 2, 0x24010, 200));
  std::strcpy(a, "first page");
  std::strcpy(b, "second page");
  DAMPageNo na = DAM_GetPageNo(h, a), nb = DAM_GetPageNo(h, b);
  DAM_Close(h);
  s->viewAddress = 0x12345678;  // as an earlier process would have left it
  ASSERT_EQ(WPS_Close(s), 1);

  s = Open();
  ASSERT_NE(s, nullptr);
  // The value set above went into the file with the rest of the header; opening resets it, so no
  // address is carried from one run to the next.
  EXPECT_EQ(s->viewAddress, 0u);
  h = DAM_Open(s, nullptr);
  EXPECT_STREQ(static_cast<char*>(DAM_GetPage(h, na)), "first page");
  EXPECT_STREQ(static_cast<char*>(DAM_GetPage(h, nb)), "second page");
  // Serials go on above the ones of the earlier run.
  EXPECT_EQ(DAM_GetSerial(DAM_GetPageNo(h, DAM_CreatePage(h, 2, 0x24010, 8))), 3u);
  DAM_Close(h);
  WPS_Close(s);
}

TEST_F(WorkFile, SecondOpenOnTheSameFolderIsRefusedWithBothMessages) {
  WPSHandle first = Open();
  ASSERT_NE(first, nullptr);
  // A refused open shows two boxes one after the other, so both are queued, in this order, before
  // Open() runs.
  MsgBoxScript::Expect("");
  MsgBoxScript::Expect("同じTolvaが立ち上がっています。\n起動できません");
  EXPECT_EQ(Open(), nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "WPS Open - ");
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "WPS Open - ");
  EXPECT_EQ(MsgBoxScript::Shown()[1].owner, nullptr);
  EXPECT_EQ(DAM_GetStoreHandle(), first);  // the running editor's store stays registered
  WPS_Close(first);
  // Once the first editor is gone the file opens again.
  WPSHandle again = Open();
  EXPECT_NE(again, nullptr);
  WPS_Close(again);
}

// While the first editor is held between making its work file and locking
// it, a second one starts on the same folder and runs; the first is refused
// and the second's file keeps its name and its lock.
TEST_F(WorkFile, EditorsRacingForANewWorkFileLeaveOneOnALinkedLockedFile) {
  // Static because the hook below captures nothing and can reach only such variables. They are set
  // again by hand, as a repeated run of the test would find the old values.
  static WPSHandle second = nullptr;
  static int calls = 0;
  calls = 0;
  second = nullptr;
  plat::os::SetBeforeWorkLockHook([] {
    // Should the second open reach the hook as well, the count keeps it from starting yet another
    // one.
    if (++calls != 1) return;
    // The join lets the second open finish before the first goes on to its lock, which fixes the
    // order of the race and makes 'second' readable from this thread.
    std::thread([] { second = WPS_Open(StoredFolder().c_str(), "qntolva.wps"); }).join();
  });
  MsgBoxScript::Expect("");
  MsgBoxScript::Expect("同じTolvaが立ち上がっています。\n起動できません");
  WPSHandle first = Open();
  // Taken off before the checks, so that neither OpenLocked below nor a later test runs it.
  plat::os::SetBeforeWorkLockHook(nullptr);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 2u);
  ASSERT_NE(second, nullptr);
  const std::string path = TempDir() + "qntolva.wps";
  DAMHandle* h = DAM_Open(second, nullptr);
  std::strcpy(static_cast<char*>(DAM_CreatePage(h, 2, 0x24010, 16)), "second's page");
  DAM_Close(h);
  EXPECT_NE(ReadFile(path).find("second's page"), std::string::npos) << "the store is the named file";
  EXPECT_EQ(plat::os::OpenLocked(path), -1) << "locked";
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(TempDir())) entries += e.path().filename() != "dozar.are";
  EXPECT_EQ(entries, 1u) << "no temporary file stays";
  WPS_Close(second);
}

TEST_F(WorkFile, HeaderThatDoesNotFitTheFileStartsAnEmptyStore) {
  WPSHandle s = Open();
  ASSERT_NE(s, nullptr);
  // 134217728 + 100: the used part would end 100 bytes beyond the file. The header is written back
  // with the store, so the next open meets it and falls back to the empty mark of 8032.
  s->used = s->size + 100;  // as a damaged file would have it
  WPS_Close(s);
  s = Open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->used, 8032u);
  WPS_Close(s);
}

// The file holds 15 bytes, fewer than the 8032 an empty store already uses. Opening does not
// refuse it but grows it to the configured size.
TEST_F(WorkFile, FileTooSmallToBeAStoreStartsAnEmptyOne) {
  WriteFile(TempDir() + "qntolva.wps", "not a work file");
  WPSHandle s = Open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->size, 128u * kMB);
  EXPECT_EQ(s->used, 8032u);
  EXPECT_EQ(FileSize(TempDir() + "qntolva.wps"), 128ll * kMB);
  WPS_Close(s);
}

TEST_F(WorkFile, CloseOfNullGivesZero) { EXPECT_EQ(WPS_Close(nullptr), 0); }

// With a null folder the size is read from the program folder too, so "dozar.are" is written there
// first; the fixture's own copy lies elsewhere. WPS_Delete resolves null in the same way.
TEST_F(WorkFile, WithoutAFolderTheProgramFolderIsUsed) {
  WriteFile(plat::ProgramFolder() + "dozar.are", "%wpssize:128\r\n");
  WPSHandle s = WPS_Open(nullptr, "work.wps");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(FileSize(plat::ProgramFolder() + "work.wps"), 128ll * kMB);
  WPS_Close(s);
  EXPECT_EQ(WPS_Delete(nullptr, "work.wps"), 1);
  EXPECT_EQ(FileSize(plat::ProgramFolder() + "work.wps"), -1);
}

// Without a folder and a name no file is made. The size is then 256 * 1048576, the same default
// that a missing size line gives, and the question about disk space is answered 0.
TEST_F(WorkFile, StoreInMemoryHasTheDefaultSize) {
  WPSHandle s = WPS_Open(nullptr, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->size, 268435456u);
  EXPECT_EQ(DAM_GetStoreHandle(), s);
  EXPECT_EQ(WPS_CheckDiskFreeSpace(s, 1, 1), 0);
  WPS_Close(s);
}

// The copy is a work file of the same size holding the used part; the
// unused space is a hole, stale bytes beyond the used mark included.
TEST_F(WorkFile, CopyHoldsTheUsedPartInAFileOfTheSameSizeAndDeleteRemovesIt) {
  WPSHandle s = Open();
  ASSERT_NE(s, nullptr);
  DAMHandle* h = DAM_Open(s, nullptr);
  std::strcpy(static_cast<char*>(DAM_CreatePage(h, 3, 0x34020, 64)), "left behind by a clear");
  DAM_Clear(h);
  std::strcpy(static_cast<char*>(DAM_CreatePage(h, 3, 0x34020, 32)), "kept in the copy");
  DAM_Close(h);
  EXPECT_EQ(WPS_FlushView(s), 1);
  EXPECT_EQ(WPS_CopyWorkFile(s, nullptr, "backup.wps"), 1);
  EXPECT_EQ(FileSize(TempDir() + "backup.wps"), 128ll * kMB);
  const std::string copy = ReadFile(TempDir() + "backup.wps");
  // The handle points at the first byte of the store, which is offset 0 of the file, so the used
  // part can be compared as one run of bytes.
  EXPECT_EQ(copy.compare(0, WPS_GetUsed(s), std::string(reinterpret_cast<const char*>(s), WPS_GetUsed(s))), 0);
  EXPECT_NE(copy.find("kept in the copy"), std::string::npos);
  EXPECT_EQ(copy.find("left behind by a clear"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat((TempDir() + "backup.wps").c_str(), &st), 0);
  // st_blocks counts units of 512 bytes. The file is 128 MB long, but less than 16 MB of it may be
  // on disk, which holds only if the unused part is a hole.
  EXPECT_LT(st.st_blocks * 512, 16ll * kMB);
  EXPECT_EQ(WPS_CopyWorkFile(s, StoredFolder().c_str(), "backup.wps"), 0);  // the target exists
  WPS_Close(s);
  EXPECT_EQ(WPS_Delete(StoredFolder().c_str(), "backup.wps"), 1);
  EXPECT_EQ(FileSize(TempDir() + "backup.wps"), -1);
  EXPECT_EQ(WPS_Delete(StoredFolder().c_str(), nullptr), 0);
}

// A file store answers 1 for small and for zero arguments and 0 for the largest 32-bit third
// argument; the store in memory above answers 0 even for (1, 1).
TEST_F(WorkFile, DiskFreeSpaceAnswersForAFileStoreOnly) {
  WPSHandle s = Open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(WPS_CheckDiskFreeSpace(s, 1, 1), 1);
  EXPECT_EQ(WPS_CheckDiskFreeSpace(s, 1, 0xFFFFFFFFu), 0);
  EXPECT_EQ(WPS_CheckDiskFreeSpace(s, 0, 0), 1);
  EXPECT_EQ(WPS_FlushView(s), 1);
  WPS_Close(s);
}

// ---- Store size from "dozar.are" ----

struct SizeCase {
  const char* content;  // null: no file
  uint32_t megabytes;
};

class ConfiguredSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ConfiguredSize, ReadsClampsAndDefaults) {
  // This suite does not use the WorkFile fixture, so a null content really leaves the folder
  // without a size file.
  if (GetParam().content) WriteFile(TempDir() + "dozar.are", GetParam().content);
  EXPECT_EQ(WPS_ReadConfiguredSize(TempDir()), GetParam().megabytes * kMB);
}

// Results stay within 128 to 512: 1000 is cut to 512, 64 raised to 128, and a number of twenty
// digits gives 512 instead of wrapping round. Letters in place of a number give the lower bound,
// but an empty value or no file gives the default 256. The key is matched in either letter case,
// and nothing after a 0x1A byte is read, so 300 stands in that case.
INSTANTIATE_TEST_SUITE_P(
    Values, ConfiguredSize,
    ::testing::Values(SizeCase{"%wpssize:1000\r\n", 512}, SizeCase{"%wpssize:64\r\n", 128},
                      SizeCase{"%wpssize:abc\r\n", 128}, SizeCase{"%WPSSIZE:300\n", 300},
                      SizeCase{"%pcbpath:c:\\x\r\n%wpssize:200", 200},       // last line without a line end
                      SizeCase{"%wpssize:200\r\n%wpssize:400\r\n", 400},  // the last line wins
                      SizeCase{"%wpssize:\r\n", 256}, SizeCase{"%wpssize:99999999999999999999\n", 512},
                      SizeCase{"%wpssize:300\r\n\x1A%wpssize:400\r\n", 300}, SizeCase{nullptr, 256}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Reading the size also writes it when the key is absent. The last line gets its missing "\r\n"
// first, or the key would be glued to its end and not found at the start of a line.
TEST(DozarFile, MissingKeyIsAppendedKeepingEveryLine) {
  std::string path = TempDir() + "dozar.are";
  WriteFile(path, "%pcbpath:c:\\pcb\\\r\nlast line without end");
  EXPECT_EQ(WPS_ReadConfiguredSize(TempDir()), 256 * kMB);
  EXPECT_EQ(ReadFile(path), "%pcbpath:c:\\pcb\\\r\nlast line without end\r\n%wpssize:256\r\n");
  EXPECT_EQ(WPS_ReadConfiguredSize(TempDir()), 256 * kMB);
  // Searches from one past the first match: finding nothing shows that the second read did not
  // append the key again.
  EXPECT_EQ(ReadFile(path).find("%wpssize:256", ReadFile(path).find("%wpssize:256") + 1), std::string::npos);
}

TEST(DozarFile, MissingFileIsCreatedWithTheKey) {
  EXPECT_EQ(WPS_ReadConfiguredSize(TempDir()), 256 * kMB);
  EXPECT_EQ(ReadFile(TempDir() + "dozar.are"), "%wpssize:256\r\n");
}

TEST(DozarFile, FolderWithoutRoomForTheTemporaryFileShowsTheMessage) {
  std::string dir = TempDir() + "missing/";  // no temporary file can be made there
  MsgBoxScript::Expect("ファイルDozar.Areをオープンできません");
  // Failing to write the file costs a message box only; the caller still gets the default size.
  EXPECT_EQ(WPS_ReadConfiguredSize(dir), 256 * kMB);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ＨＰ作成ファイル登録");
}

// Blanks and backslashes inside the value are kept, and the key matches in either letter case. It
// must start the line, though: one leading space and it is not found.
TEST(DozarFile, ValueIsTheRestOfTheLineWithoutItsEnd) {
  std::string v;
  EXPECT_TRUE(DozarFindValue("%pcbpath:c:\\a b\\\r\n", "%pcbpath:", &v));
  EXPECT_EQ(v, "c:\\a b\\");
  EXPECT_TRUE(DozarFindValue("%pcbpath:c:\\x", "%PCBPATH:", &v));
  EXPECT_EQ(v, "c:\\x");
  EXPECT_FALSE(DozarFindValue(" %pcbpath:c:\\x\n", "%pcbpath:", &v));
}

// ---- The allocator ----

TEST(WorkFileAlloc, BlockThatDoesNotFitFailsWithError5AndUnchangedHeader) {
  WPSHandle s = WPS_OpenInMemory(64 * 1024);
  ASSERT_NE(s, nullptr);
  WpsBlockHeader* prev = nullptr;
  ASSERT_NE(WPS_AllocBlock(s, 1000, &prev), nullptr);
  WpsHeader before;
  std::memcpy(&before, s, sizeof before);
  // Cleared first, so that the 5 can only come from the call that follows.
  DAM_SetDamError(0);
  // As large as the whole store, of which the header already takes a part, so it cannot fit. The
  // byte compare below shows that neither the used mark nor the last block moved.
  EXPECT_EQ(WPS_AllocBlock(s, 64 * 1024, &prev), nullptr);
  EXPECT_EQ(DAM_GetDamError(), 5);
  EXPECT_EQ(std::memcmp(&before, s, sizeof before), 0);
  WPS_Close(s);
}

TEST(WorkFileAlloc, BlocksAreZeroedAlignedAndHandBackTheirPredecessor) {
  WPSHandle s = WPS_OpenInMemory(64 * 1024);
  // Starts as a pointer that is neither null nor valid, so the null found after the first call
  // shows that the allocator wrote it.
  WpsBlockHeader* prev = reinterpret_cast<WpsBlockHeader*>(1);
  // 21 is no multiple of 8, so the aligned address of the next block comes from rounding and not
  // from the size asked for.
  auto* a = WPS_AllocBlock(s, 21, &prev);
  EXPECT_EQ(prev, nullptr);
  // Dirties the block: after the clear the same bytes are handed out again, and their zeros then
  // prove that the allocator wipes them. Memory never used would be zero anyway.
  std::memset(a, 0xAB, 21);
  auto* b = WPS_AllocBlock(s, 40, &prev);
  EXPECT_EQ(prev, a);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 8, 0u);
  EXPECT_EQ(s->lastBlock, WPS_Offset(s, b));
  WPS_Clear(s);
  EXPECT_EQ(s->used, 8032u);
  auto* c = WPS_AllocBlock(s, 21, &prev);
  EXPECT_EQ(c, a);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(reinterpret_cast<unsigned char*>(c)[i], 0) << i;
  WPS_Close(s);
}

}  // namespace
