/*
 * Checks the environment table, the one 4096-byte page in which a design keeps its display and
 * editing settings. ENV_Initialize makes the page with its defaults or, when it is there already,
 * resets the fields that belong to a single run and keeps the user's. Opening never makes one, but
 * it does enlarge a page that is too short. The setters and getters then work on that page, some
 * through the table and some through the context, and each group of setters has its own kind of
 * return value. Many fields are read by byte offset, because the stored layout has to stay fixed.
 */
#include "core/db/pages/environ_lookup.h"
#include "core/tables/system_table.h"
#include "core/db/pages/environ_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/table_page_find_internal.h"
#include "core/db/store/table_page_list.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/db/pages/design_fixture.h"

namespace {

using tolva::test::NewEnvTable;

using Environ = tolva::test::DesignFixture;

TEST_F(Environ, NewDesignHasTheDefaultsAtTheirOffsets) {
  EnvironTable* env = NewEnvTable(ctx);
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(+env->header.dataCode, kPageCodeEnvironTable);
  EXPECT_EQ(+env->header.pageSize, 4096u);
  // Offsets count from the start of the page header, which takes 112 bytes, so this is byte 4 of
  // the data. At() copies the bytes out, so fields need not be aligned; the double at 124 is not a
  // multiple of 8.
  EXPECT_EQ(At<int32_t>(env, 116), 25);
  EXPECT_EQ(At<double>(env, 124), 1.0);
  EXPECT_EQ(At<int32_t>(env, 152), 45);
  EXPECT_EQ(At<int16_t>(env, 514), 1);
  EXPECT_EQ(At<int16_t>(env, 516), 1);
  EXPECT_EQ(At<int32_t>(env, 518), 1000);
  EXPECT_STREQ(reinterpret_cast<char*>(env) + 522, "c:\\tolva\\Pcb\\");
  EXPECT_STREQ(reinterpret_cast<char*>(env) + 1042, "c:\\tolva\\Parts\\");
  EXPECT_STREQ(reinterpret_cast<char*>(env) + 1302, "*.plb");
  EXPECT_STREQ(reinterpret_cast<char*>(env) + 2180, "c:\\tolva\\Template\\");
  EXPECT_STREQ(reinterpret_cast<char*>(env) + 172, ENV_GetBinPath());
  EXPECT_EQ(At<int16_t>(env, 1566), 1);
  EXPECT_EQ(At<int32_t>(env, 1576), 5);
  EXPECT_EQ(At<int32_t>(env, 1580), 3);
  EXPECT_EQ(At<int32_t>(env, 1584), 200000);
  EXPECT_EQ(At<int32_t>(env, 2708), 200000);
  EXPECT_EQ(At<int32_t>(env, 2712), 100000);
  EXPECT_EQ(At<int32_t>(env, 2760), 1);
  EXPECT_EQ(At<int32_t>(env, 3050), 1);
  EXPECT_EQ(At<int32_t>(env, 3102), 10000);
  const int32_t limits[11][2] = {{2500000, 100},  {2500000, 100},   {2500000, 100}, {2500000, 100},
                                 {9999900, 1000}, {150000000, 1000}, {200000000, 1000}, {9999900, 1000},
                                 {1500000, 1000}, {5000000, 100},   {5000000, 100}};
  for (int i = 0; i < 11; ++i) {
    // Each limit is a pair of 4-byte numbers, the maximum and then the minimum, so row 8 lies at
    // 1732 and 1736 with 1500000 and 1000.
    EXPECT_EQ(At<int32_t>(env, 1668 + 8 * i), limits[i][0]) << i;
    EXPECT_EQ(At<int32_t>(env, 1672 + 8 * i), limits[i][1]) << i;
  }
  // Fields owned by other modules and the reserved bytes start at zero.
  for (int off : {112, 120, 1562, 1568, 1600, 2704, 2724, 2728, 3062, 3066, 3070, 3078, 3106, 3196, 3212, 3216,
                  3220})
    EXPECT_EQ(At<int32_t>(env, off), 0) << off;
}

TEST_F(Environ, TableIsRegisteredOnceAndFoundAgainByAnotherContext) {
  EnvironTable* env = NewEnvTable(ctx);
  EXPECT_EQ(DDM_Open_EnvironTable(ctx), env);
  Reopen();
  EXPECT_EQ(DDM_Open_EnvironTable(ctx), env);
  EXPECT_EQ(ENV_Initialize(ctx), 1);
  EXPECT_EQ(ENV_Of(ctx), env);
  // The second initialisation must find the listed page; adding another would raise the count to
  // 2.
  EXPECT_EQ(DDM_TablePageList_Count(DDM_Open_TablePageList(ctx)), 1);
}

TEST_F(Environ, DesignWithoutTableOpensNothing) {
  EXPECT_EQ(DDM_Open_EnvironTable(ctx), nullptr);
  // A failed open must leave the cache slot empty, so that a table made later can still be found.
  EXPECT_EQ(DDM_GetCachedPage(ctx, kDdmEnvironTable), nullptr);
}

// Fields tied to a single run go back to zero when a stored design is initialised, while ratsDisp
// keeps the user's 0 although a new table starts with 1. The two name heights are replaced only
// when they are 0, which counts as not set: 0 becomes 200000, but 150000 stays.
TEST_F(Environ, InitializeResetsTheRunFieldsOfAStoredTable) {
  EnvironTable* env = NewEnvTable(ctx);
  env->pinNameDisp = 1;
  env->scaleManualChange = 1;
  env->winZoom = 7;
  env->edgeCatchMode = 1;
  env->edgeLeadinInvalid = 1;
  env->osClass = 5;
  env->searchCursor[3] = {1234, 9};
  env->assignNameHeight = 0;
  env->pinNameHeight = 0;
  env->ratsDisp = 0;  // a user's own setting stays
  // env is still used after this, because the store keeps its pages at the same address when only
  // the context is opened again.
  Reopen();
  ASSERT_EQ(ENV_Initialize(ctx), 1);
  EXPECT_EQ(+env->pinNameDisp, 0);
  EXPECT_EQ(+env->scaleManualChange, 0);
  EXPECT_EQ(+env->winZoom, 0);
  EXPECT_EQ(+env->edgeCatchMode, 0);
  EXPECT_EQ(+env->edgeLeadinInvalid, 0);
  EXPECT_EQ(+env->osClass, 0);
  EXPECT_EQ(+env->searchCursor[3].page, 0u);
  EXPECT_EQ(+env->searchCursor[3].index, 0);
  EXPECT_EQ(+env->assignNameHeight, 200000);
  EXPECT_EQ(+env->pinNameHeight, 100000);
  EXPECT_EQ(+env->ratsDisp, 0);

  env->assignNameHeight = 150000;
  env->pinNameHeight = 70000;
  ASSERT_EQ(ENV_Initialize(ctx), 1);
  EXPECT_EQ(+env->assignNameHeight, 150000);
  EXPECT_EQ(+env->pinNameHeight, 70000);
}

TEST_F(Environ, ShortTableFromAnOlderFileIsGrownBeforeUse) {
  // 1000 data bytes and the 112-byte header make 1112, well short of 4096. The page must also be
  // added to the table page list, since opening looks it up there.
  void* data = DAM_CreatePage(ctx->dam, kDamTables, kPageCodeEnvironTable, 1000);
  static_cast<char*>(data)[4] = 42;  // default rate, kept
  ASSERT_GT(DDM_TablePageList_Add(ctx, data), 0);
  // The table is reached through the returned pointer and no longer through data, as growing may
  // put the page elsewhere. Old bytes are carried over, and a field beyond them reads as zero.
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(+env->header.pageSize, 4096u);
  EXPECT_EQ(+env->defRate, 42);
  EXPECT_EQ(+env->netNameGamenDisp, 0);
}

TEST_F(Environ, FullStoreGivesZeroAfterTheStoresMessage) {
  DDM_Close(ctx);
  WPS_Close(store);
  // Only 1024 bytes follow the store's header, so the 4096-byte table cannot be made.
  store = WPS_OpenInMemory(kWpsHeaderBytes + 1024);
  ctx = DDM_Open(store);
  tolva::test::MsgBoxScript::AllowAll();
  EXPECT_EQ(ENV_Initialize(ctx), 0);
  EXPECT_FALSE(tolva::test::MsgBoxScript::Shown().empty());
}

// What each setter returns, in the groups the callers rely on.
struct SetterCase {
  const char* name;
  // Both functions give an int64_t, so numbers, points and addresses can share one comparison. The
  // expected value is a function too because the text setters must return an address inside the
  // table, known only once it exists.
  std::function<int64_t(EnvironTable*, DDMContext*)> set;
  std::function<int64_t(EnvironTable*)> expected;
};

// Packs both coordinates into one number, so a single comparison covers the pair. FmtXY has to be
// at least 8 bytes for the copy to stay inside it.
int64_t Word(FmtXY p) {
  int64_t v;
  std::memcpy(&v, &p, 8);
  return v;
}

// Callers depend on which value comes back: the previous one, the new one, 1, or the address of
// the stored text. The test values differ from the defaults so that the first two cannot be
// confused: LockAngle is set to 30 and returns 45, while TextHeight is set to 123 and returns 123.
TEST_F(Environ, SettersReturnWhatTheirGroupPromises) {
  EnvironTable* env = NewEnvTable(ctx);
  const FmtXY jump{900, 100};
  // All cases run on the same table and leave their values behind, which the reads after the loop
  // use. Zoom is multiplied by 10 before it becomes an integer, so 1.0 is compared as 10 and the
  // newly set 2.5 would show as 25.
  const SetterCase cases[] = {
      // The previous value.
      {"LockAngle", [](EnvironTable* e, DDMContext*) { return ENV_SetLockAngle(e, 30); }, [](EnvironTable*) { return 45; }},
      {"DefRate", [](EnvironTable* e, DDMContext*) { return ENV_SetDefRate(e, 50); }, [](EnvironTable*) { return 25; }},
      {"LineLenMin", [](EnvironTable* e, DDMContext*) { return ENV_SetLineLenMin(e, 5); }, [](EnvironTable*) { return 1000; }},
      {"Layers", [](EnvironTable* e, DDMContext*) { return ENV_SetLayers(e, 4); }, [](EnvironTable*) { return 1; }},
      {"Center", [](EnvironTable* e, DDMContext*) { return Word(ENV_SetCenter(e, {5, -6})); },
       [](EnvironTable*) { return Word({0, 0}); }},
      {"Zoom", [](EnvironTable* e, DDMContext*) { return int64_t(ENV_SetZoom(e, 2.5) * 10); }, [](EnvironTable*) { return 10; }},
      {"ViewMode", [](EnvironTable*, DDMContext* c) { return ENV_SetViewMode(c, 2); }, [](EnvironTable*) { return 0; }},
      {"HaichiIchiran", [](EnvironTable*, DDMContext* c) { return ENV_SetHaichiIchiran(c, 0); }, [](EnvironTable*) { return 1; }},
      {"EdgeLeadinInvalid", [](EnvironTable* e, DDMContext*) { return ENV_SetEdgeLeadinInvalid(e, 1); },
       [](EnvironTable*) { return 0; }},
      // The new value.
      {"TextHeight", [](EnvironTable* e, DDMContext*) { return ENV_SetTextHeight(e, 123); }, [](EnvironTable*) { return 123; }},
      {"RatsDisp", [](EnvironTable* e, DDMContext*) { return ENV_SetRatsDisp(e, 0); }, [](EnvironTable*) { return 0; }},
      {"FontGap", [](EnvironTable* e, DDMContext*) { return ENV_SetFontGap(e, 7); }, [](EnvironTable*) { return 7; }},
      {"PinNameHeight", [](EnvironTable*, DDMContext* c) { return ENV_SetPinNameHeight(c, 80000); },
       [](EnvironTable*) { return 80000; }},
      {"SizeLimit", [](EnvironTable* e, DDMContext*) { return Word({ENV_SetSizeLimit(e, 9, 7, 3).max, ENV_SetSizeLimit(e, 9, 7, 3).min}); },
       [](EnvironTable*) { return Word({7, 3}); }},
      // 1.
      {"CsrJmpXY", [&](EnvironTable*, DDMContext* c) { return ENV_SetCsrJmpXY(c, &jump); }, [](EnvironTable*) { return 1; }},
      {"LevelCororKeep", [](EnvironTable*, DDMContext* c) { return ENV_SetLevelCororKeep(c, 1); }, [](EnvironTable*) { return 1; }},
      {"NetNameGamenDisp", [](EnvironTable*, DDMContext* c) { return ENV_SetNetNameGamenDisp(c, 4); },
       [](EnvironTable*) { return 1; }},
      {"EdgeCatchMode", [](EnvironTable* e, DDMContext*) { return ENV_SetEdgeCatchMode(e, 3); }, [](EnvironTable*) { return 1; }},
      // The stored text's address.
      {"PCBname", [](EnvironTable* e, DDMContext*) { return reinterpret_cast<int64_t>(ENV_SetPCBname(e, "BOARD")); },
       [](EnvironTable* e) { return reinterpret_cast<int64_t>(reinterpret_cast<char*>(e) + 433); }},
      {"PLBfilename", [](EnvironTable* e, DDMContext*) { return reinterpret_cast<int64_t>(ENV_SetPLBfilename(e, "*.chi")); },
       [](EnvironTable* e) { return reinterpret_cast<int64_t>(reinterpret_cast<char*>(e) + 1302); }},
  };
  // The expected functions use only constants, jump and the table's address, so it does not matter
  // which side the macro evaluates first.
  for (const auto& c : cases) EXPECT_EQ(c.set(env, ctx), c.expected(env)) << c.name;
  EXPECT_EQ(Word(ENV_GetCsrJmpXY(ctx)), Word(jump));
  EXPECT_EQ(ENV_GetLockAngle(env), 30);
  EXPECT_EQ(ENV_GetZoom(env), 2.5);
  EXPECT_EQ(ENV_GetNetNameGamenDisp(ctx), 4);
  EXPECT_STREQ(ENV_GetPCBname(env), "BOARD");
}

TEST_F(Environ, PinNumberCountsIn16Bits) {
  EnvironTable* env = NewEnvTable(ctx);
  EXPECT_EQ(ENV_SetPinNo(env, 32767), 32767);
  // The field is a 16-bit signed number, so one more than 32767 wraps to -32768 and one less wraps
  // back. The neighbouring bytes must not take a carry.
  EXPECT_EQ(ENV_IncPinNo(env), -32768);
  EXPECT_EQ(ENV_DecPinNo(env), 32767);
  EXPECT_EQ(At<int16_t>(env, 1566), 32767);
}

TEST_F(Environ, DiskCheckSettingsHaveDefaultsWithAndWithoutATable) {
  EXPECT_EQ(ENV_GetHDCheckSize(ctx), 30);
  EXPECT_EQ(ENV_GetHDCheckTime(ctx), 10);
  EXPECT_EQ(ENV_IsHDCheckManual(ctx), 0);
  EXPECT_EQ(ENV_GetDispLevelIgnoreMode(ctx), 0);
  // Without a table nothing can be stored, and the setter says so by returning the value negated:
  // 50 gives -50. The getter still answers 30 afterwards.
  EXPECT_EQ(ENV_SetHDCheckSize(ctx, 50), -50);
  EXPECT_EQ(ENV_SetDispLevelIgnoreMode(ctx, 2), -2);

  EnvironTable* env = NewEnvTable(ctx);
  EXPECT_EQ(At<int32_t>(env, 2724), 0);
  EXPECT_EQ(ENV_GetHDCheckSize(ctx), 30);
  // A stored 0 means not set, so the first read also writes the default into the table: offset
  // 2724 goes from 0 to 30.
  EXPECT_EQ(At<int32_t>(env, 2724), 30);
  EXPECT_EQ(ENV_GetHDCheckTime(ctx), 10);
  EXPECT_EQ(At<int32_t>(env, 2728), 10);
  EXPECT_EQ(ENV_SetHDCheckSize(ctx, 50), 50);
  EXPECT_EQ(ENV_GetHDCheckSize(ctx), 50);
  EXPECT_EQ(ENV_SetDispLevelIgnoreMode(ctx, 1), 1);
  EXPECT_EQ(ENV_GetDispLevelIgnoreMode(ctx), 1);
}

TEST_F(Environ, DesignTextsKeepAtMost15BytesAndNeverHalfACharacter) {
  EnvironTable* env = NewEnvTable(ctx);
  EXPECT_STREQ(ENV_SetComment(env, "0123456789ABCDEFGHIJ"), "0123456789ABCDE");
  EXPECT_EQ(+env->designer[15], '\0');
  // 14 bytes and a double-byte character that would need bytes 15 and 16.
  std::string sjis = "01234567890123\x95\x5C";
  // The lead byte \x95 would be byte 15 and still fit, but its second byte would not. Both are
  // dropped, leaving 14 bytes, since a lead byte alone would join with whatever follows it.
  EXPECT_STREQ(ENV_SetDesigner(env, sjis.c_str()), "01234567890123");
  EXPECT_STREQ(ENV_SetZuban(env, nullptr), "");
}

TEST_F(Environ, SearchCursorsSitAtTheirOffsetsAndAreClearedTogether) {
  EnvironTable* env = NewEnvTable(ctx);
  EnvSearchCursor* (*getters[])(EnvironTable*) = {
      ENV_GetPdlSearchPointer, ENV_GetPdvSearchPointer, ENV_GetPdfVSearchPointer, ENV_GetPdfPSearchPointer,
      ENV_GetPdtSearchPointer, ENV_GetPdpSearchPointer, ENV_GetPdppinSearchPointer, ENV_GetPzbSearchPointer};
  for (int i = 0; i < 8; ++i) {
    EnvSearchCursor* c = getters[i](env);
    // The eight cursors lie side by side, 8 bytes each, from 1604 up to 1668, where the size
    // limits begin. Each gets its own non-zero page number, so the check after clearing proves
    // that every one was reached.
    EXPECT_EQ(reinterpret_cast<char*>(c) - reinterpret_cast<char*>(env), 1604 + 8 * i);
    *c = {static_cast<DAMPageNo>(100 + i), i};
  }
  EXPECT_EQ(ENV_ClearSerchPointer(env), 1);
  for (auto* get : getters) EXPECT_EQ(get(env)->page, 0u);
}

TEST_F(Environ, SizeLimitsOutsideTheTableAreRefused) {
  EnvironTable* env = NewEnvTable(ctx);
  // Rows run from 0 to 10. Index 11 or -1 must be refused with a maximum of 0, as row 11 would
  // fall on the bytes just after the limits.
  EXPECT_EQ(ENV_SetSizeLimit(env, 11, 1, 1).max, 0);
  EXPECT_EQ(ENV_GetSizeLimit(env, -1).max, 0);
  EXPECT_EQ(ENV_GetSizeLimit(env, 8).max, 1500000);
  EXPECT_EQ(ENV_GetSizeLimit(env, 8).min, 1000);
}

}  // namespace

namespace {

TEST_F(Environ, EachInitialisationGivesBackThePreviousPalette) {
  // Palettes belong to the system module, so it has to be set up before the table asks for one.
  ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
  EnvironTable* env = tolva::test::NewEnvTable(ctx);
  // The token is copied out because the next initialisation replaces it in the table.
  uint32_t first = env->paletteToken;
  ASSERT_NE(SYS_GetPalette(first), nullptr);
  ASSERT_EQ(ENV_Initialize(ctx), 1);
  ASSERT_EQ(ENV_Initialize(ctx), 1);
  EXPECT_EQ(SYS_GetPalette(first), nullptr) << "a load, template or pack must not pile up palettes";
  // The new token is read from the table again, since the one the test saved now names a released
  // palette.
  EXPECT_NE(SYS_GetPalette(ENV_Of(DDM_SessionContext())->paletteToken), nullptr);
}

}  // namespace
