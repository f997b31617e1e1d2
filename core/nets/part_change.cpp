/*
 * Rewrites a placed part's names in the records that repeat them and reports the changed records
 * to the members. The two part name calls share SymName and differ only in whether the symbol
 * record is reported as well. Each call finds and checks its pages before the first write, so a
 * refused call returns 0 with nothing changed.
 */
#include "core/nets/part_change.h"

#include <cstring>

#include "core/db/parts/part_records.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/part_move_internal.h"

namespace {

// The part's reports of a change carry the first 200 bytes of its page.
constexpr int32_t kPartPageHeadReport = 200;

// A null name empties the field. At most room - 1 characters are kept, so a field of 8 stores
// "ABCDEFGHIJ" as "ABCDEFG", and the last byte is set by hand because strncpy adds no terminator
// to a cut name.
void CopyName(char* to, size_t room, const char* name) {
  std::strncpy(to, name ? name : "", room - 1);
  to[room - 1] = 0;
}

int SymName(DDMContext* ctx, DataPH* symPage, const char* name, bool reportRecord) {
  SymPlace* place = ctx ? PartPageOfSymbol(ctx, symPage) : nullptr;
  void* info = place && !IsPagenoEmpty(place->shapeInfoPage) ? DAM_GetPage(ctx->dam, place->shapeInfoPage) : nullptr;
  if (!info || DAM_GetPageCode(info) != kPageCodeShapeInfo || SigPageDataBytes(info) < int64_t(sizeof(ShapeInfo)))
    return 0;
  SymbolRec& s = *PdpRecords<SymbolRec>(symPage);
  CopyName(s.partName, sizeof s.partName, name);
  CopyName(static_cast<ShapeInfo*>(info)->name, kShapeNameBytes, name);
  if (reportRecord) ReportSymbolRecord(symPage, 0, 0);
  ReportPartPage(place, 2, s.elementNo, kPartPageHeadReport);
  return 1;
}

}  // namespace

int DDM_ChangeSym_SymName(DDMContext* ctx, DataPH** symPage, const char* name) {
  return symPage && *symPage ? SymName(ctx, *symPage, name, true) : 0;
}

int DDM_ChangeSym_SymName_pdpsym(DDMContext* ctx, DataPH* symPage, const char* name) {
  return symPage ? SymName(ctx, symPage, name, false) : 0;
}

int DDM_ChangeSym_Assign(DDMContext* ctx, DataPH** symPage, const char* name) {
  SymPlace* place = ctx && symPage && *symPage ? PartPageOfSymbol(ctx, *symPage) : nullptr;
  if (!place) return 0;
  SymbolRec& s = *PdpRecords<SymbolRec>(*symPage);
  CopyName(s.assignName, sizeof s.assignName, name);
  // The record and the part page each cut the name by the size of their own field.
  CopyName(place->assignName, sizeof place->assignName, name);
  ReportSymbolRecord(*symPage, 0, 0);
  ReportPartPage(place, 1, 0, kPartPageHeadReport);
  return 1;
}
