// Insertion of figure records and texts into their data pages, with element
// numbers and change reports, and the page helpers the kinds share.
//
// NOTES ON THE DESIGN
//
// (1) Only the newest page of the level (the first of its key chain) is
//     examined for room: records are appended at its count, and a full page
//     means a new page, even when an older page of the level has room. So an
//     insertion costs one page lookup.
// (2) A page whose count or capacity does not fit its size (a damaged file)
//     counts as full; nothing is ever written past a page.
// (3) The caller's record is numbered before it is copied, so the stored
//     record, the caller's record and the reported payload are the same bytes.
#include "core/db/figures/record_pages.h"

#include <algorithm>
#include <cstring>

#include "core/concurrent/member_client.h"
#include "core/db/figures/text_kind.h"
#include "core/db/store/page_lists.h"

namespace {

struct KindPages {
  int kind;
  uint32_t recordBytes;
  int32_t capacity;
  bool keyed;  // key 1 = level
};

constexpr KindPages kLines{kKindFigLines, sizeof(QNFigRec), kFigShortPageCapacity, true};
constexpr KindPages kTexts{kKindTexts, sizeof(TextRec), kTextPageCapacity, true};
constexpr KindPages kVias{kKindFigVias, sizeof(QNFigRec), kFigShortPageCapacity, false};

bool HasRoom(const DataPH* h, const KindPages& k) {
  return h->cnt >= 0 && h->max >= 0 && h->cnt < h->max &&
         int64_t{h->max} * k.recordBytes <= int64_t{h->pageSize} - kDataPHBytes;
}

void* AllocSlot(const KindPages& k, int16_t level, DataPH** page) {
  if (page) *page = nullptr;
  DataPH* h = k.keyed ? dam_NextPage(nullptr, k.kind, 1, level) : dam_NextPage(nullptr, k.kind, 0, 0);
  if (!h || !HasRoom(h, k)) {
    h = dam_AppendPage(k.kind, kFigShortPageBytes, k.keyed ? level : 0, 0, 0, 0, nullptr);
    if (!h) return nullptr;
    PDT_SetNewHead(h, k.keyed ? level : 0);  // status, count and area as every new data page
    h->max = k.capacity;
  }
  if (page) *page = h;
  return reinterpret_cast<char*>(h) + kDataPHBytes + int64_t{h->cnt} * k.recordBytes;
}

// Numbers the caller's record (with 'given', else a new number from the
// member client), copies it into a new slot, counts and reports it.
template <typename Rec>
Rec* Insert(const KindPages& k, int16_t level, Rec* rec, DataPH** page, uint32_t code, const int32_t* given) {
  DataPH* h = nullptr;
  auto* slot = rec ? static_cast<Rec*>(AllocSlot(k, level, &h)) : nullptr;
  if (page) *page = h;
  if (!slot) return nullptr;
  int32_t no = given ? *given : 0;
  if (!given) TZMC_ReqElementNo(TZMC_GetClient(), &no, 1);
  rec->elementNo = no;
  std::memcpy(slot, rec, sizeof(Rec));
  ++h->cnt;
  TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, code, 0, level, 0, 0, 0, 0, sizeof(Rec), rec);
  return slot;
}

}  // namespace

QNFigRec* PDL_AllocNewDataArea(int16_t level, DataPH** page) {
  return static_cast<QNFigRec*>(AllocSlot(kLines, level, page));
}

TextRec* PDT_AllocNewDataArea(int16_t level, DataPH** page) {
  return static_cast<TextRec*>(AllocSlot(kTexts, level, page));
}

QNFigRec* PDV_AllocNewDataArea(DataPH** page) { return static_cast<QNFigRec*>(AllocSlot(kVias, 0, page)); }

QNFigRec* PDL_InsertNewData_NoENo(int16_t level, QNFigRec* rec, DataPH** page, int32_t elementNo) {
  return Insert(kLines, level, rec, page, kPageCodeFigLinePage, &elementNo);
}

QNFigRec* PDL_InsertNewData(int16_t level, QNFigRec* rec, DataPH** page) {
  return Insert(kLines, level, rec, page, kPageCodeFigLinePage, nullptr);
}

TextRec* PDT_InsertNewData(int16_t level, TextRec* rec, DataPH** page) {
  return Insert(kTexts, level, rec, page, kPageCodeTextPage, nullptr);
}

// Via pages have no key, and a via's report names level 0.
QNFigRec* PDV_InsertNewData(QNFigRec* rec, DataPH** page) {
  return Insert(kVias, 0, rec, page, kPageCodeFigViaPage, nullptr);
}

QNFigRec* PDV_InsertNewData_NoENo(QNFigRec* rec, DataPH** page, int32_t elementNo) {
  return Insert(kVias, 0, rec, page, kPageCodeFigViaPage, &elementNo);
}

int32_t FigPageRecordCount(const DataPH* h, uint32_t recordBytes) {
  int64_t room = (int64_t{h->pageSize} - kDataPHBytes) / recordBytes;
  return static_cast<int32_t>(std::clamp<int64_t>(h->cnt, 0, std::max<int64_t>(room, 0)));
}

int32_t FigLevelPageEntryCount(const LevelPage* lp) {
  int32_t n = lp->count;  // a packed field: read by value
  return n > 0 ? n : 0;
}
