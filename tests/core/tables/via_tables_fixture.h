// A design in a memory store with the tables the via, line and work-list
// modules read: the system table and display modes through their modules,
// and hand-built level, aperture-size, hole and defined-via pages laid out as
// those tables store them, so each test sets exactly the rows it needs. The
// level and aperture-size modules open those pages, and the modules under
// test are initialised on top, with TablesUp().
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "core/tables/aperture_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/db/store/table_page_list.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "core/tables/work_list.h"
#include "tests/core/db/store/memory_store.h"

namespace tables2_test {

template <typename T>
void Put(void* p, size_t offset, T v) {
  std::memcpy(static_cast<char*>(p) + offset, &v, sizeof v);
}
template <typename T>
T Get(const void* p, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(p) + offset, sizeof v);
  return v;
}

struct DesignTables : tolva::test::MemoryStore {
  char* levels = nullptr;  // level page data
  char* apSizes = nullptr;
  char* holes = nullptr;
  char* defVias = nullptr;
  int32_t levelCount = 16;
  int32_t apCount = 256;

  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(WIN_ModuleInit(ctx, 0), 1);
  }

  char* NewTable(uint32_t code, uint32_t bytes) {
    char* p = static_cast<char*>(DAM_CreatePage(dam(), 0, code, bytes));
    DDM_TablePageList_Add(ctx, p);
    return p;
  }

  // The aperture-size page with rows 1..n numbered, all sizes 0.
  void MakeApertures(int32_t n) {
    apCount = n;
    apSizes = NewTable(0x2040, uint32_t(n) * 80 + 92);
    Put<int32_t>(apSizes, 4, n);
    Put<int32_t>(apSizes, 8, n);
    for (int32_t k = 1; k <= n; ++k) Put<int32_t>(Aperture(k), 0, k);
  }
  char* Aperture(int32_t k) { return apSizes + 12 + size_t(k) * 80; }
  void SetAperture(int32_t k, int32_t x, int32_t y, uint16_t shape = 0, uint32_t flags = 0) {
    Put<int32_t>(Aperture(k), 16, x);
    Put<int32_t>(Aperture(k), 20, y);
    Put<uint16_t>(Aperture(k), 14, shape);
    Put<uint32_t>(Aperture(k), 8, flags);
  }

  // The level page: levels 1..count, layer 0, data type 2, colour 4.
  void MakeLevels(int32_t count) {
    levelCount = count;
    levels = NewTable(0x2030, 256 * 66 + 162564);
    Put<int32_t>(levels, 10, count);
    for (int32_t k = 1; k <= count; ++k) SetLevel(k, 0, 2, 4);
  }
  char* Level(int32_t k) { return levels + 162498 + size_t(k) * 66; }
  void SetLevel(int32_t k, int16_t layer, uint32_t dataType, int16_t colour = 4) {
    Put<int16_t>(Level(k), 0, static_cast<int16_t>(k));
    Put<int16_t>(Level(k), 10, layer);
    Put<uint32_t>(Level(k), 20, dataType);
    Put<int16_t>(Level(k), 18, colour);
  }
  void SetLevelName(int32_t k, const char* name) { std::strcpy(Level(k) + 34, name); }
  void SetNegative(int32_t k) { Put<uint32_t>(Level(k), 24, 1); }
  void Hide(int32_t k) { Put<uint16_t>(Level(k), 16, 0x8000); }
  int32_t ViaLayerOf(int32_t k) { return Get<int32_t>(Level(k), 12); }

  void MakeHoles(int32_t n) {
    holes = NewTable(0x2050, uint32_t(n) * 48 + 60);
    Put<int32_t>(holes, 4, n);
    for (int32_t k = 1; k <= n; ++k) Put<int32_t>(holes + 12 + size_t(k) * 48, 0, k);
  }
  void SetHole(int32_t k, int32_t x, int32_t y, uint16_t from, uint16_t to) {
    char* row = holes + 12 + size_t(k) * 48;
    Put<int32_t>(row, 24, x);
    Put<int32_t>(row, 28, y);
    Put<uint16_t>(row, 14, from);
    Put<uint16_t>(row, 16, to);
  }

  void MakeDefVias(int32_t n, int32_t use) {
    defVias = NewTable(0x2060, uint32_t(n) * 426 + 788);
    Put<int32_t>(defVias, 4, use);
    Put<int32_t>(defVias, 8, n);
    for (int32_t k = 1; k <= n; ++k) Put<int32_t>(defVias + 358 + size_t(k) * 426, 0, k);
  }
  void SetDefViaApt(int32_t n, int32_t g, int32_t kind, int32_t apt) {
    Put<int32_t>(defVias + 358 + size_t(n) * 426, 138 + 16 * size_t(g) + 4 * size_t(kind), apt);
  }
  void NameDefViaLevel(int32_t g, const char* name) { std::strcpy(defVias + 54 + 18 * size_t(g), name); }

  // The neighbour pages as given (apertures and levels made when missing),
  // their modules, then the modules under test.
  void TablesUp() {
    if (!apSizes) MakeApertures(256);
    if (!levels) MakeLevels(16);
    ASSERT_EQ(TLV_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TSZ_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TLL_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TTL_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TPL_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TVT_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(WRK_ModuleInit(ctx, 0), 1);
  }

  void* Vias() { return DDM_Open_ViaTable(ctx); }
  QNViaTblRec* Via(int32_t k) { return TVT_Get_QNViaTblRec(Vias(), k); }
};

}  // namespace tables2_test
