// NOTES ON THE DESIGN
//
// (1) Entries hold {page serial, index}: an append can grow (replace) a
//     part-flash page, and the pages of the part being copied are looked up
//     again for every record.
// (2) A copy whose append fails ends the walk; the callers cannot tell, and
//     what was stored stays a valid copy.
#include "core/db/figures/flash_part_copy.h"

#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/flash_lists.h"
#include "core/db/store/page_lists.h"

namespace {

QNFigRec* Records(DataPH* p) { return static_cast<QNFigRec*>(DAM_GetPageData(p)); }

// The stored count is held to what the page can carry, so a damaged header can't send a loop past
// the page: with room for 9 records, a count of 12 gives 9 and -1 gives 0.
int32_t CountOf(const DataPH* p) {
  const int32_t n = dam_Get_cnt_of_DataPH(p);
  const int32_t room = (int32_t(p->pageSize) - int32_t(kDataPHBytes)) / int32_t(sizeof(QNFigRec));
  return n < 0 ? 0 : (n > room ? room : n);
}

}  // namespace

// Free and part flashes share one DAM code: the page code tells them apart.
DataPH* FlashPageEntryPage(const FlashPageEntry& e) {
  DataPH* p = dam_GetDataInPage(kKindEditListByPart, e.serial);
  return p && dam_Get_DataCode_of_DataPH(p) == kPageCodeFlashOnPin ? p : nullptr;
}

// The pointer leads into the page itself, so it must be fetched again after an append that may
// have replaced the page.
QNFigRec* FlashPageEntryRecord(const FlashPageEntry& e) {
  DataPH* p = FlashPageEntryPage(e);
  if (!p || e.index < 0 || e.index >= CountOf(p)) return nullptr;
  return Records(p) + e.index;
}

FlashPageEntry* TmpList_Index(const DataPH* part, int32_t* count) {
  if (count) *count = 0;
  if (!part) return nullptr;
  const int32_t key = dam_Get_key_of_DataPH(part, 4);
  // The number of pages is known only after the walk, so the entries gather here first and the
  // heap block is then made once, at its exact size.
  std::vector<FlashPageEntry> found;
  for (DataPH* p = dam_PrevPage(nullptr, kKindEditListByPart, 4, key); p;
       p = dam_PrevPage(p, kKindEditListByPart, 4, key))
    found.push_back({dam_GetPageNo(p), 0, kFlashEntryListed});
  if (found.empty()) return nullptr;
  auto* out = static_cast<FlashPageEntry*>(MemAlloc(nullptr, sizeof(FlashPageEntry) * found.size(), "TmpList_Index"));
  if (!out) return nullptr;
  for (size_t i = 0; i < found.size(); ++i) out[i] = found[i];
  if (count) *count = static_cast<int32_t>(found.size());
  return out;
}

void TmpList_Fill(uint32_t mask, const DataPH* target, int32_t count, FlashPageEntry* entries, int32_t dx,
                  int32_t dy) {
  if (!target || !entries) return;
  const int32_t key = dam_Get_key_of_DataPH(target, 4);
  for (int32_t e = 0; e < count; ++e) {
    DataPH* src = FlashPageEntryPage(entries[e]);
    if (!src) continue;
    const int16_t level = static_cast<int16_t>(dam_Get_key_of_DataPH(src, 1));
    // The append below may replace the page, so src is fetched anew before each index test; a page
    // that can no longer be found just ends this entry.
    for (int32_t i = 0; (src = FlashPageEntryPage(entries[e])) && i < CountOf(src); ++i) {
      QNFigRec& r = Records(src)[i];
      r.status &= ~1u;
      // Taken by value, because r points into a page that the append may move.
      QNFigRec copy = r;
      // The mask goes first and bit 0 is set last, so the copy carries bit 0 even when the mask
      // names it. With mask 2, a source status of 7 becomes 6 and its copy 5.
      copy.status = (copy.status & ~mask) | 1u;
      copy.p.pos.x += dx, copy.p.pos.y += dy;
      if (!TmpList2_Append(key, level, &copy, nullptr)) return;
    }
  }
}

// Unlike TmpList_Fill, this leaves the source records alone and hands their status to the copies
// unchanged. The array passed in may move, so the caller must go on with the returned pointer.
FlashPageEntry* TmpList_Build(const DataPH* target, FlashPageEntry* entries, int32_t* count, int32_t dx,
                              int32_t dy) {
  if (!entries || !count) return entries;
  if (!target) return entries;
  const int32_t key = dam_Get_key_of_DataPH(target, 4);
  const int32_t given = *count;
  // New entries wait here until the walk is over, which keeps the entries array in place while it
  // is being read.
  std::vector<FlashPageEntry> added;
  bool full = false;
  for (int32_t e = 0; e < given && !full; ++e) {
    // Copies made by an earlier call stand at state 4, so passing the grown array in again doesn't
    // copy them a second time.
    if (entries[e].state != kFlashEntryListed) continue;
    DataPH* src = FlashPageEntryPage(entries[e]);
    if (!src || CountOf(src) == 0) continue;
    const int16_t level = static_cast<int16_t>(dam_Get_key_of_DataPH(src, 1));
    // Serial -1 means nothing stored yet: it lets the first append alone set the index, and keeps
    // a source page without any copy from adding an entry.
    FlashPageEntry made{-1, 0, kFlashEntryCopy};
    for (int32_t i = 0; (src = FlashPageEntryPage(entries[e])) && i < CountOf(src); ++i) {
      QNFigRec copy = Records(src)[i];
      copy.p.pos.x += dx, copy.p.pos.y += dy;
      DataPH* page = nullptr;
      QNFigRec* stored = TmpList2_Append(key, level, &copy, &page);
      if (!stored) {
        full = true;
        break;
      }
      // A grown page keeps its records in order, so only its serial changes.
      if (made.serial < 0) made.index = int32_t(stored - Records(page));
      made.serial = dam_GetPageNo(page);
    }
    if (made.serial >= 0) added.push_back(made);
  }
  if (added.empty()) return entries;
  // With 3 entries given and 2 added, the block grows to 5 and the new ones land at 3 and 4;
  // *count rises only once they are in place.
  auto* grown = static_cast<FlashPageEntry*>(
      MemReAlloc(nullptr, entries, sizeof(FlashPageEntry) * size_t(given + int32_t(added.size())), "TmpList_Build"));
  if (!grown) return entries;
  for (size_t i = 0; i < added.size(); ++i) grown[given + int32_t(i)] = added[i];
  *count = given + int32_t(added.size());
  return grown;
}

int TmpList_FixIndex(int deleteFlag, int32_t, int32_t count, FlashPageEntry* entries) {
  if (!entries) return 1;
  for (int32_t e = 0; e < count; ++e) {
    // Only status bits change here, so no page moves and p holds for the whole loop.
    if (DataPH* p = FlashPageEntryPage(entries[e]))
      for (int32_t i = 0; i < CountOf(p); ++i) {
        if (deleteFlag)
          Records(p)[i].status |= kFigDeleted;
        else
          Records(p)[i].status &= ~kFigDeleted;
      }
    // The state is set even when the page is gone, and the earlier one isn't kept: clearing the
    // flag turns a copy's state 4 into 0.
    entries[e].state = deleteFlag ? kFlashEntryDeleted : kFlashEntryListed;
  }
  return 1;
}
