/*
 * Makes one figure taper where a line ends on a pad. The single append finds which end lies in the
 * pad, checks that this end is free, has the taper built and stored, then shows it; the box
 * appends use the same maker with their own choice of end. The maker itself refuses on widths but
 * does not look for a taper already there, so its callers test the end first.
 */
#include "core/editops/fig_taper_append.h"

#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/editops/fig_taper_append_internal.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/select/pad_check.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"

int32_t FigTaperOuterWidth(DDMContext* ctx, int32_t aperture) {
  // An aperture number of 0 or less, or one without a table row, gives 0, and the maker then
  // refuses any line of width 0 or more.
  const TszTblRec* ap = aperture > 0 ? TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), aperture) : nullptr;
  return ap ? TSZ_Get_OutWidthXY(ap).x : 0;
}

int FigTaperPadEnd(DDMContext* ctx, const QNFigRec& line, int16_t level, const QNFigRec& flash) {
  auto inPad = [&](int32_t x, int32_t y) {
    return DDM_PointInPadCheck(ctx, x, y, level, flash.p.pos.x, flash.p.pos.y, 0, flash.tableNo) > 0;
  };
  const bool first = inPad(line.u.ends.x1, line.u.ends.y1), second = inPad(line.u.ends.x2, line.u.ends.y2);
  return first == second ? -1 : first ? 1 : 0;
}

bool FigTaperEndFree(DDMContext* ctx, const QNFigRec& line, bool atFirst) {
  // The two existence checks look at the asked end alone, while the kFigAcTaper bit shuts out both
  // ends of the line.
  return !DDM_FigTaper_ExistCheck(ctx, &line, atFirst ? kFigTaperAtFirst : kFigTaperAtSecond) &&
         !(line.status & kFigAcTaper) &&
         !DDM_FigACTaper_ExistCheck(ctx, &line, atFirst ? kFigTaperStart : kFigTaperEnd);
}

FigTaperRec* DDM_FigTaperMakeOne(DDMContext* ctx, EditSink& sink, int32_t wholeLine, int32_t length,
                                 const FigTaperLineRef* ref, const QNFigRec* flash, int atFirst) {
  if (!ctx || !ref || !ref->line || !flash) return nullptr;
  QNFigRec& line = *ref->line;
  // A row without an aperture draws with its own width.
  const int32_t lineWidth = TLL_Get_ZLinWidth(DDM_Open_LineLineTable(ctx), line.tableNo);
  const int32_t padWidth = FigTaperOuterWidth(ctx, flash->tableNo);
  // Equal widths are refused too: a line of 100 on a pad of 100 gives null, a line of 99 goes on.
  if (lineWidth >= padWidth) return nullptr;
  const FmtXY first{line.u.ends.x1, line.u.ends.y1}, second{line.u.ends.x2, line.u.ends.y2};
  // b is the end on the pad and a the far end, whichever way round the line is stored.
  const FmtXY b = atFirst ? first : second, a = atFirst ? second : first;
  int32_t form = kFigTaperStraight, cx = 0, cy = 0, radius = 0;
  // A clockwise arc gives kFigTaperArcCw with the pad at its first point and kFigTaperArcCcw with
  // it at the second.
  if (line.kind == kFigKindArcCw || line.kind == kFigKindArcCcw) {
    // Seen from the pad end the arc runs one way or the other.
    form = (line.kind == kFigKindArcCw) == bool(atFirst) ? kFigTaperArcCw : kFigTaperArcCcw;
    // For an arc the record's length field is its radius, not its run.
    cx = line.p.centre.x, cy = line.p.centre.y, radius = line.length;
  }
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, ref->level, line.tableNo, wholeLine, length, form, a.x, a.y, b.x, b.y, cx, cy, radius,
                      lineWidth / 2, flash->p.pos.x, flash->p.pos.y, padWidth / 2,
                      atFirst ? kFigTaperAtFirst : kFigTaperAtSecond, &t);
  TZMC_ReqElementNo(TZMC_GetClient(), &t.elementNo, 1);
  FigTaperRec* stored = DDM_RegistorFigTaper(ctx, &t, ref->level, &line.taperPage);
  if (!stored) return nullptr;
  // Registered under its line's element number.
  EditNote added = FigTaperNote(*stored, ref->level, 0);
  added.elementNo = line.elementNo;
  sink.Added(added);
  // The arc is told changed only when the bit was still set, so a second taper on the same arc
  // sends no further change.
  if (form != kFigTaperStraight && (line.status & kFigArcMode2or11)) {
    line.status &= ~kFigArcMode2or11;
    EditNote arc;
    arc.code = kPageCodeFigLinePage, arc.elementNo = line.elementNo;
    arc.bytes = int32_t(sizeof line), arc.payload = &line;
    sink.Changed(arc);
  }
  return stored;
}

int DDM_FigTaperAppendSingle(DDMContext* ctx, EditSink& sink, int32_t wholeLine, int32_t length, int32_t,
                             int32_t, int32_t, int32_t, int32_t, int16_t level, QNFigRec* line,
                             const QNFigRec* flash) {
  if (!line) return 1;
  if (!ctx || !flash) return 0;
  const int end = FigTaperPadEnd(ctx, *line, level, *flash);
  // The test for -1 must come first: used as a truth value, -1 would pass for the first end.
  if (end < 0 || !FigTaperEndFree(ctx, *line, end == 1)) return 0;
  const FigTaperLineRef ref{level, line->phNet, line};
  FigTaperRec* t = DDM_FigTaperMakeOne(ctx, sink, wholeLine, length, &ref, flash, end);
  if (!t) return 0;
  FigTaperShown(ctx, sink, t, 0);
  return 1;
}
