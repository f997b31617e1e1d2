/*
 * Keeps the rules of the two void dialogs free of window code. Net names come out of the design as
 * string copies. VoidNetDlgModel turns them and the panel's block into rows and writes back only
 * in Ok. Clearances move between the class page and a plain 5 by 5 table, by byte copies at
 * computed offsets. The two windows are function objects held for the whole program: until
 * VoidDialogs_SetWindows installs them, both Open functions answer 0, the same as a cancel.
 */
#include "editor/planes/void_dialogs_model.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/base/heap/heap.h"
#include "core/db/planes/plane_class.h"
#include "core/db/store/page_store.h"
#include "core/nets/netlist_edit_names.h"

namespace {

// "設定なし" in CP932.
constexpr char kNoNet[] = "\x90\xdd\x92\xe8\x82\xc8\x82\xb5";

VoidNetDlgRun g_netWindow;
VoidClearanceDlgRun g_setsWindow;

// The page's doubles lie at unaligned offsets: read and written as bytes.
char* Page(DataPH* cls) { return cls ? static_cast<char*>(DAM_GetPageData(cls)) : nullptr; }
double Get(const char* page, size_t offset) {
  double v;
  std::memcpy(&v, page + offset, sizeof v);
  return v;
}
void Put(char* page, size_t offset, double v) { std::memcpy(page + offset, &v, sizeof v); }
size_t CurrentAt(int kind) { return offsetof(PzbClass, value20) + size_t(kind) * sizeof(double); }
// The page keeps six doubles for each kind, of which sets 0 to 4 are used here: kind 2, set 3 is
// double 2 * 6 + 3 = 15. Multiplying by 5 would read a neighbouring kind's values.
size_t SetAt(int kind, int set) { return offsetof(PzbClass, voidClearance) + size_t(kind * 6 + set) * sizeof(double); }
// A stored choice outside 0-4 counts as set A, so the result can index a column without a further
// check.
int32_t Active(const char* page) {
  int32_t v;
  std::memcpy(&v, page + offsetof(PzbClass, voidChoice), sizeof v);
  return v >= 0 && v < 5 ? v : 0;
}

// Only ASCII bytes fold case; bytes from 0x80 up must match exactly. An empty prefix would match
// every line, so the constructor replaces an empty name before it searches.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (prefix.size() > s.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const unsigned char a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(prefix[i]);
    if (a != b && !(a < 0x80 && b < 0x80 && std::tolower(a) == std::tolower(b))) return false;
  }
  return true;
}

}  // namespace

const char* VoidNoNetName() { return kNoNet; }

VoidNetList VoidNetList_Read(DDMContext* ctx) {
  VoidNetList out;
  NetObj* list = ctx ? DDM_EdtNetList_NetObj_Create(ctx) : nullptr;
  if (!list) return out;
  // Set even when the list has no entries: an empty list still leaves the dialog's list enabled, a
  // missing one does not.
  out.present = true;
  for (int32_t i = 0; i < list->count; ++i) {
    const NetObjEntry& e = NetObjEntries(list)[i];
    out.names.emplace_back(e.netName, strnlen(e.netName, sizeof e.netName));
  }
  // The names were copied into strings above, so the list can go.
  MemFree(nullptr, list, "自動ボイド");
  return out;
}

bool VoidNetList_Has(const VoidNetList& list, const char* name) {
  for (const std::string& n : list.names)
    if (n == name) return true;
  return false;
}

VoidNetDlgModel::VoidNetDlgModel(VoidPanelParam* block, const VoidNetList& nets)
    : block_(block), listEnabled_(nets.present) {
  rows_.push_back(kNoNet);
  rows_.insert(rows_.end(), nets.names.begin(), nets.names.end());
  std::string name(block->netName, strnlen(block->netName, sizeof block->netName));
  if (name.empty()) name = kNoNet;
  // The list's own search: the first line that begins with the name.
  selected_ = -1;
  for (size_t i = 0; i < rows_.size() && selected_ < 0; ++i)
    if (StartsWithNoCase(rows_[i], name)) selected_ = static_cast<int>(i);
  // A stored name that no row begins with falls back to row 0, and the field's text follows it.
  if (selected_ < 0) {
    selected_ = 0;
    name = kNoNet;
  }
  name_ = name;
}

// Row 0 is the no-net line and -1 means no row, so only rows from 1 up name a net.
bool VoidNetDlgModel::Warns(int row, int32_t bits) const { return row > 0 && (bits & 0x1f) == 0; }

void VoidNetDlgModel::Ok(int row, int32_t bits) {
  // Only bits 0-4 change: 0x65 with boxes 0x02 becomes 0x60 | 0x02 = 0x62. This happens even for
  // row -1, which leaves the name alone.
  block_->nonTargetBits = (block_->nonTargetBits & ~0x1f) | (bits & 0x1f);
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  std::memset(block_->netName, 0, sizeof block_->netName);
  std::memcpy(block_->netName, rows_[size_t(row)].data(), std::min(rows_[size_t(row)].size(), sizeof block_->netName - 1));
}

VoidClearanceSets VoidClearanceSets_Read(DataPH* cls) {
  VoidClearanceSets s{};
  if (const char* p = Page(cls)) {
    for (int k = 0; k < 5; ++k)
      for (int c = 0; c < 5; ++c) s.mm[k][c] = Get(p, SetAt(k, c));
    s.active = Active(p);
  }
  return s;
}

void VoidClearanceSets_Write(DataPH* cls, const VoidClearanceSets& s) {
  char* p = Page(cls);
  if (!p || s.active < 0 || s.active >= 5) return;
  for (int k = 0; k < 5; ++k) {
    for (int c = 0; c < 5; ++c) Put(p, SetAt(k, c), s.mm[k][c]);
    Put(p, CurrentAt(k), s.mm[k][s.active]);
  }
  std::memcpy(p + offsetof(PzbClass, voidChoice), &s.active, sizeof s.active);
}

// Writing everything back also replaces an out-of-range choice on the page by 0, since the read
// has already mapped it.
void VoidClearanceSets_TakeCurrent(DataPH* cls) {
  const char* p = Page(cls);
  if (!p) return;
  VoidClearanceSets s = VoidClearanceSets_Read(cls);
  for (int k = 0; k < 5; ++k) s.mm[k][s.active] = Get(p, CurrentAt(k));
  VoidClearanceSets_Write(cls, s);
}

std::string VoidClearanceText(double mm) {
  char buf[48];
  std::snprintf(buf, sizeof buf, mm >= 0 ? "%.3lf" : "%.0lf", mm);
  return buf;
}

double VoidClearanceEntered(double mm) { return mm < 0 ? -1.0 : mm; }

std::string VoidSetLetter(int32_t active) { return std::string(1, char('A' + (active >= 0 && active < 5 ? active : 0))); }

void VoidDialogs_SetWindows(VoidNetDlgRun net, VoidClearanceDlgRun sets) {
  g_netWindow = std::move(net);
  g_setsWindow = std::move(sets);
}

int VoidNetDlg_Open(plat::Hwnd owner, VoidPanelParam* block, const VoidNetList& nets) {
  return g_netWindow ? g_netWindow(owner, block, nets) : 0;
}

int VoidClearanceDlg_Open(plat::Hwnd owner, VoidClearanceSets* sets) {
  return g_setsWindow ? g_setsWindow(owner, sets) : 0;
}
