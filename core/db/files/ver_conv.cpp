// The version conversion of pages read from design and template files: the
// dispatch over the chains of steps, and the size repairs run before it.
//
// NOTES ON THE DESIGN
//
// (1) A page of version v runs every step from v to the current version of
//     its code, in order, on one copy of its data; the header's size field and
//     version are set once at the end.
// (2) A page whose counts do not fit its data is skipped after the page
//     message: a half-converted page never reaches the store.
#include "core/base/res/string_table.h"
#include "core/db/files/ver_conv.h"

#include <algorithm>
#include <cstdio>

#include "core/base/heap/heap.h"
#include "core/db/files/ver_conv_internal.h"


namespace {

void PageMessage(plat::Hwnd owner, uint32_t base) {
  char text[128];
  std::snprintf(text, sizeof text, QNT_LoadString(kStrPageCodeError), base);
  plat::MessageBox(owner, text, "debug2", plat::MB_OK);
}

uint32_t DataBytes(const DataPH* h) { return h->pageSize - kDataPHBytes; }

// The converted copy as a heap block in place of 'data', the header's size
// set; null (and *noMemory) when no block could be had.
void* Commit(plat::Hwnd owner, DataPH* h, void* data, const ConvPage& p, bool* noMemory) {
  void* out = MemAlloc(owner, std::max<size_t>(p.d.size(), 1), "DDM_Load_VerConv");
  MemFree(owner, data, "DDM_Load_VerConv");
  if (!out) {
    if (noMemory) *noMemory = true;
    return nullptr;
  }
  if (!p.d.empty()) std::memcpy(out, p.d.data(), p.d.size());
  h->pageSize = static_cast<uint32_t>(kDataPHBytes + p.d.size());
  return out;
}

}  // namespace

void* DDM_Load_VerConv(plat::Hwnd owner, DDMContext*, DataPH* h, void* data, bool* noMemory) {
  if (!h || !data) return data;
  uint32_t base = h->dataCode & ~0xFu;
  int v = static_cast<int>(h->dataCode & 0xFu);
  const ConvChain* chain = ConvTableChain(base);
  if (!chain) chain = ConvRecordChain(base);
  if (!chain || v == 0 || v >= chain->current) {
    PageMessage(owner, base);
    return data;
  }
  const char* bytes = static_cast<const char*>(data);
  ConvPage p{h, ConvBytes(bytes, bytes + DataBytes(h)), base};
  for (int s = v; s < chain->current; ++s) {
    if (!chain->steps[s - 1](p)) {
      PageMessage(owner, base);
      MemFree(owner, data, "DDM_Load_VerConv");
      return nullptr;
    }
  }
  void* out = Commit(owner, h, data, p, noMemory);
  if (out) h->dataCode = base | static_cast<uint32_t>(chain->current);
  return out;
}

namespace {
using SizeRepair = int (*)(ConvPage&);
SizeRepair RepairOf(uint32_t dataCode) {
  if (dataCode == (0x2060 | 2)) return ConvRepairDefVia;
  if (dataCode == (0x2030 | 2)) return ConvRepairLevel;
  return nullptr;
}
}  // namespace

bool DDM_Load_SizeRepairApplies(uint32_t dataCodeWithVersion) { return RepairOf(dataCodeWithVersion) != nullptr; }

void* DDM_Load_SizeRepair(plat::Hwnd owner, DataPH* h, void* data, bool* noMemory) {
  if (!h || !data) return data;
  uint32_t base = h->dataCode & ~0xFu;
  SizeRepair repair = RepairOf(h->dataCode);
  if (!repair) return data;
  const char* bytes = static_cast<const char*>(data);
  ConvPage p{h, ConvBytes(bytes, bytes + DataBytes(h)), base};
  int r = repair(p);
  if (r < 0) {
    PageMessage(owner, base);
    MemFree(owner, data, "DDM_Load_SizeRepair");
    return nullptr;
  }
  return r == 0 ? data : Commit(owner, h, data, p, noMemory);
}
