// Corner chamfer and fillet of the plane edit work (see
// plane_corner_round.h).
//
// NOTES ON THE DESIGN
// (1) Every refusal is decided on the corner's geometric neighbours before
//     anything changes; only then is a first vertex turned to the ring's end
//     (which keeps the shape), so a refused cut leaves the work as it was.
// (2) The new records replace the corner between its predecessor P and its
//     link successor N; at the chain's tail the last new record becomes the
//     tail instead of relinking the slot after it.
// (3) Every new line vertex gets its side length, the one before the closing
//     record included, so the stored sides stay true after the cut.
#include "editor/planes/plane_corner_round.h"

#include <cstring>

#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/planes/plane_class.h"
#include "editor/planes/plane_edit_draw.h"
#include "editor/planes/plane_edit_work.h"

namespace {

struct NewRec {
  uint16_t kind;
  FmtXY at;  // relative to the figure's origin
  int32_t radius;
};

// The corner being cut: the current vertex and its neighbours' places.
struct Corner {
  int32_t f = 0, c = 0;
  FmtXY pc{}, pp{}, ps{};  // relative positions of C, P and S
};

int32_t LineLenMin() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetLineLenMin(env) : 0;
}

// The common checks; fills the corner's places. size: the cut's size.
bool Prepare(const PzbEditWork& w, int32_t added, int32_t size, bool checkBothSides, Corner* k) {
  PzbRec* r = PzbEditRecsOf(w);
  if (!r || !w.links || w.vertex <= 0 || w.vertex >= kPzbEditRecords) return false;
  if (w.copy->cnt + 2 > kPzbEditRecords || !PzbEditRoomFor(added)) return false;
  const int32_t f = w.figure, c = w.vertex;
  if (c == f || c == PzbEditClosing(f) || PzbEditDead(c) || PzbEditLastVertex(f, nullptr) <= 0) return false;
  const int32_t p = PzbEditRingPrev(f, c), s = PzbEditRingNext(f, c);
  if (PzbIsCentre(r[c].pt.kind) || PzbIsCentre(r[p].pt.kind) || PzbIsCentre(r[s].pt.kind)) return false;
  k->f = f, k->c = c;
  k->pc = {r[c].pt.x, r[c].pt.y}, k->pp = {r[p].pt.x, r[p].pt.y}, k->ps = {r[s].pt.x, r[s].pt.y};
  const int32_t need = size + LineLenMin();
  if (Distance_Pnt_to_Pnt(k->pc.x, k->pc.y, k->pp.x, k->pp.y) < need) return false;
  if (checkBothSides && Distance_Pnt_to_Pnt(k->pc.x, k->pc.y, k->ps.x, k->ps.y) < need) return false;
  return true;
}

// Replaces the corner by the new records; returns the first new index.
int32_t Replace(PzbEditWork& w, const Corner& k, const NewRec* recs, int32_t n, int32_t code) {
  PzbRec* r = PzbEditRecsOf(w);
  PzbEditLink* l = w.links;
  int32_t c = k.c;
  if (c == PzbEditFirst(k.f)) PzbEditRotateKeeping(&c);
  const int32_t p = l[c].prev, nx = l[c].next;
  const bool wasTail = c == w.tail;
  const FmtXY origin{r[k.f].head.ox, r[k.f].head.oy};
  l[c] = PzbEditLink{};
  const int32_t first = w.highest + 1;
  int32_t prev = p;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t at = first + i;
    std::memset(&r[at], 0, sizeof(PzbRec));
    const FmtXY abs{recs[i].at.x + origin.x, recs[i].at.y + origin.y};
    if (PzbIsCentre(recs[i].kind))
      PzbEditMakeArcRec(recs[i].kind, &r[at], abs, recs[i].radius);
    else
      PzbEditMakePointRec(recs[i].kind, &r[at], abs);
    l[prev].next = at;
    l[at] = PzbEditLink{0, prev, at + 1};
    prev = at;
  }
  const int32_t last = first + n - 1;
  if (wasTail) {
    w.tail = last;
  } else {
    l[last].next = nx;
    l[nx].prev = last;
  }
  w.highest = last;
  w.copy->cnt += n - 1;
  r[k.f].head.n += n - 1;
  r[k.f].head.n2 += n - 1;
  w.vertex = first;
  PzbEditSideLenBefore();  // P to the first new record
  for (int32_t at = first; at <= last; ++at) {
    w.vertex = at;
    PzbEditSideLen();  // arc centres are left alone
  }
  w.undo = PzbEditUndoRec{};
  w.undo.code = code;
  w.undo.page = w.page;
  w.undo.figure = k.f;
  w.undo.vertex = c;
  w.undo.previous = p;
  w.undo.next = nx;
  w.undo.first = first;
  w.undo.last = last;
  return first;
}

}  // namespace

int PzbEditChamferCorner(PzbEditWork& w) {
  const int32_t size = PzbGetChamferSize(PZB_Get_PzbClass());
  Corner k;
  if (!Prepare(w, 2, size, true, &k)) return 0;
  const FmtXY a = XYfromPoint(k.pc.x, k.pc.y, k.pp.x, k.pp.y, size);
  const FmtXY b = XYfromPoint(k.pc.x, k.pc.y, k.ps.x, k.ps.y, size);
  if (a.x == k.pp.x && a.y == k.pp.y) return 0;  // the side before would vanish
  const NewRec recs[2] = {{kPzbPoint, a, 0}, {kPzbPoint, b, 0}};
  Replace(w, k, recs, 2, kPzbUndoChamfer);
  return 1;
}

int PzbEditFilletCorner(PzbEditWork& w) {
  const int32_t size = PzbGetFilletR(PZB_Get_PzbClass());
  Corner k;
  if (!Prepare(w, 3, size, false, &k)) return 0;
  FmtXY centre{}, t1{}, t2{};
  int side = 0;
  if (!calc_Fillet(k.pc.x, k.pc.y, k.pp.x, k.pp.y, k.ps.x, k.ps.y, size, &centre, &t1, &t2, &side, nullptr)) return 0;
  if (t1.x == k.pp.x && t1.y == k.pp.y) return 0;
  // A right turn at the corner (clockwise) gives a clockwise arc.
  const uint16_t arc = side ? kPzbArcCw : kPzbArcCcw;
  const NewRec recs[3] = {{kPzbPoint, t1, 0}, {arc, centre, size}, {kPzbPoint, t2, 0}};
  Replace(w, k, recs, 3, kPzbUndoFillet);
  return 1;
}
