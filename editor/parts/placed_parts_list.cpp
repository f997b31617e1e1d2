// The placed parts as rows, shared by the placed-parts list and the parts
// list output.
#include "editor/parts/placed_parts_list.h"

#include <algorithm>
#include <cstring>

#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"

namespace {

// Copies at most n - 1 bytes of a field of 'room' bytes, trailing blanks cut.
void CopyCut(char* out, size_t n, const char* field, size_t room) {
  size_t len = strnlen(field, room);
  len = std::min(len, n - 1);
  while (len > 0 && field[len - 1] == ' ') --len;
  std::memcpy(out, field, len);
  out[len] = '\0';
}

}  // namespace

PartListRow PartList_RowOf(DataPH* page, int32_t rowNo) {
  const SymbolRec& s = *PdpRecords<SymbolRec>(page);
  PartListRow r{};
  r.rowNo = rowNo;
  const size_t assign = strnlen(s.assignName, std::min(sizeof r.assignName - 1, sizeof s.assignName));
  std::memcpy(r.assignName, s.assignName, assign);
  CopyCut(r.partName, sizeof r.partName, s.partName, sizeof s.partName);
  if (DataPH* shape = PDP_GetSymUseShapeData(page)) {
    const ShapeRec& sh = *PdpRecords<ShapeRec>(shape);
    CopyCut(r.shapeName, sizeof r.shapeName, sh.name, sizeof sh.name);
  }
  r.x = s.x, r.y = s.y;
  r.placement = int32_t(s.placement);
  r.status = int32_t(s.head);
  r.elementNo = s.elementNo;
  r.side = s.side;
  return r;
}

void PartList_GatherAll(std::vector<PartListRow>* rows) {
  rows->clear();
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    if (PdpRecords<SymbolRec>(p)->head & 0x80000000u) continue;
    rows->push_back(PartList_RowOf(p, int32_t(rows->size())));
  }
}

int PartList_Side(int32_t side, int32_t placement) {
  const bool mirrored = (placement & 1) != 0;
  if (side == kSideNormal) return mirrored ? 2 : 1;
  if (side == kSideReversed) return mirrored ? 1 : 2;
  return 0;
}
