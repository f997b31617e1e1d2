/*
 * Drags the ends of a figure line that sit on the moved part and makes the values and tapers that
 * depend on them follow. MoveConnectedFigLine transforms the hit ends in place, recomputes length
 * and deltas, reports the line, and then fits and reports the taper at each end. The report
 * functions without a sink make a MemberSink for the single call.
 */
#include <cstdint>

#include "core/base/geometry/distance.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/parts/parts_internal.h"
#include "core/nets/part_move_internal.h"

void SetFigLineEnds(QNFigRec& line) {
  auto& w = line.u.ends;
  line.length = Distance_Pnt_to_Pnt(w.x1, w.y1, w.x2, w.y2);
  line.p.d.dx = w.x2 - w.x1;
  line.p.d.dy = w.y2 - w.y1;
}

void FitFigTaper(FigTaperRec& t, bool atStart, const QNFigRec& line, bool padEndMoved) {
  const auto& w = line.u.ends;
  t.ax = atStart ? w.x2 : w.x1;
  t.ay = atStart ? w.y2 : w.y1;
  if (!padEndMoved) return;
  t.bx = atStart ? w.x1 : w.x2;
  t.by = atStart ? w.y1 : w.y2;
}

void ReportFigLine(EditSink& sink, const QNFigRec& line) {
  EditNote n;
  n.code = kPageCodeFigLinePage;
  n.v1 = 1;
  n.bytes = sizeof line;
  n.payload = &line;
  sink.Changed(n);
}

void ReportFigTaper(EditSink& sink, int op, const FigTaperRec& t) {
  const EditNote n = FigTaperNote(t, 0, 0);
  if (op == kTzmcDelete) sink.Deleted(n);
  else sink.Changed(n);
}

void ReportFigLine(const QNFigRec& line) {
  MemberSink members;
  ReportFigLine(members, line);
}

void ReportFigTaper(int op, const FigTaperRec& t) {
  MemberSink members;
  ReportFigTaper(members, op, t);
}

std::string CutNameField(const char* field, size_t room) {
  // The extra byte leaves space for a terminator, and rebuilding from c_str drops the unused rest.
  std::string out(room + 1, '\0');
  PdpCutName(out.data(), field, room);
  return std::string(out.c_str());
}

void MoveConnectedFigLine(DDMContext* ctx, EditSink& sink, const ConnectFigLineEntry& e, const PartMoveXf& xf) {
  QNFigRec* line = ConnectFigLine(ctx, e);
  if (!line) return;
  // The tapers have not followed yet, so they are looked up with the line as it was before the
  // move.
  const QNFigRec old = *line;
  auto& w = line->u.ends;
  if (e.startHit) xf.Apply(w.x1, w.y1);
  if (e.endHit) xf.Apply(w.x2, w.y2);
  if (e.startHit || e.endHit) SetFigLineEnds(*line);
  const QNFigRec moved = *line;
  ReportFigLine(sink, *line);
  // Both ends are visited even if one moved: with only the start hit, the taper at the end keeps
  // its pad but its far point must follow the new start.
  for (const bool atStart : {true, false}) {
    FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, &old, atStart ? kTaperAtLineStart : kTaperAtLineEnd);
    if (!t) continue;
    const bool padMoved = atStart ? e.startHit : e.endHit;
    FitFigTaper(*t, atStart, moved, padMoved);
    if (padMoved) xf.Apply(t->padX, t->padY);
    ReportFigTaper(sink, kTzmcUpdate, *t);
  }
}
