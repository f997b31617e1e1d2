// Same-net figure line clean-up (see the header).
//
// Cursors and the remembered first match are {page number, index}, looked up
// again at each call: the pages may have grown and moved in between.
#include "editor/drc/drc_same_net_lines.h"

#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_fig_run.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_paint.h"

namespace {

// Deletes candidate figure lines whose two ends each lie on a pin or figure VIA of the line's own
// net. DrcLine_DeleteSameNetLines walks the level's lines and asks DrcLine_EndsOnSameNet, which
// steps through the pins and then the VIAs at each end by way of Search. A search begins with
// start 1 and goes on with 0; its cursor and first match are shared state, so two searches of the
// same kind cannot be interleaved.
constexpr uint32_t kSelected = 0x40000000u;
constexpr uint32_t kHeld = 0x20000000u;

struct Place {
  DAMPageNo page{};
  int32_t index = -1;
  bool Is(const DataPH* p, int32_t i) const { return index == i && IsEqualPageNo(page, p->pageNo); }
};

// The first match of each search since it was started anew.
Place g_firstVia, g_firstPin;

// The page is looked up by serial alone, so the full page number is compared afterwards: a page
// that no longer matches gives null, and Search then begins at the first page.
DataPH* PageOf(int kind, DAMPageNo no) {
  if (IsPagenoEmpty(no)) return nullptr;
  DataPH* p = dam_GetDataInPage(kind, static_cast<int16_t>(DAM_GetSerial(no)));
  return p && IsEqualPageNo(p->pageNo, no) ? p : nullptr;
}

template <typename Match>
QNFigRec* Search(int kind, EnvSearchCursor* cursor, Place& first, int start, Match match, DataPH** out) {
  // Starting anew forgets only the first match. The cursor stays where the last search left it, so
  // the new one begins behind that record and wraps round.
  if (start) first = Place{};
  if (!cursor) return nullptr;
  DataPH* page = PageOf(kind, cursor->page);
  int32_t index = page ? cursor->index + 1 : 0;
  if (!page) page = dam_NextPage(nullptr, kind, 0, 0);
  // The first round runs from the cursor to the end, the second from the first page. With matches
  // at 2 and 7 and the cursor at 5, the calls return 7, then 2, then null on meeting 7 again.
  for (int round = 0; round < 2; ++round) {
    for (; page; page = dam_NextPage(page, kind, 0, 0), index = 0) {
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
      for (int32_t i = index < 0 ? 0 : index, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i) {
        if (first.Is(page, i)) return nullptr;  // every match has been returned once
        if (!match(recs[i])) continue;
        if (out) *out = page;
        cursor->page = page->pageNo;
        cursor->index = i;
        if (start) first = Place{page->pageNo, i};
        return &recs[i];
      }
    }
    cursor->page = MakeDAMPageNo(0, 0);
    cursor->index = 0;
    page = dam_NextPage(nullptr, kind, 0, 0);
    index = 0;
  }
  return nullptr;
}

EnvSearchCursor* Cursor(EnvSearchCursor* (*get)(EnvironTable*)) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? get(env) : nullptr;
}

// Both the physical and the logical net must equal 'net'; -1 means no net and never qualifies,
// even when 'net' is -1 too.
bool Qualifies(const QNFigRec& r, int32_t net) {
  return r.phNet != -1 && r.lgNet != -1 && r.phNet == net && r.lgNet == net;
}

// A pin, else a figure VIA, of the net at the point.
bool EndQualifies(int16_t level, int32_t net, int32_t x, int32_t y) {
  DataPH* page = nullptr;
  for (int start = 1;; start = 0) {
    const QNFigRec* pin = DrcFind_PinAtPoint(start, level, 1, 1, x, y, &page);
    if (!pin) break;
    if (Qualifies(*pin, net)) return true;
  }
  for (int start = 1;; start = 0) {
    const QNFigRec* via = DrcFind_ViaAtPoint(start, x, y, &page);
    if (!via) break;
    if (Qualifies(*via, net)) return true;
  }
  return false;
}

}  // namespace

QNFigRec* DrcFind_ViaAtPoint(int start, int32_t x, int32_t y, DataPH** page) {
  return Search(kKindFigVias, Cursor(&ENV_GetPdvSearchPointer), g_firstVia, start, [&](const QNFigRec& r) {
    return !(r.status & (kFigDeleted | kSelected | kHeld)) && r.p.pos.x == x && r.p.pos.y == y;
  }, page);
}

// The point counts only in mode 1; in other modes each pin that is not skipped matches.
QNFigRec* DrcFind_PinAtPoint(int start, int16_t, int skipHeld, int mode, int32_t x, int32_t y, DataPH** page) {
  const uint32_t skip = kFigDeleted | kSelected | (skipHeld ? kHeld : 0u);
  return Search(kKindPartPins, Cursor(&ENV_GetPdppinSearchPointer), g_firstPin, start, [&](const QNFigRec& r) {
    return !(r.status & skip) && (mode != 1 || (r.p.pos.x == x && r.p.pos.y == y));
  }, page);
}

int DrcLine_EndsOnSameNet(const QNFigRec* line, int16_t level) {
  const int32_t net = line->lgNet;
  return EndQualifies(level, net, line->u.ends.x1, line->u.ends.y1) &&
                 EndQualifies(level, net, line->u.ends.x2, line->u.ends.y2)
             ? 1
             : 0;
}

int DrcLine_DeleteSameNetLines(int16_t level) {
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 1, level); p; p = dam_NextPage(p, kKindFigLines, 1, level)) {
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i) {
      QNFigRec& r = recs[i];
      if (FigIsDeleted(r) || r.lgNet == -1 || !(r.status & kDrcSameNetCandidate)) continue;
      if (!DrcLine_EndsOnSameNet(&r, level)) continue;
      // The record is only flagged and keeps its place in the page, so the walk can go on with the
      // same page and index.
      StatusSetDeleted(&r.status, 1);
      // Peers of a concurrent design must lose the line too.
      FigRunDeleted(level, r);
      PdlPaintLine(p, &r, level, 0);
    }
  }
  return 0;
}
