// Pages by data kind: the kind table, appending and deleting pages by kind,
// the walks along code and key chains, and the header-field accessors of the
// older page calls. Every call works on the process-wide work store.
//
// NOTES ON THE DESIGN
//
// (1) A kind names a DAM code and a page code; the first row of the kind
//     wins. A kind without a row names no pages.
// (2) These calls carry serials in 16 bits, so a kind's pages must keep
//     serials of at most 32767: dam_AppendPage refuses to make a page whose
//     serial would not fit, rather than hand out a number that reads back as
//     another page (or as "no page").
// (3) Lookups use a handle on the stack rather than a heap block per call;
//     appending and deleting open a design context, since they register.
#include "core/db/store/page_lists.h"

#include <cstring>
#include <iterator>
#include <utility>

#include "core/db/store/page_store_internal.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/table_page_list.h"

namespace {

// Turns a kind and a 16-bit serial into a page number and works on that page in the process-wide
// store. Row finds the kind's codes, NumberOf packs the DAM code with the serial, and Lookup
// fetches the page. Several kinds can share one DAM code, so the chain walks also compare the page
// code. A DAM code's chain starts at its newest page and runs through olderPage; each key has a
// chain of its own, linked both ways.
struct DamKindRow {
  int32_t kind;
  int32_t damCode;
  uint32_t pageCode;
};

// Kinds 96 to 100 all use DAM code 5 and differ only in page code, so a page number alone does not
// tell the kind. The end row's DAM code of -1 is what callers test to reject an unknown kind.
constexpr DamKindRow kDamKindTbl[] = {
    {1, 0, 0x2100},    {5, 0, 0x2030},    {6, 0, 0x20B0},    {7, 0, 0x2040},    {8, 0, 0x2070},
    {9, 0, 0x2060},    {10, 0, 0x2050},   {12, 0, 0x2080},   {13, 0, 0x2090},   {14, 0, 0x20A0},
    {83, 1, 0x14000},  {82, 2, 0x24010},  {81, 3, 0x34020},  {32, 4, 0x44030},  {96, 5, 0x54040},
    {101, 6, 0x64090}, {102, 7, 0x740A0}, {15, 0, 0x2310},   {17, 0, 0x2300},   {18, 0, 0x2370},
    {19, 0, 0x2330},   {20, 0, 0x2320},   {22, 0, 0x2350},   {97, 5, 0x54050},  {98, 5, 0x54060},
    {99, 5, 0x54070},  {100, 5, 0x54080}, {11, 0, 0x2110},   {23, 0, 0x20D0},   {16, 0, 0x2380},
    {21, 0, 0x2390},   {25, 0, 0x23B0},   {24, 0, 0x20C0},   {84, 8, 0x840B0},  {85, 8, 0x840C0},
    {0, -1, 0},
};
static_assert(std::size(kDamKindTbl) == 36);  // 35 kinds and the end row

// The end row matches whatever kind is asked for, so callers always get a row and test its DAM
// code instead of a null.
const DamKindRow& Row(int kind) {
  for (const auto& r : kDamKindTbl)
    if (r.kind == kind || r.kind == 0) return r;
  return kDamKindTbl[std::size(kDamKindTbl) - 1];
}

constexpr int32_t kPlaneEntryBytes = 40;

DAMHandle StoreHandle() { return DAMHandle{DAM_GetStoreHandle(), DAM_GetOwnerWindow(), 1}; }

// The page number of a kind and serial, 0 when none.
DAMPageNo NumberOf(const DamKindRow& r, int16_t serial) {
  if (r.damCode < 0 || serial <= 0) return 0;
  return MakeDAMPageNo(static_cast<uint32_t>(r.damCode), static_cast<uint32_t>(serial));
}

DataPH* Lookup(DAMPageNo no) {
  DAMHandle h = StoreHandle();
  return h.store ? dAM_GetPage(&h, no) : nullptr;
}

DataPH* Page(DAMPageNo no) { return DAM_LookupPage(DAM_GetStoreHandle(), no); }

// chain must be 1 to 4 here, since chain 0 would index before the key array; both walks deal with
// chain 0 before they call this.
bool KeyMatches(const DataPH* p, int chain, int32_t key, uint32_t pageCode) {
  return p->key[chain - 1].value == key && p->dataCode == pageCode;
}

}  // namespace

void dam_GetKindCodes(int kind, int32_t* damCode, uint32_t* pageCode) {
  const DamKindRow& r = Row(kind);
  if (damCode) *damCode = r.damCode;
  if (pageCode) *pageCode = r.pageCode;
}

DataPH* dam_AppendPage(int kind, int32_t pageSize, int16_t key1, int16_t key2, int32_t key3, int32_t key4,
                       int16_t* serial) {
  const DamKindRow& r = Row(kind);
  // pageSize counts the header, which is subtracted below as an unsigned value; a smaller size
  // would wrap to a huge one. With the 112-byte header, a size of 512 asks for 400 data bytes.
  if (r.damCode < 0 || pageSize < static_cast<int32_t>(kDataPHBytes)) return nullptr;
  DDMContext* ctx = DDM_Open(DAM_GetStoreHandle());
  if (!ctx) return nullptr;
  auto code = static_cast<uint32_t>(r.damCode);
  DataPH* header = nullptr;
  // The serial is checked before the page is made, so a refusal leaves nothing to undo. It is
  // asked for by DAM code, so kinds sharing a code share the limit. The refusal still passes
  // through DDM_Close below.
  if (DAM_PeekNextSerial(ctx->dam, code) > static_cast<uint32_t>(kDamKindMaxSerial)) {
    DAM_SetDamError(kDamErrFull);
    DAM_ErrorMessage(ctx->dam, kDamErrFull, "DAM:AllocPage");
  } else {
    const int32_t keys[4] = {key1, key2, key3, key4};
    void* data = DAM_CreateKeyedPage(ctx->dam, code, r.pageCode, static_cast<uint32_t>(pageSize) - kDataPHBytes, keys);
    header = DAM_GetPageHeader(data);
  }
  if (header) {
    if (serial) *serial = static_cast<int16_t>(DAM_GetSerial(header->pageNo));
    void* data = DAM_GetPageData(header);
    // Registration takes the data pointer, while the caller gets the header. DAM codes without a
    // case here are entered in no list.
    switch (code) {
      case kDamTables: DDM_TablePageList_Add(ctx, data); break;
      case kDamFigVias: DDM_AddPageToLevelPage(ctx, data, 0); break;
      case kDamFigLines:
      case kDamTexts:
      case kDamPlanes:
      case kDamEditLists: DDM_AddPageToLevelPage(ctx, data, key1); break;
      default: break;
    }
  }
  DDM_Close(ctx);
  return header;
}

// The page is named by the kind's DAM code and the serial alone; its page code is not compared, so
// the serial must belong to a page of this kind.
int dam_DeletePage(int kind, int16_t serial) {
  DAMPageNo no = NumberOf(Row(kind), serial);
  DDMContext* ctx = DDM_Open(DAM_GetStoreHandle());
  int ok = ctx && DAM_DeletePage(ctx->dam, no);
  DDM_Close(ctx);
  if (!ok) DAM_SetDamError(kDamErrNoPage);
  return ok ? 0 : -1;
}

DataPH* dam_GetDataInPage(int kind, int16_t serial) { return Lookup(NumberOf(Row(kind), serial)); }

int32_t dam_GetDataSize(int kind, int16_t serial) {
  DataPH* p = dam_GetDataInPage(kind, serial);
  return p ? static_cast<int32_t>(p->pageSize) : 0;
}

// Every walk below stops after the store's page bound (links may come from a file).
DataPH* dam_NextPage(DataPH* page, int kind, int chain, int32_t key) {
  const DamKindRow& r = Row(kind);
  if (r.damCode < 0 || chain < 0 || chain > 4) return nullptr;
  uint32_t steps = DAM_PageBound(DAM_GetStoreHandle());
  if (page) {
    // With a page given, a key chain is followed by that page's own link; key and the page code
    // play no part in this step.
    if (chain > 0) return Page(page->key[chain - 1].older);
    for (DataPH* p = Page(page->olderPage); p && steps--; p = Page(p->olderPage))
      if (p->dataCode == r.pageCode) return p;
    return nullptr;
  }
  for (DataPH* p = DAM_GetChainHead(DAM_GetStoreHandle(), static_cast<uint32_t>(r.damCode)); p && steps--;
       p = Page(p->olderPage)) {
    if (chain == 0 && p->dataCode == r.pageCode) return p;
    if (chain > 0 && KeyMatches(p, chain, key, r.pageCode)) {
      // From the first match the newer links are climbed to the newest end of the key chain. A
      // page linked to itself stops the climb, and a longer loop uses up the steps left over from
      // the outer scan.
      for (DataPH* n; steps-- && (n = Page(p->key[chain - 1].newer)) != nullptr && n != p;) p = n;
      return p;
    }
  }
  return nullptr;
}

DataPH* dam_PrevPage(DataPH* page, int kind, int chain, int32_t key) {
  const DamKindRow& r = Row(kind);
  if (r.damCode < 0 || chain < 0 || chain > 4) return nullptr;
  uint32_t steps = DAM_PageBound(DAM_GetStoreHandle());
  if (page) {
    if (chain > 0) return Page(page->key[chain - 1].newer);
    for (DataPH* p = Page(page->newerPage); p && steps--; p = Page(p->newerPage))
      if (p->dataCode == r.pageCode) return p;
    return nullptr;
  }
  DataPH* head = DAM_GetChainHead(DAM_GetStoreHandle(), static_cast<uint32_t>(r.damCode));
  if (chain == 0) {
    // The walk starts at the newest page, so the last match seen is the oldest. With page codes A,
    // B, A, C from newest to oldest, a search for A returns the third page.
    DataPH* oldest = nullptr;
    for (DataPH* p = head; p && steps--; p = Page(p->olderPage))
      if (p->dataCode == r.pageCode) oldest = p;
    return oldest;
  }
  for (DataPH* p = head; p && steps--; p = Page(p->olderPage)) {
    if (KeyMatches(p, chain, key, r.pageCode)) {
      // Mirror of the climb in dam_NextPage: follows the older links from the match to the oldest
      // page of the key chain.
      for (DataPH* o; steps-- && (o = Page(p->key[chain - 1].older)) != nullptr && o != p;) p = o;
      return p;
    }
  }
  return nullptr;
}

// A serial of 65535 would come back as -1, the same as a null page; the limit in dam_AppendPage
// keeps the pages it makes clear of that.
int16_t dam_GetPageNo(const DataPH* page) {
  return page ? static_cast<int16_t>((page->pageNo >> kDamCodeBits) & 0xFFFF) : int16_t{-1};
}

// Gives the neighbour on the DAM code's chain whatever its page code, so it can be of another
// kind, unlike dam_NextPage. 0 means either that the page does not exist or that it has no older
// neighbour.
int16_t dam_NextPageNo(int kind, int16_t serial) {
  DataPH* p = dam_GetDataInPage(kind, serial);
  DataPH* older = p ? Page(p->olderPage) : nullptr;
  return older ? dam_GetPageNo(older) : int16_t{0};
}

int16_t dam_PrevPageNo(int kind, int16_t serial) {
  DataPH* p = dam_GetDataInPage(kind, serial);
  DataPH* newer = p ? Page(p->newerPage) : nullptr;
  return newer ? dam_GetPageNo(newer) : int16_t{0};
}

// Returns the oldest page of the kind's DAM code without comparing page codes; dam_PrevPage from
// null with chain 0 does compare them.
DataPH* dam_GetFinalPage(int kind) {
  const DamKindRow& r = Row(kind);
  if (r.damCode < 0) return nullptr;
  DataPH* p = DAM_GetChainHead(DAM_GetStoreHandle(), static_cast<uint32_t>(r.damCode));
  while (p) {
    DataPH* older = Page(p->olderPage);
    if (!older) break;
    p = older;
  }
  return p;
}

int dam_Clear() { return dam_Clear2(DAM_GetOwnerWindow()); }

int dam_Clear2(plat::Hwnd owner) {
  DAMHandle h{DAM_GetStoreHandle(), owner, 1};
  return h.store ? DAM_Clear(&h) : 0;
}

// ---- Header fields ----

uint32_t dam_Get_DataCode_of_DataPH(const DataPH* p) { return p->dataCode; }
// The setters from here on return the value they replaced, unlike the DAM_Set calls, which return
// the new one.
uint32_t dam_Set_DataCode_of_DataPH(DataPH* p, uint32_t v) { return std::exchange(p->dataCode, v); }
uint16_t dam_Get_status_of_DataPH(const DataPH* p) { return static_cast<uint16_t>(p->status); }
// Only the low 16 bits are stored and the upper half of the status is cleared: 0x12345 is kept as
// 0x2345.
uint16_t dam_Set_status_of_DataPH(DataPH* p, uint32_t v) {
  return static_cast<uint16_t>(std::exchange(p->status, v & 0xFFFFu));
}
int32_t dam_Get_key_of_DataPH(const DataPH* p, int n) { return (n >= 1 && n <= 4) ? p->key[n - 1].value : 0; }
// Only the value is exchanged; the page's older and newer links on that key chain stay as they
// were. An n outside 1 to 4 changes nothing and returns 0.
int32_t dam_Set_key_of_DataPH(DataPH* p, int n, int32_t v) {
  return (n >= 1 && n <= 4) ? std::exchange(p->key[n - 1].value, v) : 0;
}
int32_t dam_Get_max_of_DataPH(const DataPH* p) { return p->max; }
int32_t dam_Set_max_of_DataPH(DataPH* p, int32_t v) { return std::exchange(p->max, v); }
int32_t dam_Get_cnt_of_DataPH(const DataPH* p) { return p->cnt; }
int32_t dam_Set_cnt_of_DataPH(DataPH* p, int32_t v) { return std::exchange(p->cnt, v); }
// Adding and subtracting return the new count, not the previous one as the setter does.
int32_t dam_Add_cnt_of_DataPH(DataPH* p, int32_t v) { return p->cnt += v; }
int32_t dam_Sub_cnt_of_DataPH(DataPH* p, int32_t v) { return p->cnt -= v; }

int dam_Get_area_of_DataPH(const DataPH* p, int32_t rect[4]) {
  std::memcpy(rect, p->area, sizeof p->area);
  return 1;
}

// The old area is copied out before the new one is written, so previous gets what the page held
// until now.
int dam_Set_area_of_DataPH(DataPH* p, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy, int32_t previous[4]) {
  if (previous) std::memcpy(previous, p->area, sizeof p->area);
  p->area[0] = minx;
  p->area[1] = miny;
  p->area[2] = maxx;
  p->area[3] = maxy;
  return 1;
}

uint32_t dam_Get_PageSize_of_DataPH(const DataPH* p) { return p ? p->pageSize : 0; }
void* dam_GetDataAddress(void* p) { return p; }
void* dam_GetPageFromDataAdr(void* p) { return p; }

// ---- Plane pages ----

DataPH* PZB_AppendPlanePage(int16_t level, int32_t key3, int32_t outlinePoints, int32_t holeCount,
                            const int32_t* holePoints) {
  if (outlinePoints < 0 || holeCount < 0 || (holeCount > 0 && !holePoints)) return nullptr;
  // The outline and each hole take one entry more than their points. An outline of 4 points with
  // holes of 3 and 5 needs 5 + 4 + 6 = 15. The sum is 64-bit so that large counts cannot overflow
  // it.
  int64_t needed = int64_t{outlinePoints} + 1;
  for (int32_t i = 0; i < holeCount; ++i) {
    if (holePoints[i] < 0) return nullptr;
    needed += int64_t{holePoints[i]} + 1;
  }
  int64_t size = 512;
  // Doubles until the capacity exceeds the need, so at least one entry stays spare. For 15
  // entries, 512 bytes hold (512 - 112) / 40 = 10, too few, and 1024 hold 22. The size limit keeps
  // the later cast to int32_t in range.
  while (needed >= (size - int64_t{kDataPHBytes}) / kPlaneEntryBytes) {
    size *= 2;
    if (size > 0x40000000) return nullptr;
  }
  // The level goes in as key 1, which dam_AppendPage uses to choose the level page that lists the
  // new page.
  DataPH* p = dam_AppendPage(kKindPlanes, static_cast<int32_t>(size), level, 0, key3, 0, nullptr);
  if (!p) return nullptr;
  p->status = 0;
  // max is the capacity in whole entries, not bytes: 22 for a page of 1024. The count starts at 0
  // because no outline is written here.
  p->max = static_cast<int32_t>((size - int64_t{kDataPHBytes}) / kPlaneEntryBytes);
  p->cnt = 0;
  std::memset(p->area, 0, sizeof p->area);
  return p;
}
