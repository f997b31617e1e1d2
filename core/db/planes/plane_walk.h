// Enumeration of the design's planes and the temporary plane outline an edit
// shows through the work list before the plane exists.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/select/select_obj.h"

// The next plane after the condition's cursor, level page by level page: a
// selection list of one entry (kind 0, the page number, record 0), or null
// when there is none. A level of 1 or more restricts the walk to planes on
// that level. The cursor advances past the plane; the caller frees each list.
QNT_API SelectObj* DDM_GetNextPlaneData(DDMContext* ctx, SelCondition* cond);

// A temporary plane outline: figure records the work-list drawing shows as a
// plane while the entry lives. Its users grow it by one figure record per
// further record (and tell the work list with WRK_SetData when it moves).
// Packed to the 30-byte head the work-list drawing reads.
#pragma pack(push, 2)
struct FigTmpDispList {
  int32_t slot;  // work-list slot
  int32_t reserved;  // hatching records: drawn highlighted
  int16_t value;     // hatching records: the level
  LtrbRect rect;
  int32_t count;  // figure records in use
  QNFigRec rec[1];
};
#pragma pack(pop)
static_assert(offsetof(FigTmpDispList, value) == 8);
static_assert(offsetof(FigTmpDispList, rect) == 10);
static_assert(offsetof(FigTmpDispList, count) == 26);
static_assert(offsetof(FigTmpDispList, rec) == 30);

// A zeroed entry registered in the work list as a plane display, or null when
// memory is short or the work list takes no more entries.
QNT_API FigTmpDispList* DDM_FigPlane_TmpDispStart(DDMContext* ctx);
// Removes the entry from the work list and frees it: the heap's result.
QNT_API int DDM_FigPlace_TmpDispEnd(DDMContext* ctx, FigTmpDispList* list);
