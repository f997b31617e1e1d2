// Boxes of the signal data of every net and of every placed part, one table
// per level, made once for a run of voids that changes no signal data and no
// part (a driver voiding every fill of a board in turn). With one installed, the signal pass walks only the pages
// with a string, via or hole that can reach the fill by its own reach test;
// every other page gets just its cancel check and every net its step and
// text. The plain path of the booleans never uses it.
#pragma once
#include <algorithm>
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

// Which page slots of the nets can reach one fill: the slots of every net
// as the index saw them (shared with the index, which outlives it), and the
// few of those this fill's reach marks for their walk. A board of many nets
// has few near one fill: a fill costs what lies near it, not a copy of
// every slot.
struct VoidNetReach {
  enum : char { kNoPage = 0, kSkip = 1, kWalk = 2 };
  const std::vector<int32_t>* first = nullptr;  // per net and one past the last: its first slot
  const std::vector<char>* base = nullptr;      // per slot: no page, skip, always walk
  std::vector<int32_t> reached;                 // the slots the fill's reach marks, ascending
  std::vector<int32_t> nets;                    // the nets with a slot to walk, ascending

  // The nets the index knows (those past them are walked whole).
  int32_t KnownNets() const { return first ? int32_t(first->size()) - 1 : 0; }
  // Whether slot k of net j needs its walk (a slot it does not know does).
  bool Walk(int32_t j, int32_t k) const { return Slot(j, k) == kWalk; }
  // Whether any slot of net j as the index saw it needs its walk (a net it
  // does not know does).
  bool AnyWalk(int32_t j) const {
    return j < 0 || j >= KnownNets() || std::binary_search(nets.begin(), nets.end(), j);
  }
  // The first net from j on that needs a walk (j itself past the nets the
  // index knows).
  int32_t NextWalk(int32_t j) const {
    if (j < 0 || j >= KnownNets()) return j;
    auto it = std::lower_bound(nets.begin(), nets.end(), j);
    return it != nets.end() ? *it : KnownNets();
  }
  // Whether the walk finds a page in slot k of net j.
  bool Live(int32_t j, int32_t k) const { return Slot(j, k) != kNoPage; }
  char Slot(int32_t j, int32_t k) const {
    if (j < 0 || j >= KnownNets() || k < 0 || k >= (*first)[size_t(j) + 1] - (*first)[size_t(j)]) return kWalk;
    const int32_t slot = (*first)[size_t(j)] + k;
    const char b = (*base)[size_t(slot)];
    return b == kSkip && std::binary_search(reached.begin(), reached.end(), slot) ? char(kWalk) : b;
  }
};

// The reach box of every placed part on the level (VoidPartReachBox), by
// part index, or null when no index is installed for ctx on this thread.
// Made on first use; unchanged while the index lives.
const std::vector<MinMaxRect>* VoidPartIndexBoxes(DDMContext* ctx, int16_t level);

// The parts whose reach box reaches the area at distance d on the level (by
// VoidBoxReaches, touching counted), ascending, into *out; false when no
// index is installed for ctx on this thread.
bool VoidPartIndexReaching(DDMContext* ctx, int16_t level, MinMaxRect area, int32_t d, std::vector<int32_t>* out);

// The pages that can reach the area at distance d on the level into *out;
// false when no index is installed for ctx on this thread.
bool VoidNetIndexReach(DDMContext* ctx, int16_t level, MinMaxRect area, int32_t d, VoidNetReach* out);

// The figure pass's table of the level in the index installed for ctx on
// this thread, made by 'make' on first use; null when none is installed.
VoidFigureTable* VoidNetIndexFigureTable(DDMContext* ctx, int16_t level, VoidFigureTable* (*make)());
// Every figure table made so far in that index.
std::vector<VoidFigureTable*> VoidNetIndexFigureTables(DDMContext* ctx);
