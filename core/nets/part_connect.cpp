/*
 * Turns the page numbers and positions kept in the connection lists back into pointers to the live
 * records. Each resolver checks the page code and the position before it hands out a pointer, and
 * the callers take null as an entry to skip. The part move's point transform is here too.
 */
#include "core/nets/part_connect_internal.h"

#include "core/base/geometry/rotation.h"
#include "core/db/figures/record_pages.h"
#include "core/nets/net_walk_internal.h"

NetGrpData* ConnectGroup(DDMContext* ctx, DAMPageNo no) {
  void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
  if (!page || DAM_GetPageCode(page) != kPageCodeNetGroup || SigPageDataBytes(page) < int64_t(sizeof(NetGrpData)))
    return nullptr;
  return static_cast<NetGrpData*>(page);
}

Rats* ConnectRats(DDMContext* ctx, const ConnectRatsEntry& e) {
  void* page = IsPagenoEmpty(e.page) ? nullptr : DAM_GetPage(ctx->dam, e.page);
  if (!page || DAM_GetPageCode(page) != kPageCodeRats) return nullptr;
  // The slot number may be stale, so the record's kind is tested as well as the page's code.
  auto* r = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, e.slot));
  return r && r->kind == kSigKindRats ? r : nullptr;
}

SigStringData* ConnectString(DDMContext* ctx, const ConnectLineEntry& e) {
  void* page = IsPagenoEmpty(e.page) ? nullptr : DAM_GetPage(ctx->dam, e.page);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigString || e.offset < kSigPageFirstRecord) return nullptr;
  const int64_t bytes = SigPageDataBytes(page);
  // The fixed head must fit in the page before its kind and length can be read.
  if (e.offset + int64_t{kSigStringHeadBytes} > bytes) return nullptr;
  auto* s = reinterpret_cast<SigStringData*>(static_cast<char*>(page) + e.offset);
  // The length is taken as signed 16 bits, so a value of 0x8000 or more fails as negative. Since
  // used is at most capacity and the capacity's bytes fit the length, a point index from 0 to used
  // - 1 lies inside the record.
  if (s->kind != kSigKindString || int16_t(s->length) < kSigStringHeadBytes || e.offset + int64_t{int16_t(s->length)} > bytes ||
      s->used < 0 || s->used > s->capacity || SigStringBytes(s->capacity) > int16_t(s->length))
    return nullptr;
  return s;
}

QNFigRec* ConnectFigLine(DDMContext* ctx, const ConnectFigLineEntry& e) {
  DataPH* h = IsPagenoEmpty(e.rec.pageNo) ? nullptr : dAM_GetPage(ctx->dam, e.rec.pageNo);
  if (!h || dAM_GetPageCode(h) != kPageCodeFigLinePage || e.rec.index < 0 ||
      e.rec.index >= FigPageRecordCount(h, sizeof(QNFigRec)))
    return nullptr;
  return static_cast<QNFigRec*>(DAM_GetPageData(h)) + e.rec.index;
}

FmtXY PartMoveXf::operator()(int32_t x, int32_t y) const { return SymPointMove(ox, oy, x, y, dx, dy, from, to); }
