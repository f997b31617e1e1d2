// Walking the root's net list, a net group's data pages and a data page's
// records. Every walk is bounded by the bytes the page really holds, so a
// damaged page read from a file ends a walk early instead of reading past it.
#include <cstring>

#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"

int64_t SigPageDataBytes(const void* page) {
  // Signed 64-bit, so a page size below the header's gives a negative result that fails the bound
  // checks instead of wrapping to a huge one.
  return int64_t{DAM_GetPageHeader(page)->pageSize} - int64_t{kDataPHBytes};
}

int32_t NetGrpListRoom(const NetGrpData* grp) { return PNL_Room(grp, kNetGrpPageList); }

DAMPageNo NetGrpPageAt(const NetGrpData* grp, int32_t i) { return PNL_At(grp, kNetGrpPageList, i); }

void NetGrpSetPageAt(NetGrpData* grp, int32_t i, DAMPageNo no) {
  // Entries are 4 bytes, so slot 3 lies 12 bytes past the list's start; the caller must keep i
  // below NetGrpListRoom.
  RecPut<DAMPageNo>(grp, kNetGrpListOffset + size_t(i) * 4, no);
}

int32_t RootListCount(DDMContext* ctx, int list) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  return root ? root->lists[list].count : 0;
}

void* RootListPage(DDMContext* ctx, int list, int32_t i, const PageNumberList& shape) {
  return RootEntryPage(ctx, DDM_Open_PCBInfData(ctx), list, i, shape);
}

void* RootEntryPage(DDMContext* ctx, PCBInfData* root, int list, int32_t i, const PageNumberList& shape) {
  if (!root || i < 0 || i >= root->lists[list].count) return nullptr;
  void* page = DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, list, i));
  // The size test guarantees only the fixed head before the list; entries behind it still need
  // NetGrpListRoom.
  if (!page || DAM_GetPageCode(page) != shape.pageCode || SigPageDataBytes(page) < int64_t(shape.listOffset))
    return nullptr;
  return page;
}

int32_t NetListCount(DDMContext* ctx) { return RootListCount(ctx, kRootNetList); }

NetGrpData* NetListGroup(DDMContext* ctx, int32_t i) {
  return static_cast<NetGrpData*>(RootListPage(ctx, kRootNetList, i, kNetGrpPageList));
}

NetGrpData* NetGrpFind(DDMContext* ctx, int32_t netNo) { return NetIndexFind(ctx, netNo); }

void* NetGrpDataPage(DDMContext* ctx, const NetGrpData* grp, int32_t i, uint32_t pageCode) {
  // Both bounds are needed: the stored count may exceed the slots the page really holds.
  if (i < 0 || i >= grp->count || i >= NetGrpListRoom(grp)) return nullptr;
  DAMPageNo no = NetGrpPageAt(grp, i);
  if (IsPagenoEmpty(no)) return nullptr;
  void* page = DAM_GetPage(ctx->dam, no);
  if (!page || DAM_GetPageCode(page) != pageCode) return nullptr;
  return page;
}

void* SigFixedSlot(void* page, int32_t recBytes, int32_t i) {
  if (i < 0) return nullptr;
  int64_t at = int64_t{kSigPageFirstRecord} + int64_t{recBytes} * i;
  // The whole record must fit, not just its start: with 20-byte records, slot 2 begins 40 bytes
  // after the first record and needs 60 bytes from there.
  if (at + recBytes > SigPageDataBytes(page)) return nullptr;
  return static_cast<char*>(page) + at;
}

// Lengths vary, so record n is reached by stepping over the earlier ones: for n = 2 the callback
// continues at 0 and 1, then keeps record 2 and stops. If the walk ends sooner, the result stays
// null.
void* SigVarRecord(void* page, int32_t n) {
  void* found = nullptr;
  if (n >= 0)
    ForEachSigVarRecord(page, [&](int32_t k, char* rec) {
      if (k == n) found = rec;
      return k < n;
    });
  return found;
}

int32_t SigPageCount(DDMContext* ctx, const void* page) {
  int32_t n = DAM_GetCount(ctx->dam, page);
  // A negative count becomes 0, so a loop up to it does not run.
  return n < 0 ? 0 : n;
}
