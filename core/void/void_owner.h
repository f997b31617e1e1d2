// Owning handles of the void engine's records, so that the work of an
// operation is released on every way out of it.
#pragma once
#include <memory>

#include "core/void/heiro.h"

struct HeiroDeleter {
  void operator()(Heiro* h) const { HeiroFree(h); }
};
struct NuriDeleter {
  void operator()(Nuri* r) const { NuriFree(r); }
};
struct NurisDeleter {
  void operator()(Nuris* s) const { NurisFree(s); }
};
using HeiroPtr = std::unique_ptr<Heiro, HeiroDeleter>;
using NuriPtr = std::unique_ptr<Nuri, NuriDeleter>;
using NurisPtr = std::unique_ptr<Nuris, NurisDeleter>;

// Appends that consume the container on every failure (the plain appends
// leave it alive when only the duplicate could not be made). False when
// memory ran out; the container is then released and null.
inline bool AppendNuriDup(NurisPtr& s, const Nuri* r) {
  NuriPtr dup(NuriDup(r));
  if (!dup) {
    s.reset();
    return false;
  }
  Nuris* grown = NurisAppend(s.release(), dup.get());
  if (grown) dup.release();
  s.reset(grown);
  return grown != nullptr;
}

inline bool AppendHeiroDup(NurisPtr& s, const Heiro* h) {
  HeiroPtr dup(HeiroDup(h));
  NuriPtr r(dup ? NuriAppend(nullptr, dup.get(), kHeiroOutline) : nullptr);
  if (!r) {
    s.reset();
    return false;
  }
  dup.release();
  Nuris* grown = NurisAppend(s.release(), r.get());
  if (grown) r.release();
  s.reset(grown);
  return grown != nullptr;
}

// The same for a contour appended to a region held in a slot.
inline bool AppendHeiroDup(Nuri*& slot, const Heiro* h, int32_t role) {
  HeiroPtr dup(HeiroDup(h));
  if (!dup) {
    NuriFree(slot);
    slot = nullptr;
    return false;
  }
  slot = NuriAppend(slot, dup.get(), role);
  if (slot) dup.release();
  return slot != nullptr;
}
