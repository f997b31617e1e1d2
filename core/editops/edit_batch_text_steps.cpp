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
#include "core/editops/edit_batch_text_area.h"

namespace {

constexpr uint32_t kMarks = kTextInUse | kTextHeld;

int16_t Level(const DataPH* page) { return static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)); }

void Report(int operation, const TextRec& t, const DataPH* page, bool withRecord, int32_t value = 0) {
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeTextPage, 0, Level(page), t.elementNo, value, 0, 0,
                  withRecord ? static_cast<int32_t>(sizeof t) : 0, withRecord ? &t : nullptr);
}

}  // namespace

// The text at a place, its page looked up once for a row of places on it.
class TextStepsKind::Pages {
 public:
  explicit Pages(DDMContext* ctx) : ctx_(ctx) {}
  TextRec* At(Place at, DataPH** page) {
    if (!ctx_) return nullptr;
    if (!data_ || at.page != pageNo_) {
      pageNo_ = at.page;
      data_ = DAM_GetPage(ctx_->dam, at.page);
      header_ = data_ ? DAM_GetPageHeader(data_) : nullptr;
      if (header_ && dam_Get_DataCode_of_DataPH(header_) != kPageCodeTextPage) header_ = nullptr;
    }
    if (!header_ || at.index < 0 || at.index >= dam_Get_cnt_of_DataPH(header_)) return nullptr;
    if (page) *page = header_;
    return static_cast<TextRec*>(data_) + at.index;
  }
  // Before a store that may append a page: the next place looks again.
  void Forget() { data_ = nullptr; }

 private:
  DDMContext* ctx_;
  DAMPageNo pageNo_ = 0;
  void* data_ = nullptr;
  DataPH* header_ = nullptr;
};

TextRec* TextStepsKind::At(DDMContext* ctx, Place at, DataPH** page) const { return Pages(ctx).At(at, page); }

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
  Pages pages(ctx);
  for (Entry& e : entries_) {
    e.stepAt = e.at;
    if (const TextRec* t = pages.At(e.at, nullptr)) e.stepImage = *t;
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
  Pages pages(ctx);
  TextLineWidths widths(ctx);
  for (const Entry& e : entries_) {
    DataPH* page = nullptr;
    const TextRec* t = pages.At(e.at, &page);
    if (!t) continue;
    shown.Join(EditBatch_TextRect(e.stepImage, widths.Of(e.stepImage)));
    shown.Join(EditBatch_TextRect(*t, widths.Of(*t)));
    if (e.at.page == e.stepAt.page && e.at.index == e.stepAt.index) Report(kTzmcUpdate, *t, page, true);
  }
  EditBatch_RedrawRequest();
  shown.Invalidate(view, false);
}

bool TextStepsKind::StepBack(DDMContext* ctx) {
  if (!stepKept_) return false;
  stepKept_ = false;
  Pages pages(ctx);
  TextLineWidths widths(ctx);
  for (size_t i = entries_.size(); i-- > 0;) {
    Entry& e = entries_[i];
    DataPH* page = nullptr;
    TextRec* now = pages.At(e.at, &page);
    if (now) left_.Join(EditBatch_TextRect(*now, widths.Of(*now)));
    const bool moved = e.at.page != e.stepAt.page || e.at.index != e.stepAt.index;
    if (moved && now && !(now->status & kTextDeleted)) {
      now->status = (now->status & ~kMarks) | kTextDeleted;
      Report(kTzmcDelete, *now, page, false);
    }
    TextRec* was = pages.At(e.stepAt, &page);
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
  Pages pages(ctx);
  TextLineWidths widths(ctx);
  for (const Entry& e : entries_) {
    DataPH* page = nullptr;
    TextRec* t = pages.At(e.at, &page);
    if (!t) continue;
    area.Join(EditBatch_TextRect(*t, widths.Of(*t)));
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
