// NOTES ON THE DESIGN
//
// (1) Only the newest page of a key is looked at, so appends stay in order
//     and cost one lookup; a page whose count does not fit its size (a damaged
//     file) counts as full.
// (2) A record is copied before the count is raised.
#include "core/db/figures/flash_lists.h"

#include <cstring>

#include "core/db/store/page_lists.h"

namespace {

// Whole records that fit behind the page header; a remainder too small for a record is left
// unused.
int32_t CapacityOf(int32_t pageBytes) { return (pageBytes - int32_t(kDataPHBytes)) / int32_t(sizeof(QNFigRec)); }

// The page's own max is accepted only if that many records really fit in its size, so the slot
// handed out next lies inside the page.
bool HasRoom(const DataPH* h) {
  return h->cnt >= 0 && h->max >= 0 && h->cnt < h->max && h->max <= CapacityOf(int32_t(h->pageSize));
}

// Does not raise the count: until Store does so, asking again for a slot yields the same one.
QNFigRec* Slot(DataPH* h, DataPH** page) {
  if (page) *page = h;
  return reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(h) + kDataPHBytes) + h->cnt;
}

DataPH* NewPage(int kind, int32_t bytes, int16_t level, int32_t partKey, int16_t* serial) {
  DataPH* h = dam_AppendPage(kind, bytes, level, 0, 0, partKey, serial);
  if (!h) return nullptr;
  h->status = 0;
  h->max = CapacityOf(bytes);
  h->cnt = 0;
  std::memset(h->area, 0, sizeof h->area);
  return h;
}

// A null slot means that no page could be had, and h is then not touched.
QNFigRec* Store(QNFigRec* slot, DataPH* h, const QNFigRec* rec) {
  if (!slot) return nullptr;
  std::memcpy(slot, rec, sizeof *slot);
  ++h->cnt;
  return slot;
}

}  // namespace

DataPH* TmpList_NewPage(int16_t level) {
  return NewPage(kKindEditListByLevel, kFreeFlashPageBytes, level, 0, nullptr);
}

QNFigRec* TmpList_FreeSlot(int16_t level, DataPH** page) {
  if (page) *page = nullptr;
  DataPH* h = dam_NextPage(nullptr, kKindEditListByLevel, 1, level);
  if (!h || !HasRoom(h)) h = TmpList_NewPage(level);
  return h ? Slot(h, page) : nullptr;
}

QNFigRec* TmpList_Append(int16_t level, const QNFigRec* rec, DataPH** page) {
  DataPH* h = nullptr;
  QNFigRec* slot = rec ? TmpList_FreeSlot(level, &h) : nullptr;
  if (page) *page = slot ? h : nullptr;
  return Store(slot, h, rec);
}

DataPH* TmpList2_NewPage(int32_t partKey, int16_t level) {
  return NewPage(kKindEditListByPart, kPartFlashFirstPageBytes, level, partKey, nullptr);
}

// Moves the records to a larger page, because a page's size is fixed when it is appended. The
// caller has to go on with the returned page, as the one passed in is deleted.
DataPH* TmpList2_Grow(int32_t partKey, int16_t level, DataPH* full, int16_t serial) {
  if (!full || full->cnt < 0) return nullptr;
  int32_t bytes = kPartFlashFirstPageBytes;
  // Doubles until there is room for at least one record more than the page holds now.
  while (full->cnt >= CapacityOf(bytes)) {
    // Keeps the doubling within 32 bits: 2^29 may still become 2^30, but 2^30 is refused.
    if (bytes > (1 << 29)) return nullptr;
    bytes *= 2;
  }
  int32_t count = full->cnt;
  // The count must fit the old page's size, or the copy below would read past its end; the product
  // is taken in 64 bits so that it cannot overflow.
  if (int64_t{count} * int64_t{sizeof(QNFigRec)} > int64_t{full->pageSize} - int64_t{kDataPHBytes}) return nullptr;
  DataPH* h = NewPage(kKindEditListByPart, bytes, level, partKey, nullptr);
  if (!h) return nullptr;
  full = dam_GetDataInPage(kKindEditListByPart, serial);  // the store may have moved it
  if (!full) return nullptr;
  h->status = full->status;
  h->cnt = count;
  std::memcpy(h->area, full->area, sizeof h->area);
  std::memcpy(reinterpret_cast<char*>(h) + kDataPHBytes, reinterpret_cast<char*>(full) + kDataPHBytes,
              size_t(count) * sizeof(QNFigRec));
  // The serial is taken before the deletion, and the new page is then looked up by it again rather
  // than trusting h to stay in place.
  int16_t newSerial = dam_GetPageNo(h);
  if (dam_DeletePage(kKindEditListByPart, serial) != 0) return nullptr;
  return dam_GetDataInPage(kKindEditListByPart, newSerial);
}

QNFigRec* TmpList2_FreeSlot(int32_t partKey, int16_t level, DataPH** page) {
  if (page) *page = nullptr;
  DataPH* h = dam_NextPage(nullptr, kKindEditListByPart, 4, partKey);
  // Only the part's newest page is considered, so appending for levels 1, 2 and 1 in turn makes
  // three pages.
  if (h && h->key[0].value == level) {
    if (!HasRoom(h)) h = TmpList2_Grow(partKey, level, h, dam_GetPageNo(h));
  } else {
    h = TmpList2_NewPage(partKey, level);
  }
  return h ? Slot(h, page) : nullptr;
}

QNFigRec* TmpList2_Append(int32_t partKey, int16_t level, const QNFigRec* rec, DataPH** page) {
  // A local page pointer is kept because Store must raise the count even when the caller passes no
  // page.
  DataPH* h = nullptr;
  QNFigRec* slot = rec ? TmpList2_FreeSlot(partKey, level, &h) : nullptr;
  if (page) *page = slot ? h : nullptr;
  return Store(slot, h, rec);
}
