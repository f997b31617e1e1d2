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
//     when its box stays out of the union's reach of every hole the fragment
//     holds, tested one by one, and it is clear inside the new outline.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/base/geometry/geometry_internal.h"

#include "core/void/edge_cross.h"
#include "core/void/heiro_bool.h"
#include "core/void/nuri_bool_internal.h"
#include "core/void/void_box.h"

namespace {

constexpr int32_t kUnionReach = 5005;
constexpr int32_t kCrossReach = 2048;  // twice the slack of arcs of one circle

MinMaxRect Cover(const MinMaxRect& a, const MinMaxRect& b) {
  return MinMaxRect{std::min(a.minx, b.minx), std::min(a.miny, b.miny), std::max(a.maxx, b.maxx),
                    std::max(a.maxy, b.maxy)};
}

MinMaxRect ReachOf(const Nuri* r) {
  MinMaxRect box = (*r)[0]->box;
  for (int32_t m = 1; m < r->count; ++m) box = Cover(box, (*r)[m]->box);
  return box;
}

// For each hole of A: whether another hole of A, or a hole the first cut
// made, lies within the union's quick-test reach of it.
std::vector<char> NearHoles(const Nuri* a, const Nuris* q) {
  struct Item {
    MinMaxRect box;
    int32_t hole;  // index in A, 0 for a hole of Q
  };
  std::vector<Item> items;
  for (int32_t k = 1; k < a->count; ++k) items.push_back({(*a)[k]->box, k});
  for (int32_t k = 0; k < q->count; ++k)
    for (int32_t m = 1; m < (*q)[k]->count; ++m) items.push_back({(*(*q)[k])[m]->box, 0});
  std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) { return x.box.minx < y.box.minx; });
  std::vector<char> near(size_t(a->count), 0);
  for (size_t i = 0; i < items.size(); ++i) {
    MinMaxRect reach = Grown(items[i].box, kUnionReach);
    for (size_t j = i + 1; j < items.size() && items[j].box.minx <= reach.maxx; ++j)
      if (BoxesMeet(reach, items[j].box)) near[size_t(items[i].hole)] = near[size_t(items[j].hole)] = 1;
  }
  return near;
}

// A fragment's outline by rows of y: which edges come near a box, and on which
// side of the outline a point far from it lies.
class OutlineRows {
 public:
  explicit OutlineRows(const Heiro* out) : out_(out) {
    rows_ = std::max(1, int(std::sqrt(double(out->count))));
    y0_ = out->box.miny - kCrossReach;
    rowH_ = std::max<double>(1, (double(out->box.maxy) + kCrossReach - y0_ + 1) / rows_);
    edges_.resize(size_t(rows_));
    for (int32_t i = 0; i < out->count; ++i) {
      const MinMaxRect& e = (*out)[i].edgeBox;
      for (int r = Row(e.miny - kCrossReach); r <= Row(e.maxy + kCrossReach); ++r) edges_[size_t(r)].push_back(i);
    }
  }

  const Heiro* outline() const { return out_; }

  // Whether an edge's box comes within the crossing reach of the box.
  bool NearEdge(const MinMaxRect& box) const {
    for (int r = Row(box.miny); r <= Row(box.maxy); ++r)
      for (int32_t i : edges_[size_t(r)])
        if (BoxesMeet(Grown((*out_)[i].edgeBox, kCrossReach), box)) return true;
    return false;
  }

  // 1 inside, -1 outside, 0 when a vertex or an arc's tangent lies too near
  // the ray to be sure. The ray runs right from half a unit above p, so no
  // vertex lies on it.
  int Side(FmtXY p) const {
    double yr = p.y + 0.5;
    int crossings = 0;
    for (int32_t i : edges_[size_t(Row(p.y))]) {
      const HeiroVertex& v = (*out_)[i];
      const HeiroVertex& w = (*out_)[i + 1 < out_->count ? i + 1 : 0];
      if (v.edgeBox.miny > yr || v.edgeBox.maxy < yr || v.edgeBox.maxx < p.x) continue;
      if (v.kind == kHeiroLine) {
        if ((v.y > yr) == (w.y > yr)) continue;
        double x = v.x + (yr - v.y) * (double(w.x) - v.x) / (double(w.y) - v.y);
        if (x > p.x) ++crossings;
        continue;
      }
      if (std::fabs(v.y - yr) < 2 || std::fabs(w.y - yr) < 2) return 0;
      double dy = yr - v.cy, r = v.radius;
      if (std::fabs(std::fabs(dy) - r) < 2) return 0;
      if (std::fabs(dy) > r) continue;
      const HeiroVertex& s = v.kind == kHeiroArcCcw ? v : w;
      const HeiroVertex& e = v.kind == kHeiroArcCcw ? w : v;
      bool full = v.x == w.x && v.y == w.y;
      double as = Angle(s.y - v.cy, s.x - v.cx), ae = Angle(e.y - v.cy, e.x - v.cx);
      double dx = std::sqrt(r * r - dy * dy);
      for (double x : {v.cx - dx, v.cx + dx}) {
        if (x <= p.x) continue;
        double a = Angle(dy, x - v.cx);
        if (full || (ae < as ? (a > as || a < ae) : (as <= a && a <= ae))) ++crossings;
      }
    }
    return crossings % 2 ? 1 : -1;
  }

 private:
  static double Angle(double y, double x) {
    double a = std::atan2(y, x);
    return a < 0 ? a + kGeoTwoPi : a;
  }
  int Row(double y) const { return std::clamp(int(std::floor((y - y0_) / rowH_)), 0, rows_ - 1); }

  const Heiro* out_;
  int rows_;
  double y0_, rowH_;
  std::vector<std::vector<int32_t>> edges_;
};

// Whether the plain step would find the hole apart from the outline and
// inside it.
bool ClearInside(const OutlineRows& rows, const Heiro* h) {
  const Heiro* out = rows.outline();
  if (rows.NearEdge(h->box)) return false;
  const MinMaxRect near = Grown(h->box, 5);
  const HeiroVertex& v = (*out)[0];
  if (v.x >= near.minx && v.x <= near.maxx && v.y >= near.miny && v.y <= near.maxy) return false;
  FmtXY p{(*h)[0].x, (*h)[0].y};
  int side = rows.Side(p);
  if (side == 0) side = HeiroPointInside(p.x, p.y, out);
  return side == 1;
}

struct Fragment {
  bool plainOnly = false;  // a plain step has made holes no index knows
  MinMaxRect reach;
  std::vector<const Heiro*> front;  // holes waiting to go in front, oldest first
  std::shared_ptr<OutlineRows> rows;  // made when first asked for
};

// Whether a hole of the region lies within the union's quick-test reach of
// H (the plain step would then unite them).
bool NearAHoleOf(const Nuri* r, const Heiro* h) {
  const MinMaxRect reach = Grown(h->box, kUnionReach);
  for (int32_t m = 1; m < r->count; ++m)
    if (BoxesMeet(reach, (*r)[m]->box)) return true;
  return false;
}

// Puts the waiting holes in front of the fragment's holes, newest first.
bool PlaceFront(NurisPtr& q, int32_t k, Fragment& p) {
  if (p.front.empty()) return true;
  std::vector<HeiroPtr> copies;
  for (auto it = p.front.rbegin(); it != p.front.rend(); ++it) {
    copies.emplace_back(HeiroDup(*it));
    if (!copies.back()) return false;
  }
  Nuri* r = (*q)[k];
  int32_t old = r->count;
  for (HeiroPtr& c : copies) {
    r = NuriAppend(r, c.get(), kHeiroHole);
    (*q)[k] = r;
    if (!r) return false;
    c.release();
  }
  std::rotate(&(*r)[1], &(*r)[old], &(*r)[0] + r->count);
  p.front.clear();
  return true;
}

}  // namespace

Nuris* NuriDifferenceIndexed(const Nuri* a, const Heiro* b) {
  NurisPtr q(HeiroDifference((*a)[0], b));
  if (!q || q->count == 0 || a->count == 1) return q.release();
  std::vector<char> near = NearHoles(a, q.get());
  std::vector<Fragment> fragments(size_t(q->count));
  for (int32_t k = 0; k < q->count; ++k) fragments[size_t(k)].reach = ReachOf((*q)[k]);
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
      bool apart = !near[size_t(hi)] && (!p.plainOnly || !NearAHoleOf((*q)[k], h));
      if (apart && !p.rows) p.rows = std::make_shared<OutlineRows>((*(*q)[k])[0]);
      if (apart && ClearInside(*p.rows, h)) {
        p.front.push_back(h);
        p.reach = Cover(p.reach, h->box);
        ++k;
        continue;
      }
      if (!PlaceFront(q, k, p)) return nullptr;
      int32_t before = q->count;
      int step = SubtractHoleAt(q, k, h);
      if (step < 0) return nullptr;
      if (step == 0) {
        fragments.erase(fragments.begin() + k);
        continue;
      }
      fragments[size_t(k)] = Fragment{true, ReachOf((*q)[k]), {}, nullptr};
      for (int32_t m = before; m < q->count; ++m) fragments.push_back(Fragment{true, ReachOf((*q)[m]), {}, nullptr});
      ++k;
    }
  }
  for (int32_t k = 0; k < q->count; ++k)
    if (!PlaceFront(q, k, fragments[size_t(k)])) return nullptr;
  return q.release();
}
