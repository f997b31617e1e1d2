// The short-segment test and the split of a stretched string
// (move_multi_split.h).
#include "core/editops/move_multi_split.h"

#include <cstring>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_string.h"
#include "core/select/sel_records_internal.h"

namespace {

FmtXY At(const SigPoint* p) { return FmtXY{p->x, p->y}; }
int32_t Dist(FmtXY a, FmtXY b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }

// For a straight segment value is its length to the next point, so point i needs a successor: from
// (0,0) to (30,40) it becomes 50.
void MakePlain(SigStringData* s, int32_t i) {
  SigPoint* p = SigStringPoint(s, i);
  const SigPoint* q = SigStringPoint(s, i + 1);
  p->kind = kSigPointLine;
  p->value = Dist(At(p), At(q));
}

bool IsFillet(const SigStringData* s, int32_t i) { return SigStringPoint(s, i)->kind == kSigPointFillet; }

// Where the straight part of a segment begins at point i: the fillet's
// tangent point toward the neighbour (toward next or toward the previous
// point) while the fillet fits and its arc is at least minLen long; the
// point itself otherwise, the corner then made plain.
FmtXY SegmentEnd(SigStringData* s, int32_t i, bool towardNext, int32_t minLen) {
  const int32_t used = StringUsed(s);
  SigPoint* p = SigStringPoint(s, i);
  // The first and last points lack a neighbour on one side, so no fillet can be worked out there
  // and the point itself is the end.
  if (p->kind != kSigPointFillet || i == 0 || i == used - 1) return At(p);
  const FmtXY prev = At(SigStringPoint(s, i - 1)), next = At(SigStringPoint(s, i + 1));
  FmtXY centre{}, t1{}, t2{};
  int side = 0;
  const bool fits =
      calc_Fillet(p->x, p->y, prev.x, prev.y, next.x, next.y, p->value, &centre, &t1, &t2, &side, nullptr) != 0;
  if (fits && GetArcDistance2(t1.x, t1.y, t2.x, t2.y, side, centre.x, centre.y, p->value) >= minLen)
    return towardNext ? t2 : t1;
  // This changes the string, so the next segment, which starts at this corner, already sees it as
  // plain.
  MakePlain(s, i);
  return At(p);
}

}  // namespace

// Measures each segment between its fillet tangent points and gives up fillets only where that is
// too short. With minLen 10, a first segment of 16 ending in a right-angle fillet of radius 7 has
// an arc of about 11 but a straight part of 9; the corner becomes plain and the full 16 passes.
int DDM_MoveSymMulti_ShortSegCheck(DDMContext*, SigStringData* s, int32_t minLen) {
  int shortFound = 0;
  for (int32_t i = 0, used = StringUsed(s); i + 1 < used; ++i) {
    FmtXY a = SegmentEnd(s, i, true, minLen);
    FmtXY b = SegmentEnd(s, i + 1, false, minLen);
    if (Dist(a, b) >= minLen) continue;
    // The start corner is given up first and the length measured again, so the fillet at the far
    // corner survives when that already suffices.
    if (IsFillet(s, i)) MakePlain(s, i);
    a = At(SigStringPoint(s, i));
    if (Dist(a, b) >= minLen) continue;
    if (IsFillet(s, i + 1)) MakePlain(s, i + 1);
    b = At(SigStringPoint(s, i + 1));
    // The loop goes on after a short segment so that the remaining corners are still settled in
    // the copy.
    if (Dist(a, b) < minLen) shortFound = 1;
  }
  return shortFound;
}

SigStringData* DDM_MoveSymMulti_MakeSigPiece(DDMContext* ctx, const SigStringData* old, int32_t first,
                                             int32_t count) {
  const size_t bytes = size_t(SigStringBytes(count));
  auto* points = static_cast<SigPoint*>(MemAlloc(nullptr, sizeof(SigPoint) * size_t(count), nullptr));
  auto* piece = points ? static_cast<SigStringData*>(MemAlloc(nullptr, bytes, nullptr)) : nullptr;
  // Covers the failure of either allocation, since piece stays null when points could not be had.
  if (!piece) {
    if (points) MemFree(nullptr, points, nullptr);
    return nullptr;
  }
  for (int32_t k = 0; k < count; ++k) {
    std::memcpy(&points[k], SigStringPoint(old, first + k), sizeof(SigPoint));
    // Each piece starts a string of its own, so its first point becomes a starting point whatever
    // it was in the old string, and fillets and arcs inside the run turn into straight corners.
    points[k].kind = k == 0 ? kSigPointFirst : kSigPointLine;
  }
  DDM_MakeFmtSigLine2(ctx, old->lineNo, old->level, old->physNet, old->lgpin, count, count, points, piece);
  // The point array is only input for building the string; the piece itself passes to the caller.
  MemFree(nullptr, points, nullptr);
  return piece;
}

void DDM_MoveSymMulti_FreePieces(SigStringData** pieces, int32_t count) {
  if (!pieces) return;
  for (int32_t k = 0; k < count; ++k)
    if (pieces[k]) MemFree(nullptr, pieces[k], nullptr);
  MemFree(nullptr, pieces, nullptr);
}

int32_t DDM_MoveSymMulti_SplitSigLine(DDMContext* ctx, const SigStringData* s, int32_t minLen,
                                      SigStringData*** out) {
  *out = nullptr;
  // Two runs are always parted by at least one short segment. Six points make five segments and so
  // at most three runs, and the room is 6 / 2 + 1 = 4.
  const int32_t used = StringUsed(s);
  // At most one run per two segments, plus one.
  const int32_t room = used / 2 + 1;
  auto** pieces = static_cast<SigStringData**>(MemAlloc(nullptr, sizeof(SigStringData*) * size_t(room), nullptr));
  if (!pieces) return -1;
  int32_t count = 0;
  for (int32_t j = 0; j + 1 < used;) {
    if (Dist(At(SigStringPoint(s, j)), At(SigStringPoint(s, j + 1))) < minLen) {
      ++j;
      continue;
    }
    int32_t end = j + 1;
    while (end + 1 < used && Dist(At(SigStringPoint(s, end)), At(SigStringPoint(s, end + 1))) >= minLen) ++end;
    // Segments of 20, 20, 3, 20, 20 with minLen 10 give points 0 to 2 and points 3 to 5, two
    // pieces of three points each; the short segment between them is dropped.
    SigStringData* piece = DDM_MoveSymMulti_MakeSigPiece(ctx, s, j, end - j + 1);
    if (!piece) {
      DDM_MoveSymMulti_FreePieces(pieces, count);
      return -1;
    }
    pieces[count++] = piece;
    // Point end starts either a short segment, which the next pass skips, or nothing, which ends
    // the loop.
    j = end;
  }
  // With no run the array is freed here and *out stays null, so the caller has nothing to release.
  if (count == 0) {
    MemFree(nullptr, pieces, nullptr);
    return 0;
  }
  *out = pieces;
  return count;
}
