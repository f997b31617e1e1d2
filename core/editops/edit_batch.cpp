// The edit batch: the records a command's edit touches, their marks, reports
// and repaint in one place.
//
// NOTES ON THE DESIGN
// (1) An entry names its record by page number and index: between a touch and
//     the commit other records may be stored and pages move.
// (2) Reports go out in touch order on commit and in reverse order on take
//     back; the repaint is one invalidation of the union of every entry's
//     rectangle before and after, grown by the line's width or its tapers'
//     pads, whichever is wider (an arc by its whole circle), so nothing the
//     edit moved stays drawn where it was.
// (3) The image kept for the report before a change is the record as the touch
//     left it (marked), which is what the other members hold of it; the image
//     given back is the one from before the touch.
#include "core/editops/edit_batch.h"

#include <algorithm>
#include <cstring>

#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_context.h"
#include "core/display/sig_display_update.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/tables/line_table.h"

namespace {

constexpr uint32_t kMarks = kFigInUse | kFigHeld;

bool IsLineOrArc(const QNFigRec& r) { return r.kind == kFigKindLine || FigIsArc(r); }

void Report(int operation, const QNFigRec& r, int mode, bool payload) {
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeFigLinePage, 0, mode, r.elementNo, 0, 0, 0,
                  payload ? static_cast<int32_t>(sizeof r) : 0, payload ? &r : nullptr);
}

// The record's changes beyond its marks.
bool Changed(const QNFigRec& was, const QNFigRec& now) {
  QNFigRec a = was, b = now;
  a.status &= ~kMarks;
  b.status &= ~kMarks;
  return std::memcmp(&a, &b, sizeof a) != 0;
}

// The widest pad a taper of the line ends on, as half its width: a taper
// lies along the line and round the pad at the line's end.
int32_t TaperReach(DDMContext* ctx, const QNFigRec& line) {
  int32_t n = 0, reach = 0;
  void* page = drcLineTaperData(ctx, line, &n);
  for (int32_t i = 0; page && i < n; ++i) reach = std::max(reach, FigTaperPageRecord(page, i)->halfPadWidth);
  return reach;
}

struct Box {
  bool any = false;
  DspRect r{};
  void Add(DDMContext* ctx, const QNFigRec& f, int32_t reach) {
    void* lt = DDM_Open_LineLineTable(ctx);
    const int32_t w = std::max((lt ? TLL_Get_ZLinWidth(lt, f.tableNo) : 0), 2 * reach) + 1;
    int32_t x0 = std::min(f.u.ends.x1, f.u.ends.x2), x1 = std::max(f.u.ends.x1, f.u.ends.x2);
    int32_t y0 = std::min(f.u.ends.y1, f.u.ends.y2), y1 = std::max(f.u.ends.y1, f.u.ends.y2);
    if (f.kind != kFigKindLine) {
      x0 = std::min(x0, f.p.centre.x - f.length), x1 = std::max(x1, f.p.centre.x + f.length);
      y0 = std::min(y0, f.p.centre.y - f.length), y1 = std::max(y1, f.p.centre.y + f.length);
    }
    const DspRect b{x0 - w, y0 - w, x1 + w, y1 + w};
    r = any ? DspRect{std::min(r.x1, b.x1), std::min(r.y1, b.y1), std::max(r.x2, b.x2), std::max(r.y2, b.y2)} : b;
    any = true;
  }
  void Invalidate(plat::Hwnd view) const {
    if (!any || !view) return;
    DisplaySC* sc = DSP_GetDisplaySC(view, nullptr, nullptr);
    if (!sc || !DDM_Sig_DispUpdate(view, sc, r, 1)) VPT_Invalidate(view, nullptr, true);
    if (sc) DSP_ReleaseSC(view, sc);
  }
};

}  // namespace

bool EditBatch::Touch(DDMContext* ctx, DataPH* page, QNFigRec* rec, int select) {
  if (!ctx || !page || !rec || !IsLineOrArc(*rec)) return false;
  auto* first = static_cast<QNFigRec*>(DAM_GetPageData(page));
  const PdlElement at{DAM_GetPageNo(ctx->dam, first), static_cast<int32_t>(rec - first)};
  for (const Entry& e : entries_)
    if (e.at.page == at.page && e.at.index == at.index) return false;
  const QNFigRec before = *rec;
  DDM_SingleQNDataInuse(ctx, view_, nullptr, 1, page, rec, select, 1, view_ ? 1 : 0);
  Report(kTzmcLock, *rec, 0, false);
  entries_.push_back(Entry{at, before, *rec, false});
  return true;
}

QNFigRec* EditBatch::Change(DDMContext* ctx, size_t i, DataPH** page) {
  QNFigRec* rec = Record(ctx, i, page);
  if (!rec) return nullptr;
  Entry& e = entries_[i];
  if (!e.changing) Report(kTzmcUpdate, e.marked, 2, true);
  e.changing = true;
  return rec;
}

QNFigRec* EditBatch::Record(DDMContext* ctx, size_t i, DataPH** page) const {
  if (!ctx || i >= entries_.size()) return nullptr;
  return PdlElementRecord(ctx->dam, entries_[i].at, page);
}

bool EditBatch::Commit(DDMContext* ctx) {
  if (entries_.empty()) return false;
  Box box;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    DataPH* page = nullptr;
    QNFigRec* rec = Record(ctx, i, &page);
    const int32_t reach = rec ? TaperReach(ctx, *rec) : 0;
    box.Add(ctx, e.before, reach);
    if (!rec) continue;
    const bool changed = e.changing || Changed(e.marked, *rec);
    if (changed && !e.changing && !(rec->status & kFigDeleted)) Report(kTzmcUpdate, e.marked, 2, true);
    rec->status &= ~kMarks;
    if (rec->status & kFigDeleted) {
      Report(kTzmcDelete, *rec, dam_Get_key_of_DataPH(page, 1), false);
    } else {
      DDM_CripFigTaperInuse(ctx, rec, 0, 0);
      if (changed) Report(kTzmcUpdate, *rec, 0, true);
      Report(kTzmcUnlock, *rec, 0, false);
    }
    box.Add(ctx, *rec, reach);
  }
  entries_.clear();
  box.Invalidate(view_);
  return true;
}

bool EditBatch::TakeBack(DDMContext* ctx) {
  if (entries_.empty()) return false;
  Box box;
  for (size_t i = entries_.size(); i-- > 0;) {
    const Entry& e = entries_[i];
    QNFigRec* rec = Record(ctx, i);
    const int32_t reach = rec ? TaperReach(ctx, *rec) : 0;
    box.Add(ctx, e.before, reach);
    if (!rec) continue;
    box.Add(ctx, *rec, reach);
    const bool changed = e.changing || Changed(e.marked, *rec);
    if (changed) Report(kTzmcUpdate, *rec, 2, true);
    *rec = e.before;
    DDM_CripFigTaperInuse(ctx, rec, 0, 0);
    if (changed) Report(kTzmcUpdate, *rec, 0, true);
    Report(kTzmcUnlock, *rec, 0, false);
    Report(kTzmcUnlock, *rec, 0, false);
  }
  entries_.clear();
  box.Invalidate(view_);
  return true;
}
