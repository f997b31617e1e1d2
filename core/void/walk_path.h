// The contour a walk of the indexed path collects (notes 4 and 5 of
// heiro_bool.cpp): built from vertices of the split copies, each vertex's
// derived data settled (kept or updated) and taken into the fingerprint as
// soon as the vertex after it is known, so that closing it needs no further
// pass over its vertices.
#pragma once
#include <cstdint>

#include "core/void/heiro.h"
#include "core/void/void_owner.h"

class WalkPath {
 public:
  // Drops the path so far; the next walk starts with room for ROOM vertices.
  void Begin(int32_t room);
  // Appends V, a copy of vertex I of C (C null: of no vertex of a copy);
  // false when memory ran out.
  bool Take(const HeiroVertex& v, const Heiro* c, int32_t i);
  // Appends N vertices of C from vertex FIRST on (wrapping past its last at
  // most once); false when memory ran out.
  bool TakeRun(const Heiro* c, int32_t first, int32_t n);
  // The closed path, given the slots appending its vertices to a new contour
  // gives, its box the cover of its edges' boxes and its fingerprint taken;
  // the caller owns it. Null when memory ran out.
  Heiro* Close();

 private:
  bool Room(int32_t more);
  void Settle(int32_t k);

  HeiroPtr path_;
  int32_t room_ = 0;
  HeiroFingerprint fingerprint_;
  // Where the last vertex came from: its copy and index there (none: null).
  const Heiro* from_ = nullptr;
  int32_t fromIndex_ = -1;
};
