// The class pages of the figure, text, via and plane kinds: made once with
// their defaults, byte for byte, registered and found again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/via_kind.h"
#include "core/db/planes/plane_class.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/table_page_list.h"
#include "tests/core/db/store/memory_store.h"

namespace {

// The readers take byte offsets into the page data instead of overlaying a struct, because some
// fields sit off their natural alignment, such as the 32-bit word at 46 and the double at 20.
struct ClassPages : tolva::test::MemoryStore {
  const char* Data(DataPH* h) { return static_cast<const char*>(DAM_GetPageData(h)); }
  int32_t I32(DataPH* h, size_t at) { return RecGet<int32_t>(Data(h), at); }
  int16_t I16(DataPH* h, size_t at) { return RecGet<int16_t>(Data(h), at); }
  double F64(DataPH* h, size_t at) { return RecGet<double>(Data(h), at); }
  // Counts by page code, not by pointer, so a duplicate page of the same kind would show as 2.
  // List entries that resolve to no page are skipped.
  int32_t Listed(uint32_t code) {
    TablePageList* list = DDM_Open_TablePageList(ctx);
    int32_t n = 0;
    for (int32_t i = 0; i < DDM_TablePageList_Count(list); ++i) {
      DataPH* p = dAM_GetPage(dam(), TablePageListEntries(list)[i]);
      if (p && p->dataCode == code) ++n;
    }
    return n;
  }
};

// The byte count covers the data only; the page size checked below is this plus the kDataPHBytes
// header.
struct ModuleCase {
  const char* name;
  int (*init)(DDMContext*);
  DataPH* (*get)();
  uint32_t code;
  uint32_t dataBytes;
};

// The getters take no context, so what they return outlives the init call and is shared between
// contexts. Running the init again through another context must leave that pointer as it was and
// add no entry to the table page list.
TEST_F(ClassPages, EachIsMadeOnceRegisteredAndCached) {
  const ModuleCase cases[] = {
      {"PDL", PDL_ModuleInit, PDL_Get_PdlClass, 0x2310, 86},
      {"PZL", PZL_ModuleInit, PZL_Get_PzlClass, 0x2380, 4},
      {"PZB", PZB_ModuleInit, PZB_Get_PzbClass, 0x2330, 628},
      {"PZT", PZT_ModuleInit, PZT_GetPZTClass, 0x2390, 12},
      {"PDT", PDT_ModuleInit, PDT_GetPDTClass, 0x23A0, 52},
      {"PDV", PDV_ModuleInit, PDV_Get_PdvClass, 0x2300, 32},
      {"PDS", PDS_ModuleInit, PDS_Get_PdsClass, 0x23B0, 4358},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An assertion that stops the test, since the lines below dereference the page that this call
    // provides.
    ASSERT_EQ(c.init(ctx), 1);
    DataPH* h = c.get();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->dataCode, c.code);
    EXPECT_EQ(h->pageSize, kDataPHBytes + c.dataBytes);
    EXPECT_EQ(DAM_GetDamCode(h->pageNo), 0u);
    // A second design context finds the same page rather than making one.
    DDMContext* other = DDM_Open(store);
    ASSERT_EQ(c.init(other), 1);
    EXPECT_EQ(c.get(), h);
    DDM_Close(other);
    EXPECT_EQ(Listed(c.code), 1);
  }
  // Looking a page up through the context must agree with the cached pointer that the loop left
  // behind.
  EXPECT_EQ(DDM_Open_PDSCommon(ctx), PDS_Get_PdsClass());
  EXPECT_EQ(DDM_Open_PzbClass(ctx), PZB_Get_PzbClass());
}

// The Open calls only look up: with no init run on this store they return null and do not create
// the page, so callers have to handle null.
TEST_F(ClassPages, PdsCommonIsMissingUntilMade) {
  EXPECT_EQ(DDM_Open_PDSCommon(ctx), nullptr);
  EXPECT_EQ(DDM_Open_PztClass(ctx), nullptr);
}

TEST_F(ClassPages, FigureLineDefaults) {
  PDL_ModuleInit(ctx);
  DataPH* h = PDL_Get_PdlClass();
  // Pairs of byte offset and expected word. The word offsets jump from 40 to 46 because a 16-bit
  // value sits at 44, and the last word at 82 ends the 86 data bytes.
  std::vector<std::pair<size_t, int32_t>> words = {{0, 1},  {4, 100000}, {8, 100000}, {12, 1000000}, {16, 100000},
                                                  {20, 0}, {24, 0},      {28, 0},      {32, 0},       {36, 0},
                                                  {40, 0}, {46, 1},      {50, 1000000}, {82, 0}};
  for (auto [at, v] : words) EXPECT_EQ(I32(h, at), v) << at;
  EXPECT_EQ(I16(h, 44), 23);
  for (size_t at = 54; at < 82; ++at) EXPECT_EQ(Data(h)[at], 0) << at;
}

TEST_F(ClassPages, PlaneDefaultsWithUnalignedDoublesAndTheirText) {
  PZB_ModuleInit(ctx);
  DataPH* h = PZB_Get_PzbClass();
  EXPECT_EQ(I32(h, 0), 1);
  EXPECT_EQ(I32(h, 4), 0);
  EXPECT_EQ(I32(h, 8), 100000);
  EXPECT_EQ(I32(h, 12), 100000);
  EXPECT_EQ(I32(h, 16), 0);
  // Exact comparison is right here: the doubles are stored constants read back, with no arithmetic
  // to round them.
  EXPECT_EQ(F64(h, 20), 0.3);
  EXPECT_EQ(F64(h, 28), 0.3);
  EXPECT_EQ(F64(h, 36), 0.5);
  EXPECT_EQ(F64(h, 44), 0.5);
  EXPECT_EQ(F64(h, 52), -1.0);
  // Written as bytes so that the check does not depend on the encoding of this source file. The
  // array is 9 bytes with its terminator, so the zero fill is checked from 69 up to 91.
  const unsigned char name[] = {0x90, 0xDD, 0x92, 0xE8, 0x82, 0xC8, 0x82, 0xB5, 0};  // 設定なし
  EXPECT_EQ(std::memcmp(Data(h) + 60, name, sizeof name), 0);
  for (size_t at = 60 + sizeof name; at < 92; ++at) EXPECT_EQ(Data(h)[at], 0) << at;
  EXPECT_EQ(F64(h, 96), 5.0);
  for (size_t at = 104; at < 628; ++at) EXPECT_EQ(Data(h)[at], 0) << at;
}

TEST_F(ClassPages, TextClassStartsFromThePlaneTextClass) {
  PZT_ModuleInit(ctx);
  DataPH* pzt = PZT_GetPZTClass();
  EXPECT_EQ(I32(pzt, 0), 1);
  EXPECT_EQ(I32(pzt, 4), 200000);
  EXPECT_EQ(I32(pzt, 8), 0);
  // Must happen before PDT_ModuleInit, which reads this page. The value differs from the default
  // 0, so finding it at offset 4 of the text class proves a copy and not a constant.
  RecPut<int32_t>(DAM_GetPageData(pzt), 8, 0x305);  // a design's own setting
  PDT_ModuleInit(ctx);
  DataPH* h = PDT_GetPDTClass();
  EXPECT_EQ(I32(h, 0), 1);
  EXPECT_EQ(I32(h, 4), 0x305);
  EXPECT_EQ(I32(h, 8), 200000);
  // Two groups of five words with the same defaults, at 12 to 31 and 32 to 51, which fill the page
  // to its 52 bytes.
  for (size_t g : {12u, 32u}) {
    EXPECT_EQ(I32(h, g), 4);
    EXPECT_EQ(I32(h, g + 4), 0);
    EXPECT_EQ(I32(h, g + 8), 0);
    EXPECT_EQ(I32(h, g + 12), 0);
    EXPECT_EQ(I32(h, g + 16), 200000);
  }
  PZL_ModuleInit(ctx);
  EXPECT_EQ(I32(PZL_Get_PzlClass(), 0), 1);
}

TEST_F(ClassPages, ViaDefaultsAndThePinHeight) {
  PDV_ModuleInit(ctx);
  DataPH* h = PDV_Get_PdvClass();
  const unsigned char want[32] = {1, 0, 0, 0, '*', 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0,
                                  0x30, 0xE0, 0x03, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x86, 0x01, 0};
  EXPECT_EQ(std::memcmp(Data(h), want, sizeof want), 0);
  EXPECT_EQ(PDV_Get_PinHeight(h), 100000);
  EXPECT_EQ(PDV_Set_PinHeight(h, 150000), 150000);
  EXPECT_EQ(PDV_Get_PinHeight(h), 150000);
  // Initialising a page already in use overwrites it: the height of 150000 set above is gone and
  // all 32 bytes match the defaults again.
  EXPECT_EQ(PDV_CommonInit(h), 1);
  EXPECT_EQ(std::memcmp(Data(h), want, sizeof want), 0);
}

TEST_F(ClassPages, CommonSettingsDefaults) {
  PDS_ModuleInit(ctx);
  DataPH* h = PDS_Get_PdsClass();
  // The expected page starts as all zeros and gets only the nonzero defaults, so a stray value
  // anywhere in the 4358 bytes fails the comparison.
  std::vector<unsigned char> want(4358, 0);
  // Five 16-bit values fill 2602 to 2611, directly before the words that start at 2612.
  for (int i = 0; i < 5; ++i) RecPut<int16_t>(want.data(), 2602 + 2 * i, 25);
  for (size_t at : {2612u, 2616u, 2620u, 2624u}) RecPut<int32_t>(want.data(), at, 1);
  RecPut<int32_t>(want.data(), 2628, 129);
  RecPut<int32_t>(want.data(), 4194, 1);
  EXPECT_EQ(std::memcmp(Data(h), want.data(), want.size()), 0);
}

}  // namespace
