// The contour walks of union, difference and intersection (see heiro_bool.h).
//
// NOTES ON THE DESIGN
//
// (1) A walk keeps an index into each split copy (-1 when the current point
//     is no vertex of that copy) and switches copies at shared vertices by
//     the inside status of the next edge's midpoint. One step counter runs
//     over all walks of an operation; its limit grows with the copies so a
//     large outline can still be cut, while a walk that never closes stops.
// (2) An intersection whose walks find no start edge has contours that
//     only touch: its result is empty. (Failing it would fail every region
//     union and difference in which a hole touches the other outline.)
// (3) Off the plain path the vertex lookup of the walks lists only the
//     vertices within 5 units of the box of the other copy's vertices: it is
//     only ever asked for the other copy's vertices (a walk's next position
//     on one copy is looked up in the other), and a vertex further off is
//     near none of them. A few listed vertices are scanned in index order,
//     more are sorted by 5-unit cells; either way the lowest index within 5
//     units comes back, as the scan of every vertex gives, and none at once
//     for a point 5 units beyond the listed vertices' box. A copy of so few
//     vertices that all are scanned lists them all, without the box of the
//     other's vertices: a longer list gives the same answers.
// (4) Off the plain path a walk's contour starts with room for both
//     copies' vertices and, once closed, is given the slots appending its
//     vertices to a new contour gives (the slots the plain path's walk
//     has); its head words are a new contour's and its box the cover of its
//     edges' boxes, as a copy's. So it is the very record the plain path's
//     copy of its walk is (unused slots aside, which nothing reads), and is
//     collected itself.
// (5) The split copies' derived data is current (a copy's is, and a split
//     updates the edges it changes), and a vertex's depends only on its own
//     words and the next vertex's position. So off the plain path a walked
//     vertex taken forward from a copy keeps its data when the walk goes on
//     to the position its copy goes on to; only the others are updated, and
//     each vertex is taken into the fingerprint and the box as soon as the
//     next is known (walk_path.cpp).
// (6) At a vertex of a near no vertex of b every walk takes a's vertex and
//     marks it, whatever else holds. Off the plain path the steps that
//     follow while that holds are taken in one go, each counted against
//     the limit as the loop counts it (a's index stays valid on the way, so
//     only the limit can stop it) and the run ending where the loop's
//     would: at a vertex near one of b, or back at the start. Only the
//     vertices a's lookup lists can be near one of b's (note 3), so only
//     those are looked up in b's on the way.
// (7) A B lying clear within A (no edge of A within kClearReach of B's box,
//     B's first vertex inside A; contour_clearance.h) has no common point
//     with A, A's first vertex lies outside it and its own first vertex,
//     far from A's edges, inside A, where the inside test answers what the
//     geometry says: the difference gives A with B as its hole, the split
//     copies unsplit. Those are copies of A and B, so given A's rows the
//     copies are made without the split (the offset by bands cuts a region
//     of thousands of edges once per edge, most cuts well inside it).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/void/bool_switch.h"
#include "core/void/edge_cross.h"
#include "core/void/heiro_bool.h"
#include "core/void/void_box.h"
#include "core/void/void_owner.h"
#include "core/void/walk_path.h"

namespace {

int32_t Prev(const Heiro* h, int32_t i) { return i > 0 ? i - 1 : h->count - 1; }

bool Within(HeiroPointStatuses& a) { return HeiroAnyPointIs(a, -1) == 0; }
bool Within(const Heiro* a, const Heiro* b) { return HeiroAnyPointIs(a, b, -1) == 0; }

// The inside testers of both split copies of an operation, each for the
// points of the other (the copies do not move while the walks mark them),
// and the statuses of each copy's points they gave.
struct Testers {
  Testers(const Heiro* a, const Heiro* b) : inA(a, b->box), inB(b, a->box), ofA(a, inB), ofB(b, inA) {}
  HeiroInsideTester inA, inB;
  HeiroPointStatuses ofA, ofB;  // A's points against B, B's against A
};

// Vertices by 5-unit cells; Find gives the lowest index within 5 units.
// It is asked only for vertices of the other copy, whose vertices lie in
// OTHER: off the plain path only H's vertices within 5 units of that box
// are listed, and a few are scanned instead (see note 3).
class VertexGrid {
 public:
  VertexGrid(const Heiro* h, const MinMaxRect& other) : h_(h), plain_(VoidBoolPlain()) {
    if (plain_) return;
    listed_.reserve(size_t(h->count));
    const int64_t x0 = other.minx - kNear, x1 = other.maxx + kNear, y0 = other.miny - kNear, y1 = other.maxy + kNear;
    const HeiroVertex* vs = h->Vertices();
    for (int32_t i = 0; i < h->count; ++i) {
      const int64_t x = vs[i].x, y = vs[i].y;
      if (x <= x0 || x >= x1 || y <= y0 || y >= y1) continue;
      const HeiroVertex& v = vs[i];
      listed_.push_back(i);
      minX_ = std::min(minX_, int64_t{v.x});
      minY_ = std::min(minY_, int64_t{v.y});
      maxX_ = std::max(maxX_, int64_t{v.x});
      maxY_ = std::max(maxY_, int64_t{v.y});
    }
    if (listed_.size() <= kScanned) return;
    cells_.reserve(listed_.size());
    for (int32_t i : listed_) cells_.push_back({Key(Cell((*h)[i].x), Cell((*h)[i].y)), i});
    std::sort(cells_.begin(), cells_.end());
  }
  // A box holding every point: every vertex is listed.
  static constexpr MinMaxRect kEverywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  // True when H's vertices are so few that all are scanned: listing them
  // all costs less than the box that would pass some over.
  static bool ScannedWhole(const Heiro* h) { return size_t(h->count) <= kScanned; }
  // The listed vertices, ascending (off the plain path).
  const std::vector<int32_t>& Listed() const { return listed_; }

  int32_t Find(FmtXY p) const {
    if (plain_) return HeiroFindVertex(h_, p);
    // A point 5 units or more beyond every listed vertex's x or y is near
    // none of them.
    if (p.x <= minX_ - kNear || p.x >= maxX_ + kNear || p.y <= minY_ - kNear || p.y >= maxY_ + kNear) return -1;
    return Lookup(p);
  }

 private:
  int32_t Lookup(FmtXY p) const {
    if (cells_.empty()) {
      for (int32_t i : listed_)
        if (Near((*h_)[i], p)) return i;
      return -1;
    }
    int32_t best = -1;
    int64_t cx = Cell(p.x), cy = Cell(p.y);
    for (int64_t dy = -1; dy <= 1; ++dy)
      for (int64_t dx = -1; dx <= 1; ++dx) {
        int64_t key = Key(cx + dx, cy + dy);
        auto it = std::lower_bound(cells_.begin(), cells_.end(), std::pair<int64_t, int32_t>{key, -1});
        for (; it != cells_.end() && it->first == key; ++it)
          if ((best < 0 || it->second < best) && Near((*h_)[it->second], p)) best = it->second;
      }
    return best;
  }

  static constexpr int64_t kNear = kGeoNearUnits;
  static constexpr size_t kScanned = 16;
  static int64_t Cell(int32_t v) { return v >= 0 ? v / kNear : (int64_t{v} - (kNear - 1)) / kNear; }
  static int64_t Key(int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xffffffff); }
  // IsNearlyPoint, after the cheap test its answer implies.
  static bool Near(const HeiroVertex& v, FmtXY p) {
    return std::llabs(int64_t{v.x} - p.x) < kNear && std::llabs(int64_t{v.y} - p.y) < kNear &&
           IsNearlyPoint(v.x, v.y, p.x, p.y);
  }
  const Heiro* h_;
  bool plain_;
  std::vector<int32_t> listed_;
  std::vector<std::pair<int64_t, int32_t>> cells_;
  int64_t minX_ = INT64_MAX, minY_ = INT64_MAX, maxX_ = INT64_MIN, maxY_ = INT64_MIN;
};

enum class Move { kA, kB, kBBack };

// The state of the walks of one operation over the split copies a and b.
class Walker {
 public:
  Walker(Heiro* a, Heiro* b)
      : a_(a),
        b_(b),
        plain_(VoidBoolPlain()),
        ga_(a, plain_ ? MinMaxRect{} : HeiroVertexBox(b)),
        gb_(b, plain_ ? MinMaxRect{} : VertexGrid::ScannedWhole(b) ? VertexGrid::kEverywhere : HeiroVertexBox(a)),
        limit_(VoidBoolStepLimit(a->count, b->count)) {}

  Heiro* a() const { return a_; }
  Heiro* b() const { return b_; }
  FmtXY AtA(int32_t i) const { return FmtXY{(*a_)[i].x, (*a_)[i].y}; }
  int32_t FindB(FmtXY p) const { return gb_.Find(p); }

  // Starts a walk at a's vertex 'start' with b's index j.
  void Begin(int32_t start, int32_t j) {
    start_ = start;
    i_ = start;
    j_ = j;
    if (plain_)
      path_.reset();
    else
      walked_.Begin(a_->count + b_->count);
  }
  int32_t i() const { return i_; }
  int32_t j() const { return j_; }
  // Counts a step; false when the limit is passed or both indices are lost.
  bool Count() { return ++steps_ <= limit_ && (i_ >= 0 || j_ >= 0); }
  bool Advance(Move m) {
    bool taken = m == Move::kA   ? Take((*a_)[i_], a_, i_)
                 : m == Move::kB ? Take((*b_)[j_], b_, j_)
                                 : Take(HeiroReversedVertex(b_, j_), nullptr, -1);
    if (!taken) return false;
    if (m == Move::kA) {
      i_ = HeiroNext(a_, i_);
      j_ = gb_.Find(AtA(i_));
    } else {
      j_ = m == Move::kB ? HeiroNext(b_, j_) : Prev(b_, j_);
      i_ = ga_.Find(FmtXY{(*b_)[j_].x, (*b_)[j_].y});
    }
    return true;
  }
  // The step of every walk at a vertex of a near no vertex of b (j < 0):
  // a's vertex is marked and taken. Off the plain path the steps that
  // follow it while that holds are taken in one go, each counted (note 6).
  bool TakeRunOfA() {
    if (plain_) {
      (*a_)[i_].mark = 1;
      return Advance(Move::kA);
    }
    const int32_t first = i_;
    const int32_t n = RunOfA();
    if (n - 1 > limit_ - steps_) return false;
    steps_ += n - 1;
    return walked_.TakeRun(a_, first, n);
  }
  bool Closed() const { return i_ == start_; }
  // Adds the closed walk to the collected region; false when memory ran out.
  bool Collect() {
    Nuri* found = found_.release();
    bool ok;
    if (plain_) {
      HeiroUpdateBox(path_.get());
      ok = AppendHeiroDup(found, path_.get(), kHeiroOutline);
      path_.reset();
    } else {
      HeiroPtr closed(walked_.Close());
      found = closed ? NuriAppend(found, closed.get(), kHeiroOutline) : (NuriFree(found), nullptr);
      ok = found != nullptr;
      if (ok) closed.release();
    }
    found_.reset(found);
    return ok;
  }
  Nuri* found() const { return found_.get(); }
  Nuri* TakeFound() { return found_.release(); }

 private:
  // Appends V, a copy of vertex I of C (C null: of none), to the walk.
  bool Take(const HeiroVertex& v, const Heiro* c, int32_t i) {
    if (!plain_) return walked_.Take(v, c, i);
    Heiro* grown = HeiroAppend(path_.release(), v);
    if (!grown) return false;
    path_.reset(grown);
    return true;
  }

  // The steps the loop of note 6 takes from a's vertex i on, marking each
  // vertex it passes: up to the first vertex near one of b's (only those
  // the lookup of a lists can be, note 3), or back at the start. Leaves
  // the indices where the loop leaves them and gives the vertices passed.
  int32_t RunOfA() {
    const int32_t first = i_, count = a_->count;
    auto ahead = [&](int32_t k) { return k > first ? k - first : k - first + count; };
    int32_t n = ahead(start_);
    const std::vector<int32_t>& listed = ga_.Listed();
    auto at = std::upper_bound(listed.begin(), listed.end(), first);
    for (size_t k = 0; k < listed.size(); ++k, ++at) {
      if (at == listed.end()) at = listed.begin();
      const int32_t d = ahead(*at);
      if (d >= n) break;
      if (gb_.Find(AtA(*at)) >= 0) {
        n = d;
        break;
      }
    }
    const int32_t head = std::min(n, count - first);
    for (int32_t k = first; k < first + head; ++k) (*a_)[k].mark = 1;
    for (int32_t k = 0; k < n - head; ++k) (*a_)[k].mark = 1;
    i_ = (first + n) % count;
    j_ = gb_.Find(AtA(i_));
    return n;
  }

  Heiro* a_;
  Heiro* b_;
  bool plain_;
  VertexGrid ga_, gb_;
  int32_t steps_ = 0;
  int32_t limit_;
  int32_t start_ = -1, i_ = -1, j_ = -1;
  HeiroPtr path_;     // the plain path's walk
  WalkPath walked_;   // the indexed path's
  NuriPtr found_;
};

// Both split copies of A and B with the result of the split (-1 failure),
// and, when asked for, the points where they were split.
struct SplitCopies {
  HeiroPtr a, b;
  int crossed = -1;
};

SplitCopies SplitCopiesOf(const Heiro* a, const Heiro* b, std::vector<FmtXY>* points = nullptr) {
  SplitCopies c;
  c.a.reset(HeiroDup(a));
  c.b.reset(HeiroDup(b));
  if (!c.a || !c.b) return c;
  Heiro* pa = c.a.release();
  Heiro* pb = c.b.release();
  c.crossed = HeiroSplitAtCrossings(&pa, &pb, points);
  c.a.reset(pa);
  c.b.reset(pb);
  return c;
}

Nuris* EmptySet() { return NurisAppend(nullptr, nullptr); }

Nuris* SetOfDups(std::initializer_list<const Heiro*> contours) {
  NurisPtr s(EmptySet());
  for (const Heiro* h : contours) {
    if (!s) return nullptr;
    AppendHeiroDup(s, h);
  }
  return s.release();
}

// Appends H, owned, to SLOT as a contour of ROLE; on failure both are gone
// (a failed append frees the region).
bool AppendTaking(Nuri*& slot, HeiroPtr& h, int32_t role) {
  slot = NuriAppend(slot, h.get(), role);
  if (!slot) {
    h.reset();
    return false;
  }
  h.release();
  return true;
}

// A set of a region for each contour, owned, in turn.
Nuris* SetTaking(std::initializer_list<HeiroPtr*> contours) {
  NurisPtr s(EmptySet());
  for (HeiroPtr* h : contours) {
    if (!s) return nullptr;
    Nuri* region = nullptr;
    if (!AppendTaking(region, *h, kHeiroOutline)) return nullptr;
    NuriPtr r(region);
    Nuris* grown = NurisAppend(s.release(), r.get());
    if (grown) r.release();
    s.reset(grown);
  }
  return s.release();
}

// Each collected contour a region of its own; an empty set for none.
Nuris* EachRegion(const Nuri* found) {
  NurisPtr s(EmptySet());
  for (int32_t k = 0; found && k < found->count; ++k) {
    if (!s) return nullptr;
    AppendHeiroDup(s, (*found)[k]);
  }
  return s.release();
}

// Whether the union's walk reached every edge of B that runs outside A (by
// its start vertex): each such edge is part of the union's boundary. Where
// B's end cap and an arc of A lie on nearly one circle, a few units apart,
// the walk switched contours wrongly at their crossings and came back with
// A alone, a band 4.3 mm long left out: a wrong union is reported as a
// failure, so that callers take another way.
bool ReachedEveryEdgeOutside(const Heiro* b, HeiroPointStatuses& ofB) {
  for (int32_t j = 0; j < b->count; ++j)
    if (!(*b)[j].mark && ofB.Mid(j) < 0) return false;
  return true;
}

// Walks from every start the search gives, b's index at the start found
// (findJ) or -1; false on any failure, or when the first search finds no
// start unless 'noneIsEmpty'.
template <typename StartFn, typename StepFn>
bool WalkAll(Walker& w, bool findJ, bool noneIsEmpty, StartFn start, StepFn step) {
  HeiroClearMarks(w.a());
  HeiroClearMarks(w.b());
  bool first = true;
  for (;;) {
    int32_t s = start();
    if (s < 0) return !first || noneIsEmpty;
    first = false;
    w.Begin(s, findJ ? w.FindB(w.AtA(s)) : -1);
    do {
      if (!w.Count() || !step()) return false;
    } while (!w.Closed());
    if (!w.Collect()) return false;
  }
}

void MarkA(Walker& w, int32_t i) {
  if (i >= 0) (*w.a())[i].mark = 1;
}
void MarkB(Walker& w, int32_t j) {
  if (j >= 0) (*w.b())[j].mark = 1;
}

// Turns every contour that lies within another into a hole running like the
// outline, and puts the first remaining outline first.
void SortPockets(Nuri* r) {
  if (r->count > 1)
    for (int32_t k = 0; k < r->count; ++k)
      for (int32_t m = 0; m < r->count; ++m)
        if (m != k && Within((*r)[m], (*r)[k])) {
          (*r)[m]->role = kHeiroHole;
          HeiroReverse((*r)[m]);
        }
  for (int32_t k = 1; k < r->count; ++k)
    if ((*r)[k]->role != kHeiroHole) {
      std::swap((*r)[0], (*r)[k]);
      break;
    }
}

// A set of one region of OUTLINE with HOLE, both owned; null on failure
// (both gone).
Nuris* RegionWithHole(HeiroPtr& outline, HeiroPtr& hole) {
  Nuri* region = nullptr;
  if (!AppendTaking(region, outline, kHeiroOutline) || !AppendTaking(region, hole, kHeiroHole)) return nullptr;
  NuriPtr r(region);
  Nuris* s = NurisAppend(nullptr, r.get());
  if (s) r.release();
  return s;
}

Nuris* RegionWithHoleOfDups(const Heiro* outline, const Heiro* hole) {
  HeiroPtr a(HeiroDup(outline)), b(HeiroDup(hole));
  if (!a || !b) return nullptr;
  return RegionWithHole(a, b);
}

}  // namespace

Nuris* HeiroUnion(const Heiro* A, const Heiro* B) {
  if (!BoxesMeet(Grown(A->box, 5005), B->box)) return SetOfDups({A, B});
  // The split points, kept for this thread's next union (nothing called
  // here unites).
  thread_local std::vector<FmtXY> crossings;
  SplitCopies c = SplitCopiesOf(A, B, &crossings);
  if (c.crossed < 0) return nullptr;
  Heiro* a = c.a.get();
  Heiro* b = c.b.get();
  const bool handOver = c.crossed == 0 && !VoidBoolPlain();  // as in HeiroDifference
  Testers in(a, b);
  if (Within(in.ofA)) return handOver ? SetTaking({&c.b}) : SetOfDups({b});
  if (Within(in.ofB)) return handOver ? SetTaking({&c.a}) : SetOfDups({a});
  if (!HeiroAnyPointIs(in.ofA, 1, &crossings)) return handOver ? SetTaking({&c.a, &c.b}) : SetOfDups({a, b});
  Walker w(a, b);
  bool onA = true;
  auto start = [&] {
    onA = true;
    return HeiroUnionStart(in.ofA);
  };
  auto step = [&] {
    int32_t i = w.i(), j = w.j();
    if (j < 0) {  // then i >= 0: no counted step has lost both
      onA = true;
      return w.TakeRunOfA();
    }
    if (i < 0) onA = false;
    if (i >= 0) {
      if (onA) {
        int s = in.ofA.Mid(i);
        if (s == 1 || (s == 0 && in.ofB.Mid(j) == -1)) onA = false;
      } else {
        int s = in.ofB.Mid(j);
        if (s == 1 || (s == 0 && in.ofA.Mid(i) == -1)) onA = true;
      }
    }
    if (!w.Advance(onA ? Move::kA : Move::kB)) return false;
    MarkA(w, i);
    MarkB(w, j);
    return true;
  };
  if (!WalkAll(w, false, false, start, step)) return nullptr;
  if (!ReachedEveryEdgeOutside(b, in.ofB)) return nullptr;
  NuriPtr found(w.TakeFound());
  SortPockets(found.get());
  Nuris* s = NurisAppend(nullptr, found.get());
  if (s) found.release();
  return s;
}

Nuris* HeiroDifference(const Heiro* A, const Heiro* B) {
  SplitCopies c = SplitCopiesOf(A, B);
  if (c.crossed < 0) return nullptr;
  Heiro* a = c.a.get();
  Heiro* b = c.b.get();
  Testers in(a, b);
  if (Within(in.ofA)) return EmptySet();
  // Copies no crossing split are what copying them again would give: off
  // the plain path they are handed over instead.
  const bool handOver = c.crossed == 0 && !VoidBoolPlain();
  if (!HeiroAnyPointIs(in.ofB, 1)) return handOver ? SetTaking({&c.a}) : SetOfDups({a});
  if (c.crossed == 0) return handOver ? RegionWithHole(c.a, c.b) : RegionWithHoleOfDups(a, b);
  Walker w(a, b);
  auto step = [&] {
    int32_t i = w.i(), j = w.j();
    if (j < 0) return w.TakeRunOfA();
    if (i < 0) {
      MarkB(w, j);
      return w.Advance(Move::kBBack);
    }
    if (in.ofB.Mid(Prev(b, j)) == 1 && !(*b)[j].mark) {
      MarkA(w, i);
      MarkB(w, j);
      return w.Advance(Move::kBBack);
    }
    MarkA(w, i);
    return w.Advance(Move::kA);
  };
  if (!WalkAll(w, false, false, [&] { return HeiroUnionStart(in.ofA); }, step)) return nullptr;
  return EachRegion(w.found());
}

Nuris* HeiroDifference(const ContourRows& A, const Heiro* B) {
  if (VoidBoolPlain() || !A.ClearWithin(B)) return HeiroDifference(A.contour(), B);
  // Note (7).
  return RegionWithHoleOfDups(A.contour(), B);
}

Nuris* HeiroIntersection(const Heiro* A, const Heiro* B) {
  if (!BoxesMeet(Grown(A->box, 5), B->box)) return EmptySet();
  SplitCopies c = SplitCopiesOf(A, B);
  if (c.crossed < 0) return nullptr;
  Heiro* a = c.a.get();
  Heiro* b = c.b.get();
  Testers in(a, b);
  if (Within(in.ofA)) return SetOfDups({a});
  if (Within(in.ofB)) return SetOfDups({b});
  if (c.crossed == 0) return EmptySet();
  Walker w(a, b);
  auto step = [&] {
    int32_t i = w.i(), j = w.j();
    if (j < 0) return w.TakeRunOfA();
    if (i < 0) return w.Advance(Move::kB);
    if (in.ofB.Mid(j) == 1) return w.Advance(Move::kB);
    MarkA(w, i);
    return w.Advance(Move::kA);
  };
  // Contours that only touch share no edge inside the other: nothing in
  // common, not a failure.
  if (!WalkAll(w, true, true, [&] { return HeiroIntersectionStart(in.ofA); }, step)) return nullptr;
  return EachRegion(w.found());
}
