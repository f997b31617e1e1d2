// Edits of one picked figure element and the accessors of single elements.
// The picked element is given as its page and record: the edits run inside
// one command step, and only an insertion (a copy) could move pages, so a
// copy works from a copy of its source taken first. The deletes go through
// the command's edit batch, which reports, repaints and can take them back.
#include "editor/figure/fig_element_edit.h"

#include <cstdlib>
#include <utility>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch.h"
#include "core/editops/fig_taper_upkeep.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_search.h"

namespace {

int16_t LevelOf(const DataPH* page, const QNFigRec& r) {
  return page && !FigIsVia(r) ? FigLineKind::Level(page) : 0;
}

void Draw(const DataPH* page, const QNFigRec* r, int mode) {
  if (FigIsVia(*r))
    PdvPaintVia(page, r, mode);
  else
    PdlPaintLine(page, r, 0, mode);
}

// A line rebuilt with its ends shifted (length, dx and dy follow); an arc or
// a via shifted whole.
void Shift(QNFigRec& r, int32_t dx, int32_t dy) {
  if (FigIsLine(r)) {
    const auto& e = r.u.ends;
    PDL_UpdateQNLine(&r, r.tableNo, r.phNet, r.lgNet, r.pinNo, e.x1 + dx, e.y1 + dy, e.x2 + dx, e.y2 + dy);
  } else if (FigIsArc(r)) {
    FigLineKind::Shift(r, dx, dy);
  } else {
    FigViaKind::Shift(r, dx, dy);
  }
}

}  // namespace

int PdlShiftElement(DDMContext* ctx, EditSink& sink, QNFigRec* rec, FmtXY from, FmtXY to) {
  if (!rec || !(FigIsLine(*rec) || FigIsArc(*rec) || FigIsVia(*rec))) return 0;
  const int32_t dx = to.x - from.x, dy = to.y - from.y;
  if (FigIsVia(*rec))
    rec->p.pos.x = to.x, rec->p.pos.y = to.y;
  else
    Shift(*rec, dx, dy);
  rec->status &= ~(kMarkSelected | kMarkHighlighted);
  if (!FigIsVia(*rec)) DDM_Edit_FigTaperMove(ctx, sink, rec, dx, dy);
  return 1;
}

int PdlDeleteElement(DDMContext* ctx, plat::Hwnd, EditBatch& batch, size_t i) {
  QNFigRec* rec = batch.Record(ctx, i);
  if (!rec || FigIsDeleted(*rec)) return 0;
  // Settled deleted, the entry is reported deleted now and is neither
  // marked again nor unlocked: the members let a deleted record go.
  rec->status |= kFigDeleted;
  if (FigIsLine(*rec)) DDM_Edit_FigTaperDelete(ctx, batch, rec, 1);
  batch.Settle(ctx, i);
  if (FigIsArc(*rec)) DDM_Edit_FigTaperDelete(ctx, batch, rec, 1);
  return 1;
}

int PdlCopyElement(DDMContext* ctx, plat::Hwnd view, DataPH* page, QNFigRec* rec, FmtXY from, FmtXY to,
                   int32_t n, EditBatch* batch) {
  if (!rec || !(FigIsLine(*rec) || FigIsArc(*rec) || FigIsVia(*rec))) return 0;
  const QNFigRec source = *rec;
  const int16_t level = LevelOf(page, source);
  const int32_t dx = to.x - from.x, dy = to.y - from.y;
  MemberSink shown(view);
  for (int32_t i = 1; i <= n; ++i) {
    QNFigRec copy = source;
    // A copy is new: nobody holds it yet.
    copy.status &= ~(kMarkSelected | kMarkHighlighted);
    Shift(copy, i * dx, i * dy);
    DataPH* at = nullptr;
    // The stored copy still names its source's taper page; the taper copy
    // gives it its own.
    QNFigRec* stored = FigIsVia(copy) ? PDV_InsertNewData(&copy, &at) : PDL_InsertNewData(level, &copy, &at);
    if (!stored) return 0;
    if (!FigIsVia(*stored)) DDM_Edit_FigTaperCopy(ctx, shown, stored, i * dx, i * dy, 1);
    Draw(at, stored, 1);
    if (batch) batch->Added(ctx, at, stored);
  }
  return 1;
}

int32_t PdlDeleteList(DDMContext* ctx, EditBatch& batch, int32_t count, const PdlElement* list) {
  int32_t deleted = 0;
  for (int32_t i = 0; ctx && list && i < count; ++i) {
    DataPH* page = nullptr;
    QNFigRec* rec = PdlElementRecord(DDM_GetDamHandle(ctx), list[i], &page);
    if (!rec || !FigIsLineOrArc(*rec) || !batch.Follow(ctx, page, rec)) continue;
    deleted += batch.Delete(ctx, batch.Count() - 1) != nullptr;
  }
  return deleted;
}

int PdlLevelHasLines(int16_t level) {
  return by_flag::FindFirst<FigLineKind>([&](int16_t at, const QNFigRec& r) {
           return at == level && !FigIsDeleted(r);
         }).serial >= 0
             ? 1
             : 0;
}

uint32_t* StatusSetDeleted(uint32_t* status, int flag) {
  if (flag)
    *status |= kFigDeleted;
  else
    *status &= ~kFigDeleted;
  return status;
}

FmtXY PdlPointNear(const QNFigRec& rec, FmtXY point) {
  const auto& e = rec.u.ends;
  if (std::abs(int64_t{e.x2} - point.x) <= 1 && std::abs(int64_t{e.y2} - point.y) <= 1) return {e.x1, e.y1};
  return {e.x2, e.y2};
}

int PdlReverseElement(QNFigRec* rec) {
  if (!rec || !(FigIsLine(*rec) || FigIsArc(*rec))) return 0;
  auto& e = rec->u.ends;
  std::swap(e.x1, e.x2);
  std::swap(e.y1, e.y2);
  if (FigIsLine(*rec))
    rec->p.d.dx = -rec->p.d.dx, rec->p.d.dy = -rec->p.d.dy;
  else
    rec->kind = rec->kind == kFigKindArcCw ? kFigKindArcCcw : kFigKindArcCw;
  return 1;
}

void PdvPadBox(DDMContext* ctx, const QNFigRec& via, FmtXY* lo, FmtXY* hi) {
  const FmtXY size = PdvShownPadSize(ctx, via);
  if (lo) *lo = {via.p.pos.x - size.x / 2, via.p.pos.y - size.y / 2};
  if (hi) *hi = {via.p.pos.x + size.x / 2, via.p.pos.y + size.y / 2};
}
