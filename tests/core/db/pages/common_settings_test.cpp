/*
 * Checks that the common settings page is filled from Default.cmn on first use and then found
 * again in the design's store. The page holds 2800 bytes, and the three getters return addresses
 * inside it at offsets 0, 400 and 1200. The tests replace or remove the file in the program folder
 * before the first getter call, because once the page exists the file no longer matters.
 */
#include "core/db/pages/common_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/pages/table_page_find_internal.h"
#include "platform/paths.h"
#include "tests/core/db/pages/design_fixture.h"

namespace {

using tolva::test::MsgBoxScript;
using CommonSettings = tolva::test::DesignFixture;

std::string CmnPath() { return plat::ProgramFolder() + "Default.cmn"; }

// Writes a Default.cmn of 'bytes' bytes, byte i holding i * 7 + 1.
std::vector<char> WriteCmn(size_t bytes, const std::string& name = "Default.cmn") {
  // The usual spelling is removed first, so a file written under another name is the one left to
  // find. The pattern wraps at 256: byte 500 would be 3501 mod 256 = 173, so a zero there cannot
  // come from the pattern.
  std::remove(CmnPath().c_str());
  std::vector<char> v(bytes);
  for (size_t i = 0; i < bytes; ++i) v[i] = static_cast<char>(i * 7 + 1);
  std::ofstream(plat::ProgramFolder() + name, std::ios::binary).write(v.data(), static_cast<std::streamsize>(bytes));
  return v;
}

TEST_F(CommonSettings, TheInstalledFileIsThereAndGivesAPageOfZeros) {
  std::ifstream in(CmnPath(), std::ios::binary | std::ios::ate);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(in.tellg(), 2800);
  auto* cc = static_cast<char*>(CCC_GetCC(store));
  ASSERT_NE(cc, nullptr);
  for (uint32_t i = 0; i < kCccCcBytes; ++i) ASSERT_EQ(cc[i], 0) << i;
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(CommonSettings, FirstUseReadsTheFileOnceIntoTheThreeParts) {
  std::vector<char> file = WriteCmn(3000);  // bytes past 2800 are ignored
  auto* cl = static_cast<char*>(CCC_GetCL(store));
  ASSERT_NE(cl, nullptr);
  char* page = static_cast<char*>(PGS_FindTablePage(ctx, kPageCodeCommonSettings));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(cl, page + 400);
  EXPECT_EQ(CCC_GetCI(store), page);
  EXPECT_EQ(CCC_GetCC(store), page + 1200);
  EXPECT_EQ(PGS_DataBytes(page), 2800u);
  EXPECT_EQ(std::vector<char>(page, page + 2800), std::vector<char>(file.begin(), file.begin() + 2800));

  // A second call finds the page: the file, now gone, is not read again.
  std::remove(CmnPath().c_str());
  EXPECT_EQ(CCC_GetCL(store), cl);
  EXPECT_EQ(cl[0], file[400]);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(CommonSettings, ShortFileLeavesTheRestZero) {
  // 500 bytes end 100 bytes into the part that starts at 400, so indexes from 499 on reach across
  // the parts of the one page.
  std::vector<char> file = WriteCmn(500);
  auto* ci = static_cast<char*>(CCC_GetCI(store));
  ASSERT_NE(ci, nullptr);
  EXPECT_EQ(ci[399], file[399]);
  EXPECT_EQ(ci[499], file[499]);
  EXPECT_EQ(ci[500], 0);
  EXPECT_EQ(ci[2799], 0);
}

TEST_F(CommonSettings, NameIsFoundWhateverItsCase) {
  std::vector<char> file = WriteCmn(2800, "DEFAULT.CMN");
  auto* ci = static_cast<char*>(CCC_GetCI(store));
  ASSERT_NE(ci, nullptr);
  EXPECT_EQ(ci[5], file[5]);
  // Removed by its own spelling, since CmnPath() names the file differently and other tests would
  // still find this one.
  std::remove((plat::ProgramFolder() + "DEFAULT.CMN").c_str());
}

TEST_F(CommonSettings, MissingFileShowsTheBoxAndLeavesARegisteredPageOfZeros) {
  std::remove(CmnPath().c_str());
  MsgBoxScript::Expect("", plat::IDOK);
  ASSERT_EQ(CCC_Initialize(ctx), 1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "開く - DEFAULT.CMN");
  auto* cl = static_cast<char*>(CCC_GetCL(store));
  ASSERT_NE(cl, nullptr);
  for (uint32_t i = 0; i < kCccClBytes; ++i) ASSERT_EQ(cl[i], 0);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);  // found again, not made again
  EXPECT_EQ(CCC_Reset(), 1);
}

TEST_F(CommonSettings, FullStoreGivesNull) {
  // The context is closed before the store it was opened on. The new store has 1024 bytes after
  // its header, too few for the 2800 of the page.
  DDM_Close(ctx);
  WPS_Close(store);
  store = WPS_OpenInMemory(kWpsHeaderBytes + 1024);
  ctx = DDM_Open(store);
  MsgBoxScript::AllowAll();
  EXPECT_EQ(CCC_GetCL(store), nullptr);
  EXPECT_EQ(CCC_Initialize(ctx), 0);
}

}  // namespace
