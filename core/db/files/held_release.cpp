// The release of records held by another designer, run when the editor's main
// window is made and after importing a board of the earlier product.
//
// NOTES ON THE DESIGN
//
// (1) A held record carries the deleted mark and the hold mark of its kind;
//     releasing clears both, and nothing else but the point flag bits 1 and 2
//     of live signal strings and the work list changes.
// (2) A record that is deleted without the hold mark stays deleted; a part
//     that counts as deleted keeps all its marks and its pages are not visited.
#include "core/db/files/held_release.h"

#include "core/db/files/design_walk_internal.h"
#include "core/db/files/page_records_internal.h"

namespace {

void ReleaseFixed(DataPH* p, uint32_t recBytes, uint32_t held, uint32_t clear) {
  ForFixedRecords(p, recBytes, [&](char* r) {
    if (RecGet<uint32_t>(r, 0) & held) RecClear<uint32_t>(r, 0, clear);
  });
}

void ReleaseSigRecords(DataPH* p) {
  ForSigRecords(p, [](char* r, uint32_t len) {
    if (len >= 8 && (RecGet<uint32_t>(r, 4) & 0x4000u)) RecClear<uint32_t>(r, 4, 0x4001u);
  });
}

void ReleaseStrings(DataPH* p) {
  ForSigRecords(p, [](char* s, uint32_t len) {
    if (len < 8) return;
    if (RecGet<uint32_t>(s, 4) & 0x4000u) RecClear<uint32_t>(s, 4, 0x4001u);
    if (RecGet<uint32_t>(s, 4) & 1u) return;
    ForStringPoints(s, len, [](char* pt) {
      RecClear<uint16_t>(pt, 2, 0x6u);
      if (RecGet<uint16_t>(pt, 2) & 0x4000u) RecClear<uint16_t>(pt, 2, 0x4001u);
    });
  });
}

}  // namespace

int DDM_ReleasePageMarks(DDMContext*, void* data) {
  if (!data) return 0;
  DataPH* p = DAM_GetPageHeader(data);
  switch (p->dataCode) {
    case 0x14000: case 0x24010: case 0x740A0: ReleaseFixed(p, 60, 0x800u, 0x80000800u); break;
    case 0x34020: ReleaseFixed(p, 200, 0x10000u, 0x80010000u); break;
    case 0x44030:
      if (p->status & 0x400u) p->status &= ~0x8400u;
      break;
    case 0xA5020: case 0xA5040: ReleaseSigRecords(p); break;
    case 0xA5030: ReleaseStrings(p); break;
    default: break;
  }
  return 1;
}

int DDM_InitTZMData(DDMContext* ctx) {
  if (!ctx) return 1;
  DDM_WalkDesign(
      ctx,
      [&](DataPH* part) {
        if (DDM_WalkPartGone(ctx, part)) return false;
        if (char* r = DDM_WalkPartRecord(ctx, part)) {
          if (RecGet<uint32_t>(r, 0) & 0x800u) RecClear<uint32_t>(r, 0, 0x80000800u);
        }
        return true;
      },
      [](DataPH* net, bool) {
        if (PageDataBytes(net) >= 4 && (RecGet<uint32_t>(PageDataOf(net), 0) & 0x2000u)) {
          RecClear<uint32_t>(PageDataOf(net), 0, 0x6000u);
        }
      },
      [&](DataPH* p) { return DDM_ReleasePageMarks(ctx, DAM_GetPageData(p)) && false; });
  return 1;
}
