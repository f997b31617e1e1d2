// A design in memory with helpers to build signal records for the net tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_string.h"
#include "tests/core/db/store/memory_store.h"

namespace tolva::test {

struct NetDesign : MemoryStore {
  // The root's net list, as page numbers.
  std::vector<DAMPageNo> NetList() {
    PCBInfData* root = DDM_Open_PCBInfData(ctx);
    std::vector<DAMPageNo> out;
    for (int32_t i = 0; i < root->lists[1].count; ++i) out.push_back(DDM_PCBInf_GetEntry(root, 1, i));
    return out;
  }
  int32_t Count(const void* page) { return DAM_GetCount(dam(), page); }
  int32_t Max(const void* page) { return DAM_GetMax(dam(), page); }
  uint32_t DataBytes(const void* page) { return DAM_GetPageSize(dam(), page) - kDataPHBytes; }
};

// A string record of 'capacity' slots with the given points (kinds and values
// as given), used = points.size().
struct StringBuf {
  std::vector<char> bytes;
  explicit StringBuf(int32_t capacity) : bytes(size_t(SigStringBytes(capacity))) {
    head()->length = static_cast<uint16_t>(SigStringBytes(capacity));
    head()->kind = kSigKindString;
    head()->capacity = capacity;
  }
  SigStringData* head() { return reinterpret_cast<SigStringData*>(bytes.data()); }
  SigPoint* pt(int32_t i) { return SigStringPoint(bytes.data(), i); }
  StringBuf& Add(uint16_t kind, int32_t x, int32_t y, int32_t value = 0) {
    SigPoint* p = pt(head()->used++);
    p->kind = kind;
    p->x = x;
    p->y = y;
    p->value = value;
    return *this;
  }
  void* data() { return bytes.data(); }
};

}  // namespace tolva::test
