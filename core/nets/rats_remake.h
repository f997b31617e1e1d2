// Rebuilding the rats of one net: the pins already joined by rats, strings
// and vias are found by tracing from each pin, then rats join the groups by
// their shortest pin pairs until the net is one group.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// One pin of a net: its pin figure record by page and index.
struct RatsPinEntry {
  int32_t zero;
  DAMPageNo figPage;
  int32_t figIndex;
};
// A heap block: the count, then the entries (RatsPinEntries).
struct RatsPinList {
  int32_t count;
  int32_t reserved;
};
inline RatsPinEntry* RatsPinEntries(RatsPinList* list) { return reinterpret_cast<RatsPinEntry*>(list + 1); }

// A rats of a net met or added: the net group, the rats by page and index,
// whether its first or second end lay near the point.
struct RatsHit {
  DAMPageNo grpPage;
  int32_t netNo;
  DAMPageNo ratsPage;
  int32_t ratsIndex;
  int32_t end1Near, end2Near;
};
struct RatsHitList {
  int32_t count;
  int32_t reserved;
};
inline RatsHit* RatsHitEntries(RatsHitList* list) { return reinterpret_cast<RatsHit*>(list + 1); }

// Makes room in the list for more entries after its count (the block may
// move); false when the heap fails, the list then unchanged.
bool RatsHitListRoom(RatsHitList** list, int32_t more);

// Status bits a rebuild carries into the rats it adds.
inline constexpr uint32_t kRatsRemakeCarry = 0x800 | 0x200;

// The live pins of the net group (in its page order), or null when the net
// is missing or has none. The caller frees it with MemFree. The first pin
// reference that does not resolve ends the scan of its page.
QNT_API RatsPinList* DDM_SigRats_NetPinList(DDMContext* ctx, const NetGrpData* grp);
// Gives the net a fresh, short set of rats on the level with the line
// number; the added rats are appended to *added (a block with a count, may
// be null then nothing is listed). 1; 0 for no or an empty pin list or when
// the node array cannot be had; 1 at once for one pin.
QNT_API int DDM_SigRats_NetRemake(DDMContext* ctx, plat::Hwnd window, const NetGrpData* grp, RatsPinList* pins,
                                  int16_t level, int32_t lineNo, RatsHitList** added, uint32_t carry);
// For every net with a rats level and a rats line number above 0: its rats
// between two pins are deleted and DDM_SigRats_NetRemake joins all its live
// pins afresh; 1.
QNT_API int DDM_SigRats_ReOpti(DDMContext* ctx, plat::Hwnd owner);
