/*
 * Tests the system table of a new design, first byte by byte at fixed offsets and then through its
 * access functions. Three blocks follow one another, each beginning with its own length: 388 bytes
 * of general data, 12292 of palette and 1878 of grids, 14558 in all. The fixture's byte pointer
 * refers to the table's page itself, so values changed through the setters can be checked at their
 * offsets straight away.
 */
#include "core/tables/system_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/db/store/table_page_list.h"
#include "tests/core/db/store/memory_store.h"

namespace {

struct SystemTableTest : tolva::test::MemoryStore {
  const unsigned char* bytes = nullptr;
  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
    bytes = reinterpret_cast<const unsigned char*>(DDM_Open_SystemTable(ctx));
  }
  // Copying the bytes avoids unaligned reads: the second grid's pitch, for example, lies at 12894
  // + 14 + 2 = 12910, which is not a multiple of 4.
  uint16_t U16(size_t o) const {
    uint16_t v;
    std::memcpy(&v, bytes + o, 2);
    return v;
  }
  int32_t I32(size_t o) const {
    int32_t v;
    std::memcpy(&v, bytes + o, 4);
    return v;
  }
  int16_t I16(size_t o) const { return static_cast<int16_t>(U16(o)); }
};

TEST_F(SystemTableTest, NewTableIsRegisteredOnceAndFoundAgain) {
  ASSERT_NE(bytes, nullptr);
  // The page is 112 bytes larger than the three blocks of the table together.
  EXPECT_EQ(DAM_GetPageSize(dam(), bytes), 112u + 14558);
  EXPECT_EQ(DAM_GetPageCode(bytes), 0x2000u);
  EXPECT_EQ(DDM_Open_TablePageList(ctx)->count, 1);
  // A second context on the same store must find the table already there, so the page list still
  // counts one.
  DDMContext* other = DDM_Open(store);
  EXPECT_EQ(SYS_ModuleInit(other, 0), 1);
  EXPECT_EQ(DDM_Open_SystemTable(other), static_cast<const void*>(bytes));
  EXPECT_EQ(DDM_Open_TablePageList(other)->count, 1);
  DDM_Close(other);
}

TEST_F(SystemTableTest, GeneralPartMatchesItsLayout) {
  EXPECT_EQ(U16(0), 388);
  EXPECT_EQ(U16(2), 10);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 4), "-------");
  // Eleven numbers of four bytes fill offsets 36 to 79, and the zero bytes checked next begin at
  // 80.
  const int32_t maxima[] = {8, 8, 256, 256, 128, 128, 1023, 256, 256, 256, 10};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(I32(36 + 4 * i), maxima[i]) << i;
  for (size_t o = 80; o < 300; ++o) ASSERT_EQ(bytes[o], 0) << o;
  EXPECT_EQ(I32(300), 0);
  EXPECT_EQ(I32(304), 4);
  EXPECT_EQ(I32(316), 4);
  for (size_t o = 320; o < 388; ++o) ASSERT_EQ(bytes[o], 0) << o;
}

TEST_F(SystemTableTest, PaletteMatchesItsLayout) {
  EXPECT_EQ(U16(388), 12292);
  EXPECT_EQ(U16(390), 9);
  // An entry has 12 bytes, starting at 392, with the colour in its last four. Red is the lowest
  // byte: 0x0000FF is pure red, and 0xF0F0A0 has red 160 and blue 240.
  EXPECT_EQ(I32(400 + 12 * 1), 0xF0F0A0);
  EXPECT_EQ(I32(400 + 12 * 5), 0x0000FF);
  EXPECT_EQ(I32(400 + 12 * 15), 0x999999);
  for (int i = 16; i < 1024; ++i) ASSERT_EQ(I32(400 + 12 * i), 0) << i;
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(I32(392 + 12 * i) | I32(396 + 12 * i), 0) << i;
}

TEST_F(SystemTableTest, GridBlockMatchesItsLayout) {
  EXPECT_EQ(U16(12680), 1878);
  EXPECT_EQ(U16(12682), 11);
  EXPECT_EQ(I16(12684), 0);
  struct Group {
    int16_t abs, current, grids[5];
  };
  // The first three groups use three of their five grid places, and -1 fills the rest.
  const Group groups[8] = {{0, 0, {0, 1, 3, -1, -1}}, {0, 2, {0, 2, 4, -1, -1}}, {0, 1, {5, 6, 7, -1, -1}},
                           {3, 4, {0, 1, 2, 3, 4}},   {4, 2, {0, 1, 2, 3, 4}},   {5, 3, {0, 1, 2, 3, 4}},
                           {6, 2, {0, 1, 2, 3, 4}},   {7, 4, {0, 1, 2, 3, 4}}};
  for (int g = 0; g < 8; ++g) {
    // Eight groups of 26 bytes end at 12894, where the sixteen grids of 14 bytes begin. Those end
    // at 13118, where the display grids of 90 bytes begin.
    size_t o = 12686 + 26 * g;
    EXPECT_EQ(I16(o), g);
    EXPECT_EQ(I32(o + 2), 0);
    EXPECT_EQ(I32(o + 6), 0);
    EXPECT_EQ(I16(o + 10), 1);
    EXPECT_EQ(I16(o + 12), groups[g].abs) << g;
    EXPECT_EQ(I16(o + 14), groups[g].current) << g;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(I16(o + 16 + 2 * k), groups[g].grids[k]) << g << "," << k;
  }
  // The first eight grids have their own pitches, and the other eight all start with 254000.
  const int32_t pitches[16] = {254000, 127000, 63500,  50800,  31750,  100000, 50000,  10000,
                               254000, 254000, 254000, 254000, 254000, 254000, 254000, 254000};
  for (int i = 0; i < 16; ++i) {
    size_t o = 12894 + 14 * i;
    EXPECT_EQ(I16(o), i);
    EXPECT_EQ(I32(o + 2), pitches[i]);
    EXPECT_EQ(I32(o + 6), pitches[i]);
    EXPECT_EQ(I16(o + 10), 1);
    EXPECT_EQ(I16(o + 12), i);
  }
  // Display grids: pitch, style, marks and the CP932 names.
  size_t d2 = 13118 + 90 * 2;
  EXPECT_EQ(I32(d2), 254000);
  EXPECT_EQ(I16(d2 + 8), 1);
  // The marks divide the pitch of 254000 into quarters: 63500, 127000 and 190500. The place after
  // the last mark is zero.
  EXPECT_EQ(I32(d2 + 10), 63500);
  EXPECT_EQ(I32(d2 + 14), 127000);
  EXPECT_EQ(I32(d2 + 10 + 8 * 4), 190500);
  EXPECT_EQ(I32(d2 + 10 + 8 * 5), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + d2 + 74), "2540D");
  EXPECT_EQ(I32(13118 + 90 * 7), 10000);
  // The name is the pitch divided by 100: 10000 gives 100, and 254000 above gives 2540 with a D
  // added.
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 13118 + 90 * 7 + 74), "100");
  // Grids without a name of their own are numbered from one, so index 8 is grid 9. A single digit
  // is written as a double-byte character.
  const std::string grid9("\x83\x4f\x83\x8a\x83\x62\x83\x68\x82\x58", 10);  // "グリッド９"
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 13118 + 90 * 8 + 74)), grid9);
  // Two-digit numbers use single-byte digits. They are appended separately because within the same
  // literal the escape \x68 would take them in as further hex digits.
  const std::string grid16 = std::string("\x83\x4f\x83\x8a\x83\x62\x83\x68", 8) + "16";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 13118 + 90 * 15 + 74)), grid16);
  EXPECT_EQ(I32(13118 + 90 * 15 + 10), 127000);
  EXPECT_EQ(SYS_GetGridBlock(ctx), reinterpret_cast<const void*>(bytes + 12680));
}

struct MaxCase {
  uint32_t code;
  int32_t tblMax;
};

TEST_F(SystemTableTest, TableMaximaAnswerByCode) {
  // The upper half of the code matters: 0x2030 gives 256, but 0xFFFF2030 gives 8. Codes without a
  // maximum give 0.
  const MaxCase cases[] = {{0x2030, 256}, {0x2040, 256}, {0x2050, 128}, {0x2060, 128}, {0x2070, 1023},
                           {0x2080, 256}, {0x2090, 256}, {0x20A0, 256}, {0x20B0, 10},  {0xFFFF2020, 8},
                           {0xFFFF2030, 8}, {0x2100, 0},  {0x2000, 0}};
  for (const auto& c : cases) EXPECT_EQ(SYS_GetTblMax(ctx, c.code), c.tblMax) << std::hex << c.code;
}

TEST_F(SystemTableTest, DataMaximaAnswerByCode) {
  EXPECT_EQ(SYS_GetDataMax(ctx, 0x24010), 0);
  auto* t = DDM_Open_SystemTable(ctx);
  for (int i = 0; i < kSysDataKinds; ++i) {
    // Each entry gets a value that contains its index, so a result shows which entry was read:
    // 1008 is entry 8 of the first array, and 2021 is entry 21 of the per-level one.
    t->dataMax[i] = 1000 + i;
    t->dataMaxPerLevel[i] = 2000 + i;
  }
  EXPECT_EQ(SYS_GetDataMax(ctx, 0x3020), 1000);
  EXPECT_EQ(SYS_GetDataMax(ctx, 0x24010), 1008);
  EXPECT_EQ(SYS_GetDataMax(ctx, 0xA5010), 1022);
  // Two codes share entry 5.
  EXPECT_EQ(SYS_GetDataMax(ctx, 0x840B0), 1005);
  EXPECT_EQ(SYS_GetDataMax(ctx, 0x840C0), 1005);
  EXPECT_EQ(SYS_GetDataMax(ctx, 0xA5020), 0);  // rats have no entry
  EXPECT_EQ(SYS_GetDataMaxPerLevel(ctx, 0xA5030), 2021);
  EXPECT_EQ(SYS_GetDataMaxPerLevel(ctx, 0x1234), 0);
}

TEST(SystemTableMissing, MaximaAreZeroWithoutATable) {
  // The init function is not called on this store, so the context finds no system table.
  WPSHandle s = WPS_OpenInMemory(1048576);
  DDMContext* c = DDM_Open(s);
  EXPECT_EQ(SYS_GetTblMax(c, 0x2030), 0);
  EXPECT_EQ(SYS_GetDataMax(c, 0x24010), 0);
  EXPECT_EQ(SYS_GetDataMaxPerLevel(c, 0x24010), 0);
  EXPECT_EQ(SYS_CreatePalette(c), 0u);
  DDM_Close(c);
  WPS_Close(s);
}

TEST_F(SystemTableTest, MethodBitsAreSetOneByOne) {
  EXPECT_EQ(SYS_GetFigPlaneMethod_Offset(ctx), 1);
  EXPECT_EQ(SYS_GetSigPlaneMethod_Offset(ctx), 1);
  EXPECT_EQ(SYS_SetSigPlaneMethod_Offset(ctx, 0), 0);
  EXPECT_EQ(SYS_GetSigPlaneMethod_Offset(ctx), 0);
  EXPECT_EQ(SYS_GetFigPlaneMethod_Offset(ctx), 1);
  // Clearing the signal setting leaves this word at 4. The figure setting is the one kept in its
  // bit 4, as the later change to 8 | 16 shows.
  EXPECT_EQ(I32(304), 4);
  // A nonzero argument counts as on, so 5 is stored and returned as 1.
  EXPECT_EQ(SYS_SetPlaneDrc_OnOff(ctx, 5), 1);
  EXPECT_EQ(SYS_SetPlaneDrc_ShortLineCheck(ctx, 1), 1);
  EXPECT_EQ(I32(304), 4 | 8 | 16);
  EXPECT_EQ(SYS_GetPlaneDrc_OnOff(ctx), 1);
  EXPECT_EQ(SYS_SetFigPlaneMethod_Offset(ctx, 0), 0);
  EXPECT_EQ(I32(304), 8 | 16);
  EXPECT_EQ(SYS_GetPlaneDrc_ShortLineCheck(ctx), 1);
  EXPECT_EQ(SYS_GetFigPlaneMethod_PointMax(ctx), 0);
}

TEST_F(SystemTableTest, EnvironNameIsCutToItsField) {
  EXPECT_EQ(SYS_SetEnvironName(ctx, "board"), reinterpret_cast<const char*>(bytes + 4));
  EXPECT_STREQ(SYS_GetEnvironName(ctx), "board");
  // The default name had seven dashes, so this byte held the last one. A shorter name must clear
  // what remains of the old one.
  EXPECT_EQ(bytes[4 + 6], 0);
  std::string longName(40, 'x');
  SYS_SetEnvironName(ctx, longName.c_str());
  // The field covers offsets 4 to 35, which leaves 31 characters and the closing zero.
  EXPECT_EQ(std::string(SYS_GetEnvironName(ctx)), std::string(31, 'x'));
  EXPECT_EQ(I32(36), 8);  // the next field is intact
  // 30 single bytes and a double-byte character: the character does not fit whole.
  std::string mixed = std::string(30, 'y') + "\x95\x5c";
  // The text has 32 bytes and 31 fit. Cutting there would leave half a character, so the whole
  // character is dropped.
  SYS_SetEnvironName(ctx, mixed.c_str());
  EXPECT_EQ(std::string(SYS_GetEnvironName(ctx)), std::string(30, 'y'));
}

TEST_F(SystemTableTest, PaletteOfANewDesign) {
  // The caller gets a token, not a pointer, and 0 means that no palette was made.
  uint32_t token = SYS_CreatePalette(ctx);
  ASSERT_NE(token, 0u);
  const SysLogPalette* pal = SYS_GetPalette(token);
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(pal->version, 0x300);
  EXPECT_EQ(pal->count, 1024);
  EXPECT_EQ(pal->entries[5].red, 255);
  EXPECT_EQ(pal->entries[5].green, 0);
  EXPECT_EQ(pal->entries[5].blue, 0);
  EXPECT_EQ(pal->entries[1].red, 160);
  EXPECT_EQ(pal->entries[1].blue, 240);
  for (int i = 16; i < 1024; ++i) ASSERT_EQ(pal->entries[i].red | pal->entries[i].green | pal->entries[i].blue, 0);
  uint32_t second = SYS_CreatePalette(ctx);
  EXPECT_NE(second, token);
  EXPECT_EQ(SYS_DeletePalette(second), 1);
  // After deletion the token is no longer valid: a lookup gives null, and a second deletion gives
  // 0.
  EXPECT_EQ(SYS_DeletePalette(token), 1);
  EXPECT_EQ(SYS_GetPalette(token), nullptr);
  EXPECT_EQ(SYS_DeletePalette(token), 0);
}

}  // namespace
