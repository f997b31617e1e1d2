// Load fix-up: every placed part's part type brought up to date with the
// pins of its part record.
#include <cstring>
#include <vector>

#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_type_info.h"
#include "core/db/parts/parts_internal.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"

int DDM_AllSymInfDataUpdate(DDMContext* ctx, plat::Hwnd) {
  if (!ctx) return 1;
  // Page numbers, not addresses: growing a part type moves pages.
  std::vector<DAMPageNo> parts;
  ForEachLivePart(ctx, [&](SymPlace* p) { parts.push_back(DDM_GetPageNo(ctx, p)); });
  for (DAMPageNo no : parts) {
    auto* place = static_cast<SymPlace*>(DAM_GetPage(ctx->dam, no));
    DataPH* rec = place ? dAM_GetPage(ctx->dam, place->partRecordPage) : nullptr;
    if (!rec || rec->dataCode != kPageCodeSymbol || (PdpRecords<SymbolRec>(rec)->head & kPdpDeleted)) continue;
    const DAMPageNo index = place->shapeIndexPage;
    DataPH* pins = PdpFirstKeyPage(kKindSymPin, rec->key[3].value);
    const int32_t n = pins ? PdpRecCount(pins, sizeof(SymPinRec)) : 0;
    char name[sizeof PdpRecords<SymbolRec>(rec)->partName + 1] = {};
    std::memcpy(name, PdpRecords<SymbolRec>(rec)->partName, sizeof name - 1);
    ShapeInfo* info = PartTypeInfoUpdate(ctx, name, pins, n, index);
    place = static_cast<SymPlace*>(DAM_GetPage(ctx->dam, no));
    if (info && place) place->shapeInfoPage = DAM_GetPageNo(ctx->dam, info);
  }
  return 1;
}
