// The steps of the version conversion work on a copy of one page: its file
// header (counts; the size field is set at the end) and its data. A step
// returns false when a count of the page does not fit its data; the page is
// then skipped.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/db/store/page_store.h"
#include "core/db/store/record_bytes.h"

using ConvBytes = std::vector<char>;

struct ConvPage {
  DataPH* h;
  ConvBytes d;
  uint32_t code;  // the base data code
};

using ConvStep = bool (*)(ConvPage& p);

// Steps of one data code: step i converts version i + 1 to i + 2.
struct ConvChain {
  uint32_t code;
  int current;
  const ConvStep* steps;
};

// The chains of the table and class pages (ver_conv_tables.cpp) and of the
// record pages (ver_conv_records.cpp); null for a code without steps.
const ConvChain* ConvTableChain(uint32_t code);
const ConvChain* ConvRecordChain(uint32_t code);

// Whole-data edits shared by the steps.
inline bool ConvInsert(ConvBytes& d, size_t at, size_t n) {
  if (at > d.size()) return false;
  d.insert(d.begin() + static_cast<ptrdiff_t>(at), n, 0);
  return true;
}
inline void ConvResize(ConvBytes& d, size_t n) { d.resize(n, 0); }
inline void ConvZero(ConvBytes& d, size_t from, size_t to) {
  if (to > d.size()) to = d.size();
  if (from < to) std::memset(d.data() + from, 0, to - from);
}
template <typename T>
bool ConvFits(const ConvBytes& d, size_t at) { return at + sizeof(T) <= d.size(); }

// The size repairs: 1 rebuilt, 0 the page is right, -1 its rows do not fit.
int ConvRepairDefVia(ConvPage& p);
int ConvRepairLevel(ConvPage& p);
