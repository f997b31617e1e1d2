// Offset of fill regions by a signed distance: edges move to the right of
// their direction of travel (holes to the left), arcs stay concentric arcs,
// corners whose mitre reaches too far are cut, and edges the offset turns
// inside out are removed.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/void/heiro.h"
#include "platform/msgbox.h"

// Vertex states in the mark word while a contour is offset.
enum : int32_t {
  kOffsetDeleted = 1,
  kOffsetInserted = 4,
  kOffsetDone = 8,
  kOffsetJointEnd = 16,
  // Grown round: an arc the offset shrinks to nothing (radius within a few
  // units of the distance or below); its work values hold the point its
  // round joints meet at.
  kOffsetCollapsed = 32,
};

// The region offset in place, or null when its outline vanished or the
// offset failed (memory, or a vertex no corner step could place, which shows
// the "debug" box); the region is then released. Distance 0 returns it as it
// is.
Nuri* NuriOffset(plat::Hwnd owner, DDMContext* ctx, Nuri* r, int32_t d);
// The same without the box: a vertex left unplaced only fails the offset.
Nuri* NuriOffsetQuiet(DDMContext* ctx, Nuri* r, int32_t d);
// Every region replaced by its offset, vanished ones removed; null when a
// region's offset failed, the set then released.
Nuris* NurisOffset(plat::Hwnd owner, DDMContext* ctx, Nuris* s, int32_t d);
// The same, but a region whose result holds contours crossing or touching
// themselves or each other is offset by bands instead (offset_bands.h):
// every outline of the result is simple. A grown region whose bands cross
// too stays as it came; a shrunk one fails the offset.
Nuris* NurisOffsetUncrossed(plat::Hwnd owner, DDMContext* ctx, Nuris* s, int32_t d);
// NurisOffsetUncrossed for d > 0 where a corner on the outer side of its
// turn whose meeting point lies further than d from it is joined by an arc
// of radius d about it instead of a mitre: no point of the result lies
// further than d (and rounding) from the set it grew from. An arc the
// growth shrinks to nothing leaves its ends' round joints, meeting where
// their circles cross; a region whose straight edge came out running
// against its source behind a round joint is grown by bands.
Nuris* NurisGrowRound(plat::Hwnd owner, DDMContext* ctx, Nuris* s, int32_t d);
// Drawn pieces (the inward copy of a region) grown back by the half width
// d: NurisGrowRound where corners whose offset curves do not meet are
// joined round too, and a region whose straight edge the offset turned
// inside out behind a round joint is grown by bands; what a round line of
// half width d draws along the pieces. Without the box, for worker
// threads: a vertex left unplaced only fails the offset.
Nuris* NurisGrowDrawn(DDMContext* ctx, Nuris* s, int32_t d);

FmtXY OffsetEdgePoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d, int atStart);
int OffsetEdgeLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d, double* a, double* b, double* c);
int OffsetArcCircle(int32_t cx, int32_t cy, int32_t radius, int clockwise, int32_t d, double* ocx, double* ocy,
                    double* oradius);
FmtXY OffsetArcPoint(FmtXY p, FmtXY centre, int32_t radius, int clockwise, int32_t d);
int32_t HeiroNextLive(const Heiro* h, int32_t i);
int32_t HeiroPrevLive(const Heiro* h, int32_t i);
