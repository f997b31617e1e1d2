// The new data of one chain copy, held in memory between its building, its
// tests and its registering.
#pragma once
#include <cstdint>
#include <vector>

#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"

// A new signal string: the whole record (head and points) and its net.
struct SigCopyNewString {
  std::vector<unsigned char> record;
  int32_t net = -1;
  SigStringData* head() { return reinterpret_cast<SigStringData*>(record.data()); }
  const SigStringData* head() const { return reinterpret_cast<const SigStringData*>(record.data()); }
};

struct SigCopyNewVia {
  SigVia record{};
  int32_t net = -1;
};

struct SigCopyNewData {
  std::vector<SigCopyNewString> strings;
  std::vector<SigCopyNewVia> vias;
};
