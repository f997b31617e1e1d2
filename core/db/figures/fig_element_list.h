// The figure element lists the editor's figure commands hand to the core
// library: entries naming a figure record by its page and index, and the
// placement work list of the figure make-up with its side table.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"

// One element of a figure element list.
struct PdlElement {
  DAMPageNo page;  // the page of figure records holding it
  int32_t index;   // its record index in that page
};

// One entry of the placement work list's side table.
struct PdlWorkLink {
  int16_t level;
  int32_t next;  // index of the next element, -1 at the end
};

// The placement work list: 'count' figure records (lines, arcs, vias) with
// one link each.
struct PdlWorkList {
  int32_t count;
  QNFigRec* records;
  PdlWorkLink* links;
};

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
