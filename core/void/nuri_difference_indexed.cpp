// The region difference of the indexed path (see nuri_bool_internal.h).
//
// NOTES ON THE DESIGN
//
// (1) The plain steps cut every hole of A out of every fragment of A's outline
//     in turn, copying the fragment each time. A hole that lies beyond the
//     union's quick-test reach of a fragment leaves it as it was; a hole clear
//     inside a fragment's outline, out of reach of every other hole, lands in
//     front of the fragment's holes. Only those two outcomes are taken without
//     the cut; every other hole is cut by the plain step, in order.
// (2) "Clear inside" is decided as the plain step would decide it: no edge
//     of the outline within reach of any crossing tolerance of the hole, a
//     first outline vertex outside the hole's box, and the hole's first
//     vertex inside the outline. That vertex lies far from the outline, where
//     the engine's inside test answers what the geometry says, so a ray over
//     the outline's edges by rows of y answers the same; when a vertex or an
//     arc's tangent lies near that ray, the engine's own test decides.
// (3) Holes put in front wait in a list per fragment and are placed, newest
//     first, before any plain step touches that fragment.
// (4) After a plain step a fragment holds holes the first index does not
//     know (a cut united with holes); a further hole still goes in front
//     when every hole the fragment holds stays out of the union's reach of
//     it or apart from it as in (5), and it is clear inside the new outline.
//     The fragment's holes are found by place on a grid made after the
//     plain step, so a cut costs no walk over every hole for every hole.
// (5) Holes within that reach of each other whose edges all stay clear of
//     each other and which lie each outside the other (contour_clearance.h)
//     are united by the plain step into two regions again: for them the
//     reach does not count.
// (6) A cut lying clear inside a hole of A (the cut's edges clear of the
//     hole's, its vertex inside) comes back from the first cut as the
//     fragment's one hole; the plain step of that hole unites the two into a
//     copy of the hole, no pocket and no island, and drops the cut. So the
//     hole goes in front as in (1), the cut taken out of the fragment, when
//     it is the only hole of A holding the cut and no plain step has touched
//     the fragment before it.
// (7) A hole put in front comes out of the plain steps as a copy of itself.
//     A record whose derived data is current and whose slots are those of
//     its copy is that copy, so the holes put in front after the last plain
//     step may be lent: A's own records, not copies (the void passes keep
//     their records so; the edge merge renews what it changes). The caller
//     takes them over only when every cut of its set succeeded.
// (8) A region the book knows clean has its holes pairwise apart or out of
//     reach already: only the holes the first cut made are tried against
//     them, each against the holes of A in its reach.
// (9) How two contours lie is told with the rows of the one of more
//     vertices (HeiroPlaceClear): the rows a book keeps for a hole of A are
//     those rows made again (contour_clearance.cpp, note 5).
// (10) A cut changes the outline only about its own box. In a region the
//      book knows clean, cut into one fragment without a plain step, a hole
//      whose box stays out of that neighbourhood is as clear of the new
//      outline's edges and as inside it as it was of A's: of the test in (2)
//      only the first vertex is asked again.
// (11) A hole near the outline but not clear inside it takes the plain step
//      when it is apart from every hole it could be united with. Its union
//      then leaves the cut as the hole, and the outline's difference with it
//      gives the outline and the hole, unsplit, when the split finds no
//      common point of the two, the outline's first vertex lies outside the
//      hole's box and a point of the hole is inside the outline by the
//      engine's own test (heiro_bool.cpp, note 7, without the distance):
//      the fragment's holes follow the hole, as they follow a hole put in
//      front. So the hole goes in front then, the outline kept; the
//      fragment is left as the plain step would leave it, with the outline
//      itself for its copy. Such a hole is not clear inside the outline, so
//      the region is not known clean after it. (The offset by bands shrinks
//      the outline towards the holes near it, and each of them took a plain
//      step, a copy and split of the whole outline, at every cut.)
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/void/contour_clearance.h"
#include "core/void/edge_cross.h"
#include "core/void/heiro_bool.h"
#include "core/void/point_inside.h"
#include "core/void/void_owner.h"
#include "core/void/nuri_bool_internal.h"
#include "core/void/nuris_book.h"
#include "core/void/void_box.h"

namespace {

constexpr int32_t kUnionReach = 5005;

MinMaxRect Cover(const MinMaxRect& a, const MinMaxRect& b) {
  return MinMaxRect{std::min(a.minx, b.minx), std::min(a.miny, b.miny), std::max(a.maxx, b.maxx),
                    std::max(a.maxy, b.maxy)};
}

MinMaxRect ReachOf(const Nuri* r) {
  MinMaxRect box = (*r)[0]->box;
  for (int32_t m = 1; m < r->count; ++m) box = Cover(box, (*r)[m]->box);
  return box;
}

// The holes of A that take the plain step: those within the union's
// quick-test reach of another hole of A or of a hole the first cut made,
// unless the two stay apart (note 5). *holder names the one hole of A that
// holds the cut clear inside it (0 for none; note 6). BOOK, when given,
// holds A at PLACE (notes 8 and 9).
std::vector<char> NearHoles(const Nuri* a, const Nuris* q, int32_t* holder, NurisBook* book, int32_t place) {
  struct Item {
    const Heiro* contour;
    int32_t hole;  // index in A, 0 for a hole of Q
  };
  // Only a cut lying inside the fill's outline comes back as a hole.
  const bool cutIsHole = q->count == 1 && (*q)[0]->count == 2;
  std::vector<int32_t> holders;
  std::vector<char> near(size_t(a->count), 0);
  // Two holes within reach, X the one further left.
  const auto pair = [&](const Item& x, const Item& y) {
    // The rows of the one of more vertices, which the book keeps when it
    // is a hole of A (note 9).
    const bool xLarger = x.contour->count > y.contour->count;
    const Item& large = xLarger ? x : y;
    const ContourPlace how = !book || large.hole == 0 ? HeiroPlaceClear(x.contour, y.contour)
                             : xLarger ? HeiroPlaceClear(book->HoleRows(place, x.contour), y.contour)
                                       : HeiroPlaceClear(x.contour, book->HoleRows(place, y.contour));
    if (how == ContourPlace::kApart) return;
    if (cutIsHole && x.hole == 0 && y.hole > 0 && how == ContourPlace::kFirstInside) {
      holders.push_back(y.hole);
      return;
    }
    if (cutIsHole && y.hole == 0 && x.hole > 0 && how == ContourPlace::kSecondInside) {
      holders.push_back(x.hole);
      return;
    }
    near[size_t(x.hole)] = near[size_t(y.hole)] = 1;
  };
  std::vector<Item> cuts;
  for (int32_t k = 0; k < q->count; ++k)
    for (int32_t m = 1; m < (*q)[k]->count; ++m) cuts.push_back({(*(*q)[k])[m], 0});
  if (book && (*book)[place].clean) {
    // A's holes are known pairwise apart or out of reach: only the cut's
    // holes can be near one (two of the cut's own mark nothing of A).
    for (const Item& c : cuts) {
      const MinMaxRect reach = Grown(c.contour->box, kUnionReach);
      for (int32_t k = 1; k < a->count; ++k) {
        if (!BoxesMeet(reach, (*a)[k]->box)) continue;
        const Item h{(*a)[k], k};
        if (h.contour->box.minx < c.contour->box.minx)
          pair(h, c);
        else
          pair(c, h);
      }
    }
  } else {
    std::vector<Item> items;
    for (int32_t k = 1; k < a->count; ++k) items.push_back({(*a)[k], k});
    items.insert(items.end(), cuts.begin(), cuts.end());
    std::sort(items.begin(), items.end(),
              [](const Item& x, const Item& y) { return x.contour->box.minx < y.contour->box.minx; });
    for (size_t i = 0; i < items.size(); ++i) {
      const MinMaxRect reach = Grown(items[i].contour->box, kUnionReach);
      for (size_t j = i + 1; j < items.size() && items[j].contour->box.minx <= reach.maxx; ++j)
        if (BoxesMeet(reach, items[j].contour->box)) pair(items[i], items[j]);
    }
  }
  *holder = holders.size() == 1 ? holders[0] : 0;
  if (holders.size() > 1)
    for (int32_t k : holders) near[size_t(k)] = 1;
  return near;
}

// Takes the contour out of the region and releases it.
void DropContour(Nuri* r, const Heiro* h) {
  for (int32_t m = 1; m < r->count; ++m) {
    if ((*r)[m] != h) continue;
    HeiroFree((*r)[m]);
    for (int32_t n = m + 1; n < r->count; ++n) (*r)[n - 1] = (*r)[n];
    --r->count;
    return;
  }
}

// Whether the outline's first vertex lies outside the hole's box (grown a
// little), as the plain step asks.
bool FirstVertexOutside(const Heiro* out, const Heiro* h) {
  const MinMaxRect near = Grown(h->box, 5);
  const HeiroVertex& v = (*out)[0];
  return !(v.x >= near.minx && v.x <= near.maxx && v.y >= near.miny && v.y <= near.maxy);
}

// Whether the plain step would find the hole apart from the outline and
// inside it.
bool ClearInside(const ContourRows& rows, const Heiro* h) {
  const Heiro* out = rows.contour();
  if (rows.NearEdge(h->box)) return false;
  if (!FirstVertexOutside(out, h)) return false;
  FmtXY p{(*h)[0].x, (*h)[0].y};
  int side = rows.Side(p);
  if (side == 0) side = HeiroPointInside(p.x, p.y, out);
  return side == 1;
}

// Whether the plain step of hole H on a fragment of outline OUT (the contour
// of ROWS), with no hole of the fragment to unite with, gives OUT and a copy
// of H as they are (note 11).
bool LeftBeside(const ContourRows& rows, const Heiro* h) {
  const Heiro* out = rows.contour();
  if (!FirstVertexOutside(out, h) || !HeiroSplitFindsNone(rows, h)) return false;
  // The split's copy of H: its midpoints and box are those the test reads.
  HeiroPtr copy(HeiroDup(h));
  if (!copy) return false;
  HeiroInsideTester in(out, copy->box);
  return HeiroAnyPointIs(copy.get(), in, 1) != 0;
}

// A region's holes on a grid over their boxes, for finding the holes whose
// boxes meet a box without walking them all. Made in one pass (a plain step
// replaces the holes, so it is made again after one); a hole over too many
// cells is kept apart and always tested.
class HoleGrid {
 public:
  explicit HoleGrid(const Nuri* r) : r_(r) {
    const int32_t n = r->count - 1;
    if (n <= 0) return;
    MinMaxRect all = (*r)[1]->box;
    for (int32_t m = 2; m < r->count; ++m) all = Cover(all, (*r)[m]->box);
    x0_ = all.minx, y0_ = all.miny;
    // About one hole a cell.
    const int64_t side = std::max<int64_t>(int64_t(std::sqrt(double(n))), 1);
    cw_ = (int64_t{all.maxx} - all.minx) / side + 1;
    ch_ = (int64_t{all.maxy} - all.miny) / side + 1;
    cols_ = (int64_t{all.maxx} - all.minx) / cw_ + 1;
    rows_ = (int64_t{all.maxy} - all.miny) / ch_ + 1;
    // Counted first, then placed: every cell's holes in one array.
    start_.assign(size_t(cols_ * rows_ + 1), 0);
    for (int32_t m = 1; m < r->count; ++m)
      if (!EachCell((*r)[m]->box, [&](size_t cell) { ++start_[cell + 1]; })) wide_.push_back(m);
    for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    holes_.resize(size_t(start_.back()));
    std::vector<int32_t> next(start_.begin(), start_.end() - 1);
    for (int32_t m = 1; m < r->count; ++m)
      EachCell((*r)[m]->box, [&](size_t cell) { holes_[size_t(next[cell]++)] = m; });
  }
  // Whether fn holds for a hole whose box meets BOX.
  template <typename Fn>
  bool Any(const MinMaxRect& box, Fn fn) const {
    const auto test = [&](int32_t m) { return BoxesMeet(box, (*r_)[m]->box) && fn((*r_)[m]); };
    for (int32_t m : wide_)
      if (test(m)) return true;
    if (holes_.empty()) return false;
    const int64_t c0 = std::max<int64_t>(Col(box.minx), 0), c1 = std::min(Col(box.maxx), cols_ - 1);
    const int64_t r0 = std::max<int64_t>(Row(box.miny), 0), r1 = std::min(Row(box.maxy), rows_ - 1);
    for (int64_t y = r0; y <= r1; ++y)
      for (int64_t x = c0; x <= c1; ++x) {
        const size_t cell = size_t(y * cols_ + x);
        for (int32_t i = start_[cell]; i < start_[cell + 1]; ++i)
          if (test(holes_[size_t(i)])) return true;
      }
    return false;
  }

 private:
  static constexpr int64_t kMaxCells = 64;
  // Below the grid's corner a column or row is negative: the queries clamp.
  int64_t Col(int32_t x) const { return (int64_t{x} - x0_) / cw_; }
  int64_t Row(int32_t y) const { return (int64_t{y} - y0_) / ch_; }
  template <typename Fn>
  bool EachCell(const MinMaxRect& b, Fn take) const {
    const int64_t c0 = Col(b.minx), c1 = Col(b.maxx), r0 = Row(b.miny), r1 = Row(b.maxy);
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCells) return false;
    for (int64_t y = r0; y <= r1; ++y)
      for (int64_t x = c0; x <= c1; ++x) take(size_t(y * cols_ + x));
    return true;
  }

  const Nuri* r_;
  int64_t x0_ = 0, y0_ = 0, cw_ = 1, ch_ = 1, cols_ = 0, rows_ = 0;
  std::vector<int32_t> start_, holes_, wide_;
};

struct Fragment {
  bool plainOnly = false;  // a plain step has made holes no index knows
  MinMaxRect reach;
  std::vector<int32_t> front;  // holes of A waiting to go in front, oldest first
  std::shared_ptr<ContourRows> rows;  // made when first asked for
  // The fragment's holes by place: they change only in a plain step, which
  // makes a new fragment record. Made when first asked for.
  std::shared_ptr<HoleGrid> holes;
};

// Whether a hole of region R (fragment P) lies within the union's
// quick-test reach of H, unless the two stay apart (note 5): the plain step
// would then unite them.
bool NearAHoleOf(Fragment& p, const Nuri* r, const Heiro* h) {
  if (!p.holes) p.holes = std::make_shared<HoleGrid>(r);
  return p.holes->Any(Grown(h->box, kUnionReach),
                      [&](const Heiro* hole) { return HeiroPlaceClear(hole, h) != ContourPlace::kApart; });
}

// Puts the waiting holes in front of the fragment's holes, newest first:
// copies, or when LENT is given A's own records that have the slots of their
// copies (their indexes listed there).
bool PlaceFront(NurisPtr& q, int32_t k, Fragment& p, const Nuri* a, std::vector<int32_t>* lent) {
  if (p.front.empty()) return true;
  const int32_t n = int32_t(p.front.size());
  auto hole = [&](int32_t m) { return p.front[size_t(n - 1 - m)]; };
  std::vector<HeiroPtr> copies(static_cast<size_t>(n));
  // A hole is lent once: should pieces overlap (an arc the short-edge
  // removal left off its circle once opened outlines so), a hole clear inside
  // two of them goes to the second as a copy (its record belongs to the
  // first by then). The holes lent or met earlier in the list are kept in a
  // set: a plane of thousands of holes puts thousands in front, and a walk
  // of the list for each was most of a large void.
  std::unordered_set<int32_t> taken;
  if (lent) {
    taken.reserve(lent->size() + size_t(n));
    taken.insert(lent->begin(), lent->end());
  }
  for (int32_t m = 0; m < n; ++m) {
    const Heiro* h = (*a)[hole(m)];
    const bool lentAlready = lent && !taken.insert(hole(m)).second;
    if (lent && HasCopySlots(h) && !lentAlready) continue;
    copies[size_t(m)].reset(HeiroDup(h));
    if (!copies[size_t(m)]) return false;
  }
  Nuri* r = NuriWithRoom((*q)[k], (*q)[k]->count + n);
  (*q)[k] = r;
  if (!r) return false;
  for (int32_t m = r->count - 1; m >= 1; --m) (*r)[m + n] = (*r)[m];
  for (int32_t m = 0; m < n; ++m) {
    Heiro* h = copies[size_t(m)].release();
    if (!h) {
      h = (*a)[hole(m)];
      lent->push_back(hole(m));
    }
    h->role = kHeiroHole;
    (*r)[1 + m] = h;
  }
  r->count += n;
  p.front.clear();
  return true;
}

// Whether the one region left holds its holes clean (see NurisBook): every
// hole of A it holds went in front without a plain step, none of them within
// reach of another unless known apart (note 5), and the cut, if it stayed a
// hole, is clear inside too; and every contour has the slots of its copy.
bool Clean(const Nuri* r, const std::vector<char>& near, const Heiro* cutHole, Fragment& p) {
  for (size_t k = 1; k < near.size(); ++k)
    if (near[k]) return false;
  if (cutHole) {
    if (!p.rows) p.rows = std::make_shared<ContourRows>((*r)[0]);
    if (!ClearInside(*p.rows, cutHole)) return false;
  }
  for (int32_t m = 0; m < r->count; ++m)
    if (!HasCopySlots((*r)[m])) return false;
  return true;
}

}  // namespace

void NurisUnlend(Nuris* q, const Nuri* a, const std::vector<int32_t>& lent) {
  for (int32_t k = 0; k < q->count; ++k) {
    Nuri* r = (*q)[k];
    for (int32_t m = 1; r && m < r->count; ++m)
      for (int32_t hole : lent)
        if ((*r)[m] == (*a)[hole]) (*r)[m] = nullptr;
  }
}

Nuris* NuriDifferenceIndexed(const Nuri* a, const Heiro* b, std::vector<int32_t>* lent, bool* clean, NurisBook* book,
                             int32_t place) {
  if (clean) *clean = false;
  NurisPtr q(HeiroDifferenceLarge((*a)[0], b));
  if (!q || q->count == 0 || a->count == 1) return q.release();
  int32_t holder = 0;
  std::vector<char> near = NearHoles(a, q.get(), &holder, book, place);
  const Heiro* cutHole = (*q)[0]->count == 2 ? (*(*q)[0])[1] : nullptr;
  bool plainSteps = false;
  bool besideOutline = false;  // a hole in front by note (11)
  std::vector<Fragment> fragments(size_t(q->count));
  for (int32_t k = 0; k < q->count; ++k) fragments[size_t(k)].reach = ReachOf((*q)[k]);
  // Note (10): where the outline changed.
  const bool aClean = book && (*book)[place].clean;
  const MinMaxRect changed = Grown(b->box, kUnionReach + 2 * kClearReach);
  for (int32_t hi = 1; hi < a->count; ++hi) {
    const Heiro* h = (*a)[hi];
    MinMaxRect reach = Grown(h->box, kUnionReach);
    for (int32_t k = 0; k < q->count;) {
      Fragment& p = fragments[size_t(k)];
      if (!BoxesMeet(reach, p.reach)) {
        ++k;
        continue;
      }
      // After a plain step the fragment's holes are tested one by one.
      bool apart = !near[size_t(hi)] && (!p.plainOnly || !NearAHoleOf(p, (*q)[k], h));
      const bool far = apart && aClean && q->count == 1 && !p.plainOnly && !BoxesMeet(h->box, changed);
      if (apart && !far && !p.rows) p.rows = std::make_shared<ContourRows>((*(*q)[k])[0]);
      bool inFront = apart && (far ? FirstVertexOutside((*(*q)[k])[0], h) : ClearInside(*p.rows, h));
      // Note (11).
      if (!inFront && apart && hi != holder) {
        if (!p.rows) p.rows = std::make_shared<ContourRows>((*(*q)[k])[0]);
        inFront = LeftBeside(*p.rows, h);
        besideOutline = besideOutline || inFront;
      }
      if (inFront) {
        if (hi == holder && !p.plainOnly) {
          DropContour((*q)[k], cutHole);
          cutHole = nullptr;
        }
        p.front.push_back(hi);
        p.reach = Cover(p.reach, h->box);
        ++k;
        continue;
      }
      if (!PlaceFront(q, k, p, a, nullptr)) return nullptr;
      plainSteps = true;
      int32_t before = q->count;
      int step = SubtractHoleAt(q, k, h);
      if (step < 0) return nullptr;
      if (step == 0) {
        fragments.erase(fragments.begin() + k);
        continue;
      }
      fragments[size_t(k)] = Fragment{true, ReachOf((*q)[k]), {}, nullptr, nullptr};
      for (int32_t m = before; m < q->count; ++m)
        fragments.push_back(Fragment{true, ReachOf((*q)[m]), {}, nullptr, nullptr});
      ++k;
    }
  }
  for (int32_t k = 0; k < q->count; ++k)
    if (!PlaceFront(q, k, fragments[size_t(k)], a, lent)) {
      if (lent) NurisUnlend(q.get(), a, *lent);
      return nullptr;
    }
  // A hole beside the outline is not clear inside it: as after the plain
  // step the region is not known clean.
  if (clean) *clean = q->count == 1 && !plainSteps && !besideOutline && Clean((*q)[0], near, cutHole, fragments[0]);
  return q.release();
}
