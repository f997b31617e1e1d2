#include "editor/figure/fig_chain.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "core/base/heap/heap.h"
#include "editor/figure/fig_kinds.h"

namespace {

constexpr const char* kCaption = "FigPickList";

bool Same(by_flag::Found a, by_flag::Found b) { return a.serial == b.serial && a.index == b.index; }

int16_t LevelOf(by_flag::Found f) {
  DataPH* p = f.serial < 0 ? nullptr : dam_GetDataInPage(FigLineKind::kKind, f.serial);
  return p ? FigLineKind::Level(p) : -1;
}

struct Node {
  by_flag::Found at;
  std::pair<int32_t, int32_t> ends[2];
};

}  // namespace

FigPickList* FigPickListPut(FigPickList* list, int32_t at, by_flag::Found f) {
  const int32_t have = list ? list->capacity : 0;
  if (at >= have) {
    const int32_t capacity = at + 8;
    const size_t bytes = offsetof(FigPickList, entries) + static_cast<size_t>(capacity) * sizeof(by_flag::Found);
    auto* grown = static_cast<FigPickList*>(list ? MemReAlloc(nullptr, list, bytes, kCaption)
                                                 : MemAlloc(nullptr, bytes, kCaption));
    if (!grown) return nullptr;
    grown->capacity = capacity;
    list = grown;
  }
  list->entries[at] = f;
  return list;
}

void FigPickListFree(FigPickList*& list) {
  MemFree(nullptr, list, kCaption);
  list = nullptr;
}

int32_t PdlPairSameLevel(FigPickList*& list, int32_t count) {
  if (!list || count < 1) return 0;
  const by_flag::Found first = list->entries[0], last = list->entries[count - 1];
  if (count == 1 || Same(first, last)) return 1;
  const int16_t level = LevelOf(first);
  if (level != LevelOf(last)) return -1;
  // The level's live lines, joined where their end points coincide.
  std::vector<Node> nodes;
  std::map<std::pair<int32_t, int32_t>, std::vector<size_t>> byPoint;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH* p, int16_t l, QNFigRec& r) {
    if (l != level || (r.status & kFigDeleted)) return true;
    const by_flag::Found at{dam_GetPageNo(p), static_cast<int32_t>(&r - static_cast<QNFigRec*>(DAM_GetPageData(p)))};
    nodes.push_back({at, {{r.u.ends.x1, r.u.ends.y1}, {r.u.ends.x2, r.u.ends.y2}}});
    for (const auto& e : nodes.back().ends) byPoint[e].push_back(nodes.size() - 1);
    return true;
  });
  size_t from = nodes.size(), to = nodes.size();
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (Same(nodes[i].at, last)) from = i;
    if (Same(nodes[i].at, first)) to = i;
  }
  if (from == nodes.size() || to == nodes.size()) return 0;
  std::vector<size_t> back(nodes.size(), nodes.size());
  std::vector<size_t> queue{from};
  back[from] = from;
  for (size_t q = 0; q < queue.size() && back[to] == nodes.size(); ++q)
    for (const auto& e : nodes[queue[q]].ends)
      for (size_t next : byPoint[e])
        if (back[next] == nodes.size()) back[next] = queue[q], queue.push_back(next);
  if (back[to] == nodes.size()) return 0;
  std::vector<by_flag::Found> chain;
  for (size_t i = to;; i = back[i]) {
    chain.insert(chain.begin(), nodes[i].at);
    if (i == from) break;
  }
  for (size_t i = 0; i < chain.size(); ++i) {
    FigPickList* grown = FigPickListPut(list, static_cast<int32_t>(i), chain[i]);
    if (!grown) return 0;
    list = grown;
  }
  return static_cast<int32_t>(chain.size());
}

int32_t PdlPairSameLevel2(FigPickList*& list, int32_t count) { return PdlPairSameLevel(list, count); }
