// Region offset: every contour of a region moved by a signed distance, in
// place. Contours are first merged, then offset on a working copy by corner
// passes and flip passes until no pass asks for a restart.
//
// NOTES ON THE DESIGN
//
// (1) The outline moves by e = d, every hole by e = -d: to the right of the
//     direction of travel for the outline, to the left for holes.
// (2) Vertex states (mark word):
//         fresh --corner step--> done (maybe with an inserted joint before it)
//         fresh/done --setup, corner or flip pass--> deleted
//     A restart starts again from the merged contour and keeps only the
//     deletions; each restart adds one, so the passes end.
// (3) A contour's offset fails as a whole when memory runs out or a vertex
//     ends the passes without a place; the region is then released and the
//     caller gets null (the voids see the "debug" box once first). A region
//     never comes back with a contour silently left unmoved.
#include "core/void/offset.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"
#include "core/base/res/string_table.h"
#include "core/void/cleanup.h"
#include "core/void/heiro.h"
#include "core/void/offset_bands.h"
#include "core/void/offset_corner.h"
#include "core/void/void_owner.h"
#include "core/void/void_strings.h"

namespace {

bool Live(const HeiroVertex& v) { return !(v.mark & kOffsetDeleted); }

void Setup(Heiro* h, int32_t e, bool collapse) {
  for (int32_t i = 0; i < h->count; ++i) {
    HeiroVertex& v = (*h)[i];
    const HeiroVertex& w = (*h)[HeiroNext(h, i)];
    v.mark = 0;
    v.srcX = v.x;
    v.srcY = v.y;
    if (HeiroIsArc(v.kind)) {
      const bool kept = OffsetArcCircle(v.cx, v.cy, v.radius, v.kind == kHeiroArcCw, e, &v.work1, &v.work2, &v.work3);
      v.work4 = v.radius;
      FmtXY at;
      if (collapse && OffsetArcCollapses(h, i, e, v.work3, &at)) {
        v.mark |= kOffsetCollapsed;
        v.work1 = at.x;
        v.work2 = at.y;
        v.work3 = 0;
      } else if (!kept) {
        v.mark |= kOffsetDeleted;
      }
    } else {
      if (!OffsetEdgeLine(v.x, v.y, w.x, w.y, e, &v.work1, &v.work2, &v.work3)) v.mark |= kOffsetDeleted;
      v.work4 = GetAngleRad(v.x, v.y, w.x, w.y);
    }
  }
}

// One corner pass; null when memory ran out (h released).
Heiro* CornerPass(Heiro* h, int32_t e, double limit, double arcLimit, OffsetJoin join, bool* restart) {
  for (int32_t i = 0; i < h->count; ++i) {
    const HeiroVertex& v = (*h)[i];
    if (v.mark & (kOffsetDeleted | kOffsetInserted | kOffsetDone)) continue;
    int32_t u = HeiroPrevLive(h, i);
    bool arcU = HeiroIsArc((*h)[u].kind), arcV = HeiroIsArc(v.kind);
    Heiro* next = h;
    if (((*h)[u].mark | v.mark) & kOffsetCollapsed) {
      OffsetCornerResult res = OffsetCornerCollapsed(h, i, u, e);
      if (res.deleteVertex) {
        // The inner way round the collapsed arc: its neighbours meet as
        // the plain offset has them.
        HeiroVertex& gone = (*h)[v.mark & kOffsetCollapsed ? i : u];
        gone.mark = (gone.mark & ~kOffsetCollapsed) | kOffsetDeleted;
        *restart = true;
      }
      next = res.h;
    } else if (!arcU && !arcV) {
      OffsetCornerResult res = OffsetCornerLineLine(h, i, u, e, limit, join);
      if (res.deleteVertex) {
        (*h)[i].mark |= kOffsetDeleted;
        *restart = true;
      }
      next = res.h;
    } else if (!arcV) {
      next = OffsetCornerArcLine(h, i, u, e, limit, join);
    } else if (u == i) {
      OffsetFullCircle(h, i);
    } else if (!arcU) {
      next = OffsetCornerLineArc(h, i, u, e, limit, join);
    } else {
      next = OffsetCornerArcArc(h, i, u, e, arcLimit, join);
    }
    if (!next) {
      HeiroFree(h);
      return nullptr;
    }
    h = next;
  }
  return h;
}

bool Movable(const HeiroVertex& v) { return !(v.mark & (kOffsetInserted | kOffsetJointEnd | kOffsetCollapsed)); }

void FlipPass(Heiro* h, bool* restart) {
  for (int32_t i = 0; i < h->count; ++i) {
    HeiroVertex& v = (*h)[i];
    if (!Live(v) || !Movable(v)) continue;
    int32_t n = HeiroNextLive(h, i);
    if (n == i) return;
    const HeiroVertex& w = (*h)[n];
    if (!Movable(w)) continue;
    FmtXY x;
    if (LineLineCross(v.srcX, v.srcY, v.x, v.y, w.srcX, w.srcY, w.x, w.y, &x) != 1) continue;
    bool sourcesApart = !IsEqualPoint(v.srcX, v.srcY, w.srcX, w.srcY);
    bool flipped = HeiroIsArc(v.kind) ? (IsEqualPoint(v.x, v.y, w.x, w.y) || sourcesApart) : sourcesApart;
    if (flipped) {
      v.mark |= kOffsetDeleted;
      *restart = true;
    }
  }
}

// A fresh working copy of the merged contour carrying the current deletions.
Heiro* Restart(const Heiro* source, Heiro* work) {
  Heiro* fresh = HeiroDup(source);
  if (!fresh) {
    HeiroFree(work);
    return nullptr;
  }
  int32_t j = 0;
  for (int32_t i = 0; i < work->count && j < fresh->count; ++i) {
    const HeiroVertex& w = (*work)[i];
    if (w.mark & kOffsetInserted) continue;
    HeiroVertex& f = (*fresh)[j];
    const HeiroVertex& s = (*source)[j];
    f = w;
    f.x = s.x;
    f.y = s.y;
    f.cx = s.cx;
    f.cy = s.cy;
    f.radius = s.radius;
    f.mark = w.mark & (kOffsetDeleted | kOffsetCollapsed);
    ++j;
  }
  HeiroFree(work);
  return fresh;
}

void DropDeleted(Heiro* h) {
  HeiroVertex* v = h->Vertices();
  int32_t kept = 0;
  for (int32_t i = 0; i < h->count; ++i)
    if (Live(v[i])) v[kept++] = v[i];
  h->count = kept;
}

enum class ContourOffset { kOk, kFailed, kMissed };

// Whether a straight edge of the offset contour runs against its source
// edge: a line shorter than the distance between two corners, one of them
// rounded, turned inside out where no flip pass sees it (a joint's end does
// not move), leaving a spike of no width.
bool RunsBackwards(const Heiro* h) {
  for (int32_t i = 0; i < h->count; ++i) {
    const HeiroVertex& v = (*h)[i];
    if (v.kind != kHeiroLine || (v.mark & kOffsetInserted)) continue;
    const HeiroVertex& w = (*h)[HeiroNext(h, i)];
    int32_t n = HeiroNext(h, i);
    while (n != i && ((*h)[n].mark & kOffsetInserted)) n = HeiroNext(h, n);
    const HeiroVertex& s = (*h)[n];
    if ((double(w.x) - v.x) * (double(s.srcX) - v.srcX) + (double(w.y) - v.y) * (double(s.srcY) - v.srcY) < 0)
      return true;
  }
  return false;
}

// The offset copy of the merged contour; null with the reason when it failed.
// Joined round, *backwards tells whether it RunsBackwards.
Heiro* OffsetContour(const Heiro* source, int32_t e, int32_t d, OffsetJoin join, ContourOffset* status,
                     bool* backwards) {
  const bool round = join != OffsetJoin::kMitre;
  double limit = 2.5 * std::abs(d) + 5, arcLimit = 2.2 * std::abs(d) + 5;
  *status = ContourOffset::kFailed;
  Heiro* work = HeiroDup(source);
  if (!work) return nullptr;
  // Grown round or shrunk, an arc the offset shrinks to nothing leaves its
  // ends' round joints: a shrink otherwise loses the corner between two
  // such arcs (a cusp where a region narrows to a point), and the copper a
  // round line draws along the copy with it.
  Setup(work, e, round || d < 0);
  for (;;) {
    bool restart = false;
    if (!(work = CornerPass(work, e, limit, arcLimit, join, &restart))) return nullptr;
    FlipPass(work, &restart);
    if (!restart) break;
    if (!(work = Restart(source, work))) return nullptr;
  }
  // A collapsed arc runs from its meeting point to itself.
  for (int32_t i = 0; i < work->count; ++i)
    if ((*work)[i].mark & kOffsetCollapsed) (*work)[i].mark |= kOffsetDeleted;
  DropDeleted(work);
  for (int32_t i = 0; i < work->count; ++i)
    if (!((*work)[i].mark & kOffsetDone)) {
      *status = ContourOffset::kMissed;
      HeiroFree(work);
      return nullptr;
    }
  *status = ContourOffset::kOk;
  *backwards = round && RunsBackwards(work);
  return work;
}

// The region offset, or null when it vanished or (*failed) the offset failed;
// *backwards when grown round a contour of it RunsBackwards.
Nuri* OffsetRegion(plat::Hwnd owner, DDMContext* ctx, Nuri* r, int32_t d, bool showMissed, OffsetJoin join,
                   bool* failed, bool* backwards = nullptr) {
  *failed = false;
  if (d == 0) return r;
  for (int32_t k = 0; k < r->count; ++k) {
    Heiro* c = (*r)[k];
    HeiroMergeEdges(ctx, c);
    if (c->count == 0) continue;
    ContourOffset status;
    bool back = false;
    Heiro* moved = OffsetContour(c, k == 0 ? d : -d, d, join, &status, &back);
    if (backwards) *backwards = *backwards || back;
    if (!moved) {
      if (status == ContourOffset::kMissed && showMissed) {
        plat::MessageBeep(plat::MB_ICONSTOP);
        plat::MessageBox(owner, QNT_LoadString(kIdsVoidOffsetMissed), QNT_LoadString(kIdsVoidOffsetCaption),
                         plat::MB_OK);
      }
      NuriFree(r);
      *failed = true;
      return nullptr;
    }
    moved->role = c->role;
    HeiroFree(c);
    (*r)[k] = moved;
  }
  int32_t kept = 0;
  for (int32_t k = 0; k < r->count; ++k) {
    if ((*r)[k]->count > 0) {
      (*r)[kept++] = (*r)[k];
    } else if (k == 0) {
      NuriFree(r);
      return nullptr;
    } else {
      HeiroFree((*r)[k]);
    }
  }
  r->count = kept;
  if (kept == 0) {
    NuriFree(r);
    return nullptr;
  }
  return r;
}

}  // namespace

FmtXY OffsetEdgePoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d, int atStart) {
  FmtXY p = atStart ? FmtXY{x1, y1} : FmtXY{x2, y2};
  double dx = double(x2) - x1, dy = double(y2) - y1, len = std::sqrt(dx * dx + dy * dy);
  if (d == 0 || len == 0) return p;
  return FmtXY{dtol(p.x + dy * d / len), dtol(p.y - dx * d / len)};
}

int OffsetEdgeLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d, double* a, double* b, double* c) {
  if (d == 0 || (x1 == x2 && y1 == y2)) return 0;
  FmtXY p = OffsetEdgePoint(x1, y1, x2, y2, d, 1);
  return HeikouSen(p.x, p.y, x1, y1, x2, y2, a, b, c);
}

int OffsetArcCircle(int32_t cx, int32_t cy, int32_t radius, int clockwise, int32_t d, double* ocx, double* ocy,
                    double* oradius) {
  *ocx = cx;
  *ocy = cy;
  *oradius = clockwise ? double(radius) - d : double(radius) + d;
  return *oradius > 0 ? 1 : 0;
}

FmtXY OffsetArcPoint(FmtXY p, FmtXY centre, int32_t radius, int clockwise, int32_t d) {
  double r = clockwise ? double(radius) - d : double(radius) + d;
  if (r <= 0 || radius == 0) return p;
  return FmtXY{dtol(centre.x + (double(p.x) - centre.x) * r / radius),
               dtol(centre.y + (double(p.y) - centre.y) * r / radius)};
}

int32_t HeiroNextLive(const Heiro* h, int32_t i) {
  for (int32_t k = 1; k <= h->count; ++k) {
    int32_t j = (i + k) % h->count;
    if (Live((*h)[j])) return j;
  }
  return i;
}

int32_t HeiroPrevLive(const Heiro* h, int32_t i) {
  for (int32_t k = 1; k <= h->count; ++k) {
    int32_t j = ((i - k) % h->count + h->count) % h->count;
    if (Live((*h)[j])) return j;
  }
  return i;
}

Nuri* NuriOffset(plat::Hwnd owner, DDMContext* ctx, Nuri* r, int32_t d) {
  bool failed;
  return OffsetRegion(owner, ctx, r, d, true, OffsetJoin::kMitre, &failed);
}

Nuri* NuriOffsetQuiet(DDMContext* ctx, Nuri* r, int32_t d) {
  bool failed;
  return OffsetRegion(nullptr, ctx, r, d, false, OffsetJoin::kMitre, &failed);
}

namespace {

// The region offset into *out: the corner passes' result, or where it holds
// contours that cross (or a grown region vanished), the pieces of the
// offset by bands of the region as it came (grown, the region as it came
// when those cross too). False when the offset failed (r is released either
// way).
bool OffsetRegionInto(plat::Hwnd owner, DDMContext* ctx, Nuri* r, int32_t d, OffsetJoin join, bool showMissed,
                      std::vector<Nuri*>* out) {
  NuriPtr source(NuriDup(r));
  if (!source) {
    NuriFree(r);
    return false;
  }
  bool failed, backwards = false;
  NuriPtr moved(OffsetRegion(owner, ctx, r, d, showMissed, join, &failed, &backwards));
  if (failed) return false;
  // Shrunk, a region may vanish; grown, it cannot: its arcs all turned
  // inside out (the arcs of a shrink about narrow spikes).
  if (!moved && d < 0) return true;
  if (moved && !backwards && !NuriCrossesItself(moved.get())) {
    out->push_back(moved.release());
    return true;
  }
  // The drawn pieces' grow-back unites the bands first, as a shrink does:
  // united one by one into a large piece, a band was left out where a
  // spike of a few units met a joint (the piece lacked a strip 4.3 mm
  // long, and its copy drew less than it).
  NurisPtr pieces(d > 0 && join == OffsetJoin::kRoundAll ? NuriGrowByUnitedBands(ctx, source.get(), d) : nullptr);
  if (!pieces) pieces.reset(NuriOffsetByBands(ctx, source.get(), d));
  bool clean = pieces != nullptr;
  for (int32_t i = 0; clean && i < pieces->count; ++i) clean = !NuriCrossesItself((*pieces)[i]);
  if (!clean) {
    // Grown, the region as it came is the safe answer: it keeps further
    // from everything than any growth would. Shrunk, there is none.
    if (d < 0) return false;
    out->push_back(source.release());
    return true;
  }
  for (int32_t i = 0; i < pieces->count; ++i) out->push_back((*pieces)[i]);
  pieces->count = 0;
  return true;
}

// The set offset; with 'repair' every region as OffsetRegionInto leaves it.
Nuris* OffsetSet(plat::Hwnd owner, DDMContext* ctx, Nuris* s, int32_t d, OffsetJoin join, bool repair,
                 bool showMissed = true) {
  if (d == 0) return s;
  std::vector<Nuri*> kept;
  bool ok = true;
  for (int32_t i = 0; i < s->count; ++i) {
    Nuri* r = (*s)[i];
    (*s)[i] = nullptr;
    if (!ok) {
      NuriFree(r);
    } else if (repair) {
      ok = OffsetRegionInto(owner, ctx, r, d, join, showMissed, &kept);
    } else {
      bool failed;
      Nuri* moved = OffsetRegion(owner, ctx, r, d, true, join, &failed);
      ok = !failed;
      if (moved) kept.push_back(moved);
    }
  }
  s->count = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (ok && !(s = NurisAppend(s, kept[i]))) ok = false;
    if (!ok) NuriFree(kept[i]);
  }
  if (!ok) {
    if (s) NurisFree(s);
    return nullptr;
  }
  return s;
}

}  // namespace

Nuris* NurisOffset(plat::Hwnd owner, DDMContext* ctx, Nuris* s, int32_t d) {
  return OffsetSet(owner, ctx, s, d, OffsetJoin::kMitre, false);
}

Nuris* NurisOffsetUncrossed(plat::Hwnd owner, DDMContext* ctx, Nuris* s, int32_t d) {
  return OffsetSet(owner, ctx, s, d, OffsetJoin::kMitre, true);
}

Nuris* NurisGrowRound(plat::Hwnd owner, DDMContext* ctx, Nuris* s, int32_t d) {
  return OffsetSet(owner, ctx, s, d, OffsetJoin::kRound, true);
}

Nuris* NurisGrowDrawn(DDMContext* ctx, Nuris* s, int32_t d) {
  return OffsetSet(nullptr, ctx, s, d, OffsetJoin::kRoundAll, true, false);
}
