// Boxes of the signal data of every net, one table per level, made once for
// a run of voids that changes no signal data (a driver voiding every fill of
// a board in turn). With one installed, the signal pass passes over a net
// none of whose strings, vias and holes can reach the fill by their own
// reach tests; the net's step, text and cancel checks still happen. The
// plain path of the booleans never uses it.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"

struct VoidNetBox {
  MinMaxRect box;  // everything the net's pages could cut, before the distance
  int32_t pages;   // pages the walk finds (each ends with a cancel check)
  bool exact;      // false: a page the box cannot speak for (tapers)
};

// Installs an empty index for this thread for its lifetime; tables are made
// on first use.
class VoidNetIndexScope {
 public:
  explicit VoidNetIndexScope(DDMContext* ctx);
  ~VoidNetIndexScope();
  VoidNetIndexScope(const VoidNetIndexScope&) = delete;
  VoidNetIndexScope& operator=(const VoidNetIndexScope&) = delete;
};

// The box of the net at index j of the net list on the level, or null when
// no index is installed for ctx or the net is not in it.
const VoidNetBox* VoidNetIndexEntry(DDMContext* ctx, int16_t level, int32_t j);
