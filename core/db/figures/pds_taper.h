// The taper settings a design keeps in its common settings page: the seven
// words of the taper option panels, in their order.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/db/figures/via_kind.h"
#include "core/db/store/page_store.h"

struct PdsTaper {
  int32_t smooth;      // 1: the taper runs along the whole segment
  int32_t length;      // 1/100000 mm
  int32_t defViaFlag;  // 1: the number below is a defined-via number
  int32_t viaNo;
  int32_t defViaNo;
  int32_t lineNo;
  int32_t mode;        // 0 single, 2 box
};
static_assert(sizeof(PdsTaper) == sizeof(PdsCommon::taper));

// The settings of the page (its header; null: all zero) and their writing
// back. The page's data is read and written bytewise: the words are not
// 4-aligned there.
inline PdsTaper PdsTaperGet(const DataPH* page) {
  PdsTaper t{};
  if (page && page->pageSize >= kDataPHBytes + offsetof(PdsCommon, taper) + sizeof t)
    std::memcpy(&t, reinterpret_cast<const char*>(page) + kDataPHBytes + offsetof(PdsCommon, taper), sizeof t);
  return t;
}
inline void PdsTaperPut(DataPH* page, const PdsTaper& t) {
  if (page && page->pageSize >= kDataPHBytes + offsetof(PdsCommon, taper) + sizeof t)
    std::memcpy(reinterpret_cast<char*>(page) + kDataPHBytes + offsetof(PdsCommon, taper), &t, sizeof t);
}

// The surface-mount taper width (design units; 0 without the page).
inline int32_t PdsTaperWidthGet(const DataPH* page) {
  int32_t w = 0;
  if (page && page->pageSize >= kDataPHBytes + sizeof(PdsCommon))
    std::memcpy(&w, reinterpret_cast<const char*>(page) + kDataPHBytes + offsetof(PdsCommon, taperWidth), sizeof w);
  return w;
}
inline void PdsTaperWidthPut(DataPH* page, int32_t w) {
  if (page && page->pageSize >= kDataPHBytes + sizeof(PdsCommon))
    std::memcpy(reinterpret_cast<char*>(page) + kDataPHBytes + offsetof(PdsCommon, taperWidth), &w, sizeof w);
}
