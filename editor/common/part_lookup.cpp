/*
 * Finds placed parts by scanning the symbol pages and reads their records from the page data.
 */
#include "editor/common/part_lookup.h"

#include "core/db/store/page_lists.h"

SymbolRec* PdpSymRecord(DataPH* part) { return static_cast<SymbolRec*>(DAM_GetPageData(part)); }

DataPH* PdpSymGetBySymNo(int32_t symNo) {
  // The first page with a matching key wins; the cost grows with the number of parts.
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (dam_Get_key_of_DataPH(p, 4) == symNo) return p;
  return nullptr;
}

int32_t PdpSymGetShapeNo(int32_t symNo) {
  DataPH* p = PdpSymGetBySymNo(symNo);
  return p ? PdpSymRecord(p)->shapeKey : -1;
}
