#include "core/nets/exchange_sort_internal.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Entry {
  int32_t key, id;
  bool operator==(const Entry&) const = default;
};

// The fast sort must leave equal keys in the literal sort's own (unstable)
// order, since the ratsnest joins break ties by position.
TEST(ExchangeSort, TheFastSortGivesTheLiteralPermutation) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    const int n = int(rng() % 200);
    const int32_t range = 1 + int32_t(rng() % 20);
    std::vector<Entry> literal;
    for (int i = 0; i < n; ++i) literal.push_back({int32_t(rng() % uint32_t(range)), i});
    std::vector<Entry> fast = literal;
    const auto key = [](const Entry& e) { return e.key; };
    ExchangeSortLiteral(literal, key);
    ExchangeSortFast(fast, key);
    ASSERT_EQ(fast, literal) << "round " << round << " n " << n;
  }
}

TEST(ExchangeSort, EqualKeysAreNotKeptInOrder) {
  std::vector<Entry> a{{2, 0}, {1, 1}, {2, 2}, {1, 3}};
  ExchangeSortFast(a, [](const Entry& e) { return e.key; });
  EXPECT_EQ(a, (std::vector<Entry>{{1, 1}, {1, 3}, {2, 2}, {2, 0}}));
}

}  // namespace
