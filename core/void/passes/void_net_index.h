// Boxes of the signal data of every net and of every placed part, one table
// per level, made once for a run of voids that changes no signal data and no
// part (a driver voiding every fill of a board in turn). With one installed, the signal pass walks only the pages
// with a string, via or hole that can reach the fill by its own reach test;
// every other page gets just its cancel check and every net its step and
// text. The plain path of the booleans never uses it.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct VoidNetIndex;
struct VoidFigureTable;

// Installs an empty index for this thread for its lifetime; tables are made
// on first use.
class VoidNetIndexScope {
 public:
  explicit VoidNetIndexScope(DDMContext* ctx);
  ~VoidNetIndexScope();
  VoidNetIndexScope(const VoidNetIndexScope&) = delete;
  VoidNetIndexScope& operator=(const VoidNetIndexScope&) = delete;

 private:
  VoidNetIndex* previous_;
};

// The index installed on this thread, or null.
VoidNetIndex* VoidNetIndexOfThread();

// Lends an index installed on another thread to this one for its lifetime
// (worker threads of one batch share one index; it is locked while used).
class VoidNetIndexShare {
 public:
  explicit VoidNetIndexShare(VoidNetIndex* index);
  ~VoidNetIndexShare();
  VoidNetIndexShare(const VoidNetIndexShare&) = delete;
  VoidNetIndexShare& operator=(const VoidNetIndexShare&) = delete;

 private:
  VoidNetIndex* previous_;
};

// An index kept by its owner over several runs on one design, each run on a
// context of its own (a command voiding fill after fill, where nothing but
// fills changes between its picks). Each run borrows it for its lifetime on
// its thread; a design opened, cleared or closed since, or another store,
// makes the tables again.
class QNT_API VoidNetIndexKept {
 public:
  VoidNetIndexKept();
  ~VoidNetIndexKept();
  VoidNetIndexKept(const VoidNetIndexKept&) = delete;
  VoidNetIndexKept& operator=(const VoidNetIndexKept&) = delete;
  // Drops every table (the signal data or the parts may have changed).
  void Forget();

 private:
  friend class VoidNetIndexBorrow;
  VoidNetIndex* index_;
};

// Installs a kept index for ctx on this thread for its lifetime.
class QNT_API VoidNetIndexBorrow {
 public:
  VoidNetIndexBorrow(VoidNetIndexKept& kept, DDMContext* ctx);
  ~VoidNetIndexBorrow();
  VoidNetIndexBorrow(const VoidNetIndexBorrow&) = delete;
  VoidNetIndexBorrow& operator=(const VoidNetIndexBorrow&) = delete;

 private:
  VoidNetIndex* previous_;
};

// Which page slots of the nets can reach one fill.
struct VoidNetReach {
  enum : char { kNoPage = 0, kSkip = 1, kWalk = 2 };
  std::vector<int32_t> first;  // per net and one past the last: its first slot
  std::vector<char> slots;     // per slot

  // Whether slot k of net j needs its walk (a slot it does not know does).
  bool Walk(int32_t j, int32_t k) const { return Slot(j, k) == kWalk; }
  // Whether any slot of net j as the index saw it needs its walk (a net it
  // does not know does).
  bool AnyWalk(int32_t j) const {
    if (j < 0 || size_t(j) + 1 >= first.size()) return true;
    for (int32_t k = first[size_t(j)]; k < first[size_t(j) + 1]; ++k)
      if (slots[size_t(k)] == kWalk) return true;
    return false;
  }
  // Whether the walk finds a page in slot k of net j.
  bool Live(int32_t j, int32_t k) const { return Slot(j, k) != kNoPage; }
  char Slot(int32_t j, int32_t k) const {
    if (j < 0 || size_t(j) + 1 >= first.size() || k < 0 || k >= first[size_t(j) + 1] - first[size_t(j)]) return kWalk;
    return slots[size_t(first[size_t(j)] + k)];
  }
};

// The reach box of every placed part on the level (VoidPartReachBox), by
// part index, or null when no index is installed for ctx on this thread.
// Made on first use; unchanged while the index lives.
const std::vector<MinMaxRect>* VoidPartIndexBoxes(DDMContext* ctx, int16_t level);

// The pages that can reach the area at distance d on the level into *out;
// false when no index is installed for ctx on this thread.
bool VoidNetIndexReach(DDMContext* ctx, int16_t level, MinMaxRect area, int32_t d, VoidNetReach* out);

// The figure pass's table of the level in the index installed for ctx on
// this thread, made by 'make' on first use; null when none is installed.
VoidFigureTable* VoidNetIndexFigureTable(DDMContext* ctx, int16_t level, VoidFigureTable* (*make)());
// Every figure table made so far in that index.
std::vector<VoidFigureTable*> VoidNetIndexFigureTables(DDMContext* ctx);
