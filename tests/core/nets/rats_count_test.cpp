// The rats count per rats level and line number, over every net.
#include "core/nets/rats_count.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/select/rats_collect.h"
#include "tests/core/nets/net_fixture.h"

namespace {

// Registers rats lines by level and line number and reads the counting table back as tuples, so
// that a whole table can be compared in one go, order included.
struct RatsCount : tolva::test::NetDesign {
  void Add(int32_t net, int16_t level, int32_t lineNo) {
    Rats r{};
    DDM_MakeFmtRats(ctx, level, lineNo, 0, 0, 1000, 0, 0, 0, &r);
    EXPECT_GT(DDM_RegistorRats(ctx, &r, net, "N", ""), 0);
  }
  using Row = std::tuple<int, int, int>;  // level, line number, count
  static std::vector<Row> Rows(void* table) {
    std::vector<Row> out;
    // The table starts with the number of its entries as an int32; the entries are reached through
    // RatsCountEntries.
    for (int32_t i = 0; i < *static_cast<int32_t*>(table); ++i) {
      const RatsCountEntry& e = RatsCountEntries(table)[i];
      EXPECT_EQ(e.kind, 1);
      out.push_back({e.level, e.lineNo, e.count});
    }
    return out;
  }
};

TEST_F(RatsCount, EachLevelAndLineNumberIsCountedOnceInTheOrderMet) {
  // Level 2 with line number 3 comes twice in net 1 and once in net 2, giving one entry with count
  // 3: the net plays no part in the key.
  Add(1, 2, 3);
  Add(1, 2, 4);
  Add(1, 2, 3);
  Add(2, 5, 3);
  Add(2, 2, 3);
  int32_t count = 0;
  void* table = cFM_Rats_CollectLineData(ctx, nullptr, nullptr, &count);
  ASSERT_NE(table, nullptr);
  const std::vector<Row> expected{{2, 3, 3}, {2, 4, 1}, {5, 3, 1}};
  EXPECT_EQ(Rows(table), expected);
  // This is the number of entries, not of rats lines: five lines were added.
  EXPECT_EQ(count, 3);
  // A second run adds to the table it is given.
  table = cFM_Rats_CollectLineData(ctx, nullptr, table, &count);
  const std::vector<Row> doubled{{2, 3, 6}, {2, 4, 2}, {5, 3, 2}};
  EXPECT_EQ(Rows(table), doubled);
  EXPECT_EQ(count, 3);
  // The table belongs to the caller, who frees it after the last run.
  MemFree(nullptr, table, nullptr);
}

TEST_F(RatsCount, DeletedRatsAndADesignWithoutNetsCountNothing) {
  int32_t count = 0;
  // Without any net the result is still a table, with no entries, and not null.
  void* table = cFM_Rats_CollectLineData(ctx, nullptr, nullptr, &count);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(Rows(table).empty());
  Add(1, 2, 3);
  // Marks the line deleted but leaves its record in the net, so the count itself has to skip it.
  ForEachLiveRats(ctx, NetGrpFind(ctx, 1), [](Rats& r) { r.status |= kSigStsDeleted; });
  table = cFM_Rats_CollectLineData(ctx, nullptr, table, &count);
  EXPECT_TRUE(Rows(table).empty());
  EXPECT_EQ(count, 0);
  MemFree(nullptr, table, nullptr);
}

}  // namespace
