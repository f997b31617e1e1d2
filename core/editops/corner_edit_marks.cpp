/*
 * Sets, clears and moves single bits in the points of stored strings, without redrawing or
 * reporting anything. Parking carries a cut bit from a point's marks to its further marks, and
 * restoring is the exact reverse. The string forms hand their point array to the array forms, so
 * both follow the same rules.
 */
#include "core/editops/corner_edit_marks.h"

#include "core/nets/net_page_walk_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

int DDM_SigCEditSts2BitClr(DDMContext* ctx, uint16_t mask) {
  if (!ctx) return 1;
  const auto keep = uint16_t(~mask);
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    return ForEachStringOf(ctx, page, [&](SigStringData* s) {
      // Deleted strings are passed over and keep their bits. Bits outside the mask survive: mask
      // 0x8000 keeps 0x7FFF.
      if (!(s->status & kSigStsDeleted))
        for (int32_t k = 0, used = StringUsedPoints(s); k < used; ++k) SigStringPoint(s, k)->furtherMarks &= keep;
      return false;
    });
  });
  return 1;
}

int DDM_SigCEditChamferCancelFlgSet(DDMContext* ctx, void*, const SelectObj* sel) {
  if (!ctx) return 1;
  // This runs before the selection is looked at, so an empty selection still clears the old pick
  // marks. Doing it after the loop would wipe the marks just set.
  DDM_SigCEditSts2BitClr(ctx, kCEditPickMarks);
  if (DDM_GetSelectGrpNum(ctx, sel) < 1 || !sel->grp[0]) return 1;
  for (int32_t i = 0; i < sel->grp[0]->count; ++i) {
    const SelectGrpData& e = sel->grp[0]->data[i];
    uint32_t code = 0;
    void* s = SelEntryRecord(ctx, &e, &code);
    if (!s || code != kPageCodeSigString) continue;
    if (SigPoint* p = StringPointAt(s, e.pointIndex)) p->furtherMarks |= kCEditCancel;
  }
  return 1;
}

void CEditParkChamferMarks(SigPoint* points, int32_t n, int32_t c) {
  // Segment c-1 ends at the corner and segment c starts there. The range test drops -1 when c is
  // 0, and c itself when it equals n.
  for (int32_t k : {c, c - 1}) {
    if (k < 0 || k >= n || !(points[k].marks & kCEditChamferSeg)) continue;
    points[k].marks &= uint16_t(~kCEditChamferSeg);
    points[k].furtherMarks |= kCEditParked;
  }
}

void CEditRestoreParkedMarks(SigPoint* points, int32_t n, int32_t c) {
  for (int32_t k : {c, c - 1}) {
    // Only a parked bit is moved back, so a segment that was no cut gains no mark, and a second
    // call changes nothing.
    if (k < 0 || k >= n || !(points[k].furtherMarks & kCEditParked)) continue;
    points[k].furtherMarks &= uint16_t(~kCEditParked);
    points[k].marks |= kCEditChamferSeg;
  }
}

void CEditParkChamferMarks(void* string, int32_t c) {
  if (string) CEditParkChamferMarks(SigStringPoint(string, 0), StringUsed(string), c);
}

void CEditRestoreParkedMarks(void* string, int32_t c) {
  if (string) CEditRestoreParkedMarks(SigStringPoint(string, 0), StringUsed(string), c);
}

void CEditEraseMarks(void* string, int32_t c, bool on) {
  for (int32_t k = c - 1; k <= c + 1; ++k)
    if (SigPoint* p = StringPointAt(string, k))
      p->marks = on ? uint16_t(p->marks | kCEditErase) : uint16_t(p->marks & ~kCEditErase);
}
