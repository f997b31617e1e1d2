// The figure lines and arcs of one level by end point, read once for a walk
// that looks up many junctions (a chain join, the offset's chain): a lookup
// costs a few records where a search reads the whole level.
//
// The index holds what the level held when it was made: the caller keeps it
// only while nothing is written. Pages are named by serial (the store's
// pages may move as the heap grows); each record carries its place in the
// level's page walk, so a caller can order what it finds as a walk would.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/base/geometry/geometry_types.h"

struct QNFigRec;

class PdlLevelEnds {
 public:
  struct Hit {
    int32_t rank;  // the page's place in the level's walk
    int32_t index;
    int16_t serial;
    int8_t end;  // 0 the start point, 1 the end point
    // Walk order; the end apart.
    bool operator<(const Hit& o) const { return rank != o.rank ? rank < o.rank : index < o.index; }
    bool operator==(const Hit& o) const { return rank == o.rank && index == o.index; }
  };

  // Every record of the level's pages (dam_NextPage order of the level's key
  // chain) that keep(record) takes, by both its ends (one entry when they are
  // one point).
  PdlLevelEnds(int16_t level, const std::function<bool(const QNFigRec&)>& keep);

  // False when the level's page chain ran round: the plain walk serves then.
  bool Usable() const { return usable_; }
  int16_t Level() const { return level_; }

  // fn(hit) for each entry with an end exactly at p, the last added first.
  template <typename Fn>
  void ForEachAt(FmtXY p, Fn fn) const {
    for (int32_t e = slots_[SlotOf(Key(p.x, p.y))].head; e >= 0; e = entries_[e].next) fn(entries_[e].hit);
  }

  // The rank of the page of that serial; false when the index has no such
  // page.
  bool RankOf(int16_t serial, int32_t* rank) const;

  // The record an entry names.
  static const QNFigRec& Record(const Hit& h);

 private:
  struct Entry {
    Hit hit;
    int32_t next;
  };
  // An open-addressed table of the end points, each slot the head of the
  // list of entries at its point (-1: a free slot).
  struct Slot {
    uint64_t key;
    int32_t head;
  };
  static uint64_t Key(int64_t x, int64_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
  // The slot a key's probe starts at.
  size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
  size_t SlotOf(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    size_t i = Home(key);
    while (slots_[i].head >= 0 && slots_[i].key != key) i = (i + 1) & mask;
    return i;
  }
  void Add(FmtXY p, Hit h);
  void Resize(size_t slots);

  int16_t level_;
  bool usable_ = true;
  std::unordered_map<int16_t, int32_t> ranks_;
  std::vector<Slot> slots_;
  int shift_ = 64;
  std::vector<Entry> entries_;
};
