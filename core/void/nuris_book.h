// What the cuts of a working set keep knowing about its regions from one cut
// to the next, region by region in the order of the set: the outline's box,
// whether the region moves over whole when a cut cannot reach it, whether an
// edge merge has work in it, and whether its holes are known to lie apart
// from each other and clear inside the outline (then a cut reaching none of
// them only turns their order). Only the indexed path of the booleans keeps
// one; a set the book does not describe is read afresh.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/void/contour_clearance.h"
#include "core/void/heiro.h"

class NurisBook {
 public:
  struct Entry {
    MinMaxRect box;  // the outline's
    bool holes;      // more contours than the outline
    bool movable;    // no holes, and an outline of vertices with the slots of its copy
    bool unsettled;  // a contour the edge merge may still change
    // The holes pairwise apart or out of the union's reach, each clear inside
    // the outline, every contour with the slots of its copy.
    bool clean;
  };

  // The entry of a region as it is now.
  static Entry EntryOf(const Nuri* r, bool clean);

  // Whether the book was last brought up to date with this very set.
  bool Describes(const Nuris* s) const;
  // Reads every region of the set; none is known clean.
  void Read(const Nuris* s);
  // Takes the entries of the set as it is after a cut.
  void Take(const Nuris* s, const std::vector<Entry>& entries);
  // A cut that edits the set in place: the region at a place replaced, or
  // taken out.
  void Replace(int32_t place, const Nuri* r, const Entry& e);
  void Remove(int32_t place);
  void Forget();

  Entry operator[](int32_t place) const;
  // Every entry, in the order of the set.
  void Entries(std::vector<Entry>* out) const;
  // The places of the regions a cut whose box grown by the split's reach is
  // REACH may change: those that would not move over whole, and those whose
  // box meets it.
  void Reachable(const MinMaxRect& reach, std::vector<int32_t>* places) const;
  // The rows of a hole of the region at a place (see contour_clearance.h),
  // made when first asked for and kept while the entry lasts: its contours
  // keep their vertices as long.
  const ContourRows& HoleRows(int32_t place, const Heiro* hole);

  // The edge merge of the set it describes, region by region where there is
  // work; true when every contour is settled (see NurisMergeEdgesSettled).
  bool Merge(DDMContext* ctx, Nuris* s);

 private:
  enum : uint8_t { kHoles = 1, kMovable = 2, kUnsettled = 4, kClean = 8 };
  static constexpr size_t kBlock = 32;
  static uint8_t FlagsOf(const Entry& e);
  size_t SlotOf(int32_t place) const;
  void Set(size_t slot, const Entry& e);
  void SetUnsettled(size_t slot, bool unsettled);
  void Lay(const std::vector<Entry>& entries);

  const Nuris* set_ = nullptr;
  std::vector<const Nuri*> regions_;  // by place in the set
  // By slot: the entries in the order of the set, with those taken out left
  // in place (gone) until half of them are.
  std::vector<MinMaxRect> boxes_;
  std::vector<uint8_t> flags_;
  // By block of slots, bit k for the block's slot k: the slots not gone,
  // those whose region may not move whole, those the edge merge has work in.
  std::vector<uint32_t> live_, fixed_, unsettled_;
  std::vector<int32_t> liveCount_;  // by block: the slots not gone
  // By block: a box holding the boxes of every slot's region that may move
  // whole.
  std::vector<MinMaxRect> blockBoxes_;
  size_t gone_ = 0;
  // The hole rows made, by region (few regions have holes).
  struct RegionRows {
    const Nuri* region;
    std::vector<std::unique_ptr<ContourRows>> holes;
  };
  void DropRows(const Nuri* r);
  // Hands the rows of the contours R still holds from region OLD to R.
  void KeepRows(const Nuri* old, const Nuri* r);
  std::vector<RegionRows> rows_;
};
