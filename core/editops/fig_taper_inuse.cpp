/*
 * Marks figure records as in use or held and paints them and their tapers. For a single record the
 * status bits change first, then the optional repaint runs, and last the lock or unlock goes out
 * through the member client; the plural form runs that sequence for each listed record. Tapers
 * reach a view either directly, or through an EditSink that receives a covering box and a callback
 * to draw them. Both routes end in PaintTapers, which builds one display list and sends it.
 */
#include "core/editops/fig_taper_inuse.h"

#include <algorithm>

#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/display/paint.h"

namespace {

uint32_t With(uint32_t status, uint32_t bit, int on) { return on ? status | bit : status & ~bit; }

// The n tapers painted together in one list.
void PaintTapers(DDMContext* ctx, plat::Hwnd view, const FigTaperRec* tapers, int32_t n, int mode) {
  DDMLHead* list = nullptr;
  // Each call takes the list built so far and returns its new head, so all n tapers leave in a
  // single paint message. With n at 0 the list stays null and nothing is sent.
  for (int32_t i = 0; i < n; ++i) list = DDM_FigTaper2ddml(ctx, &tapers[i], list);
  if (!list) return;
  VPT_SendPaint(view, kPageCodeFigTaper + uint32_t(mode), list);
  MemFree(nullptr, list, "DDML");
}

}  // namespace

void DDM_FigTaperRepaint(DDMContext* ctx, plat::Hwnd view, const FigTaperRec* taper, int mode) {
  PaintTapers(ctx, view, taper, 1, mode);
}

int DDM_SingleQNDataInuse(DDMContext* ctx, plat::Hwnd view, DisplaySC* sc, int withTapers, const DataPH* page,
                          QNFigRec* rec, int select, int highlight, int repaint) {
  if (!rec) return 1;
  void* tapers = nullptr;
  // Records of other kinds keep their status, yet are still repainted and reported below.
  if (FigKindIsLineOrArc(rec->kind) || rec->kind == kFigKindVia)
    rec->status = With(With(rec->status, kFigInUse, select), kFigHeld, highlight);
  if (FigKindIsLineOrArc(rec->kind) && withTapers) {
    int32_t n = 0;
    tapers = drcLineTaperData(ctx, *rec, &n);
    DDM_CripFigTaperInuse(ctx, rec, select, highlight);
  }
  // Runs after the bits are set. Selecting paints with mode 0, deselecting with mode 1; 'tapers'
  // is null unless a line or arc was asked for with its tapers.
  if (repaint) DDM_PaintFigData(ctx, view, sc, page, rec, tapers, select ? 0 : 1);
  TZMC_UpdateData(TZMC_GetClient(), highlight ? kTzmcLock : kTzmcUnlock,
                  rec->kind == kFigKindVia ? kPageCodeFigViaPage : kPageCodeFigLinePage, 0, 0, rec->elementNo, 0, 0,
                  0, 0, nullptr);
  return 1;
}

int DDM_PluralQNDataInuse(DDMContext* ctx, plat::Hwnd view, DisplaySC* sc, int withTapers, int32_t count,
                          const PdlElement* list, int select, int highlight, int, int repaint) {
  for (int32_t i = 0; ctx && list && i < count; ++i) {
    DataPH* page = nullptr;
    if (QNFigRec* rec = PdlElementRecord(ctx->dam, list[i], &page))
      DDM_SingleQNDataInuse(ctx, view, sc, withTapers, page, rec, select, highlight, repaint);
  }
  return 1;
}

int DDM_PluralQNDataArcCheck(DDMContext* ctx, int32_t count, const PdlElement* list) {
  for (int32_t i = 0; ctx && list && i < count; ++i) {
    const QNFigRec* rec = PdlElementRecord(ctx->dam, list[i], nullptr);
    if (rec && (rec->kind == kFigKindArcCw || rec->kind == kFigKindArcCcw)) return 0;
  }
  return 1;
}

int DDM_CripFigTaperDispUpdate(DDMContext* ctx, plat::Hwnd view, const QNFigRec* line) {
  int32_t n = 0;
  void* page = line ? drcLineTaperData(ctx, *line, &n) : nullptr;
  for (int32_t i = 0; page && i < n; ++i) {
    FigTaperRec* t = FigTaperPageRecord(page, i);
    const uint32_t kept = t->status;
    // The paint is handed the stored record itself, so the bit is set there and the whole old
    // status put back afterwards.
    if (FigIsDeleted(*line)) t->status |= kFigTaperSelected;
    DDM_FigTaperRepaint(ctx, view, t, 1);
    t->status = kept;
  }
  return 1;
}

EditBox FigTaperBox(const FigTaperRec& t) {
  EditBox b{std::min({t.ax, t.bx, t.padX}), std::min({t.ay, t.by, t.padY}), std::max({t.ax, t.bx, t.padX}),
            std::max({t.ay, t.by, t.padY})};
  if (t.lineForm != kFigTaperStraight) {
    b.x1 = std::min(b.x1, t.cx), b.y1 = std::min(b.y1, t.cy);
    b.x2 = std::max(b.x2, t.cx), b.y2 = std::max(b.y2, t.cy);
  }
  // The extra 1 keeps the margin at least one unit. For a straight taper with points (0,0) and
  // (100,0), pad at (100,0) and halfPadWidth 50, w is 51 and the box runs from (-51,-51) to
  // (151,51).
  const int32_t w = std::max(t.halfPadWidth, 0) + 1;
  return EditBox{b.x1 - w, b.y1 - w, b.x2 + w, b.y2 + w};
}

void FigTaperShown(DDMContext* ctx, EditSink& sink, const FigTaperRec* taper, int mode) {
  FigTapersShown(ctx, sink, taper, 1, mode);
}

void FigTapersShown(DDMContext* ctx, EditSink& sink, const FigTaperRec* tapers, int32_t n, int mode) {
  // Must come before tapers[0] is read.
  if (n <= 0) return;
  EditBox box = FigTaperBox(tapers[0]);
  for (int32_t i = 1; i < n; ++i) {
    const EditBox b = FigTaperBox(tapers[i]);
    box = EditBox{std::min(box.x1, b.x1), std::min(box.y1, b.y1), std::max(box.x2, b.x2), std::max(box.y2, b.y2)};
  }
  // The callback holds the pointer, not copies: the records must stay alive and in place for as
  // long as the sink may call it.
  sink.Shown(box, [ctx, tapers, n, mode](plat::Hwnd view) { PaintTapers(ctx, view, tapers, n, mode); });
}
