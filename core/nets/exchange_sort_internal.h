// The exchange sort the ratsnest's node arrays are ordered by: for each
// position i, every later entry whose key is smaller than the one now at i
// is swapped with it. Its order among equal keys is its own, and the joins
// that follow break ties by that order, so a faster sort must give exactly
// the same permutation.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

// The literal double loop (quadratic in comparisons).
template <typename T, typename Key>
void ExchangeSortLiteral(std::vector<T>& a, Key key) {
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = i + 1; j < a.size(); ++j)
      if (key(a[j]) < key(a[i])) std::swap(a[i], a[j]);
}

// The same swaps without the scan: a pass at i only swaps at the later
// entries that are smaller than everything met before them, and a tree of
// minimums jumps from one of them to the next. The swaps are made on the
// keys and on a permutation, which is applied to the entries at the end.
// Position i is never searched again after its pass, so only the later
// position of a swap is written into the tree; its key grows, and the
// minimums above it are refreshed only while they change.
template <typename T, typename Key>
void ExchangeSortFast(std::vector<T>& a, Key key) {
  // In order already: no later key is ever below the one at i, nothing moves.
  if (std::is_sorted(a.begin(), a.end(), [&](const T& l, const T& r) { return key(l) < key(r); })) return;
  const size_t n = a.size();
  size_t size = 1;
  while (size < n) size <<= 1;
  std::vector<int32_t> tree(2 * size, INT32_MAX);
  std::vector<int32_t> perm(n);
  for (size_t i = 0; i < n; ++i) tree[size + i] = key(a[i]), perm[i] = int32_t(i);
  for (size_t i = size - 1; i >= 1; --i) tree[i] = std::min(tree[2 * i], tree[2 * i + 1]);
  auto grow = [&](size_t i, int32_t v) {
    int32_t old = tree[i += size];
    tree[i] = v;
    for (i >>= 1; i >= 1 && tree[i] == old; i >>= 1) {
      const int32_t m = std::min(tree[2 * i], tree[2 * i + 1]);
      if (m == old) break;
      tree[i] = m;
    }
  };
  // The first index from 'from' on whose key is below v, or n: up from the
  // leaf to the first right sibling holding one, then down to its leftmost.
  auto firstBelow = [&](size_t from, int32_t v) {
    if (from >= n) return n;
    size_t k = from + size;
    if (tree[k] >= v) {
      for (;;) {
        if (k == 1) return n;
        if (!(k & 1) && tree[k + 1] < v) {
          ++k;
          break;
        }
        k >>= 1;
      }
      while (k < size) k = tree[2 * k] < v ? 2 * k : 2 * k + 1;
    }
    return k - size;
  };
  for (size_t i = 0; i < n; ++i) {
    int32_t v = tree[size + i];
    for (size_t at = i + 1; (at = firstBelow(at, v)) < n; ++at) {
      const int32_t w = tree[size + at];
      std::swap(perm[i], perm[at]);
      grow(at, v);
      v = w;
    }
  }
  std::vector<T> sorted;
  sorted.reserve(n);
  for (size_t i = 0; i < n; ++i) sorted.push_back(std::move(a[size_t(perm[i])]));
  a = std::move(sorted);
}
