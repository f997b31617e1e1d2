// Release of records held by another designer, and the snapshot file of the
// concurrent-design manager.
#include <gtest/gtest.h>

#include "core/db/pages/environ_table.h"
#include "core/db/files/held_release.h"
#include "core/db/files/design_file.h"
#include "core/db/store/root_pages.h"
#include "core/tables/work_list.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using namespace tolva::test;

using HeldRelease = DesignStore;

// Runs the release over the whole design through DDM_InitTZMData, which has to reach the page by
// way of level 5; the next test hands single pages to DDM_ReleasePageMarks.
TEST_F(HeldRelease, HeldFiguresBecomeLiveAndDeletedOnesStayDeleted) {
  void* data = DAM_CreatePage(dam(), kDamFigLines, kPageCodeFigLines, 60 * 3);
  DataPH* h = DAM_GetPageHeader(data);
  h->max = 3;
  h->cnt = 3;
  // Deleted and held, deleted without a hold, and held only. The hold 0x800 decides: with it the
  // deleted bit goes too, so the first record ends as 0, while the second keeps 0x80000000.
  const uint32_t before[] = {0x80000800u, 0x80000000u, 0x00000800u};
  for (int i = 0; i < 3; ++i) RecPut<uint32_t>(data, 60 * i, before[i]);
  DDM_AddPageToLevelPage(ctx, data, 5);
  data = DAM_GetPage(dam(), h->pageNo);
  EXPECT_EQ(DDM_InitTZMData(ctx), 1);
  data = DAM_GetPage(dam(), DAM_GetPageNo(dam(), data));
  EXPECT_EQ(RecGet<uint32_t>(data, 0), 0u);
  EXPECT_EQ(RecGet<uint32_t>(data, 60), 0x80000000u);
  EXPECT_EQ(RecGet<uint32_t>(data, 120), 0u);
}

TEST_F(HeldRelease, PagesByKind) {
  // Texts.
  void* texts = DAM_CreatePage(dam(), kDamTexts, 0x34020, 200 * 2);
  DAM_GetPageHeader(texts)->cnt = 2;
  // Texts carry their hold in 0x10000, not in the 0x800 of figure lines, so the mask depends on
  // the page kind. The second text has no hold and must stay deleted.
  RecPut<uint32_t>(texts, 0, 0x80010000u);
  RecPut<uint32_t>(texts, 200, 0x80000000u);
  DDM_ReleasePageMarks(ctx, texts);
  EXPECT_EQ(RecGet<uint32_t>(texts, 0), 0u);
  EXPECT_EQ(RecGet<uint32_t>(texts, 200), 0x80000000u);
  // Planes: the page's own status.
  void* plane = DAM_CreatePage(dam(), kDamPlanes, 0x44030, 40);
  // 0x8000 and the hold 0x400 go together; the low bit is unrelated and has to survive.
  DAM_GetPageHeader(plane)->status = 0x8400u | 0x1u;
  DDM_ReleasePageMarks(ctx, plane);
  EXPECT_EQ(DAM_GetPageHeader(plane)->status, 0x1u);
  // Signal strings: a live held string and a deleted one.
  std::string page(16, '\0');
  // In 0x4005 the hold 0x4000 and bit 0 are cleared and 4 remains. The second status has bit 0
  // without a hold, so that string is left as it is.
  for (uint32_t status : {0x4005u, 0x1u}) {
    // A 54-byte head and one 26-byte point make the 80 stored as the length at offset 0, from
    // which the next string is found.
    std::string s(54 + 26, '\0');
    PutAt<uint16_t>(s, 0, 80);
    PutAt<uint16_t>(s, 2, 5);
    PutAt<uint32_t>(s, 4, status);
    PutAt<int32_t>(s, 42, 1);
    PutAt<uint16_t>(s, 54 + 2, 0x4007);
    page += s;
  }
  // The closing entry, its own length 4 and then 0xFFFF. The size is passed explicitly because the
  // second byte is zero and would end a plain literal. It is not part of the count of 2 set below.
  page += std::string("\4\0\xFF\xFF", 4);
  void* strings = DAM_CreatePage(dam(), 8, 0xA5030, static_cast<uint32_t>(page.size()));
  std::memcpy(strings, page.data(), page.size());
  DAM_GetPageHeader(strings)->cnt = 2;
  DDM_ReleasePageMarks(ctx, strings);
  EXPECT_EQ(RecGet<uint32_t>(strings, 16 + 4), 0x4u);
  EXPECT_EQ(RecGet<uint16_t>(strings, 16 + 54 + 2), 0u) << "bits 1, 2 and the hold cleared";
  EXPECT_EQ(RecGet<uint32_t>(strings, 16 + 80 + 4), 0x1u);
  EXPECT_EQ(RecGet<uint16_t>(strings, 16 + 80 + 54 + 2), 0x4007) << "a deleted string's points stay";
  EXPECT_EQ(DDM_ReleasePageMarks(ctx, nullptr), 0);
}

TEST_F(HeldRelease, SnapshotFileCarriesHeaderAndBoundedTexts) {
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  // The writer must stop at the end of the field: the record holds 260 letters from offset 194 and
  // a zero right after them.
  std::memset(env->currentDir, 'A', sizeof env->currentDir);  // no terminator in the field
  env->assignDisp = 77;
  ASSERT_EQ(DDM_SaveTPW_TZM(nullptr, ctx, plat::WindowsPath(TempDir()).c_str(), "_snapshot_.tpw"), 1);
  std::string f = ReadFileBytes(Native("_snapshot_.tpw"));
  ASSERT_EQ(f.size(), kTpwFirstRecord + 2048u);
  EXPECT_EQ(At<int32_t>(f, 0), 16000008);
  EXPECT_EQ(f.substr(8, 4), "TZMC");
  EXPECT_EQ(At<int32_t>(f, 12), 2);
  EXPECT_EQ(At<uint32_t>(f, 16), f.size());
  auto e = At<TPWDirEntry>(f, kTpwHeaderBytes);
  EXPECT_EQ(e.rootPage, 0u);
  EXPECT_EQ(e.count, 1);
  EXPECT_EQ(e.offset, kTpwFirstRecord);
  EXPECT_EQ(e.bytes, 2048u);
  EXPECT_EQ(At<uint32_t>(f, kTpwFirstRecord + 4), 2048u);
  EXPECT_EQ(At<uint32_t>(f, kTpwFirstRecord + 20), 0xFFFF2051u);
  EXPECT_EQ(At<int32_t>(f, kTpwFirstRecord + 1498), 77);
  EXPECT_EQ(f.substr(kTpwFirstRecord + 194, 260), std::string(260, 'A'));
  EXPECT_EQ(f[kTpwFirstRecord + 194 + 260], '\0');
  // Saving also stamps the live table with the version number that stands at the start of the
  // file.
  EXPECT_EQ(int32_t{env->savedVersion}, 16000008);
}

}  // namespace
