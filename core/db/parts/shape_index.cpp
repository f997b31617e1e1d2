// The shape index and information pages and the lookups by name and key.
//
// NOTES ON THE DESIGN
//
// (1) An index page holds {capacity, count, page numbers}; the slots beyond
//     the count hold the empty page number. It grows by doubling under the
//     database lock and keeps its page number, so callers continue with the
//     page returned.
// (2) Lists and counts may come from a design file: every walk stays within
//     the page's bytes.
// (3) Shape keys are stored in 16 bits: a lookup compares the stored value,
//     read unsigned, with the key, so a key above 65535 is never found.
#include "core/db/parts/shape_index.h"

#include <algorithm>

#include "core/db/parts/parts_internal.h"
#include "core/db/store/db_lock.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sym_walk_internal.h"

namespace {

// Signed 64-bit on purpose: a page shorter than its header gives a negative size, which the
// callers' minimum and clamp checks catch, instead of a huge unsigned one.
int64_t DataBytes(const void* data) { return int64_t{DAM_GetPageHeader(data)->pageSize} - kDataPHBytes; }

// Turns a listed page number into a typed pointer, or null when the number is empty, the page is
// missing, its code differs or it is too small for the fixed part. The list walks therefore pass
// over emptied slots and stray numbers.
template <typename T>
T* PageOfCode(DDMContext* ctx, DAMPageNo no, uint32_t code, size_t minBytes) {
  if (IsPagenoEmpty(no)) return nullptr;
  void* p = DAM_GetPage(ctx->dam, no);
  if (!p || DAM_GetPageCode(p) != code || DataBytes(p) < int64_t(minBytes)) return nullptr;
  return static_cast<T*>(p);
}

// An index page flagged as deleted may still be listed, but the shape lookups do not return it.
bool Live(const FmtSymShape* s) { return !(s->flags & kPdpIndexDeleted); }

// The first index page of the shape list that matches, and its number.
template <typename Match>
FmtSymShape* FindShape(DDMContext* ctx, DAMPageNo* pageNo, Match match) {
  // Cleared before any return, so the caller reads 0 whenever nothing is found.
  if (pageNo) *pageNo = 0;
  if (!ctx) return nullptr;
  for (int32_t i = 0, n = DDM_SLIB_GetCount(ctx, 0); i < n; ++i) {
    DAMPageNo no = DDM_SLIB_GetEntry(ctx, 0, i);
    auto* s = PageOfCode<FmtSymShape>(ctx, no, kPageCodeShapeIndex, sizeof(FmtSymShape));
    if (!s || !Live(s) || !match(s)) continue;
    if (pageNo) *pageNo = no;
    return s;
  }
  return nullptr;
}

}  // namespace

namespace {

// Entry i of a list of the shape-library root, or null.
DAMPageNo* SlibEntry(DDMContext* ctx, int list, int32_t i) {
  SLIBInfData* root = ctx ? DDM_Open_SLIBInfData(ctx) : nullptr;
  if (!root || list < 0 || list > 1 || i < 0 || i >= root->lists[list].count) return nullptr;
  // List 1 starts after all slots of list 0, used or not, so the offset comes from the capacity
  // and not the count. With a capacity of 64, entry 2 of list 1 lies 64 * 4 + 2 * 4 = 264 bytes
  // past the root structure.
  int64_t at = list == 1 ? int64_t{root->lists[0].capacity} * 4 : 0;
  // The end of the entry must lie within the page; the sum is done in 64 bits so that a large
  // capacity read from a file does not wrap.
  if (at < 0 || int64_t{sizeof(SLIBInfData)} + at + (int64_t{i} + 1) * 4 > DataBytes(root)) return nullptr;
  return reinterpret_cast<DAMPageNo*>(reinterpret_cast<char*>(root + 1) + at + int64_t{i} * 4);
}

}  // namespace

DAMPageNo DDM_SLIB_GetEntry(DDMContext* ctx, int list, int32_t i) {
  const DAMPageNo* e = SlibEntry(ctx, list, i);
  DAMPageNo no = 0;
  if (e) std::memcpy(&no, e, sizeof no);
  return no;
}

void DDM_SLIB_SetEntry(DDMContext* ctx, int list, int32_t i, DAMPageNo no) {
  if (DAMPageNo* e = SlibEntry(ctx, list, i)) std::memcpy(e, &no, sizeof no);
}

// The count is not cut to the page's bytes here, unlike in DDM_ShapeIndexCount. A walk up to it
// relies on DDM_SLIB_GetEntry giving 0 for entries past the page's end.
int32_t DDM_SLIB_GetCount(DDMContext* ctx, int list) {
  SLIBInfData* root = ctx ? DDM_Open_SLIBInfData(ctx) : nullptr;
  return (root && list >= 0 && list <= 1) ? std::max(root->lists[list].count, 0) : 0;
}

int32_t DDM_ShapeIndexCount(const FmtSymShape* s) {
  if (!s) return 0;
  // A count of 100 in a page with room for 64 numbers gives 64; a page too short for the structure
  // gives 0.
  int64_t room = (DataBytes(s) - int64_t{sizeof(FmtSymShape)}) / 4;
  return int32_t(std::clamp<int64_t>(s->count, 0, std::max<int64_t>(room, 0)));
}

// Nothing here enters the page in the shape-library list, which is where the lookups by name and
// key search.
FmtSymShape* DDM_CreateShapeIndexPage(DDMContext* ctx, const char* name, int32_t capacity) {
  if (!ctx || capacity < 0) return nullptr;
  if (capacity == 0) capacity = kShapeIndexDefaultCapacity;
  auto* s = static_cast<FmtSymShape*>(
      DAM_CreatePage(ctx->dam, kDamShapeLib, kPageCodeShapeIndex, ShapeIndexBytes(capacity)));
  if (!s) return nullptr;
  PdpSetName(s->name, kShapeNameBytes, name);
  s->capacity = capacity;
  s->elementNo = PdpReqElementNos(1);
  return s;  // the page is zero-filled: every slot holds the empty number
}

FmtSymShape* DDM_ShapeIndexGrow(DDMContext* ctx, FmtSymShape* s) {
  if (!ctx || !s) return nullptr;
  DDM_LockGuard lock;
  // Takes the larger value so that a stated capacity below the real count cannot cut entries off:
  // capacity 4 with 10 numbers held grows to 20, not 8.
  int32_t cap = std::max(s->capacity, DDM_ShapeIndexCount(s));
  // Half the default, because it is doubled below.
  if (cap <= 0) cap = kShapeIndexDefaultCapacity / 2;
  // Keeps the doubled size within 32 bits: at the limit of 2^26, the 2^27 slots of 4 bytes take
  // 2^29 bytes.
  if (cap > (1 << 26)) return nullptr;
  auto* grown = static_cast<FmtSymShape*>(DAM_ReSizePage(ctx->dam, s, ShapeIndexBytes(2 * cap), nullptr));
  if (grown) grown->capacity = 2 * cap;
  return grown;
}

FmtSymShape* DDM_ShapeIndexAddPage(DDMContext* ctx, FmtSymShape* s, void* page) {
  if (!ctx || !s || !page) return s;
  int32_t n = DDM_ShapeIndexCount(s);
  int64_t room = (DataBytes(s) - int64_t{sizeof(FmtSymShape)}) / 4;
  // Both limits count: the stated capacity may be larger than what the page's bytes hold.
  if (n >= s->capacity || n >= room) {
    s = DDM_ShapeIndexGrow(ctx, s);
    if (!s) return nullptr;
  }
  ShapeIndexPages(s)[n] = DAM_GetPageNo(ctx->dam, page);
  // Set from the bounded n, so an overstated count is replaced: a stored 100 in a page holding 64
  // numbers appends at slot 64 and becomes 65.
  s->count = n + 1;
  return s;
}

ShapeInfo* DDM_CreateShapeInfoPage(DDMContext* ctx, FmtSymShape* index, int32_t n) {
  // Limits n to 1,048,576 rows before the page size is worked out from it.
  if (!ctx || n < 0 || n > (1 << 20)) return nullptr;
  auto* info = static_cast<ShapeInfo*>(DAM_CreatePage(ctx->dam, kDamShapeLib, kPageCodeShapeInfo, ShapeInfoBytes(n)));
  if (!info) return nullptr;
  info->pinCount = n;
  info->flags2 = 6;
  for (ShapeInfoLink& l : info->links) l.ten = 10;
  if (index) info->links[0].page = DAM_GetPageNo(ctx->dam, index);
  return info;
}

ShapeInfo* DDM_ShapeInfoSetPinCount(DDMContext* ctx, ShapeInfo* info, int32_t n) {
  if (!ctx || !info || n < 0 || n > (1 << 20)) return nullptr;
  DDM_LockGuard lock;
  // The rows really present, measured before the resize changes the page size; a row takes 66
  // bytes. With room for 10 rows and a pinCount of 14 this is 10, so growing to 16 empties rows 10
  // to 15.
  int64_t oldRows = std::clamp<int64_t>((DataBytes(info) - int64_t{sizeof(ShapeInfo)}) / 66, 0, info->pinCount < 0 ? 0 : info->pinCount);
  auto* s = static_cast<ShapeInfo*>(DAM_ReSizePage(ctx->dam, info, ShapeInfoBytes(n), nullptr));
  if (!s) return nullptr;
  s->pinCount = n;
  // Does nothing when the page shrinks, as oldRows is then not below n.
  for (int64_t i = oldRows; i < n; ++i) ShapeInfoRows(s)[i] = ShapeInfoRow{};
  return s;
}

// When several live shapes share a name, the first in list order is returned.
FmtSymShape* DDM_GetSymShape_name(DDMContext* ctx, const char* name) {
  return FindShape(ctx, nullptr, [&](const FmtSymShape* s) { return PdpNameEqualNoCase(s->name, name, kShapeNameBytes); });
}

DAMPageNo DDM_GetSymShapePageNo_name(DDMContext* ctx, const char* name) {
  DAMPageNo no = 0;
  FindShape(ctx, &no, [&](const FmtSymShape* s) { return PdpNameEqualNoCase(s->name, name, kShapeNameBytes); });
  return no;
}

FmtSymShape* DDM_GetSymShape_ShpKey(DDMContext* ctx, int32_t key) { return DDM_GetSymShapePage_ShpKey(ctx, nullptr, key); }

FmtSymShape* DDM_GetSymShapePage_ShpKey(DDMContext* ctx, DAMPageNo* pageNo, int32_t key) {
  // The stored key reads as 0 to 65535, so a negative key finds nothing either.
  return FindShape(ctx, pageNo, [&](const FmtSymShape* s) { return int32_t(uint16_t(s->shapeKey)) == key; });
}

ShapeInfo* DDM_GetSLIBShapeInfo_name(DDMContext* ctx, const char* name) {
  if (!ctx) return nullptr;
  for (int32_t i = 0, n = DDM_SLIB_GetCount(ctx, 1); i < n; ++i) {
    auto* s = PageOfCode<ShapeInfo>(ctx, DDM_SLIB_GetEntry(ctx, 1, i), kPageCodeShapeInfo, sizeof(ShapeInfo));
    if (s && PdpNameEqual(s->name, name, kShapeNameBytes)) return s;
  }
  return nullptr;
}

SymPlace* DDM_GetSymPlace_Key(DDMContext* ctx, DAMPageNo* pageNo, int32_t key) {
  if (pageNo) *pageNo = 0;
  if (!ctx) return nullptr;
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* p = SymPartAt(ctx, i);
    // Only the low 16 bits of the key are compared, unlike the shape key lookup: key 65541 finds
    // the part with symbolNo 5.
    if (!p || p->symbolNo != int16_t(key)) continue;
    // The number is read from list 0 of the root at the same index i, so both lists of entries
    // must run in step.
    if (pageNo) *pageNo = DDM_PCBInf_GetEntry(root, 0, i);
    return p;
  }
  return nullptr;
}

SymPlace* DDM_GetSymSymPlace_groupQN(DDMContext* ctx, int32_t key) {
  if (!ctx) return nullptr;
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* p = SymPartAt(ctx, i);
    // Also requires the placed-part page code, compared in its low 16 bits, which
    // DDM_GetSymPlace_Key does not check.
    if (p && uint16_t(DAM_GetPageCode(p)) == uint16_t(kPageCodeSymPlace) && p->symbolNo == int16_t(key)) return p;
  }
  return nullptr;
}
