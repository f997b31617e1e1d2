// Where the records of the picks' indexes lie: each record kept by the box
// of its points, in a grid of cells, so that a query box tests only the
// records that may meet it. The index that owns the grid says what an entry
// is (a page it read) and keeps it up to date; the grid only keeps boxes.
#pragma once
#include <cstdint>
#include <vector>

class RecordGrid {
 public:
  struct Item {
    int64_t box[4];  // min x, min y, max x, max y; x1 > x2: gone
    int32_t entry, rec, offset;
  };

  // Adds record rec of entry (entries numbered by the owner, records
  // ascending within one); box null: a record its points do not bound, in
  // every answer. Items added after Lay are tested by every query until the
  // grid is laid again.
  void Add(int32_t entry, int32_t rec, int32_t offset, const int64_t* box);
  // The entry's items are gone (it is indexed again or no more).
  void Drop(int32_t entry);
  // Lays the grid over the items (after a build).
  void Lay();
  // After the entries changed: forgets what is gone, and lays the grid again
  // once too many items lie outside it.
  void Settle();
  // The items that may meet q (min x, min y, max x, max y), ordered by
  // entry and then record, each once.
  void Query(const int64_t q[4], std::vector<uint32_t>* ids) const;
  const Item& At(uint32_t id) const { return items_[id]; }

 private:
  std::vector<std::vector<uint32_t>> itemsOf_;  // per entry
  std::vector<Item> items_;
  std::vector<uint32_t> always_;  // records not bounded by their points
  std::vector<uint32_t> loose_;   // tested by every query
  bool laid_ = false;
  // Cell (i, j) holds cellItems_[cellStart_[c] .. cellStart_[c + 1]).
  int64_t x0_ = 0, y0_ = 0, side_ = 1, nx_ = 0, ny_ = 0;
  std::vector<uint32_t> cellStart_, cellItems_;
};
