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
#include <utility>
#include <vector>

#include "core/void/heiro_bool.h"
#include "core/void/nuri_bool_internal.h"
#include "core/void/void_box.h"

namespace {

// The split's reach: contours whose boxes stay this far apart never cross.
constexpr int32_t kSplitReach = 5;

// One contour of the merged region's hole list, in the plain order: a hole
// of T that moves, or a contour a cut made.
struct HoleStep {
  int32_t fromT = 0;
  HeiroPtr made;
};

// The outlines of every region of P, as made contours.
void TakeOutlines(std::vector<HoleStep>& steps, Nuris* p) {
  for (int32_t k = 0; k < p->count; ++k) {
    Nuri* r = (*p)[k];
    steps.push_back(HoleStep{0, HeiroPtr((*r)[0])});
    (*r)[0] = nullptr;
  }
}

// The plain cut of each hole of FROM by OTHER's outline (holes of T that it
// leaves alone noted to move); false on failure, *inside when OTHER lies in
// one of the holes (the regions then stay apart).
bool CutHoles(std::vector<HoleStep>& steps, const Nuri* from, const Nuri* other, bool fromIsT, bool* inside) {
  const Heiro* outline = (*other)[0];
  for (int32_t k = 1; k < from->count; ++k) {
    const Heiro* hole = (*from)[k];
    if (fromIsT && !BoxesMeet(Grown(hole->box, kSplitReach), outline->box)) {
      steps.push_back(HoleStep{k, nullptr});
      continue;
    }
    NurisPtr p(HeiroDifference(hole, outline));
    if (!p) return false;
    if (p->count == 1 && (*p)[0]->count == 2) {
      *inside = true;
      return true;
    }
    TakeOutlines(steps, p.get());
  }
  return true;
}

}  // namespace

Nuri* NuriUnionTaking(Nuri* t, const Nuri* q, bool* apart) {
  *apart = false;
  NurisPtr u(HeiroUnion((*t)[0], (*q)[0]));
  if (!u) return nullptr;
  if (u->count != 1) {
    *apart = true;
    return nullptr;
  }
  std::vector<HoleStep> steps;
  bool inside = false;
  if (!CutHoles(steps, t, q, true, &inside) || (!inside && !CutHoles(steps, q, t, false, &inside))) return nullptr;
  if (inside) {
    *apart = true;
    return nullptr;
  }
  for (int32_t k = 1; k < t->count; ++k)
    for (int32_t m = 1; m < q->count; ++m) {
      NurisPtr p(HeiroIntersection((*t)[k], (*q)[m]));
      if (!p) return nullptr;
      TakeOutlines(steps, p.get());
    }
  Nuri* r = (*u)[0];
  (*u)[0] = nullptr;
  if (!(r = NuriWithRoom(r, r->count + int32_t(steps.size())))) return nullptr;
  for (HoleStep& step : steps) {
    Heiro* c = step.made ? step.made.release() : std::exchange((*t)[step.fromT], nullptr);
    c->role = kHeiroHole;
    (*r)[r->count++] = c;
  }
  // T keeps the holes that did not move.
  int32_t kept = 1;
  for (int32_t k = 1; k < t->count; ++k)
    if ((*t)[k]) (*t)[kept++] = (*t)[k];
  t->count = kept;
  return r;
}
