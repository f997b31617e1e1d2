// Placeholders filled in place, as a kind of the edit batch.
#include "core/editops/edit_batch_filled.h"

#include <cstddef>

#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/store/page_lists.h"

namespace {

template <typename Rec>
void Tell(uint32_t code, int16_t level, const Rec& r) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, code, 0, level, r.elementNo, 0, 0, 0,
                  static_cast<int32_t>(sizeof r), &r);
}

}  // namespace

// Keeps the page number and index instead of the pointer, so the commit looks the record up
// afresh. Joins are not checked for duplicates: a record joined twice is told twice.
bool FilledKind::Join(DDMContext* ctx, DataPH* page, const void* rec, size_t bytes, bool text) {
  if (!ctx || !page || !rec) return false;
  const auto* first = static_cast<const char*>(DAM_GetPageData(page));
  const auto offset = static_cast<const char*>(rec) - first;
  const int32_t index = static_cast<int32_t>(offset / static_cast<std::ptrdiff_t>(bytes));
  // The sign is tested on the byte offset because the division truncates toward zero: an offset of
  // -1 would give index 0 and pass as the first record.
  if (offset < 0 || index >= dam_Get_cnt_of_DataPH(page)) return false;
  entries_.push_back(Entry{DAM_GetPageNo(ctx->dam, first), index, text});
  return true;
}

bool FilledKind::Filled(DDMContext* ctx, DataPH* page, const QNFigRec* line) {
  // The page code must match too, since the commit picks the record type to cast to from the text
  // flag alone.
  if (!line || !FigIsLineOrArc(*line) || !page || dam_Get_DataCode_of_DataPH(page) != kPageCodeFigLinePage)
    return false;
  return Join(ctx, page, line, sizeof *line, false);
}

bool FilledKind::Filled(DDMContext* ctx, DataPH* page, const TextRec* text) {
  if (!text || !page || dam_Get_DataCode_of_DataPH(page) != kPageCodeTextPage) return false;
  return Join(ctx, page, text, sizeof *text, true);
}

bool FilledKind::Commit(DDMContext* ctx, EditBatchArea&) {
  for (const Entry& e : entries_) {
    void* data = ctx ? DAM_GetPage(ctx->dam, e.page) : nullptr;
    const DataPH* page = data ? DAM_GetPageHeader(data) : nullptr;
    // The count is tested again because the page may hold fewer records than at the join; an entry
    // whose record is gone is skipped, as is every entry when ctx is null.
    if (!page || e.index >= dam_Get_cnt_of_DataPH(page)) continue;
    const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
    if (e.text)
      Tell(kPageCodeTextPage, level, static_cast<const TextRec*>(data)[e.index]);
    else
      Tell(kPageCodeFigLinePage, level, static_cast<const QNFigRec*>(data)[e.index]);
  }
  entries_.clear();
  return false;
}

bool FilledKind::TakeBack(DDMContext*, EditBatchArea&) {
  entries_.clear();
  return false;
}
