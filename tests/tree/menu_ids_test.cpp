// Every row of the command table carries a named menu id and every name of
// editor/shell/menu_ids.h is one row's: a row added with a bare number, or a
// name whose row has gone (the main menu, side menu or shortcuts would send
// an id no row answers), fails here.
#include "tests/tree/menu_ids.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/tree/command_defs.h"

namespace {

const std::filesystem::path kRoot = TOLVA_SOURCE_DIR;

TEST(MenuIds, EachRowOfTheCommandTableHasOneNamedIdAndEachNameARow) {
  std::map<std::string, int> rowsOf;
  for (const auto& [name, id] : tree::ReadMenuIds(kRoot)) rowsOf[name] = 0;
  ASSERT_FALSE(rowsOf.empty());

  int rows = 0;
  for (const tree::DefLine& def : tree::ReadCommandDefs(kRoot)) {
    const std::string& id = def.idToken;
    ++rows;
    if (id == "0") continue;  // the engine's own rows
    const auto named = rowsOf.find(id);
    if (named == rowsOf.end()) {
      ADD_FAILURE() << "a command definition in " << def.file << " has the menu id " << id
                    << ": name it in editor/shell/menu_ids.h";
      continue;
    }
    ++named->second;
  }
  EXPECT_GT(rows, 300);
  for (const auto& [name, count] : rowsOf) EXPECT_EQ(count, 1) << name << " names " << count << " rows";
}

}  // namespace
