/*
 * Checks the search for the next DRC-checked routing level on a layer, which also hands back that
 * level's via layer index. One hand-built list of rows serves a table of queries, each with its
 * expected return value and index.
 */
#include "core/tables/check_levels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

LevelRec Row(int16_t number, int16_t layer, uint32_t dataType, bool checked, int32_t via) {
  LevelRec r{};
  r.number = number;
  r.layer = layer;
  r.levelCode = dataType;
  r.flags = checked ? kLevFlagDrc : 0;
  r.viaLayerIdx = via;
  return r;
}

TEST(CheckLevels, FindsTheNextCheckedRoutingLevelOnTheLayer) {
  std::vector<LevelRec> rows{Row(0, 0, 0, false, 0),  Row(1, 1, 2, true, 11),  Row(2, 1, 2, false, 12),
                             Row(3, 2, 2, true, 13),  Row(4, 1, 5, true, 14),  Row(5, 1, 15, true, 15),
                             Row(6, 1, 2, true, 16)};
  // The count is the index of the last row, not the length of the list: rows 0 to 6 give 6, and
  // row 6 must still be reachable.
  const int32_t count = 6;
  struct Case {
    int routing;
    int16_t layer, level;
    int found;
    int32_t via;
  } cases[] = {
      {1, 1, 1, 1, 16},  // 2 unchecked, 3 another layer, 4 not routing, 5 routing 2
      {0, 1, 1, 1, 15},
      {1, 1, 6, 0, 0},   // the last level finds nothing, never itself
      {1, 2, 2, 1, 13},
      {1, 0, 0, 0, 0},   // no layer matches a layer of 0
  };
  for (const Case& c : cases) {
    int32_t via = 0;
    EXPECT_EQ(drcGetSignalViaLevNo(c.routing, c.layer, c.level, count, rows.data(), &via), c.found) << c.level;
    EXPECT_EQ(via, c.via) << c.level;
  }
}

}  // namespace
