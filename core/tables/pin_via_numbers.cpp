// Via numbers of placed parts' pins as a whole (see the header).
//
// NOTES ON THE DESIGN
//
// (1) A part's pin page holds one SymPin per distinct pin of its pin figure
//     page: a pin number counted once, pin numbers 0 and below not at all
//     (the rule the part pins are built by). Record i and SymPin k are
//     matched by that rule here.
// (2) The lists are sorted by exchanging each entry with every later one
//     that should come before it, so entries with equal keys come out as
//     that sort leaves them, as the dialog has always listed them.
#include "core/tables/pin_via_numbers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/pages/text_checks.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/via_layer_table.h"

namespace {

// The distinct-pin index of each record of a pin figure page (-1: none).
std::vector<int32_t> DistinctIndexes(DDMContext* ctx, void* figPage) {
  int32_t n = PinRecCount(ctx, figPage);
  std::vector<int32_t> index(size_t(std::max(n, 0)), -1);
  std::vector<bool> repeat(index.size(), false);
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (repeat[size_t(i)]) continue;
    int16_t pinNo = RecGet<int16_t>(PinRecAt(ctx, figPage, i), kPinRecPinNo);
    if (pinNo <= 0) continue;
    index[size_t(i)] = k;
    for (int32_t j = i + 1; j < n; ++j) {
      if (RecGet<int16_t>(PinRecAt(ctx, figPage, j), kPinRecPinNo) != pinNo) continue;
      repeat[size_t(j)] = true;
      index[size_t(j)] = k;
    }
    ++k;
  }
  return index;
}

template <typename T, typename Less>
void ExchangeSort(T* entries, int32_t n, Less less) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      if (less(entries[j], entries[i])) std::swap(entries[i], entries[j]);
}

// Copies at most room - 1 bytes of text and cuts its trailing blanks.
void CopyCut(char* to, size_t room, const char* from, size_t fromRoom) {
  size_t n = 0;
  while (n + 1 < room && n < fromRoom && from[n]) ++n;
  std::memcpy(to, from, n);
  to[n] = '\0';
  Moji_spacecut(to);
}

template <typename List>
List* NewList(int32_t n) {
  size_t bytes = offsetof(List, entries) + sizeof(List::entries[0]) * size_t(std::max(n, 1));
  auto* list = static_cast<List*>(MemAlloc(nullptr, bytes, nullptr));
  if (list) list->count = n;
  return list;
}

// The entries in a new heap list, sorted; null for none or without memory.
template <typename List, typename Entry, typename Less>
List* SortedList(const std::vector<Entry>& entries, Less less) {
  if (entries.empty()) return nullptr;
  auto* list = NewList<List>(int32_t(entries.size()));
  if (!list) return nullptr;
  std::memcpy(list->entries, entries.data(), sizeof(Entry) * entries.size());
  ExchangeSort(list->entries, list->count, less);
  return list;
}

}  // namespace

int DDM_AllPinViaNoUpdate(DDMContext* ctx) {
  ForEachLivePart(ctx, [&](SymPlace* part) {
    void* figs = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
    void* pins = DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin);
    if (!figs) return;
    std::vector<int32_t> index = DistinctIndexes(ctx, figs);
    for (int32_t i = 0; i < int32_t(index.size()); ++i) {
      auto* rec = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, figs, i));
      DDM_PinViaNoUpdate(ctx, rec);
      SymPin* pin = pins && index[size_t(i)] >= 0 ? SymPinAt(pins, index[size_t(i)]) : nullptr;
      if (pin) pin->viaNo = rec->tableNo;
    }
  });
  return 1;
}

PinInnNetList* DDM_PinInnConnectGetNetData(DDMContext* ctx) {
  std::vector<PinInnNetEntry> entries;
  for (int32_t i = 0, n = NetListCount(ctx); i < n; ++i) {
    NetGrpData* grp = NetListGroup(ctx, i);
    if (!grp) continue;
    PinInnNetEntry e{};
    e.netPage = DAM_GetPageNo(ctx->dam, grp);
    CopyCut(e.netName, sizeof e.netName, grp->netName, sizeof grp->netName);
    entries.push_back(e);
  }
  return SortedList<PinInnNetList>(
      entries, [](const PinInnNetEntry& a, const PinInnNetEntry& b) { return std::strcmp(a.netName, b.netName) < 0; });
}

PinInnViaLayerList* DDM_PinInnConnectGetVLData(DDMContext* ctx) {
  ViaLayerRec* rows = TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx));
  std::vector<PinInnViaLayerEntry> entries;
  for (int32_t v = 1; rows && v < kViaLayerRows; ++v) {
    ViaLayerRec& r = rows[v];
    if (r.number == 0 || r.layer <= 0 || TVT_GetPosiNega(ctx, &r) == 0) continue;
    PinInnViaLayerEntry e{};
    e.viaLayer = v;
    e.layer = r.layer;
    CopyCut(e.name, sizeof e.name, r.name, sizeof r.name);
    entries.push_back(e);
  }
  return SortedList<PinInnViaLayerList>(
      entries, [](const PinInnViaLayerEntry& a, const PinInnViaLayerEntry& b) { return a.layer < b.layer; });
}

int32_t DDM_PinInnConnect(DDMContext* ctx, const PinInnConnParam* lists) {
  if (!lists || !lists->nets || !lists->viaLayers || lists->nets->count <= 0 || lists->nets->selectedCount <= 0 ||
      lists->viaLayers->count <= 0 || lists->viaLayers->selectedCount <= 0)
    return 0;
  int32_t changed = 0;
  for (int32_t i = 0; i < lists->nets->count; ++i) {
    const PinInnNetEntry& e = lists->nets->entries[i];
    auto* grp = e.selected ? static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, e.netPage)) : nullptr;
    if (!grp || DAM_GetPageCode(grp) != kPageCodeNetGroup) continue;
    for (int32_t j = 0; j < grp->count && j < NetGrpListRoom(grp); ++j) {
      void* refs = NetGrpDataPage(ctx, grp, j, kPageCodePinRef);
      for (int32_t r = 0, m = refs ? SigPageCount(ctx, refs) : 0; r < m; ++r) {
        auto* ref = static_cast<PinRef*>(SigFixedSlot(refs, kPinRefBytes, r));
        if (!ref || (ref->status & kSigStsDeleted)) continue;
        auto* part = static_cast<SymPlace*>(DAM_GetPage(ctx->dam, ref->partPage));
        if (!part || DAM_GetPageCode(part) != kPageCodeSymPlace || !SymIsLive(ctx, part)) continue;
        void* pins = DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin);
        void* figs = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
        if (!pins || !figs) continue;
        std::vector<int32_t> index = DistinctIndexes(ctx, figs);
        for (int32_t k = 0; k < int32_t(index.size()); ++k) {
          if (index[size_t(k)] != ref->pinIndex) continue;
          auto* rec = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, figs, k));
          int32_t n = DDM_PinInnConnect_GetNewViaNo(ctx, rec->tableNo, lists, rec, &changed);
          SymPin* pin = SymPinAt(pins, ref->pinIndex);
          if (n > 0) {
            rec->tableNo = n;
            if (pin) pin->viaNo = n;
          }
          break;
        }
      }
    }
  }
  return changed;
}
