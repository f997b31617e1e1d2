// The part class page and the key lookups between the QN-form pages of a part.
//
// NOTES ON THE DESIGN
//
// (1) The process-wide part class is kept as a page number, not as a pointer,
//     so a store cleared or reloaded since database initialisation gives
//     "none" rather than a stale address.
// (2) Every page of a shape carries the shape key in key 4, every page of a
//     part the part key, so the lookups walk the key-4 chain of one kind.
#include "core/db/parts/part_class.h"

#include <algorithm>
#include <atomic>

#include "core/db/figures/class_page.h"
#include "core/db/parts/parts_internal.h"
#include "core/db/store/page_store_internal.h"
#include "core/tables/table_pattern.h"

namespace {

std::atomic<DAMPageNo> g_pdpClass{0};

void PdpClassDefaults(DDMContext*, void* data) {
  auto* c = static_cast<PdpClass*>(data);
  *c = PdpClass{};
  c->made = 1;
  std::memcpy(c->placedListColumns, "ABS", 3);
  std::memcpy(c->partListColumns, "ABSZRMH", 7);
}

}  // namespace

DataPH* DDM_Open_PdpClass(DDMContext* ctx) {
  if (!ctx) return nullptr;
  return static_cast<DataPH*>(TBL_OpenTable(ctx, kDdmClassPart, kPageCodePdpClass, true));
}

DataPH* PDP_CreatePdpClass(DDMContext* ctx) {
  return FigOpenOrCreateClassPage(ctx, kDdmClassPart, kPageCodePdpClass, sizeof(PdpClass), PdpClassDefaults);
}

int PDP_ModuleInit(DDMContext* ctx) {
  DataPH* h = DDM_Open_PdpClass(ctx);
  if (!h) h = PDP_CreatePdpClass(ctx);
  g_pdpClass = h ? h->pageNo : 0;
  return h ? 1 : 0;
}

DataPH* PDP_Get_PdpClass() {
  DAMPageNo no = g_pdpClass;
  if (!no) return nullptr;
  DataPH* h = DAM_LookupPage(DAM_GetStoreHandle(), no);
  return (h && h->dataCode == kPageCodePdpClass) ? h : nullptr;
}

DataPH* PDP_GetSymUseShapeData(DataPH* part) {
  if (!part) return nullptr;
  int32_t key = PdpRecords<SymbolRec>(part)->shapeKey;
  return dam_NextPage(nullptr, kKindShape, 4, key);
}

DataPH* PDP_GetShapeUseViaData(DataPH* shape) {
  return shape ? dam_NextPage(nullptr, kKindShapeVia, 4, shape->key[3].value) : nullptr;
}

DataPH* PDP_GetCripSymUsePinData(DataPH* part) {
  return part ? PdpFirstKeyPage(kKindSymPin, part->key[3].value) : nullptr;
}

namespace {

LtrbRect* BoxOfCorners(LtrbRect* out, const void* corners) {
  int32_t c[8];
  std::memcpy(c, corners, sizeof c);  // the corners of a part record are unaligned
  int32_t minx = c[0], maxx = c[0], miny = c[1], maxy = c[1];
  for (int i = 1; i < 4; ++i) {
    minx = std::min(minx, c[2 * i]);
    maxx = std::max(maxx, c[2 * i]);
    miny = std::min(miny, c[2 * i + 1]);
    maxy = std::max(maxy, c[2 * i + 1]);
  }
  *out = LtrbRect{minx, maxy, maxx, miny};
  return out;
}

}  // namespace

LtrbRect* PDP_GetSymbolRect(LtrbRect* out, DataPH* part) {
  if (!out || !part) return out;
  return BoxOfCorners(out, PdpRecords<SymbolRec>(part)->body);
}

LtrbRect* PDP_GetSymbolPlaceRect(LtrbRect* out, const SymPlace* place) {
  if (!out || !place) return out;
  int32_t c[8];
  for (int i = 0; i < 4; ++i) {
    c[2 * i] = place->corners[i][0];
    c[2 * i + 1] = place->corners[i][1];
  }
  return BoxOfCorners(out, c);
}
