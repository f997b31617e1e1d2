// The element passes of the manual void: one picked element's clearance
// shapes cut out of the plane's working set.
#include "core/concurrent/data_lock_check.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/line_list.h"
#include "core/db/planes/plane_page.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "core/void/clearance_shape.h"
#include "core/void/offset.h"
#include "core/void/passes/manual_void.h"
#include "core/void/passes/void_pass_common.h"
#include "core/void/passes/void_passes.h"
#include "core/void/plane_convert.h"

namespace {

// The taper page a record or point names, or null.
void* TaperPage(DDMContext* ctx, DAMPageNo no) { return IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no); }

// The kinds of point whose taper page is looked at; the taperPage of other kinds is left unread.
bool HasTaper(const SigPoint* p) {
  return p->kind == kSigPointFirst || p->kind == kSigPointLine || p->kind == kSigPointArcCentre1 ||
         p->kind == kSigPointArcCentre2;
}

// Whatever is not an arc counts as a line. The one caller has by then let through only lines and
// the two arc kinds.
int Direction(int32_t kind) {
  return kind == kFigKindArcCcw ? kBandArcCcw : kind == kFigKindArcCw ? kBandArcCw : kBandLine;
}

}  // namespace

// Serves figure vias and part pins alike, as both records keep the via number and the position at
// the same offsets. For a swapped pin the caller passes the swap level.
void ManualVoidPad(DDMContext* ctx, VoidAccumulator& batch, int32_t d, MinMaxRect area, int16_t level,
                   const void* record) {
  batch.Add(ctx, PadClearanceShape(ctx, d, area, level, RecGet<int32_t>(record, kPinRecViaNo),
                                   RecGet<int32_t>(record, kPinRecX), RecGet<int32_t>(record, kPinRecY)));
}

void ManualVoidPadHole(DDMContext* ctx, VoidAccumulator& batch, int32_t d, MinMaxRect area, int16_t level,
                       const DataPH* page, const void* record) {
  // A record the lock check reports gives no hole shape. The pad, added by ManualVoidPad, is not
  // put to this check.
  if (DDM_DataLockCheck(ctx, page, record)) return;
  batch.Add(ctx, VoidRecordHoleShape(ctx, d, area, level, record));
}

void ManualVoidFigLine(DDMContext* ctx, VoidAccumulator& batch, int32_t d, MinMaxRect area, int16_t level,
                       const void* record) {
  const auto* fig = static_cast<const QNFigRec*>(record);
  // The figure's own shape is added whatever its kind, while a taper is looked for only on lines
  // and arcs. The null stands where ManualVoidSmdPinLine passes its part.
  batch.Add(ctx, FigRecClearanceShape(ctx, d, area, nullptr, fig));
  bool lineOrArc = fig->kind == kFigKindLine || fig->kind == kFigKindArcCw || fig->kind == kFigKindArcCcw;
  if (lineOrArc)
    if (void* taper = TaperPage(ctx, fig->taperPage)) VoidTaperShapes(ctx, batch, d, area, level, taper, true, VoidSameLayerLevel);
}

void ManualVoidSigSegment(DDMContext* ctx, VoidAccumulator& batch, int32_t d, MinMaxRect area, int16_t level,
                          const NetGrpData* excluded, void* page, const void* string, int32_t point) {
  // The check is made on the string's page, so one hit leaves out the segment and its tapers
  // together.
  if (DDM_DataLockCheck(ctx, nullptr, page)) return;
  const auto* head = static_cast<const SigStringData*>(string);
  if (point < 0 || point >= head->used) return;
  DDMLBlock<3> pieces;
  // Without an excluded net, -1 is passed in place of its number.
  DDM_SigPointToDDML(ctx, string, point, &pieces, excluded ? excluded->netNo : -1);
  // The count is held to 3, the size of the block, so the loop can't run past its records.
  for (int32_t i = 0; i < pieces.head.count && i < 3; ++i) {
    const QNFigRec& f = pieces.recs[i].fig;
    if (f.kind != kFigKindLine && f.kind != kFigKindArcCw && f.kind != kFigKindArcCcw) continue;
    batch.Add(ctx, LineArcClearanceShape(ctx, nullptr, Direction(f.kind), d, area, f.tableNo, f.u.ends.x1,
                                         f.u.ends.y1, f.u.ends.x2, f.u.ends.y2, f.p.centre.x, f.p.centre.y, f.length));
  }
  // A segment runs from its point to the next, so the tapers of both are taken. With 4 points
  // used, point 2 looks at 2 and 3, while point 3, the last, looks only at itself.
  for (int32_t k = point; k <= point + 1 && k < head->used; ++k) {
    const SigPoint* p = SigStringPoint(string, k);
    if (!HasTaper(p)) continue;
    if (void* taper = TaperPage(ctx, p->taperPage))
      VoidTaperShapes(ctx, batch, d, area, level, taper, false, VoidSameLayerLevel);
  }
}

void ManualVoidSigViaPad(DDMContext* ctx, VoidAccumulator& batch, int32_t d, MinMaxRect area, int16_t level,
                         const void* via) {
  const auto* v = static_cast<const SigVia*>(via);
  // A via with the lowest status bit set gives no shape; ManualVoidSigViaHole makes the same test,
  // so pad and hole drop out together.
  if (v->status & 1) return;
  batch.Add(ctx, PadClearanceShape(ctx, d, area, level, v->viaNo, v->x, v->y));
}

void ManualVoidSigViaHole(DDMContext* ctx, VoidAccumulator& batch, int32_t d, MinMaxRect area, int16_t level,
                          const void* via) {
  const auto* v = static_cast<const SigVia*>(via);
  if (v->status & 1) return;
  batch.Add(ctx, ViaHoleClearanceShape(ctx, d, area, level, v->viaNo, v->x, v->y));
}

void ManualVoidSmdPinLine(DDMContext* ctx, const SymPlace* part, VoidAccumulator& batch, const VoidWork* w,
                          const void* record, int32_t d) {
  // The part goes along so that the shape can be made where the part is placed.
  batch.Add(ctx, FigRecClearanceShape(ctx, d, w->planeArea, part, static_cast<const QNFigRec*>(record)));
}

void ManualVoidSmdPinFill(DDMContext* ctx, const SymPlace* part, VoidAccumulator& batch, VoidWork* w,
                          void* fillPage, int32_t d) {
  const auto* recs = static_cast<const PzbRec*>(fillPage);
  if (DAM_GetCount(ctx->dam, fillPage) < 1) return;
  MinMaxRect box;
  PZB_GetMinMaxPoint_Placed(&box, ctx, part, recs);
  // Reads the first record, which the count test above has shown to exist.
  int32_t width = TPL_GetLineWidth(ctx, DDM_Open_PlaneLineTable(ctx), recs[0].head.lineNo);
  // A fill out of reach of the plane is dropped before its outline is built and offset. The margin
  // is the line width plus the clearance: 100 and 250 give 350.
  if (!VoidBoxReaches(box, width + d, w->planeArea, true)) return;
  Nuri* r = PlanePageToNuriPlacedRegular(ctx, part->placement, part->originX, part->originY, fillPage);
  if (r) r = NuriOffset(ctx->owner, ctx, r, d);
  // Reached when either the conversion or the offset gave null. The failure is counted in the work
  // record, and the run goes on without this fill's shape.
  if (!r) {
    ++w->failures;
    return;
  }
  batch.Add(ctx, r);
}
