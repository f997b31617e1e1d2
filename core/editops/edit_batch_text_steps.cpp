// Texts held over the steps of one edit, as a kind of the edit batch.
//
// NOTES ON THE DESIGN
// (1) An entry names its text by the text page's number and the record's
//     index: an insertion appends a page, it never moves a record.
// (2) A step is told as it ends, not at the commit: the members follow the
//     texts step by step while the hold stays, as they always have for the
//     box move. Only the last step is kept for a give-back.
// (3) A text a step moved to another level is deleted and its copy held in
//     its place; given back, the copy goes and the text stands again under
//     its own number, so the members, who keep the deleted record under that
//     number, find it again.
#include "core/editops/edit_batch_text_steps.h"

#include "core/concurrent/member_client.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_holds.h"

namespace {

constexpr uint32_t kMarks = kTextInUse | kTextHeld;

int16_t Level(const DataPH* page) { return static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)); }

void Report(int operation, const TextRec& t, const DataPH* page, bool withRecord, int32_t value = 0) {
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeTextPage, 0, Level(page), t.elementNo, value, 0, 0,
                  withRecord ? static_cast<int32_t>(sizeof t) : 0, withRecord ? &t : nullptr);
}

}  // namespace

TextRec* TextStepsKind::At(DDMContext* ctx, Place at, DataPH** page) const {
  void* data = ctx ? DAM_GetPage(ctx->dam, at.page) : nullptr;
  DataPH* p = data ? DAM_GetPageHeader(data) : nullptr;
  if (!p || dam_Get_DataCode_of_DataPH(p) != kPageCodeTextPage || at.index < 0 ||
      at.index >= dam_Get_cnt_of_DataPH(p))
    return nullptr;
  if (page) *page = p;
  return static_cast<TextRec*>(data) + at.index;
}

TextRec* TextStepsKind::Record(DDMContext* ctx, size_t i, DataPH** page) const {
  return i < entries_.size() ? At(ctx, entries_[i].at, page) : nullptr;
}

bool TextStepsKind::Hold(DDMContext* ctx, plat::Hwnd view, DataPH* page, TextRec* rec) {
  if (!ctx || !page || !rec || dam_Get_DataCode_of_DataPH(page) != kPageCodeTextPage) return false;
  auto* first = static_cast<TextRec*>(DAM_GetPageData(page));
  const Place at{DAM_GetPageNo(ctx->dam, first), static_cast<int32_t>(rec - first)};
  for (const Entry& e : entries_)
    if (e.at.page == at.page && e.at.index == at.index) return false;
  rec->status = (rec->status & ~kMarks) | kTextHeld;
  entries_.push_back(Entry{at, at, *rec, true});
  Report(kTzmcLock, *rec, page, false);
  EditBatchArea shown;
  shown.JoinText(ctx, *rec);
  shown.Invalidate(view, false);
  return true;
}

void TextStepsKind::StepStart(DDMContext* ctx) {
  for (Entry& e : entries_) {
    e.stepAt = e.at;
    if (const TextRec* t = At(ctx, e.at, nullptr)) e.stepImage = *t;
  }
  stepKept_ = true;
}

bool TextStepsKind::MovedTo(DDMContext* ctx, size_t i, DataPH* page, TextRec* copy) {
  DataPH* was = nullptr;
  TextRec* rec = Record(ctx, i, &was);
  if (!rec || !page || !copy || dam_Get_DataCode_of_DataPH(page) != kPageCodeTextPage) return false;
  rec->status = (rec->status & ~kMarks) | kTextDeleted;
  Report(kTzmcDelete, *rec, was, false, 1);
  auto* first = static_cast<TextRec*>(DAM_GetPageData(page));
  entries_[i].at = Place{DAM_GetPageNo(ctx->dam, first), static_cast<int32_t>(copy - first)};
  copy->status = (copy->status & ~(kMarks | kTextDeleted)) | kTextHeld;
  Report(kTzmcLock, *copy, page, false);
  return true;
}

void TextStepsKind::StepEnd(DDMContext* ctx, plat::Hwnd view) {
  EditBatchArea shown;
  for (const Entry& e : entries_) {
    DataPH* page = nullptr;
    const TextRec* t = At(ctx, e.at, &page);
    if (!t) continue;
    shown.JoinText(ctx, e.stepImage);
    shown.JoinText(ctx, *t);
    if (e.at.page == e.stepAt.page && e.at.index == e.stepAt.index) Report(kTzmcUpdate, *t, page, true);
  }
  EditBatch_RedrawRequest();
  shown.Invalidate(view, false);
}

bool TextStepsKind::StepBack(DDMContext* ctx) {
  if (!stepKept_) return false;
  stepKept_ = false;
  for (size_t i = entries_.size(); i-- > 0;) {
    Entry& e = entries_[i];
    DataPH* page = nullptr;
    TextRec* now = At(ctx, e.at, &page);
    if (now) left_.JoinText(ctx, *now);
    const bool moved = e.at.page != e.stepAt.page || e.at.index != e.stepAt.index;
    if (moved && now && !(now->status & kTextDeleted)) {
      now->status = (now->status & ~kMarks) | kTextDeleted;
      Report(kTzmcDelete, *now, page, false);
    }
    TextRec* was = At(ctx, e.stepAt, &page);
    if (!was) continue;
    *was = e.stepImage;
    if (moved) {
      was->status &= ~kMarks;
      e.held = false;
    }
    e.at = e.stepAt;
    Report(kTzmcUpdate, *was, page, true);
  }
  return true;
}

bool TextStepsKind::Commit(DDMContext* ctx, EditBatchArea& area) {
  if (left_.Any()) area.Join(left_.Rect());
  for (const Entry& e : entries_) {
    DataPH* page = nullptr;
    TextRec* t = At(ctx, e.at, &page);
    if (!t) continue;
    area.JoinText(ctx, *t);
    t->status &= ~kMarks;
    if (e.held) Report(kTzmcUnlock, *t, page, false);
  }
  entries_.clear();
  stepKept_ = false;
  left_ = EditBatchArea();
  return false;
}

bool TextStepsKind::TakeBack(DDMContext* ctx, EditBatchArea& area) {
  StepBack(ctx);
  return Commit(ctx, area);
}
