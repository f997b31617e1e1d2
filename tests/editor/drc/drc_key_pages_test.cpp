// The check's index of pages by key answers what a walk from the newest
// page answers, for keys with pages, keys without, and pages of other kinds
// on the same chain between them.
#include "editor/drc/drc_key_pages.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "tests/core/db/store/memory_store.h"

namespace {

using DrcKeyPagesTest = tolva::test::MemoryStore;

std::vector<DataPH*> Walk(DataPH* first, int kind, int32_t key) {
  std::vector<DataPH*> v;
  for (DataPH* p = first; p; p = dam_PrevPage(p, kind, 4, key)) v.push_back(p);
  return v;
}

TEST_F(DrcKeyPagesTest, EveryKeyFindsTheOldestPageAPlainWalkFinds) {
  // Shape lines, shape fills and shapes share one chain of pages; part pins
  // have their own. Keys 1-12 at random, some pages deleted again.
  const int kinds[] = {kKindShapeLine, kKindShapePlane, kKindShapes, kKindPartPins};
  std::mt19937 rng(7);
  std::vector<std::pair<int, int16_t>> made;
  for (int i = 0; i < 300; ++i) {
    const int kind = kinds[rng() % 4];
    int16_t serial = 0;
    ASSERT_NE(dam_AppendPage(kind, 512, 1, 0, 0, int32_t(1 + rng() % 12), &serial), nullptr);
    made.emplace_back(kind, serial);
  }
  for (int i = 0; i < 40; ++i) {
    const auto& [kind, serial] = made[rng() % made.size()];
    dam_DeletePage(kind, serial);
  }
  for (int kind : kinds) {
    const DrcKeyPages index(kind, 4);
    for (int32_t key = 0; key <= 14; ++key) {
      DataPH* plain = dam_PrevPage(nullptr, kind, 4, key);
      EXPECT_EQ(index.Oldest(key), plain) << "kind " << kind << " key " << key;
      EXPECT_EQ(Walk(index.Oldest(key), kind, key), Walk(plain, kind, key)) << "kind " << kind << " key " << key;
    }
  }
}

}  // namespace
