// The plane outline offset.
//
// NOTES ON THE DESIGN
//
// (1) Drawing calls it while it paints, so it writes nothing into the store
//     and asks nothing of the user: the plane is read in its regular turning
//     direction without turning the stored page, and a failed offset is a
//     null result only.
// (2) The copy reads like a plane page: head with code, level, key 3, count
//     and area, one figure per contour, the outline's start record carrying
//     the plane's line number, pin word and start value.
#include "core/void/plane_offset.h"

#include "core/db/planes/plane_record.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/plane_line_table.h"
#include "core/void/cleanup.h"
#include "core/void/offset.h"
#include "core/void/plane_convert.h"

DataPH* OFFSET(DDMContext* ctx, plat::Hwnd, DataPH* plane, int inward) {
  if (!plane || FigPageRecordCount(plane, sizeof(PzbRec)) < 1) return nullptr;
  const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(plane));
  if (recs[0].head.kind != kPzbOutlineHead) return nullptr;
  int16_t level = static_cast<int16_t>(plane->key[0].value);
  int32_t key3 = plane->key[2].value;
  int32_t lineNo = recs[0].head.lineNo;
  int16_t pinNo = recs[0].head.pinNo;
  int32_t startValue = recs[0].head.hatchAngle;
  int32_t width = TPL_GetLineWidth(DDM_Open_PlaneLineTable(ctx), lineNo);
  if (width == 0) return nullptr;
  int32_t d = (inward ? -width : width) / 2;
  Nuri* r = PlanePageToNuriRegular(ctx, recs);
  if (!r) return nullptr;
  NuriMergeEdges(ctx, r);
  if (!(r = NuriOffsetQuiet(ctx, r, d))) return nullptr;
  Nuris* s = NurisAppend(nullptr, r);
  if (!s) {
    NuriFree(r);
    return nullptr;
  }
  PlanePageList* list = NurisToPlanePages(ctx, level, key3, lineNo, startValue, s, 0);
  NurisFree(s);
  if (!list) return nullptr;
  DataPH* copy = (*list)[0].block;
  PlanePageListFree(list);
  static_cast<PzbRec*>(DAM_GetPageData(copy))[0].head.pinNo = pinNo;
  return copy;
}
