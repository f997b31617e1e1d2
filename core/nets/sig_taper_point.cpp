/*
 * Reads, searches and empties the taper page that a string point names in its taperPage link.
 * Lookups and removals resolve the link through one shared check, which also caps the record
 * count, and then take the first slot that shares a status bit with the mask. A removal that
 * leaves the page empty ends in the page drop, which clears the references along with the page.
 * Finding the owner goes the other way, from a page number through the live strings of every net.
 */
#include "core/nets/sig_taper_point.h"

#include <cstring>

#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_internal.h"

namespace {

// The point's taper page and its record count (bounded by the two slots), or
// null when the point names none or the page is not a taper page.
void* TaperPageOf(DDMContext* ctx, const SigPoint* point, int32_t* count) {
  if (!ctx || !point || IsPagenoEmpty(point->taperPage)) return nullptr;
  void* page = DAM_GetPage(ctx->dam, point->taperPage);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigTaper) return nullptr;
  int32_t n = SigPageCount(ctx, page);
  *count = n > kSigTaperSlots ? kSigTaperSlots : n;
  // An empty page is still returned, with a count below 1: searches then run no turn, and the
  // removal tests for it.
  return page;
}

SigTaper* Slot(void* page, int32_t i) { return static_cast<SigTaper*>(SigFixedSlot(page, kSigTaperBytes, i)); }

int32_t FirstMatch(void* page, int32_t count, uint32_t mask) {
  for (int32_t i = 0; i < count; ++i)
    if (const SigTaper* t = Slot(page, i); t && (t->status & mask)) return i;
  return -1;
}

void DeleteEmptyPage(DDMContext* ctx, NetGrpData* grp, SigPoint* point) {
  SigTaperDropPage(ctx, grp, point, point->taperPage);
}

}  // namespace

bool SigTaperRemoveSlot(DDMContext* ctx, void* page, int32_t at, int32_t count) {
  // With count 2 and at 0, slot 1 is copied over slot 0; with at 1 nothing moves and only the
  // count drops.
  for (int32_t i = at; i + 1 < count; ++i) std::memcpy(Slot(page, i), Slot(page, i + 1), kSigTaperBytes);
  return DAM_AddCount(ctx->dam, page, -1) <= 0;
}

void SigTaperDropPage(DDMContext* ctx, NetGrpData* grp, SigPoint* owner, DAMPageNo no) {
  if (owner) owner->taperPage = MakeDAMPageNo(0, 0);
  DAM_DeletePage(ctx->dam, no);
  if (!grp) return;
  // Goes over the list's whole room and does not stop at the first match, so a page listed twice
  // loses both entries.
  for (int32_t i = 0; i < NetGrpListRoom(grp); ++i)
    if (IsEqualPageNo(NetGrpPageAt(grp, i), no)) NetGrpSetPageAt(grp, i, MakeDAMPageNo(0, 0));
}

uint32_t DDM_SigTaper_CheckStatus(DDMContext* ctx, const SigPoint* point, uint32_t mask) {
  const SigTaper* t = DDM_SigTaper_GetTaperData(ctx, point, mask);
  return t ? t->status & mask : 0;
}

SigTaper* DDM_SigTaper_GetTaperData(DDMContext* ctx, const SigPoint* point, uint32_t mask) {
  int32_t count = 0;
  void* page = TaperPageOf(ctx, point, &count);
  if (!page) return nullptr;
  const int32_t i = FirstMatch(page, count, mask);
  return i < 0 ? nullptr : Slot(page, i);
}

SigPoint* DDM_SigTaper_FindOwnerPoint(DDMContext* ctx, DAMPageNo taperPage) {
  if (!ctx || IsPagenoEmpty(taperPage)) return nullptr;
  SigPoint* owner = nullptr;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    return ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (s->status & kSigStsDeleted) return false;
      for (int32_t k = 0, used = StringUsedPoints(s); k < used; ++k) {
        SigPoint* p = SigStringPoint(s, k);
        if (!IsPagenoEmpty(p->taperPage) && IsEqualPageNo(p->taperPage, taperPage)) {
          owner = p;
          return true;
        }
      }
      return false;
    });
  });
  return owner;
}

int32_t DDM_SigTaper_RemoveFromPoint(DDMContext* ctx, NetGrpData* grp, SigPoint* point, uint32_t mask, void* out) {
  // Tested ahead of TaperPageOf, which gives null both for a missing link and for an unreadable
  // page; here the first is 0, the second -1.
  if (!ctx || !point || IsPagenoEmpty(point->taperPage)) return 0;
  int32_t count = 0;
  void* page = TaperPageOf(ctx, point, &count);
  if (!page || count < 1) return -1;
  if ((mask & kTaperStsBothSides) == kTaperStsBothSides) {
    if (out) {
      // Both records are zeroed first, so a page holding one taper leaves the second record of out
      // blank.
      std::memset(out, 0, 2 * kSigTaperBytes);
      for (int32_t i = 0; i < count; ++i) std::memcpy(static_cast<char*>(out) + i * kSigTaperBytes, Slot(page, i),
                                                      kSigTaperBytes);
    }
    DeleteEmptyPage(ctx, grp, point);
    return count;
  }
  const int32_t at = FirstMatch(page, count, mask);
  if (at < 0) return 0;
  if (out) std::memcpy(out, Slot(page, at), kSigTaperBytes);
  if (SigTaperRemoveSlot(ctx, page, at, count)) DeleteEmptyPage(ctx, grp, point);
  return 1;
}
