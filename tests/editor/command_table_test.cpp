// The command table as the top of the editor assembles it, reached the way
// the shell reaches it: through its declaration and the lookups.
#include <gtest/gtest.h>

#include "editor/shell/func_engine.h"
#include "editor/shell/func_table.h"

namespace {

TEST(FuncTableTest, EngineRowsAndLookups) {
  struct Row {
    int funcNo;
    const char* name;
    FuncHandler handler;
  } rows[] = {{0, "レスポンス待ち", CMD_ResponseWait},
              {1, "ルートアプリ", CMD_RootApp},
              {2, "メニュー選択", CMD_MenuSelect}};
  for (const Row& r : rows) {
    const FuncTblRec* row = FUNC_FindByNo(r.funcNo);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row, &FuncTbl[r.funcNo]) << "the engine rows open the table";
    EXPECT_EQ(FUNC_GetId(row), 0);
    EXPECT_EQ(FUNC_GetLevel(row), 0);
    EXPECT_STREQ(FUNC_GetName(row), r.name);
    EXPECT_EQ(row->handler, r.handler);
  }
  EXPECT_EQ(FUNC_FindById(0), &FuncTbl[0]) << "menu id 0 finds the first engine row";
  EXPECT_EQ(FUNC_FindById(40000), nullptr);
  EXPECT_EQ(FUNC_FindByNo(9999), nullptr);
  EXPECT_EQ(FUNC_GetLevelById(40000), 0);
}

TEST(FuncTableTest, EndsWithAnEmptyRow) {
  const FuncTblRec* row = FuncTbl;
  while (row->menuId >= 0) ++row;
  EXPECT_EQ(row->menuId, -1);
  EXPECT_EQ(row->funcNo, 0);
  EXPECT_EQ(row->handler, nullptr);
  EXPECT_EQ(row->level, 0);
  EXPECT_EQ(row->name, nullptr);
}

}  // namespace
