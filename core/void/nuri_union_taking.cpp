// The union of a region the caller gives up with another (see
// nuri_bool_internal.h).
//
// NOTES ON THE DESIGN
//
// (1) Pads whose clearance shapes overlap merge into a mesh with a hole
//     between every four of them, and each further pad is joined to it. The
//     plain union cuts every hole of the mesh by the pad's outline and copies
//     what is left; a hole whose box does not meet the outline's (within the
//     split's reach) comes out of that cut as a copy of itself, so here it
//     moves into the result instead. Holes the outline reaches take the plain
//     cut, and every contour lands where the plain steps put it.
// (2) Every region the union works on is itself a copy, and a copy of a copy
//     is the same record, so a moved hole equals the copy it replaces.
// (3) Everything that can fail runs before anything moves: a failure leaves T
//     as it was.
// (4) The holes of T are looked at by runs (nuris_join_book.h): a run whose
//     box, grown by the split's reach, does not meet the outline's holds no
//     hole that does (the run's box holds theirs), so the whole run moves,
//     one copy of its pointers, without a look at its holes. Its holes keep
//     their order, and a run whose holes all have the role of a hole needs
//     none set. The plain steps intersect every hole of T with every hole of
//     Q; the intersection of two contours whose boxes stay apart by the same
//     reach is empty before anything is copied, so only the runs within
//     reach of a hole of Q are intersected hole by hole.
#include <utility>
#include <vector>

#include "core/void/heiro_bool.h"
#include "core/void/nuri_bool_internal.h"
#include "core/void/void_box.h"

namespace {

// The split's reach: contours whose boxes stay this far apart never cross.
constexpr int32_t kSplitReach = kGeoNearUnits;

// The outlines of every region of P, as made contours.
void TakeOutlines(std::vector<HeiroPtr>& made, Nuris* p) {
  for (int32_t k = 0; k < p->count; ++k) {
    Nuri* r = (*p)[k];
    made.emplace_back(std::exchange((*r)[0], nullptr));
  }
}

// The plain cut of the hole by OTHER's outline, its outlines added to MADE;
// false on failure, *inside when OTHER lies in the hole (the regions then
// stay apart).
bool CutHole(std::vector<HeiroPtr>& made, const Heiro* hole, const Nuri* other, bool* inside) {
  NurisPtr p(HeiroDifference(hole, (*other)[0]));
  if (!p) return false;
  if (p->count == 1 && (*p)[0]->count == 2) {
    *inside = true;
    return true;
  }
  TakeOutlines(made, p.get());
  return true;
}

bool Reaches(const MinMaxRect& box, const Heiro* other) { return BoxesMeet(Grown(box, kSplitReach), other->box); }

// Appends the contours to R (it has the room) as holes.
void PlaceHoles(Nuri* r, HeiroPtr* from, HeiroPtr* to) {
  for (; from != to; ++from) {
    Heiro* c = from->release();
    c->role = kHeiroHole;
    (*r)[r->count++] = c;
  }
}

}  // namespace

Nuri* NuriUnionTaking(Nuri* t, const Nuri* q, bool* apart, HoleRuns* runs) {
  *apart = false;
  NurisPtr u(HeiroUnion((*t)[0], (*q)[0]));
  if (!u) return nullptr;
  if (u->count != 1) {
    *apart = true;
    return nullptr;
  }
  if (runs->holes() != t->count - 1) runs->Read(t);  // runs of another region
  // The holes of T that Q's outline reaches, in order, and the contours
  // their cuts made: those of reached[i] end at madeEnd[i].
  std::vector<int32_t> reached;
  std::vector<size_t> madeEnd;
  std::vector<HeiroPtr> made;
  bool inside = false;
  int32_t k = 1;
  for (const HoleRuns::Run& run : runs->runs()) {
    const int32_t end = k + run.count;
    if (!Reaches(run.box, (*q)[0])) {
      k = end;
      continue;
    }
    for (; k < end; ++k) {
      if (!Reaches((*t)[k]->box, (*q)[0])) continue;
      if (!CutHole(made, (*t)[k], q, &inside)) return nullptr;
      if (inside) break;
      reached.push_back(k);
      madeEnd.push_back(made.size());
    }
    if (inside) break;
  }
  // Then Q's holes cut by T's outline, and every hole of T intersected with
  // every hole of Q (note 4).
  const size_t fromT = made.size();
  for (int32_t m = 1; !inside && m < q->count; ++m)
    if (!CutHole(made, (*q)[m], t, &inside)) return nullptr;
  if (inside) {
    *apart = true;
    return nullptr;
  }
  k = 1;
  for (size_t n = 0; q->count > 1 && n < runs->runs().size(); ++n) {
    const HoleRuns::Run& run = runs->runs()[n];
    const int32_t end = k + run.count;
    bool near = false;
    for (int32_t m = 1; m < q->count && !near; ++m) near = Reaches(run.box, (*q)[m]);
    for (; near && k < end; ++k)
      for (int32_t m = 1; m < q->count; ++m) {
        NurisPtr p(HeiroIntersection((*t)[k], (*q)[m]));
        if (!p) return nullptr;
        TakeOutlines(made, p.get());
      }
    k = end;
  }
  Nuri* r = (*u)[0];
  (*u)[0] = nullptr;
  const int32_t moved = t->count - 1 - int32_t(reached.size());
  if (!(r = NuriWithRoom(r, r->count + moved + int32_t(made.size())))) return nullptr;
  // The union's own pockets first, then T's holes in order, each reached one
  // replaced by what its cut made, then the rest.
  HoleRuns merged;
  merged.Reserve(runs->runs().size() + reached.size() + 2);
  merged.Append(r->Contours() + 1, r->count - 1);
  k = 1;
  size_t next = 0;
  for (const HoleRuns::Run& run : runs->runs()) {
    const int32_t end = k + run.count;
    const int32_t from = r->count;
    if (next == reached.size() || reached[next] >= end) {
      std::copy(t->Contours() + k, t->Contours() + end, r->Contours() + from);
      r->count += run.count;
      if (!run.roles)
        for (int32_t c = from; c < r->count; ++c) (*r)[c]->role = kHeiroHole;
      HoleRuns::Run same = run;
      same.roles = true;
      merged.Append(same);
      k = end;
      continue;
    }
    for (; k < end; ++k) {
      if (next < reached.size() && reached[next] == k) {
        PlaceHoles(r, made.data() + (next ? madeEnd[next - 1] : 0), made.data() + madeEnd[next]);
        ++next;
        continue;
      }
      (*t)[k]->role = kHeiroHole;
      (*r)[r->count++] = (*t)[k];
    }
    merged.Append(r->Contours() + from, r->count - from);
  }
  const int32_t from = r->count;
  PlaceHoles(r, made.data() + fromT, made.data() + made.size());
  merged.Append(r->Contours() + from, r->count - from);
  // T keeps the holes that did not move.
  for (size_t n = 0; n < reached.size(); ++n) (*t)[1 + int32_t(n)] = (*t)[reached[n]];
  t->count = 1 + int32_t(reached.size());
  *runs = std::move(merged);
  return r;
}
