// Every row of the command table carries a named menu id and every name of
// editor/shell/menu_ids.h is one row's: a row added with a bare number, or a
// name whose row has gone (the main menu, side menu or shortcuts would send
// an id no row answers), fails here.
#include "tests/tree/menu_ids.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "tests/tree/source_text.h"

namespace {

const std::filesystem::path kRoot = TOLVA_SOURCE_DIR;

TEST(MenuIds, EachRowOfTheCommandTableHasOneNamedIdAndEachNameARow) {
  std::map<std::string, int> rowsOf;
  for (const auto& [name, id] : tree::ReadMenuIds(kRoot)) rowsOf[name] = 0;
  ASSERT_FALSE(rowsOf.empty());

  const std::string table =
      tree::WithoutComments(tree::ReadText(kRoot / "editor/command_table.cpp"), tree::Literals::kKeep);
  // A spec: {menu id, function number, level, "name", handler, FUNC_ROUTE_x ...
  static const std::regex kRow(R"(\{\s*(\w+)\s*,\s*[^,{}]+,\s*[^,{}]+,\s*"[^"]*"\s*,\s*\w+\s*,\s*FUNC_ROUTE_)");
  int rows = 0;
  for (auto it = std::sregex_iterator(table.begin(), table.end(), kRow); it != std::sregex_iterator(); ++it) {
    const std::string id = (*it)[1];
    ++rows;
    if (id == "0") continue;  // the engine's own rows
    const auto named = rowsOf.find(id);
    if (named == rowsOf.end()) {
      ADD_FAILURE() << "a command spec has the menu id " << id << ": name it in editor/shell/menu_ids.h";
      continue;
    }
    ++named->second;
  }
  EXPECT_GT(rows, 300);
  for (const auto& [name, count] : rowsOf) EXPECT_EQ(count, 1) << name << " names " << count << " rows";
}

}  // namespace
