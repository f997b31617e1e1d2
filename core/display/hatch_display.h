// Planes of one level shown as hatch lines or outlines, and printed as both:
// each plane placed in design coordinates and turned into figure lines and
// arcs collected in one temporary hatching record. The record hangs in a
// work-list slot of kind 2, through which it is drawn; whoever took it
// releases it with its slot (DDM_FigPlace_TmpDispEnd). The record may move
// as it grows; its slot is told its new address.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/planes/plane_walk.h"
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/qnt_api.h"

struct DDMContext;
struct DataPH;

using HatchiDispRec = FigTmpDispList;

#pragma pack(push, 1)
struct HatchDispParam {
  int16_t level;
  int32_t outline;  // 0 hatch lines, else outlines
  int32_t third;    // not read
};
#pragma pack(pop)
static_assert(sizeof(HatchDispParam) == 10);

// The planes of the level, design planes then part planes. *warning becomes
// 0, then -1 when a plane of the level has a zero-width plane line (that
// plane is left out). The record (possibly moved).
QNT_API HatchiDispRec* DDM_QnPlaneHatchingDisp(DDMContext* ctx, DDMContext* owner, HatchDispParam param,
                                               HatchiDispRec* rec, int32_t* warning);
// Print: outline and hatch lines of one design plane in the clip box. The
// record, or null (the record then released with its slot).
QNT_API HatchiDispRec* DDM_QnPlaneHatchingDispForPrint_fig(DDMContext* ctx, DDMContext* owner, HatchDispParam param,
                                                           HatchiDispRec* rec, int32_t* warning, const DspRect& clip,
                                                           const DataPH* plane);
// Print: every plane of one placed part (its part page data) on the level
// and in the clip box, placed by its part record page. The record (count 0
// when nothing qualified), or null (released) without a part page.
QNT_API HatchiDispRec* DDM_HatchiDisp_MakeHatchiLine(DDMContext* ctx, DDMContext* owner, HatchDispParam param,
                                                     HatchiDispRec* rec, int32_t* warning, const DspRect& clip,
                                                     const void* partPage, const DataPH* partRecord);
QNT_API int32_t DDM_HatchiDisp_GetHatchiLineCnt(const HatchiDispRec* rec);
// {left, top, right, bottom} of the record's extent into out; returns out.
QNT_API LtrbRect* DDM_HatchiDisp_GetHatchiLineRect(LtrbRect* out, const HatchiDispRec* rec);
// A new heap image (MemFree it) of the plane page placed by (dx, dy,
// placement): points absolute in design units, contour origins 0, the level
// swapped for a part placed on the other side. Null when memory is short.
QNT_API DataPH* DDM_HatchiDisp_PlaneMrrRot(DDMContext* ctx, const DataPH* plane, int32_t dx, int32_t dy,
                                           PlaceFlags place);
// The outline or the hatch lines of a placed plane image appended; the
// record, null when it could not grow (it is then released).
QNT_API HatchiDispRec* DDM_HatchiDisp_Plane2Outline(DDMContext* ctx, HatchiDispRec* rec, int16_t level,
                                                    int32_t row, const DataPH* image);
QNT_API HatchiDispRec* DDM_HatchiDisp_Plane2HatchiLine(DDMContext* ctx, HatchiDispRec* rec, int16_t level,
                                                       int32_t row, const DataPH* image);

// Draws one hatching record for printing: takes a temporary record, lets
// 'fill' fill it (null: it released the record), draws the work list's
// hatching records and releases the record with its slot.
template <typename Fill>
void DDM_PrintPlaneThroughRecord(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                 Fill&& fill);
// Posts the zero-width message once when the warning word is -1.
QNT_API void DDM_ReportZeroWidthPlanes(int32_t warning);

#include "core/display/work_list_draw.h"
#include "core/tables/work_list.h"

template <typename Fill>
void DDM_PrintPlaneThroughRecord(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, Fill&& fill) {
  HatchiDispRec* rec = DDM_FigPlane_TmpDispStart(ctx);
  if (!rec) return;
  const int32_t slot = rec->slot;
  if (HatchiDispRec* done = fill(rec)) {
    WRK_DrawTmpPlane(ctx, owner, sc, ds);
    DDM_FigPlace_TmpDispEnd(ctx, done);
  } else {
    WRK_DeleteData(ctx, slot);
  }
}
