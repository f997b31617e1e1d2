// The figure element lists the editor's figure commands hand to the core
// library: entries naming a figure record by its page and index, and the
// figure placement work list in which figure commands collect new elements.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"

// One element of a figure element list.
struct PdlElement {
  DAMPageNo page;  // the page of figure records holding it
  int32_t index;   // its record index in that page
};

// One entry of the placement work list's link table, one per element slot.
struct PdlWorkLink {
  int16_t flags;         // 0
  int32_t reserved[2];   // 0
  int32_t previous;      // index - 1
  int32_t next;          // index + 1; the walks follow it
  int16_t elementClass;  // 1297 lines and arcs (an offset element keeps its kind), 1328 vias
  int16_t level;         // registered on this level (0 for vias)
  int32_t group;         // nonzero: same step as the element before (rolled back together)
};

// Slots of the placement work list; the page header's maximum (134) never
// bounds it.
inline constexpr int32_t kPdlWorkSlots = 8000;

// The figure placement work list: a page header followed by the element
// records (its count the elements in use, key 1 0), the link table, the slot
// of the next element (negative: additions refused), the last position and
// the active mode (-1 while no work list is in use).
struct PdlWorkList {
  DataPH* page;
  PdlWorkLink* links;
  int32_t nextIndex;
  int32_t lastPosition;
  int32_t activeMode;
};

// The element records behind the work list's page header (null without one).
inline QNFigRec* PdlWorkRecords(const PdlWorkList& w) {
  return w.page ? reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(w.page) + kDataPHBytes) : nullptr;
}
// Elements in use, at most the slots there are.
inline int32_t PdlWorkCount(const PdlWorkList& w) {
  if (!w.page || w.page->cnt < 0) return 0;
  return w.page->cnt < kPdlWorkSlots ? w.page->cnt : kPdlWorkSlots;
}

// fn(slot, record, link) for the elements in link order, starting at slot 0,
// as many steps as the count says; a link leaving the slots ends the walk.
template <typename Fn>
void PdlWorkForEach(const PdlWorkList& w, Fn fn) {
  QNFigRec* recs = PdlWorkRecords(w);
  if (!recs || !w.links) return;
  const int32_t n = PdlWorkCount(w);
  for (int32_t step = 0, at = 0; step < n && at >= 0 && at < kPdlWorkSlots; ++step) {
    const PdlWorkLink& link = w.links[at];
    const int32_t next = link.next;
    if (!fn(at, recs[at], link)) return;
    at = next;
  }
}

// The record an element names and its page header, or null when the page is
// missing or holds no such record.
inline QNFigRec* PdlElementRecord(DAMHandle* dam, const PdlElement& e, DataPH** header) {
  void* data = DAM_GetPage(dam, e.page);
  if (!data || e.index < 0) return nullptr;
  DataPH* h = DAM_GetPageHeader(data);
  if (int64_t{kDataPHBytes} + (int64_t{e.index} + 1) * int64_t{sizeof(QNFigRec)} > int64_t{h->pageSize})
    return nullptr;
  if (header) *header = h;
  return static_cast<QNFigRec*>(data) + e.index;
}
