// Template files: what they carry, the new design made from them, the via
// table's cut, and templates read from other files.
#include <gtest/gtest.h>

#include <set>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/files/design_file.h"
#include "core/db/files/template_file.h"
#include "core/db/store/root_pages.h"
#include "core/tables/system_table.h"
#include "core/db/store/table_page_list.h"
#include "core/tables/via_table.h"
#include "platform/clock.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using namespace tolva::test;

struct TemplateFile : DesignStore {
  // Reads the 32-bit row count at offset 4 of the via table's page data.
  int32_t ViaUsed() { return RecGet<int32_t>(DAM_GetPageData(static_cast<DataPH*>(DDM_Open_ViaTable(ctx))), 4); }
  int SaveTqp(const char* name) {
    DdmPathRecord p = PathOf(name);
    return DDM_SaveTQP(nullptr, ctx, &p, "tqp");
  }
  int LoadTqp(const char* name) {
    DdmPathRecord p = PathOf(name);
    return DDM_LoadTQP(nullptr, ctx, &p, "tqp");
  }
  // The data codes of the records of a file, in order.
  static std::vector<uint32_t> Codes(const std::string& f) {
    std::vector<uint32_t> codes;
    // The word at offset 4 of a record is its whole size, header included, so adding it lands on
    // the next header. The loop ends when no full header fits in the rest of the file.
    for (uint32_t at = kTpwFirstRecord; at + kDataPHBytes <= f.size(); at += At<uint32_t>(f, at + 4)) {
      // The low four bits of a data code hold the layout version. Masking them off gives the same
      // code for every version, for example 0x2071 and 0x2073 both become 0x2070.
      codes.push_back(At<uint32_t>(f, at + 20) & ~0xFu);
    }
    return codes;
  }
};

TEST_F(TemplateFile, CarriesExactlyTheTablesAndItsListNamesThem) {
  ASSERT_EQ(SaveTqp("t.tqp"), 1);
  std::string f = ReadFileBytes(Native("t.tqp"));
  EXPECT_EQ(At<int32_t>(f, 0), 10000);
  EXPECT_EQ(f.substr(8, 4), "QNQV");
  EXPECT_EQ(At<uint32_t>(f, 16), f.size());
  auto e0 = At<TPWDirEntry>(f, kTpwHeaderBytes);
  EXPECT_EQ(e0.offset, kTpwFirstRecord);
  // Entries are 16 bytes each with their record count at offset 4, so a template uses the first
  // entry alone.
  for (int e = 1; e < kTpwDirEntries; ++e) EXPECT_EQ(At<int32_t>(f, kTpwHeaderBytes + 16 * e + 4), 0);
  std::vector<uint32_t> codes = Codes(f);
  ASSERT_EQ(static_cast<int32_t>(codes.size()), e0.count);
  EXPECT_EQ(codes.front(), 0x1000u);
  std::set<uint32_t> want = {0x1000, 0x2000, 0x2030, 0x2040, 0x2050, 0x2060, 0x2070, 0x2080, 0x2090, 0x20A0, 0x20B0};
  EXPECT_EQ(std::set<uint32_t>(codes.begin(), codes.end()), want);
  // The stored list names the stored pages, in order.
  uint32_t listAt = kTpwFirstRecord + kDataPHBytes;
  // The list page is itself one of the counted records but does not name itself, hence one less.
  // Its data starts with two 32-bit words, the second being the number of names, and the page
  // numbers follow from offset 8.
  EXPECT_EQ(At<int32_t>(f, listAt + 4), e0.count - 1);
  // Skips the list record, so the walk starts at the first page the list names. Both then advance
  // together: four bytes in the list, one record in the file.
  uint32_t at = kTpwFirstRecord + At<uint32_t>(f, kTpwFirstRecord + 4);
  for (int32_t i = 0; i < e0.count - 1; ++i) {
    EXPECT_EQ(At<DAMPageNo>(f, listAt + 8 + 4 * i), At<DAMPageNo>(f, at));
    at += At<uint32_t>(f, at + 4);
  }
}

TEST_F(TemplateFile, NewDesignGetsTheTablesDefaultsAndTheCreationStamp) {
  // Two names are set before the save, one in the environment table and one in the system table.
  // Only the second may come back from the template.
  ENV_SetPCBname(DDM_Open_EnvironTable(ctx), "BOARD-1");
  SYS_SetEnvironName(ctx, "from the template");
  ASSERT_EQ(SaveTqp("base.tqp"), 1);
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. The stamps
  // below pack these fields in decimal: 20261213 for the date, and 90807 for 9:08:07, with no
  // leading zero.
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 13;
  t.tm_hour = 9;
  t.tm_min = 8;
  t.tm_sec = 7;
  // The clock is held only around the load, because that is when the creation stamp is taken.
  plat::FixClock(t);
  ASSERT_EQ(LoadTqp("base.tqp"), 1);
  plat::ReleaseClock();
  EXPECT_STREQ(SYS_GetEnvironName(ctx), "from the template");
  EXPECT_STRNE(DDM_Open_EnvironTable(ctx)->pcbName, "BOARD-1") << "the environment is not in a template";
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  EXPECT_EQ(int32_t{root->head.creationVersion}, 16000008);
  EXPECT_STREQ(root->head.templateName, "base.tqp");
  EXPECT_EQ(int32_t{root->head.creationDate}, 20261213);
  EXPECT_EQ(int32_t{root->head.creationTime}, 90807);
  EXPECT_EQ(int32_t{DDM_Open_SLIBInfData(ctx)->head.creationDate}, 20261213);
  EXPECT_EQ(RecGet<int32_t>(DDM_Open_Code12Root(ctx), 4), 20261213);
  for (int list = 0; list < 3; ++list) EXPECT_EQ(int32_t{root->lists[list].count}, 0);
}

TEST_F(TemplateFile, ViaTableIsCutToItsUserRows) {
  auto* table = static_cast<DataPH*>(DDM_Open_ViaTable(ctx));
  ASSERT_NE(table, nullptr);
  // A table of n user rows takes 552 * n + 8332 bytes: 7780 before the rows, then 552 for each row
  // from 0 to n. The resize may hand back another address, so the writes below go through the
  // returned pointer.
  void* via = DAM_ReSizePage(dam(), DAM_GetPageData(table), 552 * 1500 + 8332, nullptr);
  ASSERT_NE(via, nullptr);
  RecPut<int32_t>(via, 4, 1500);
  // The word at offset 12 of a row tells used rows from unused ones here. Rows 1 to 40 get 512 and
  // rows 41 to 1500 get 0, so the save should keep 40.
  for (int r = 1; r <= 1500; ++r) RecPut<uint16_t>(via, 7780 + 552 * static_cast<size_t>(r) + 12, r <= 40 ? 512 : 0);
  ASSERT_EQ(SaveTqp("vias.tqp"), 1);
  std::string f = ReadFileBytes(Native("vias.tqp"));
  for (uint32_t at = kTpwFirstRecord; at < f.size(); at += At<uint32_t>(f, at + 4)) {
    // Only the via table's record is examined; the others are passed over by their size.
    if ((At<uint32_t>(f, at + 20) & ~0xFu) != 0x2070) continue;
    EXPECT_EQ(At<uint32_t>(f, at + 4), kDataPHBytes + 552 * 40 + 8332);
    EXPECT_EQ(At<int32_t>(f, at + kDataPHBytes + 4), 40);
  }
  EXPECT_EQ(ViaUsed(), 1500) << "the open design is unchanged";
  ASSERT_EQ(LoadTqp("vias.tqp"), 1);
  // After the load the system table's maximum must agree with the shortened table, not with the
  // 1500 rows of the design that was open before.
  EXPECT_EQ(int32_t{DDM_Open_SystemTable(ctx)->maxVia}, 40);
  EXPECT_EQ(ViaUsed(), 40);
}

TEST_F(TemplateFile, DesignFileAsTemplateLoadsItsTablesUpToTheFirstOtherPage) {
  DdmPathRecord p = PathOf("d.tpw");
  ASSERT_EQ(DDM_SaveTPW(nullptr, ctx, &p, 0, "save", nullptr), 1);
  std::string f = ReadFileBytes(Native("d.tpw"));
  std::vector<uint32_t> codes = Codes(f);
  // A design file also begins with the list page, which is what lets the template reader start on
  // it.
  ASSERT_EQ(codes.front(), 0x1000u);
  ASSERT_EQ(LoadTqp("d.tpw"), 1);
  EXPECT_NE(DDM_Open_SystemTable(ctx), nullptr);
}

TEST_F(TemplateFile, EmptyFirstEntryReadsTheFirstUsedOne) {
  FileBuilder b;
  b.version = 10000;
  b.Begin(4, MakeDAMPageNo(0, 40));
  // A list page with room for four page numbers, of which one is used: two words of head, then the
  // slots. The name it holds must match the page added after it.
  std::string list(8 + 4 * 4, '\0');
  PutAt<int32_t>(list, 0, 4);
  PutAt<int32_t>(list, 4, 1);
  PutAt<DAMPageNo>(list, 8, MakeDAMPageNo(0, 41));
  b.Add(MakeDAMPageNo(0, 40), 0x1001, list);
  SYS_SetEnvironName(ctx, "kept");
  // The bytes are copied after the name is set, so the file's system table carries "kept".
  std::string sysBytes(reinterpret_cast<const char*>(DDM_Open_SystemTable(ctx)), sizeof(SystemTable));
  b.Add(MakeDAMPageNo(0, 41), 0x2001, sysBytes);
  WriteFileBytes(Native("e.tqp"), b.Finish());
  ASSERT_EQ(LoadTqp("e.tqp"), 1);
  // The page is found under the number it had in the file.
  EXPECT_NE(DAM_GetPage(dam(), MakeDAMPageNo(0, 41)), nullptr);
  EXPECT_STREQ(SYS_GetEnvironName(ctx), "kept");
}

TEST_F(TemplateFile, BrokenTemplateLeavesAnEmptyNewDesign) {
  ASSERT_EQ(SaveTqp("b.tqp"), 1);
  std::string f = ReadFileBytes(Native("b.tqp"));
  // Ten bytes off the end leave the last record incomplete while the header still states the full
  // size, which brings the message for a damaged file. The 200 bytes of 'x' further down have no
  // valid header at all and bring the one for a wrong format.
  WriteFileBytes(Native("b.tqp"), f.substr(0, f.size() - 10));
  MsgBoxScript::Expect("ファイルが壊れています.");
  EXPECT_EQ(LoadTqp("b.tqp"), 0);
  EXPECT_NE(DDM_Open_SystemTable(ctx), nullptr) << "initialisation made a new design";
  WriteFileBytes(Native("x.tqp"), std::string(200, 'x'));
  MsgBoxScript::Expect("ファイルの形式が違います.");
  EXPECT_EQ(LoadTqp("x.tqp"), 0);
}

}  // namespace
