// The region difference of the indexed path (see nuri_bool_internal.h).
//
// NOTES ON THE DESIGN
//
// (1) The plain steps cut every hole of A out of every piece of A's outline
//     in turn, copying the piece each time. A hole that lies beyond the
//     union's quick-test reach of a piece leaves it as it was; a hole clear
//     inside a piece's outline, out of reach of every other hole, lands in
//     front of the piece's holes. Only those two outcomes are taken without
//     the cut; every other hole is cut by the plain step, in order.
// (2) "Clear inside" is decided as the plain step would decide it: no edge
//     of the outline within reach of any crossing tolerance of the hole, a
//     first outline vertex outside the hole's box, and the hole's first
//     vertex inside the outline by the engine's own inside test.
// (3) Holes put in front wait in a list per piece and are placed, newest
//     first, before any plain step touches that piece.
#include <algorithm>
#include <vector>

#include "core/void/edge_cross.h"
#include "core/void/heiro_bool.h"
#include "core/void/nuri_bool_internal.h"

namespace {

constexpr int32_t kUnionReach = 5005;
constexpr int32_t kCrossReach = 2048;  // twice the slack of arcs of one circle

MinMaxRect Grown(const MinMaxRect& b, int32_t d) {
  return MinMaxRect{b.minx - d, b.miny - d, b.maxx + d, b.maxy + d};
}

bool BoxesMeet(const MinMaxRect& a, const MinMaxRect& b) {
  return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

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

// Whether the plain step would find the hole apart from the outline and
// inside it.
bool ClearInside(const Heiro* out, const Heiro* h) {
  for (int32_t i = 0; i < out->count; ++i)
    if (BoxesMeet(Grown((*out)[i].edgeBox, kCrossReach), h->box)) return false;
  const MinMaxRect near = Grown(h->box, 5);
  const HeiroVertex& v = (*out)[0];
  if (v.x >= near.minx && v.x <= near.maxx && v.y >= near.miny && v.y <= near.maxy) return false;
  return HeiroPointInside((*h)[0].x, (*h)[0].y, out) == 1;
}

struct Piece {
  bool plainOnly = false;  // a plain step has made holes no index knows
  MinMaxRect reach;
  std::vector<const Heiro*> front;  // holes waiting to go in front, oldest first
};

// Puts the waiting holes in front of the piece's holes, newest first.
bool PlaceFront(NurisPtr& q, int32_t k, Piece& p) {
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
  std::vector<Piece> pieces(size_t(q->count));
  for (int32_t k = 0; k < q->count; ++k) pieces[size_t(k)].reach = ReachOf((*q)[k]);
  for (int32_t hi = 1; hi < a->count; ++hi) {
    const Heiro* h = (*a)[hi];
    MinMaxRect reach = Grown(h->box, kUnionReach);
    for (int32_t k = 0; k < q->count;) {
      Piece& p = pieces[size_t(k)];
      if (!BoxesMeet(reach, p.reach)) {
        ++k;
        continue;
      }
      if (!p.plainOnly && !near[size_t(hi)] && ClearInside((*(*q)[k])[0], h)) {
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
        pieces.erase(pieces.begin() + k);
        continue;
      }
      pieces[size_t(k)] = Piece{true, ReachOf((*q)[k]), {}};
      for (int32_t m = before; m < q->count; ++m) pieces.push_back(Piece{true, ReachOf((*q)[m]), {}});
      ++k;
    }
  }
  for (int32_t k = 0; k < q->count; ++k)
    if (!PlaceFront(q, k, pieces[size_t(k)])) return nullptr;
  return q.release();
}
