// Marks on figure elements for the figure commands and the generic edits.
// The box marks are collection walks of the line search with the box test,
// so a box takes every line it meets, not only those wholly inside; they
// neither report nor repaint: the caller shows the marked set afterwards.
#include "editor/figure/fig_select.h"

#include "core/base/geometry/coordinates.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group_query.h"
#include "core/tables/line_table.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_paint.h"

namespace {

// search(args) is the walk's search; take(record) says whether a hit is
// marked and counted.
template <typename Search, typename Take>
int32_t SelectBox(Search search, DDMContext* ctx, int clear, int16_t level, int kind, int highlight,
                  int taperCheck, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mark, Take take) {
  FmtXY corners[4];
  // The caller gives two opposite corners; the search's box test takes the four-point form.
  OppositeAnglePnt2BoxPnt(x1, y1, x2, y2, corners);
  // The clearing has to come before the walk, or it would wipe the marks just set. With clear at 0
  // the new marks add to those already there.
  if (clear) PdlClearStatus(mark);
  const PdlViewMapping m;
  // The arguments carry what m.get() returns, so m has to stay in scope until the walk ends.
  PdlSearchArgs a{ctx, m.get(), 1, kind, level, highlight, 1, 1, kPdlTestBox, corners, taperCheck, nullptr};
  int32_t count = 0;
  // The first flag drops to 0 before the second search call, so the walk goes on from the last hit
  // instead of starting over. A continue in the body still runs this step.
  for (QNFigRec* r = search(a); r; a.first = 0, r = search(a)) {
    if (!take(*r)) continue;
    r->status |= mark;
    ++count;
  }
  return count;
}

bool Any(const QNFigRec&) { return true; }

bool Markable(int16_t kind) {
  return kind == kFigKindLine || kind == kFigKindArcCw || kind == kFigKindArcCcw || kind == kFigKindVia;
}

constexpr uint32_t kTaperVariantLine = 0x800000u;

}  // namespace

// Both marks are rewritten together, so passing 0 for select and highlight clears them. Entries
// that no longer resolve to a record are skipped, and the result is 1 even for a null context or
// list.
int PdlListSetSelect(DDMContext* ctx, int32_t count, const PdlElement* list, int select, int highlight, int paint) {
  for (int32_t i = 0; ctx && list && i < count; ++i) {
    DataPH* page = nullptr;
    QNFigRec* r = PdlElementRecord(DDM_GetDamHandle(ctx), list[i], &page);
    if (!r) continue;
    // A record of another kind keeps its status bits, yet it still reaches the painting below when
    // paint is set.
    if (Markable(r->kind))
      r->status = (r->status & ~(kMarkSelected | kMarkHighlighted)) | (select ? kMarkSelected : 0) |
                  (highlight ? kMarkHighlighted : 0);
    if (!paint) continue;
    // Only select decides the last paint argument; highlight changes the status bits but not this
    // call.
    if (r->kind == kFigKindVia)
      PdvPaintVia(page, r, select ? 0 : 1);
    else
      PdlPaintLine(page, r, 0, select ? 0 : 1);
  }
  return 1;
}

// The work field is zeroed whatever bits holds, so values a command has left there do not survive
// this call even when bits is 0.
void PdlClearStatusAndWork(uint32_t bits) {
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    r.status &= ~bits;
    r.work = 0;
    return true;
  });
}

int32_t PdlSelectBox(DDMContext* ctx, int clear, int16_t level, int kind, int highlight, int32_t x1, int32_t y1,
                     int32_t x2, int32_t y2, uint32_t mark) {
  return SelectBox(PDL_QnLineSearch, ctx, clear, level, kind, highlight, 0, x1, y1, x2, y2, mark, Any);
}

int32_t PdlSelectBoxAll(DDMContext* ctx, int clear, int16_t level, int kind, int highlight, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2, uint32_t mark) {
  return SelectBox(PDL_QnLineSearchAll, ctx, clear, level, kind, highlight, 0, x1, y1, x2, y2, mark, Any);
}

int32_t PdlSelectBoxEx(DDMContext* ctx, int clear, int16_t level, int kind, int highlight, int32_t x1, int32_t y1,
                       int32_t x2, int32_t y2, uint32_t mark, int32_t lineNo) {
  // The lambda refers to lineNo by reference, which holds because the whole walk finishes before
  // this function returns.
  return SelectBox([&](const PdlSearchArgs& a) { return PDL_QnLineSearchLineNo(a, lineNo); }, ctx, clear, level,
                   kind, highlight, 0, x1, y1, x2, y2, mark, Any);
}

int32_t PdlSelectBoxUnlocked(DDMContext* ctx, int clear, int16_t level, int kind, int taperCheck, int32_t x1,
                             int32_t y1, int32_t x2, int32_t y2, uint32_t mark) {
  // Without the taper filter the lines whose ends carry arc tapers are taken
  // too: the arc-taper deletion clears those marks.
  const auto search = [&](const PdlSearchArgs& a) {
    return taperCheck ? PDL_QnLineSearchUnmarked(a) : PDL_QnLineSearchLineNo(a, 0);
  };
  // A line on a locked net is neither marked nor counted, but the walk continues past it. Lines
  // whose lgNet is 0 or below belong to no net to ask about and are taken directly.
  return SelectBox(search, ctx, clear, level, kind, kPdlHighlightSkip, taperCheck, x1, y1, x2, y2, mark,
                   [&](const QNFigRec& r) { return !(r.lgNet > 0 && DDM_GetNetLock_lgnet(ctx, r.lgNet) == 1); });
}

// The result is not a total over all kinds: texts are counted only when the level has no lines,
// and planes only when it has neither. A level with 5 lines and 3 texts gives 5, so only zero
// against nonzero says whether the level is in use.
int32_t PdlSumLevel(int16_t level) {
  int32_t n = 0;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t at, QNFigRec& r) {
    if (at == level && !FigIsDeleted(r)) ++n;
    return true;
  });
  if (n) return n;
  for (DataPH* p = dam_NextPage(nullptr, kKindTexts, 0, 0); p; p = dam_NextPage(p, kKindTexts, 0, 0)) {
    // Key 1 of the page is compared with the level, so a text page of another level is skipped
    // without reading its records.
    if (dam_Get_key_of_DataPH(p, 1) != level) continue;
    const auto* t = static_cast<const TextRec*>(DAM_GetPageData(p));
    for (int32_t i = 0; i < FigPageRecordCount(p, sizeof(TextRec)); ++i)
      if (!(t[i].status & kTextDeleted) && t[i].bbsLine <= 0) ++n;
  }
  if (n) return n;
  // A plane page's deleted mark is bit 15 of its page status.
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if (dam_Get_key_of_DataPH(p, 1) == level && !(dam_Get_status_of_DataPH(p) & kPlanePageDeleted)) ++n;
  // Planes add one per page, unlike lines and texts, which add one per record.
  return n;
}

// The first failing test decides the code, so a line with both the variant bit and the arc-taper
// bit gives -1, not -2. An arc taper at one end alone passes; -3 needs both ends. A result of 0
// means every test passed.
int16_t PdlTaperBaseCheck(DDMContext* ctx, const DataPH*, const QNFigRec& rec) {
  if (rec.status & kTaperVariantLine) return -1;
  if (rec.status & kFigArcTaperArc) return -2;
  if ((rec.status & kFigArcTaperAtStart) && (rec.status & kFigArcTaperAtEnd)) return -3;
  void* t = TLL_Of(ctx);
  // A missing line table and a line number without a positive width share the code -4.
  if (!t || TLL_Get_ZLinWidth(ctx, t, rec.tableNo) <= 0) return -4;
  return 0;
}
