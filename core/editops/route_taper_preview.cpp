// Taper previews (see the header).
#include "core/editops/route_taper_preview.h"

#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/editops/route_pick_internal.h"
#include "core/editops/sig_place_paint.h"
#include "core/editops/sig_place_resize.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_taper_point.h"
#include "core/tables/line_half_width.h"

// Works on a copy, so the stored taper is not changed by a preview; fields not set here, such as
// its near end, carry over.
SigTaper SigTaperReaimed(DDMContext* ctx, const SigTaper& t, int16_t level, int32_t lineNo, FmtXY far) {
  SigTaper copy = t;
  copy.level = level;
  copy.lineNo = lineNo;
  copy.halfLineWidth = TLL_HalfApertureWidth(ctx, lineNo);
  copy.farX = far.x;
  copy.farY = far.y;
  return copy;
}

// Owns the outline and frees it on every path. The outline is built before a buffer is started, so
// a taper without lines leaves no empty buffer behind.
SigPlaceTmp* SigTaperPreviewAppend(DDMContext* ctx, const SigTaper& copy, SigPlaceTmp* preview, int* status) {
  DDMLHead* outline = DDM_SigTaper2ddml(ctx, &copy, nullptr);
  if (DDM_GetDDMLDataNum(outline) < 1) {
    if (outline) MemFree(nullptr, outline, nullptr);
    *status = kPreviewNoOutline;
    return preview;
  }
  SigPlaceTmp* made = preview ? nullptr : DDM_SigPlace_TmpStart(ctx);
  if (!preview && !made) {
    MemFree(nullptr, outline, nullptr);
    *status = kPreviewNoBuffer;
    return nullptr;
  }
  SigPlaceTmp* grown = SigPlaceTmpAppendLines(ctx, preview ? preview : made, outline);
  MemFree(nullptr, outline, nullptr);
  // Only a buffer started here is ended; the caller's own stays the caller's. In the first case
  // preview is null, so null is returned.
  if (!grown) {
    *status = kPreviewNoRoom;
    if (made) DDM_SigPlace_TmpEnd(ctx, made);
    return preview;
  }
  *status = 1;
  return grown;
}

SigPlaceTmp* DDM_Makeup_SigTDUpdate(DDMContext* ctx, const SelectObj* sel, int startEnd, int side, int16_t level,
                                    int32_t lineNo, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t,
                                    SigPlaceTmp* preview, int* status) {
  int dummy = 0;
  int& st = status ? *status : dummy;
  st = 0;
  const RoutePick pick = RoutePickOf(ctx, sel);
  if (!pick.page) {
    st = kPreviewNoPage;
    return preview;
  }
  // A rats page has no tapers to preview, so the status stays 0 and this is no error.
  if (pick.code != kPageCodeSigString) return preview;
  if (!pick.string) {
    st = kPreviewNoString;
    return preview;
  }
  // The taper at the route's first point (side 1) or at its far end.
  const bool firstPoint = (startEnd == 1) == (side != 0);
  // The two flags pick the end together: startEnd 1 with side 1, or startEnd 2 with side 0, reads
  // point k as its first-side taper; the mixed pairs read point k + 1 as its second-side taper.
  const SigTaper* t =
      DDM_SigTaper_GetTaperData(ctx, SigStringPoint(pick.string, pick.point + (firstPoint ? 0 : 1)),
                                firstPoint ? kTaperStsAtFirst : kTaperStsAtSecond);
  if (!t) return preview;
  const FmtXY attach = side ? FmtXY{x2, y2} : FmtXY{x1, y1};
  return SigTaperPreviewAppend(ctx, SigTaperReaimed(ctx, *t, level, lineNo, attach), preview, &st);
}

SigPlaceTmp* DDM_SigLineWorkData_LastTaperDelete(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* preview,
                                                 int redraw) {
  if (!preview) return nullptr;
  SigPlaceTmpItem* items = SigPlaceTmpItems(preview);
  uint32_t mask = 0;
  bool seen = false;
  int32_t keep = preview->count;
  // Walks back from the end, taking the side bits from the last line found. With lines of sides
  // first, second, second, keep falls from 3 to 1 and the first line stays. Items of other types
  // are stepped over, yet those behind a removed line are cut with it.
  for (int32_t i = preview->count - 1; i >= 0; --i) {
    SigPlaceTmpItem& it = items[i];
    if (it.type != kPlaceItemLine) continue;
    if (!seen) {
      mask = it.sourcePoint & kTaperStsBothSides;
      seen = true;
    }
    // A last line without a side bit gives mask 0, which stops here at once and removes nothing.
    if (!(it.sourcePoint & mask)) break;
    it.flags |= kPlaceItemErased;
    if (redraw) SigPlaceTmpPaint(ctx, view, it, kPageCodeSigString);
    keep = i;
  }
  if (keep == 0) {
    DDM_SigPlace_TmpEnd(ctx, preview);
    return nullptr;
  }
  return SigPlaceTmpKeep(ctx, preview, keep);
}
