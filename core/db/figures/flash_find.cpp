/*
 * Searches flash pages for a record centred exactly on a point, and clears status bits across a
 * kind of page. The public finders differ only in the key chain they hand to Find, which walks the
 * pages and leaves the records to AtPoint. The two Once functions are the same searches with
 * hidden levels included. CountOf bounds each record loop.
 */
#include "core/db/figures/flash_find.h"

#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"

namespace {

constexpr uint32_t kNotFound = kFigDeleted | kFigInUse | kFigHeld;
constexpr uint16_t kLevelHidden = 0x8000;

// Limits the stored count to what the page can hold: with room for 40 records, a count of 50 gives
// 40 and a count of -3 gives 0.
int32_t CountOf(const DataPH* p) {
  const int32_t n = dam_Get_cnt_of_DataPH(p);
  const int32_t room = (int32_t(p->pageSize) - int32_t(kDataPHBytes)) / int32_t(sizeof(QNFigRec));
  return n < 0 ? 0 : (n > room ? room : n);
}

// Without a level table no level counts as hidden.
bool Hidden(int16_t level) {
  DataPH* t = TLV_Get_TlvClass();
  return t && (TLV_Get_DispSts(t, level) & kLevelHidden);
}

QNFigRec* AtPoint(DataPH* p, FmtXY point) {
  auto* r = static_cast<QNFigRec*>(DAM_GetPageData(p));
  for (int32_t i = 0; i < CountOf(p); ++i)
    if (!(r[i].status & kNotFound) && r[i].p.pos.x == point.x && r[i].p.pos.y == point.y) return r + i;
  return nullptr;
}

// The first hit over the pages of one key chain, newest first, whose key 1
// is the level.
QNFigRec* Find(int kind, int chain, int32_t key, int visibleOnly, FmtXY point, int16_t level, DataPH** page) {
  if (page) *page = nullptr;
  if (visibleOnly && Hidden(level)) return nullptr;
  for (DataPH* p = dam_NextPage(nullptr, kind, chain, key); p; p = dam_NextPage(p, kind, chain, key)) {
    // Needed for the part chain, where pages of one part can belong to different levels.
    if (dam_Get_key_of_DataPH(p, 1) != level) continue;
    if (QNFigRec* r = AtPoint(p, point)) {
      if (page) *page = p;
      return r;
    }
  }
  return nullptr;
}

}  // namespace

QNFigRec* PdfFindAtPoint(int visibleOnly, FmtXY point, int16_t level, DataPH** page) {
  return Find(kKindEditListByLevel, 1, level, visibleOnly, point, level, page);
}

QNFigRec* PdvArcTaperOnce(FmtXY point, int16_t level, DataPH** page) { return PdfFindAtPoint(0, point, level, page); }

QNFigRec* PdfPartFindAtPoint(int visibleOnly, FmtXY point, int32_t partKey, int16_t level, DataPH** page) {
  return Find(kKindEditListByPart, 4, partKey, visibleOnly, point, level, page);
}

QNFigRec* PinArcTaperOnce(FmtXY point, int32_t partKey, int16_t level, DataPH** page) {
  return PdfPartFindAtPoint(0, point, partKey, level, page);
}

void DamClearStatus(int kind, uint32_t bits) {
  if (kind != kKindFigLines && kind != kKindFigVias && kind != kKindEditListByLevel && kind != kKindEditListByPart)
    return;
  for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0)) {
    auto* r = static_cast<QNFigRec*>(DAM_GetPageData(p));
    // Only the given bits are cleared; the other status bits stay, and deleted records are treated
    // like the rest.
    for (int32_t i = 0; i < CountOf(p); ++i) r[i].status &= ~bits;
  }
}
