// Conversion between plane pages and fill regions: a plane page read as a
// region (outline first, one hole per island) and a region set written back
// as new plane pages, in the store or as heap copies.
#pragma once
#include <cstdint>

#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/void/heiro.h"

// A page the conversion made: a store page by its number (pages may move) or
// a heap copy by its block (pageNo 0).
struct PlanePageRef {
  DAMPageNo pageNo;
  DataPH* block;
};

// The pages one conversion made, in the order of the regions.
struct PlanePageList {
  int32_t count;
  int32_t reserved;
  PlanePageRef* Entries() { return reinterpret_cast<PlanePageRef*>(this + 1); }
  PlanePageRef& operator[](int32_t i) { return Entries()[i]; }
};
static_assert(sizeof(PlanePageList) % alignof(PlanePageRef) == 0);

// The region of a plane page's data, each point placed by the placement word
// and moved by the placement origin (0 and (0, 0) for none); null when
// memory runs out. A page without points gives an empty region.
Nuri* PlanePageToNuri(DDMContext* ctx, uint32_t placement, int32_t ox, int32_t oy, const void* pageData);
// The same without placement, every contour in the turning direction
// PZB_TurnRegular would give it (reversed with its first vertex kept), the
// page itself untouched.
Nuri* PlanePageToNuriRegular(DDMContext* ctx, const void* pageData);
// Both: each contour turned regular, then placed.
Nuri* PlanePageToNuriPlacedRegular(DDMContext* ctx, uint32_t placement, int32_t ox, int32_t oy,
                                   const void* pageData);
// One new plane page per region that has a contour: store pages (inStore 1)
// or heap copies (0, MemFree each). Null for a null or empty set, and when a
// page cannot be made: the pages this call made are then deleted.
PlanePageList* NurisToPlanePages(DDMContext* ctx, int16_t level, int32_t key3, int32_t lineNo, int32_t startValue,
                                 const Nuris* s, int inStore);
// Releases the list (not the pages).
void PlanePageListFree(PlanePageList* list);
// Writes the contour as one figure at *pos (advanced past it).
void HeiroToPlaneRecords(PzbRec* recs, int32_t* pos, uint16_t startKind, int32_t lineNo, int32_t startValue,
                         int32_t figureCount, const Heiro* h);
PlanePageList* PlanePageListAppend(PlanePageList* list, PlanePageRef page);
// The records a contour's figure takes after its start record.
int32_t HeiroPlaneRecordCount(const Heiro* h);
