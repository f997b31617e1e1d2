// Counts read from a design file or set in an edit copy never make a table
// module read or write past its page.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/rule_table.h"
#include "tests/core/tables/design_tables_fixture.h"

namespace {

// One table module as the tests need it: its functions behind common signatures, and the place of
// the row count in its page. An edit copy instead has its count in the first four bytes, which
// lets the tests treat all the copies as int32_t arrays.
struct TableKind {
  const char* name;
  uint32_t pageCode;
  int (*init)(DDMContext*, int);
  void* (*openCopy)(DDMContext*);
  int (*update)(DDMContext*, const void*);
  size_t pageCountOffset;
  int32_t rows;  // the rows of a new table
};

const TableKind kKinds[] = {
    {"Level", kPageCodeLevelTable, TLV_ModuleInit, DDM_OpenLevelTable, DDM_UpdateLevelTable,
     offsetof(LevelTableHead, levelUseNum), 256},
    {"Aperture", kPageCodeAPSizeTable, TSZ_ModuleInit, DDM_OpenAPSizeTable, DDM_UpdateAPSizeTable,
     offsetof(TszTableHead, useNum), 256},
    {"Hole", kPageCodeHoleTable, THL_ModuleInit, DDM_OpenHoleTable, DDM_UpdateHoleTable,
     offsetof(HoleTableHead, useNum), 128},
    {"DefVia", kPageCodeDefViaTable, TDV_ModuleInit, DDM_OpenDefViaTable, DDM_UpdateDefViaTable,
     offsetof(DefViaTableHead, useNum), 128},
    {"Rule", kPageCodeRuleTable, TRL_ModuleInit, DDM_OpenRuleTable, DDM_UpdateRuleTable,
     offsetof(RuleTableHead, useNum), 10},
};

// GoogleTest finds this function through the namespace of the type and prints the table's name
// instead of the raw bytes of the structure.
void PrintTo(const TableKind& k, std::ostream* os) { *os << k.name; }

struct TableBounds : tolva::test::DesignTables, ::testing::WithParamInterface<TableKind> {
  void* page = nullptr;
  void SetUp() override {
    DesignTables::SetUp();
    ASSERT_EQ(GetParam().init(ctx, 0), 1);
    page = DAM_OpenPage(dam(), kDamTables, GetParam().pageCode);
    ASSERT_NE(page, nullptr);
  }
  // The row count may lie unaligned in the page.
  int32_t pageCount() {
    int32_t v;
    std::memcpy(&v, static_cast<char*>(page) + GetParam().pageCountOffset, sizeof v);
    return v;
  }
  void setPageCount(int32_t v) { std::memcpy(static_cast<char*>(page) + GetParam().pageCountOffset, &v, sizeof v); }
};

TEST_P(TableBounds, ACopyOfABrokenCountHoldsOnlyThePagesRows) {
  // The count is far above the rows of any table here, so a copy that trusted it would read past
  // the page.
  setPageCount(1 << 30);
  auto* copy = static_cast<int32_t*>(GetParam().openCopy(ctx));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy[0], GetParam().rows);
}

TEST_P(TableBounds, AWriteBackOfAnOversizedCountIsClampedToThePage) {
  auto* copy = static_cast<int32_t*>(GetParam().openCopy(ctx));
  ASSERT_NE(copy, nullptr);
  copy[0] = 1 << 30;
  EXPECT_EQ(GetParam().update(ctx, copy), 1);
  EXPECT_EQ(pageCount(), GetParam().rows);
  // A negative count is raised to zero, just as one that is too large is lowered to the rows of
  // the page.
  copy[0] = -7;
  EXPECT_EQ(GetParam().update(ctx, copy), 1);
  EXPECT_EQ(pageCount(), 0);
}

TEST_P(TableBounds, ATableOfNoRowsGivesNoCopy) {
  // All five maxima are zeroed because the same body runs for all the tables, and each takes its
  // row count from its own maximum.
  sys()->maxLevel = sys()->maxAPSize = sys()->maxHole = sys()->maxDefVia = sys()->maxRule = 0;
  DDMContext* other = DDM_Open(store);
  // SetUp has already made a table with rows. It has to go first, so that the init below creates a
  // new one from the zero maxima.
  DAM_DeletePage(dam(), No(page));
  ASSERT_EQ(GetParam().init(other, 0), 1);
  EXPECT_EQ(GetParam().openCopy(other), nullptr);
  DDM_Close(other);
}

INSTANTIATE_TEST_SUITE_P(AllTables, TableBounds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A design missing one of the tables (a damaged file) reads every row as the
// empty placeholder instead of failing.
TEST(TableBoundsWithoutATable, RowGettersGiveTheEmptyPlaceholder) {
  // Null takes the place of the table, and the getter must still return a record that can be read.
  const TszTblRec* aperture = TSZ_Get_TszTblRec(nullptr, 1);
  ASSERT_NE(aperture, nullptr);
  EXPECT_EQ(aperture->number, 0);
  const DefViaTblRec* defVia = TDV_Get_DefViaTblRec(nullptr, 1);
  ASSERT_NE(defVia, nullptr);
  // The string serves as a block of zero bytes as long as the record, so the whole placeholder is
  // compared and not just its number.
  EXPECT_EQ(std::memcmp(defVia, std::string(sizeof(DefViaTblRec), '\0').data(), sizeof(DefViaTblRec)), 0);
  EXPECT_EQ(TLV_Get_Layer(nullptr, 1), 0);
}
