// Figure lines and vias held by their marks as a kind of the edit batch.
//
// NOTES ON THE DESIGN
// (1) A line is told with its page's level, a via under level 0, each by
//     its page code, as the by-flag walks have always told them; a via held
//     by another designer is still told locked: the marks of a box are the
//     command's own, not the pick's.
// (2) A changed record is found by its image, the marks aside: the commit
//     needs no word from the command of what it changed.
#include "core/editops/edit_batch_fig_told.h"

#include <cstring>

#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_fig_box.h"

namespace {

constexpr uint32_t kMarks = kFigInUse | kFigHeld;

void Report(int operation, const DataPH* page, const QNFigRec& r, bool withRecord) {
  const bool via = FigIsVia(r);
  const int16_t level = via ? 0 : static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
  TZMC_UpdateData(TZMC_GetClient(), operation, via ? kPageCodeFigViaPage : kPageCodeFigLinePage, 0, level,
                  r.elementNo, 0, 0, 0, withRecord ? static_cast<int32_t>(sizeof r) : 0, withRecord ? &r : nullptr);
}

bool Differs(QNFigRec a, QNFigRec b) {
  a.status &= ~kMarks;
  b.status &= ~kMarks;
  return std::memcmp(&a, &b, sizeof a) != 0;
}

DspRect Box(DDMContext* ctx, const QNFigRec& r) {
  return FigIsVia(r) ? EditBatch_PadBox(ctx, r) : EditBatch_LineBox(ctx, r);
}

}  // namespace

bool FigToldKind::Touch(DDMContext* ctx, plat::Hwnd view, DataPH* page, QNFigRec* rec, Told told) {
  if (!ctx || !page || !rec || !(FigIsVia(*rec) || FigIsLineOrArc(*rec))) return false;
  auto* first = static_cast<QNFigRec*>(DAM_GetPageData(page));
  const int32_t index = static_cast<int32_t>(rec - first);
  if (index < 0 || index >= dam_Get_cnt_of_DataPH(page)) return false;
  const DAMPageNo no = DAM_GetPageNo(ctx->dam, first);
  for (const Entry& e : entries_)
    if (e.page == no && e.index == index) return false;
  entries_.push_back(Entry{no, index, *rec, told});
  if (!told.hold) return true;
  rec->status |= kFigHeld;
  EditBatchArea shown;
  shown.Join(Box(ctx, *rec));
  shown.Invalidate(view, false);
  Report(kTzmcLock, page, *rec, false);
  return true;
}

void FigToldKind::MarkInUse(DDMContext* ctx, plat::Hwnd view) {
  EditBatchArea shown;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (QNFigRec* r = entries_[i].told.hold ? Record(ctx, i) : nullptr) {
      r->status |= kFigInUse;
      shown.Join(Box(ctx, *r));
    }
  shown.Invalidate(view, false);
}

QNFigRec* FigToldKind::Record(DDMContext* ctx, size_t i, DataPH** page) const {
  return i < entries_.size() ? EditBatch_FigAt(ctx, entries_[i].page, entries_[i].index, page) : nullptr;
}

bool FigToldKind::Commit(DDMContext* ctx, EditBatchArea& area) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    DataPH* page = nullptr;
    QNFigRec* r = Record(ctx, i, &page);
    if (!r) continue;
    const Entry& e = entries_[i];
    if (e.told.hold) {
      r->status &= ~kMarks;
      Report(kTzmcUnlock, page, *r, false);
    }
    if (e.told.hold || Differs(*r, e.before)) {
      area.Join(Box(ctx, e.before));
      area.Join(Box(ctx, *r));
    }
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    DataPH* page = nullptr;
    QNFigRec* r = Record(ctx, i, &page);
    if (r && entries_[i].told.change && Differs(*r, entries_[i].before)) Report(kTzmcUpdate, page, *r, true);
  }
  entries_.clear();
  return false;
}

bool FigToldKind::TakeBack(DDMContext* ctx, EditBatchArea& area) {
  for (size_t i = entries_.size(); i-- > 0;) {
    DataPH* page = nullptr;
    QNFigRec* r = Record(ctx, i, &page);
    if (!r) continue;
    const Entry& e = entries_[i];
    const bool changed = Differs(*r, e.before);
    area.Join(Box(ctx, *r));
    area.Join(Box(ctx, e.before));
    *r = e.before;
    r->status &= ~kMarks;
    if (changed) Report(kTzmcUpdate, page, *r, true);
    if (e.told.hold) Report(kTzmcUnlock, page, *r, false);
  }
  entries_.clear();
  return false;
}
