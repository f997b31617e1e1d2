// The release of foreign holds after the link to the other members ended.
//
// NOTES ON THE DESIGN
//
// (1) It walks the pages of the placed parts, the nets and the level pages
//     from the root, as the load-time release does, but it keeps the work
//     list and the local marks: it runs in the middle of a session, while a
//     command of the local user may be working.
// (2) A hold is recognised by the hold bit of the record's kind; only then are
//     the deleted and selected bits cleared with it, so a record another
//     member deleted (deleted bit alone) stays deleted.
#include "core/db/files/foreign_holds.h"

#include "core/db/files/design_walk.h"
#include "core/db/files/page_records_internal.h"

namespace {

// Whether the walk lets the holds go or only counts them (its thread holds
// the data lock, so no other walk runs meanwhile).
thread_local bool t_release = true;

// Clears 'clear' in the 32-bit word at 'at' when 'held' is set there.
bool Release32(char* rec, size_t at, uint32_t held, uint32_t clear) {
  if (!(RecGet<uint32_t>(rec, at) & held)) return false;
  if (t_release) RecClear<uint32_t>(rec, at, clear);
  return true;
}

int32_t ReleaseFixed(DataPH* p, uint32_t recBytes, uint32_t held, uint32_t clear) {
  int32_t n = 0;
  ForFixedRecords(p, recBytes, [&](char* r) { n += Release32(r, 0, held, clear); });
  return n;
}

// Signal data, tapers and part pins: the status word after length and kind
// ('clear' holds the selected bit where a lock sets it).
int32_t ReleaseVariable(DataPH* p, uint32_t clear, bool strings) {
  int32_t n = 0;
  ForSigRecords(p, [&](char* r, uint32_t len) {
    if (len < 8) return;
    n += Release32(r, 4, 0x4000u, clear);
    if (!strings) return;
    ForStringPoints(r, len, [&](char* pt) {
      if (RecGet<uint16_t>(pt, 2) & 0x4000u) {
        if (t_release) RecClear<uint16_t>(pt, 2, 0x4001u);
        ++n;
      }
    });
  });
  return n;
}

int32_t ReleasePage(DataPH* p) {
  switch (p->dataCode) {
    case 0x14000: case 0x24010: case 0x54050: case 0x54060: case 0x740A0: case 0x840B0:
      return ReleaseFixed(p, 60, 0x800u, 0xC0000800u);
    case 0x840C0:
      return ReleaseFixed(p, 60, 0x800u, 0xC0000800u) + ReleaseFixed(p, 60, 0x10000u, 0xC0010000u);
    case 0x34020: case 0x54070: return ReleaseFixed(p, 200, 0x10000u, 0xC0010000u);
    case 0x44030: case 0x54080:
      if (!(p->status & 0x400u)) return 0;
      if (t_release) p->status &= static_cast<uint16_t>(~0xC400u);
      return 1;
    case 0xA5000: return ReleaseVariable(p, 0x4001u, false);
    case 0xA5020: case 0xA5040: case 0xA50D0: case 0xA50E0: return ReleaseVariable(p, 0x4003u, false);
    case 0xA5030: return ReleaseVariable(p, 0x4003u, true);
    default: return 0;
  }
}

int32_t ReleaseList(DDMContext* ctx, const DataPH* owner) {
  int32_t n = 0;
  for (int32_t j = 0, m = DDM_WalkListCount(owner); j < m; ++j)
    if (DataPH* p = DDM_WalkPage(ctx, DDM_WalkListEntry(owner, j))) n += ReleasePage(p);
  return n;
}

// The first word of a part page or net record.
char* FirstWord(DataPH* page) { return PageDataBytes(page) >= 4 ? PageDataOf(page) : nullptr; }

}  // namespace

int32_t DDM_CountForeignHolds(DDMContext* ctx) {
  t_release = false;
  const int32_t n = DDM_ClearForeignHolds(ctx);
  t_release = true;
  return n;
}

int32_t DDM_ClearForeignHolds(DDMContext* ctx) {
  if (!ctx) return 0;
  int32_t n = 0;
  for (int32_t i = 0, count = DDM_WalkRootCount(ctx, kDwParts); i < count; ++i) {
    DataPH* part = DDM_WalkPage(ctx, DDM_WalkRootEntry(ctx, kDwParts, i));
    if (!part || part->dataCode != kDwPageCodePart) continue;
    if (char* w = FirstWord(part)) n += Release32(w, 0, 0x4000u, 0x4001u);
    if (DataPH* rec = DDM_WalkPartRecordPage(ctx, part); rec && rec->pageSize >= kDataPHBytes + 4)
      n += Release32(PageDataOf(rec), 0, 0x800u, 0xC0000800u);
    n += ReleaseList(ctx, part);
  }
  for (int32_t i = 0, count = DDM_WalkRootCount(ctx, kDwNets); i < count; ++i) {
    DataPH* net = DDM_WalkPage(ctx, DDM_WalkRootEntry(ctx, kDwNets, i));
    if (!net || net->dataCode != kDwPageCodeNetGroup) continue;
    // The net lock sets 0x4000 alone; 0x2000 is the local user's.
    if (char* w = FirstWord(net)) n += Release32(w, 0, 0x4000u, 0x4000u);
    n += ReleaseList(ctx, net);
  }
  for (int32_t i = 0, count = DDM_WalkRootCount(ctx, kDwLevels); i < count; ++i) {
    DataPH* level = DDM_WalkPage(ctx, DDM_WalkRootEntry(ctx, kDwLevels, i));
    if (level && level->dataCode == 0x3040) n += ReleaseList(ctx, level);
  }
  return n;
}
