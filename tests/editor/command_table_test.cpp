// The command table as the top of the editor assembles it, reached the way
// the shell reaches it: through its declaration and the lookups.
#include <gtest/gtest.h>

#include <map>

#include "editor/shell/func_engine.h"
#include "editor/shell/func_table.h"
#include "tests/support/test_env.h"

namespace {

// Checks the command table against fixed expectations: its first rows, its end, the number of rows
// per route and selected rows whose place or values count. The lookups by menu id and by function
// number are compared with addresses inside FuncTbl, which proves which row wins when several
// share a key. FuncTblRoute runs parallel to the table, one letter per row, and ties each route to
// whether a handler is present.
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
  // An unknown id gives level 0, which is also the level of the engine rows, so the level alone
  // does not tell whether a row exists.
  EXPECT_EQ(FUNC_GetLevelById(40000), 0);
}

TEST(FuncTableTest, EndsWithAnEmptyRow) {
  const FuncTblRec* row = FuncTbl;
  while (row->menuId >= 0) ++row;
  // The end is known by the negative menu id. Function number 0 would not do, as the first engine
  // row has it too.
  EXPECT_EQ(row->menuId, -1);
  EXPECT_EQ(row->funcNo, 0);
  EXPECT_EQ(row->handler, nullptr);
  EXPECT_EQ(row->level, 0);
  EXPECT_EQ(row->name, nullptr);
}

// Counts up to the first negative menu id, leaving the closing row out.
int RowCount() {
  int n = 0;
  while (FuncTbl[n].menuId >= 0) ++n;
  return n;
}

TEST(FuncTableTest, RowsAndRoutes) {
  // An assertion that stops the test, because the loops below index both tables up to 312 and must
  // not run past them.
  ASSERT_EQ(RowCount(), 312);
  std::map<char, int> routes;
  for (int i = 0; i < 312; ++i) ++routes[FuncTblRoute[i]];
  const std::map<char, int> want = {{'T', 221}, {'P', 15}, {'D', 50}, {'U', 11},
                                    {'R', 8},   {'S', 2},  {'N', 2},  {'E', 3}};
  // Comparing whole maps also catches a route letter that is not expected; the wanted counts add
  // up to 312.
  EXPECT_EQ(routes, want);
  for (int i = 0; i < 312; ++i) {
    const char r = FuncTblRoute[i];
    if (r == FUNC_ROUTE_T || r == FUNC_ROUTE_P || r == FUNC_ROUTE_E) {
      EXPECT_NE(FuncTbl[i].handler, nullptr) << "row " << i << " is handed to the command thread";
    }
    // The handler must be absent here, the reverse of the check above. Routes R and N are held to
    // neither rule.
    if (r == FUNC_ROUTE_D || r == FUNC_ROUTE_U || r == FUNC_ROUTE_S) {
      EXPECT_EQ(FuncTbl[i].handler, nullptr) << "row " << i << " runs on the UI thread";
    }
  }
  EXPECT_EQ(FUNC_GetRouteById(40140), FUNC_ROUTE_P);
  EXPECT_EQ(FUNC_GetRouteById(40000), 0);
}

TEST(FuncTableTest, RowsWhereOrderOrValuesMatter) {
  struct Want {
    int row, menuId, funcNo, level;
    const char* name;
  } rows[] = {
      {6, 157, 3, 15, "相対値ベース座標"},   {19, 132, 10, 15, "パン"},
      {24, 137, 11, 15, "エリア指定ズーム"}, {28, 155, 15, 10, "ピン名表示切り替え"},
      {46, 40140, 900, 8, "ＰＣＢ読み込み"}, {59, 40456, 4, 8, "IDF出力"},
      {63, 40458, 4, 8, "IDF入力"},          {64, 40318, 551, 8, "原点移動"},
      {76, 40136, 4, 15, "入力グリッド設定"}, {195, 216, 359, 8, "ｱｰｸﾃｰﾊﾟｰSMDPLN"},
      {228, 40312, 727, 8, "信号VIA変更"},   {230, 40394, 727, 8, "信号VIA変更"},
      {311, 40050, 4, 15, "開発暫定コントロール"},
  };
  for (const Want& w : rows) {
    const FuncTblRec& r = FuncTbl[w.row];
    EXPECT_EQ(r.menuId, w.menuId) << w.row;
    EXPECT_EQ(r.funcNo, w.funcNo) << w.row;
    EXPECT_EQ(r.level, w.level) << w.row;
    EXPECT_STREQ(r.name, w.name) << w.row;
  }
  EXPECT_EQ(FUNC_FindById(40456), &FuncTbl[59]);
  // Rows 228 and 230 both carry 727; the lookup by number returns the earlier one, so their order
  // matters.
  EXPECT_EQ(FUNC_FindByNo(727), &FuncTbl[228]);
  EXPECT_EQ(FUNC_FindByNo(357), &FuncTbl[108]);
  EXPECT_EQ(FUNC_GetLevelById(40456), 8);
}

TEST(FuncTableTest, RowsSharingANumberShareHandlerAndName) {
  std::map<int, const FuncTblRec*> first;
  for (int i = 0; i < RowCount(); ++i) {
    const FuncTblRec& r = FuncTbl[i];
    // Rows with this number are left out, as they may differ in handler and name.
    if (r.funcNo == FUNC_NO_SHARED) continue;
    // The first row of a number is kept and later ones are compared with it: for 727, row 228 is
    // stored and row 230 is checked against it.
    auto [it, fresh] = first.emplace(r.funcNo, &r);
    if (fresh) continue;
    EXPECT_EQ(it->second->handler, r.handler) << "function " << r.funcNo;
    EXPECT_STREQ(it->second->name, r.name) << "function " << r.funcNo;
  }
  EXPECT_EQ(FUNC_FindById(40387)->handler, FUNC_FindById(192)->handler) << "one handler for the logical net rows";
}

}  // namespace
