// Region and set booleans (see nuri_bool.h).
//
// NOTES ON THE DESIGN
//
// (1) A region that lies inside a hole of the other region comes back whole,
//     holes included, and its holes take no part in the hole-by-hole
//     intersections: they lie inside that hole, not in the merged copper.
// (2) A hole of the region being cut that the cut does not reach is placed
//     into the fragment or the copper island that holds it; only holes the cut
//     swallowed are dropped.
// (3) A cut of one full circle (a via's or a pad's antipad) whose disc holds
//     a region's outline box grown by kClearReach leaves nothing of the
//     region: every edge of the outline lies within the box (a record's box
//     only grows) and so further than the crossing rules reach from the
//     circle, the split finds no common point, every vertex and midpoint of
//     the outline lies well inside the circle, where the inside test answers
//     what the geometry says, so the outline is within the cut and the plain
//     cut gives an empty set, holes or no holes.
// (4) Off the plain path records move where the plain steps would copy them
//     only when they have the slots of their copies (a copy of a copy is the
//     same record): regions the cut cannot reach, holes a cut of a region
//     leaves alone, holes lent to the result of a cut (see
//     nuri_difference_indexed.cpp). Moved holes end with a clear scratch
//     word, as copies do.
// (5) A region whose holes are known clean (every pair apart, each clear
//     inside the outline) and a cut of one contour C lying beyond the
//     outline's reach or clear inside one of its holes: the plain steps make
//     the region and C a hole of a copy of the outline (or the copy alone),
//     and each hole goes in front untouched (united with every other hole
//     and C only to come out apart; the hole holding C swallows it: C lies
//     clear inside it and so clear of every contour outside it). So the
//     region comes back as it was with its holes in turned order, copies of
//     its contours being the contours themselves. Whether a region is clean
//     is found by a cut that put all its holes in front, and kept in the
//     working set's book while its records stay (nuris_book.h).
// (6) A hole of the cut lying clear within the outline of the region cut (no
//     edge of the outline within the clearance reach of its box, its vertex
//     inside) meets the outline nowhere and lies within it, so the plain
//     intersection gives a region of a copy of it (the parts pass cuts a
//     ball field's mesh with a pocket between every four pads).
// (7) A region without holes whose outline box stays apart from the box of
//     a hole cut from it (grown by the split's reach) meets the hole
//     nowhere: the plain cut gives a copy of the outline, which replaces the
//     region in its place, and a copy of a copy is the same record. So off
//     the plain path it stays (a cut of a fill by a ball field's mesh
//     leaves an island in every pocket, and each hole the fill had before
//     was cut from all of them).
// (8) A hole whose edges all stay clear of the cut's, each lying outside the
//     other (contour_clearance.h), meets the cut nowhere: the union finds no
//     crossing, neither contour within the other and no point of the hole
//     inside the cut, and gives the two apart, which leaves the hole to be
//     placed as one the cut did not reach. Off the plain path the union is
//     not made for it (the holes of a region cut hole by hole by the offset
//     by bands are tested against every cut near them, and nearly all stay
//     apart).
// (9) A contour cut from an outline of many edges, clear within it (the
//     bands about the holes' edges of the offset by bands, and those bands
//     united with their hole), leaves the outline as it was: off the plain
//     path the outline's rows tell it without the split (heiro_bool.cpp,
//     note 7), and are the same from cut to cut (contour_clearance.cpp,
//     note 6). The indexed difference cuts its outline so too.
#include "core/void/nuri_bool.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/void/bool_switch.h"
#include "core/void/contour_clearance.h"
#include "core/void/heiro_bool.h"
#include "core/void/nuri_bool_internal.h"
#include "core/void/nuris_book.h"
#include "core/void/void_box.h"
#include "core/void/void_owner.h"

namespace {

bool Within(const Heiro* a, const Heiro* b) { return HeiroAnyPointIs(a, b, -1) == 0; }

// Whether the contour lies within the outline of one of the islands.
bool InAnIsland(const Heiro* g, const Nuris* islands) {
  for (int32_t m = 0; m < islands->count; ++m)
    if (Within(g, (*(*islands)[m])[0])) return true;
  return false;
}

Nuris* EmptySet() { return NurisAppend(nullptr, nullptr); }

bool HasEmptyContour(const Nuri* r) {
  for (int32_t i = 0; i < r->count; ++i)
    if ((*r)[i]->count == 0) return true;
  return false;
}

// Appends a duplicate of every region of P to S; false when memory ran out
// (S is then released and null).
bool AppendDups(NurisPtr& s, const Nuris* p, int32_t from = 0) {
  for (int32_t k = from; k < p->count; ++k) {
    if (!AppendNuriDup(s, (*p)[k])) return false;
  }
  return true;
}

// Appends a duplicate of every region's outline of P as a hole to region
// 'at' of U; false when memory ran out (that region is then gone).
bool AppendOutlinesAsHoles(Nuris* u, int32_t at, const Nuris* p) {
  for (int32_t k = 0; k < p->count; ++k) {
    if (!AppendHeiroDup((*u)[at], (*(*p)[k])[0], kHeiroHole)) return false;
  }
  return true;
}

Nuris* SetOfRegionDups(const Nuri* a, const Nuri* b) {
  NurisPtr s(EmptySet());
  if (!s || !AppendNuriDup(s, a) || !AppendNuriDup(s, b)) return nullptr;
  return s.release();
}

// The holes of 'from' cut by 'other''s outline, added to M as holes; when
// 'other' lies inside one of them, the whole of 'other' is added to U as a
// region and *inside is set.
bool AddCutHoles(NurisPtr& u, const Nuri* from, const Nuri* other, bool* inside) {
  for (int32_t k = 1; k < from->count; ++k) {
    NurisPtr p(HeiroDifference((*from)[k], (*other)[0]));
    if (!p) return false;
    if (!AppendOutlinesAsHoles(u.get(), 0, p.get())) return false;
    if (p->count == 1 && (*p)[0]->count == 2) {
      *inside = true;
      if (!AppendNuriDup(u, other)) return false;
    }
  }
  return true;
}

// Puts hole k of R into the region in the slot as a hole: moved when R is
// given up ('take'; an empty hole, or one with more slots than its copy, is
// copied, failing as the copy does), else a copy. False when memory ran out
// (the slot is then released and null).
bool PlaceHole(Nuri*& slot, Nuri* r, int32_t k, bool take) {
  Heiro* g = (*r)[k];
  if (!take || g->count == 0 || !HasCopySlots(g)) return AppendHeiroDup(slot, g, kHeiroHole);
  slot = NuriAppend(slot, g, kHeiroHole);
  if (slot) (*r)[k] = nullptr;
  return slot != nullptr;
}

// Whether the region, without holes, lies beyond the reach of the cut (its
// box grown by the split's reach) and may move over whole.
bool Unreached(const Nuri* a, const MinMaxRect& reach) {
  const Heiro* outline = (*a)[0];
  return a->count == 1 && outline->count > 0 && !BoxesMeet(outline->box, reach) && HasCopySlots(outline);
}

// R minus the area inside H (see NuriSubtractHole). When 'take' is set R is
// given up: its holes the cut leaves alone move into the result, leaving
// empty slots in R, instead of being copied (a copy of a copy is the same
// record).
Nuris* SubtractHole(Nuri* r, const Heiro* h, bool take);

}  // namespace

Nuris* NuriUnion(const Nuri* a, const Nuri* b) {
  if (a->count == 1 && b->count == 1) return HeiroUnion((*a)[0], (*b)[0]);
  NurisPtr u(HeiroUnion((*a)[0], (*b)[0]));
  if (!u) return nullptr;
  if (u->count == 2) return SetOfRegionDups(a, b);
  bool bInsideA = false, aInsideB = false;
  if (!AddCutHoles(u, a, b, &bInsideA) || !AddCutHoles(u, b, a, &aInsideB)) return nullptr;
  if (bInsideA || aInsideB) return u.release();
  for (int32_t k = 1; k < a->count; ++k)
    for (int32_t m = 1; m < b->count; ++m) {
      NurisPtr p(HeiroIntersection((*a)[k], (*b)[m]));
      if (!p) return nullptr;
      if (!AppendOutlinesAsHoles(u.get(), 0, p.get())) return nullptr;
    }
  return u.release();
}

Nuris* NuriSubtractHole(Nuri* r, const Heiro* h) { return SubtractHole(r, h, false); }

Nuris* HeiroDifferenceLarge(const Heiro* a, const Heiro* b) {
  // Outlines of fewer edges are split at less cost than their rows are
  // looked for.
  constexpr int32_t kLargeOutline = 256;
  return a->count >= kLargeOutline ? HeiroDifference(ContourRows(a), b) : HeiroDifference(a, b);
}

namespace {

Nuris* SubtractHole(Nuri* r, const Heiro* h, bool take) {
  if (r->count == 1) return HeiroDifference((*r)[0], h);
  bool plain = VoidBoolPlain();
  // Off the plain path the cut is H itself until a union replaces it, and
  // the union's outline is taken over, not copied: a copy of a copy is the
  // same record (ball fields cut the mesh hole around them once per via).
  HeiroPtr owned;
  const Heiro* cut = h;
  if (plain || h->count == 0) {
    owned.reset(HeiroDup(h));
    if (!owned) return nullptr;
    cut = owned.get();
  }
  NurisPtr islands(EmptySet());
  if (!islands) return nullptr;
  for (int32_t k = 1; k < r->count; ++k) {
    Heiro* g = (*r)[k];
    g->scratch = 0;
    // A hole beyond the union's quick test stays apart from the cut.
    if (!plain && !BoxesMeet(Grown(g->box, 5005), cut->box)) continue;
    // A hole in a copper island the cut has enclosed is that island's.
    if (InAnIsland(g, islands.get())) continue;
    // A hole that stays apart from the cut comes back from the union as it
    // went in, beside the cut (note 8).
    if (!plain && HeiroPlaceClear(g, cut) == ContourPlace::kApart) continue;
    NurisPtr p(HeiroUnion(g, cut));
    if (!p) return nullptr;
    if (p->count != 1) continue;
    Nuri* merged = (*p)[0];
    if (!plain && (*merged)[0]->count > 0)
      owned.reset(std::exchange((*merged)[0], nullptr));
    else
      owned.reset(HeiroDup((*merged)[0]));
    if (!owned) return nullptr;
    cut = owned.get();
    for (int32_t m = 1; m < merged->count; ++m) {
      if (!AppendHeiroDup(islands, (*merged)[m])) return nullptr;
    }
    g->scratch = 1;
  }
  // A cut clear within a large outline is told by the outline's rows, which
  // cost less than its split (note 9).
  NurisPtr q(plain ? HeiroDifference((*r)[0], cut) : HeiroDifferenceLarge((*r)[0], cut));
  owned.reset();
  cut = nullptr;
  if (!q) return nullptr;
  if (q->count == 1) {
    for (int32_t k = 1; k < r->count; ++k) {
      Heiro* g = (*r)[k];
      if (g->scratch) continue;
      Nuri** home = &(*q)[0];
      for (int32_t m = 0; m < islands->count; ++m)
        if (Within(g, (*(*islands)[m])[0])) {
          home = &(*islands)[m];
          break;
        }
      g->scratch = 1;
      if (!PlaceHole(*home, r, k, take)) return nullptr;
    }
  } else {
    for (int32_t k = 1; k < r->count; ++k) {
      Heiro* g = (*r)[k];
      for (int32_t m = 0; m < q->count && !g->scratch; ++m) {
        NurisPtr p(HeiroUnion((*(*q)[m])[0], g));
        if (!p) return nullptr;
        if (p->count != 1) continue;
        g->scratch = 1;
        if (!PlaceHole((*q)[m], r, k, take)) return nullptr;
      }
      for (int32_t m = 0; m < islands->count && !g->scratch; ++m) {
        if (!Within(g, (*(*islands)[m])[0])) continue;
        g->scratch = 1;
        if (!PlaceHole((*islands)[m], r, k, take)) return nullptr;
      }
    }
  }
  if (!AppendDups(q, islands.get())) return nullptr;
  // Holes moved over end with a clear scratch word, as their copies would.
  if (take)
    for (int32_t m = 0; m < q->count; ++m)
      for (int32_t c = 1; c < (*q)[m]->count; ++c) (*(*q)[m])[c]->scratch = 0;
  return q.release();
}

}  // namespace

Nuris* NuriDifference(const Nuri* a, const Nuri* b) {
  if (a->count == 1 && b->count == 1) return HeiroDifference((*a)[0], (*b)[0]);
  if (b->count == 1 && !VoidBoolPlain()) return NuriDifferenceIndexed(a, (*b)[0]);
  NurisPtr q(HeiroDifference((*a)[0], (*b)[0]));
  if (!q) return nullptr;
  if (q->count == 0 && b->count == 1) return q.release();
  std::optional<ContourRows> outline;  // off the plain path, for B's holes (note 6)
  for (int32_t k = 1; k < b->count; ++k) {
    const Heiro* hole = (*b)[k];
    if (!VoidBoolPlain() && (outline ? *outline : outline.emplace((*a)[0])).ClearWithin(hole)) {
      if (!AppendHeiroDup(q, hole)) return nullptr;
      continue;
    }
    NurisPtr p(HeiroIntersection(hole, (*a)[0]));
    if (!p || !AppendDups(q, p.get())) return nullptr;
  }
  for (int32_t k = 1; k < a->count; ++k)
    if (!SubtractHoleFromAll(q, (*a)[k])) return nullptr;
  return q.release();
}

int SubtractHoleAt(NurisPtr& q, int32_t k, const Heiro* h) {
  // Off the plain path the region is given up to the cut (it is released
  // right after).
  NurisPtr p(SubtractHole((*q)[k], h, !VoidBoolPlain()));
  if (!p) return -1;
  if (p->count == 0) {
    NuriFree((*q)[k]);
    for (int32_t m = k + 1; m < q->count; ++m) (*q)[m - 1] = (*q)[m];
    --q->count;
    return 0;
  }
  // Off the plain path the first region moves over (a copy of a copy is the
  // same record).
  Nuri* first = !VoidBoolPlain() && !HasEmptyContour((*p)[0]) ? std::exchange((*p)[0], nullptr) : NuriDup((*p)[0]);
  if (!first) return -1;
  NuriFree((*q)[k]);
  (*q)[k] = first;
  return AppendDups(q, p.get(), 1) ? 1 : -1;
}

bool SubtractHoleFromAll(NurisPtr& q, const Heiro* h) {
  // Off the plain path a region the cut cannot reach stays where it is (note 7).
  const bool skipUnreached = !VoidBoolPlain() && h->count > 0;
  const MinMaxRect reach = Grown(h->box, 5);
  for (int32_t k = 0; k < q->count;) {
    if (skipUnreached && Unreached((*q)[k], reach)) {
      ++k;
      continue;
    }
    int step = SubtractHoleAt(q, k, h);
    if (step < 0) return false;
    k += step;
  }
  return true;
}

namespace {

// Off the plain path the regions the new one leaves as they are move over
// whole instead of being copied, and so do the holes of a region it merges
// with that its outline does not reach: every region of a union's set is
// itself a copy, a copy of a copy is the same record, and S is released at
// the end. Adding a pad to a part's set then costs the pads it reaches, not
// the set. A failure after a merge leaves that region of S without the holes
// that moved; the only caller abandons the set on any failure. The holes of
// each region are looked at by runs (nuris_join_book.h): those of a book
// describing S (read afresh when it does not), or read for the join.
Nuris* NurisUnionMoving(Nuris* s, NuriPtr q, int32_t* failures, NurisJoinBook* book) {
  auto failed = [&] {
    if (book) book->Forget();
    if (failures) ++*failures;
    return s;
  };
  if (book && s && !book->Describes(s)) book->Read(s);
  // A region with an empty contour is copied (which leaves that out) before
  // it moves.
  auto hasEmpty = [](const Nuri* r, const HoleRuns& runs) { return (*r)[0]->count == 0 || runs.AnyEmpty(); };
  HoleRuns qRuns;
  std::vector<int32_t> kept;
  for (int32_t k = 0; s && k < s->count; ++k) {
    const Nuri* t = (*s)[k];
    if (!BoxesMeet(Grown((*t)[0]->box, 5005), (*q)[0]->box)) {
      kept.push_back(k);
      continue;
    }
    HoleRuns read;  // read by the union
    HoleRuns& runs = book ? (*book)[k] : read;
    bool apart = false;
    NuriPtr merged(NuriUnionTaking((*s)[k], q.get(), &apart, &runs));
    if (merged) {
      qRuns = std::move(runs);
      if (hasEmpty(merged.get(), qRuns)) {
        q.reset(NuriDup(merged.get()));
        if (q) qRuns.Read(q.get());
      } else {
        q = std::move(merged);
      }
      if (!q) return failed();
    } else if (apart) {
      kept.push_back(k);
    } else {
      return failed();
    }
  }
  if (book && qRuns.holes() != q->count - 1) qRuns.Read(q.get());  // Q itself, not merged
  // Copies of what may not be a copy yet are made before anything moves, so
  // a failure leaves S whole.
  std::vector<NuriPtr> copies(kept.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    const Nuri* t = (*s)[kept[i]];
    if (book ? !hasEmpty(t, (*book)[kept[i]]) : !HasEmptyContour(t)) continue;
    copies[i].reset(NuriDup(t));
    if (!copies[i]) return failed();
  }
  NurisPtr n(NurisWithRoom(int32_t(kept.size()) + 1));
  if (!n) return failed();
  std::vector<HoleRuns> runs;
  if (book) runs.reserve(kept.size() + 1);
  for (size_t i = 0; i < kept.size(); ++i) {
    Nuri*& from = (*s)[kept[i]];
    const bool copied = copies[i] != nullptr;
    Nuri* r = copied ? copies[i].release() : std::exchange(from, nullptr);
    (*n)[n->count++] = r;
    if (!book) continue;
    runs.push_back(std::move((*book)[kept[i]]));
    if (copied) runs.back().Read(r);
  }
  (*n)[n->count++] = q.release();
  NurisFree(s);
  if (book) {
    runs.push_back(std::move(qRuns));
    book->Take(n.get(), std::move(runs));
  }
  return n.release();
}

}  // namespace

Nuris* NurisUnion(Nuris* s, const Nuri* r, int32_t* failures, NurisJoinBook* book) {
  auto failed = [&] {
    if (book) book->Forget();
    if (failures) ++*failures;
    return s;
  };
  NuriPtr q(NuriDup(r));
  if (!q) return failed();
  if (!VoidBoolPlain()) return NurisUnionMoving(s, std::move(q), failures, book);
  if (book) book->Forget();
  NurisPtr n;
  for (int32_t k = 0; s && k < s->count; ++k) {
    const Nuri* t = (*s)[k];
    NurisPtr p(NuriUnion(t, q.get()));
    if (!p) return failed();
    if (p->count == 1) {
      q.reset(NuriDup((*p)[0]));
      if (!q) return failed();
    } else {
      if (!AppendNuriDup(n, t)) return failed();
    }
  }
  if (!AppendNuriDup(n, q.get())) return failed();
  NurisFree(s);
  return n.release();
}

namespace {

// Whether the cut, one full circle, holds the region's outline box grown by
// the clearance reach (note 3).
bool SwallowedWhole(const Nuri* a, const Nuri* cut) {
  if (cut->count != 1 || (*cut)[0]->count != 1 || (*a)[0]->count == 0) return false;
  const Heiro* outline = (*a)[0];
  const Heiro* c = (*cut)[0];
  const HeiroVertex& v = (*c)[0];
  if ((v.kind != kHeiroArcCcw && v.kind != kHeiroArcCw) || v.radius <= 0) return false;
  const MinMaxRect b = Grown(outline->box, kClearReach);
  const int64_t r2 = int64_t{v.radius} * v.radius;
  for (int64_t x : {b.minx, b.maxx})
    for (int64_t y : {b.miny, b.maxy})
      if ((x - v.cx) * (x - v.cx) + (y - v.cy) * (y - v.cy) >= r2) return false;
  return true;
}

// Whether a cut of the one contour C leaves a clean region (see NurisBook) as
// it is but for the order of its holes, which it turns: C lies beyond the
// clearance reach of the outline's box, or clear inside one of the holes
// (note 5).
bool OnlyTurnsHoles(const Nuri* a, const Heiro* c, NurisBook* book, int32_t k) {
  if (!BoxesMeet(Grown((*a)[0]->box, kClearReach), c->box)) return true;
  for (int32_t m = 1; m < a->count; ++m) {
    const MinMaxRect& h = (*a)[m]->box;
    const MinMaxRect& b = c->box;
    if (b.minx < h.minx || b.miny < h.miny || b.maxx > h.maxx || b.maxy > h.maxy) continue;
    if (HeiroPlaceClear(c, book->HoleRows(k, (*a)[m])) == ContourPlace::kFirstInside) return true;
  }
  return false;
}

// Off the plain path a region without holes that the cut cannot reach moves
// over whole: the cut would give a copy of it, and a copy of a copy is the
// same record. So do the holes a cut of one contour puts in front of a
// region's holes (see NuriDifferenceIndexed), their scratch words cleared as
// a copy's, and a clean region whose holes the cut only turns stays, turned.
// A region the cut swallows whole leaves the set. Every cut is made before
// anything moves, so a failure leaves S as it was. A book describing S (read
// afresh when it does not) names the regions the cut may reach, and is
// brought up to date with the result.
Nuris* NurisDifferenceMoving(Nuris* s, const Nuri* r, int32_t* failures, NurisBook* book) {
  if (book && !book->Describes(s)) book->Read(s);
  // The regions the cut reaches, in order, with what is left of each (none
  // when it swallowed the region, or when only the holes' order turns) and
  // the holes lent to that.
  struct Reached {
    int32_t k;
    NurisPtr parts;
    std::vector<int32_t> lent;
    bool turned = false;
    bool clean = false;
  };
  std::vector<Reached> reached;
  auto failed = [&] {
    for (Reached& c : reached)
      if (!c.lent.empty()) NurisUnlend(c.parts.get(), (*s)[c.k], c.lent);
    if (failures) ++*failures;
    return s;
  };
  const MinMaxRect cut = (*r)[0]->box;
  const Heiro* one = r->count == 1 ? (*r)[0] : nullptr;
  bool inPlace = true;  // no region gives more than one
  const MinMaxRect reach = Grown(cut, 5);
  std::vector<int32_t> places;
  places.reserve(8);  // a cut reaches a few regions
  if (book) {
    book->Reachable(reach, &places);
  } else {
    for (int32_t k = 0; k < s->count; ++k)
      if (!Unreached((*s)[k], reach)) places.push_back(k);
  }
  int32_t total = s->count - int32_t(places.size());
  reached.reserve(places.size());
  for (int32_t k : places) {
    const Nuri* a = (*s)[k];
    Reached& c = reached.emplace_back(Reached{k, nullptr, {}});
    if (SwallowedWhole(a, r)) continue;
    if (book && one) {
      const NurisBook::Entry e = (*book)[k];
      if (e.clean && e.holes && OnlyTurnsHoles(a, one, book, k)) {
        c.turned = true;
        ++total;
        continue;
      }
    }
    c.parts.reset(a->count > 1 && one ? NuriDifferenceIndexed(a, one, &c.lent, &c.clean, book, k)
                                   : NuriDifference(a, r));
    if (!c.parts) return failed();
    total += c.parts->count;
    inPlace = inPlace && c.parts->count <= 1;
  }
  if (reached.empty()) return s;
  NurisPtr n(inPlace ? nullptr : NurisWithRoom(total));
  if (!inPlace && !n) return failed();
  // Every cut made: the lent holes are the results' now.
  for (Reached& c : reached)
    for (int32_t hole : c.lent) {
      Nuri* a = (*s)[c.k];
      (*a)[hole]->scratch = 0;
      (*a)[hole] = nullptr;
    }
  for (Reached& c : reached) {
    if (!c.turned) continue;
    // What the plain steps give: copies of the contours, holes in turned
    // order, scratch words clear.
    Nuri* a = (*s)[c.k];
    std::reverse(&(*a)[1], &(*a)[0] + a->count);
    for (int32_t m = 0; m < a->count; ++m) (*a)[m]->scratch = 0;
  }
  if (inPlace) {
    // From the last, so the places of the others stay.
    for (auto it = reached.rbegin(); it != reached.rend(); ++it) {
      if (it->turned) continue;
      const int32_t k = it->k;
      NuriFree((*s)[k]);
      if (it->parts && it->parts->count == 1) {
        (*s)[k] = std::exchange((*it->parts)[0], nullptr);
        if (book) book->Replace(k, (*s)[k], NurisBook::EntryOf((*s)[k], it->clean));
        continue;
      }
      std::copy(&(*s)[k + 1], &(*s)[0] + s->count, &(*s)[k]);
      --s->count;
      if (book) book->Remove(k);
    }
    return s;
  }
  std::vector<NurisBook::Entry> old, entries;
  if (book) {
    book->Entries(&old);
    entries.reserve(size_t(total));
  }
  size_t next = 0;
  for (int32_t k = 0; k < s->count; ++k) {
    Nuri* a = std::exchange((*s)[k], nullptr);
    if (next == reached.size() || reached[next].k != k || reached[next].turned) {
      if (next < reached.size() && reached[next].k == k) ++next;
      if (book) entries.push_back(old[size_t(k)]);
      (*n)[n->count++] = a;
      continue;
    }
    Reached& c = reached[next++];
    NuriFree(a);
    for (int32_t m = 0; c.parts && m < c.parts->count; ++m) {
      Nuri* part = std::exchange((*c.parts)[m], nullptr);
      if (book) entries.push_back(NurisBook::EntryOf(part, c.clean && c.parts->count == 1));
      (*n)[n->count++] = part;
    }
  }
  NurisFree(s);
  if (book) book->Take(n.get(), entries);
  return n.release();
}

}  // namespace

Nuris* NurisDifference(Nuris* s, const Nuri* r, int32_t* failures, NurisBook* book) {
  if (s && !VoidBoolPlain()) return NurisDifferenceMoving(s, r, failures, book);
  if (book) book->Forget();
  NurisPtr n(EmptySet());
  for (int32_t k = 0; n && s && k < s->count; ++k) {
    NurisPtr p(NuriDifference((*s)[k], r));
    if (!p || !AppendDups(n, p.get())) n.reset();
  }
  if (!n) {
    if (failures) ++*failures;
    return s;
  }
  NurisFree(s);
  return n.release();
}

Nuris* NurisOpNuri(Nuris* s, char op, const Nuri* r, int32_t* failures) {
  if (op == '-') return NurisDifference(s, r, failures);
  if (op == '+') return NurisUnion(s, r, failures);
  return nullptr;
}

Nuris* NurisOpHeiro(Nuris* s, char op, const Heiro* h, int32_t* failures) {
  if (op != '-' && op != '+') return nullptr;
  Nuri* made = nullptr;
  AppendHeiroDup(made, h, kHeiroOutline);
  NuriPtr temp(made);
  if (!temp) {
    if (failures) ++*failures;
    return s;
  }
  return NurisOpNuri(s, op, temp.get(), failures);
}
