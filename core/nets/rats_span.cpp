// The spanning connection of points (see rats_span.h).
//
// NOTES ON THE DESIGN
// (1) Both phases pick the minimum of a key compared field by field: in the
//     nearest phase (d, |dx|, x of the other point, its index); in a join walk
//     (d, |dx|, x of the walked group's point, its index, the other index).
//     The literal procedure replaces its best only on a strictly smaller
//     (d, |dx|, x) and examines pairs in index order, so the first examined of
//     equal keys is the lowest indices: the same minimum.
// (2) The rounded distance never falls as the true distance grows, so a cell
//     ring whose points all lie more than bestD + 1 away holds no pair that
//     could equal or beat bestD. Rings are searched until that holds.
// (3) Within a join pass every group is wholly walked or wholly untouched: a
//     walk marks its whole group (earlier members were marked when their own
//     walk ran), and a join marks the group it joins. So a pass walks the
//     untouched groups in the order of their first point, each walk taking
//     the whole group.
#include "core/nets/rats_span.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "core/base/geometry/distance.h"

namespace {

constexpr size_t kFastFrom = 48;  // below this many points the literal way is faster

int32_t Dist(const SpanPoint& a, const SpanPoint& b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }
int64_t AbsDx(const SpanPoint& a, const SpanPoint& b) { return std::llabs(int64_t(a.x) - b.x); }

// The squared distance; a pair whose squared distance exceeds (d + 1)^2 has
// a rounded distance above d (note 2), so the square root can be skipped.
int64_t Dist2(const SpanPoint& a, const SpanPoint& b) {
  const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
  return dx * dx + dy * dy;
}
bool BeyondRounded(int64_t d2, int32_t d) { return double(d2) > (double(d) + 1) * (double(d) + 1); }

// ---- the literal procedure -------------------------------------------------

// The best of a comparison: its rounded distance, |dx| and x; candidates are
// compared field by field and replace it only when smaller.
struct Best {
  int32_t d = -1;
  int64_t adx = 0;
  int32_t x = 0;
  // Whether (d2, a, b) beats the best: a and b are the pair, x the compared x.
  bool Beaten(int64_t d2, const SpanPoint& a, const SpanPoint& b, int32_t x2) {
    if (d >= 0 && BeyondRounded(d2, d)) return false;
    const int32_t dc = Dist(a, b);
    const int64_t ac = AbsDx(a, b);
    if (d >= 0 && (dc != d ? dc > d : (ac != adx ? ac > adx : x2 >= x))) return false;
    d = dc, adx = ac, x = x2;
    return true;
  }
};

void Assign(std::vector<int32_t>& groups, int32_t& nextGroup, size_t i, size_t b) {
  if (groups[b] == 0) groups[i] = groups[b] = nextGroup++;
  else groups[i] = groups[b];
}

// ---- the grid of the fast way ---------------------------------------------

struct Grid {
  int64_t minX = 0, minY = 0, cell = 1;
  int32_t nx = 1, ny = 1;
  std::vector<int32_t> start;  // CSR: points of cell c are order[start[c] .. start[c+1])
  std::vector<int32_t> order;

  explicit Grid(const std::vector<SpanPoint>& p) {
    int64_t maxX = p[0].x, maxY = p[0].y;
    minX = maxX, minY = maxY;
    for (const SpanPoint& q : p) {
      minX = std::min<int64_t>(minX, q.x), maxX = std::max<int64_t>(maxX, q.x);
      minY = std::min<int64_t>(minY, q.y), maxY = std::max<int64_t>(maxY, q.y);
    }
    const double w = double(maxX - minX) + 1, h = double(maxY - minY) + 1;
    const double n = double(p.size());
    cell = std::max<int64_t>(1, int64_t(std::ceil(std::sqrt(w * h * 2.0 / n))));
    while (true) {
      nx = int32_t((maxX - minX) / cell + 1), ny = int32_t((maxY - minY) / cell + 1);
      if (double(nx) * ny <= 4.0 * n + 16) break;
      cell *= 2;
    }
    start.assign(size_t(nx) * ny + 1, 0);
    for (const SpanPoint& q : p) ++start[CellOf(q) + 1];
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    order.resize(p.size());
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < p.size(); ++i) order[size_t(fill[CellOf(p[i])]++)] = int32_t(i);
  }
  int32_t Cx(const SpanPoint& q) const { return int32_t((q.x - minX) / cell); }
  int32_t Cy(const SpanPoint& q) const { return int32_t((q.y - minY) / cell); }
  size_t CellOf(const SpanPoint& q) const { return size_t(Cy(q)) * size_t(nx) + size_t(Cx(q)); }

  // Calls visit(index) for the points of ring r around q's cell; false when
  // the ring lies wholly outside the grid.
  template <typename Visit>
  bool Ring(const SpanPoint& q, int32_t r, Visit visit) const {
    const int32_t cx = Cx(q), cy = Cy(q);
    if (cx - r < 0 && cy - r < 0 && cx + r >= nx && cy + r >= ny) return false;
    auto cellAt = [&](int32_t x, int32_t y) {
      if (x < 0 || y < 0 || x >= nx || y >= ny) return;
      const size_t c = size_t(y) * size_t(nx) + size_t(x);
      for (int32_t k = start[c]; k < start[c + 1]; ++k) visit(order[size_t(k)]);
    };
    if (r == 0) {
      cellAt(cx, cy);
      return true;
    }
    for (int32_t x = cx - r; x <= cx + r; ++x) cellAt(x, cy - r), cellAt(x, cy + r);
    for (int32_t y = cy - r + 1; y <= cy + r - 1; ++y) cellAt(cx - r, y), cellAt(cx + r, y);
    return true;
  }

  // Rings around q until no point further out can have a rounded distance
  // of bound() or less; bound() < 0 means nothing found yet.
  template <typename Visit, typename Bound>
  void Search(const SpanPoint& q, Visit visit, Bound bound) const {
    for (int32_t r = 0;; ++r) {
      if (!Ring(q, r, visit)) return;
      const int64_t b = bound();
      if (b >= 0 && double(r) * double(cell) > double(b) + 1) return;
    }
  }
};

// The key of a candidate pair: smaller wins.
using Key = std::tuple<int32_t, int64_t, int32_t, int32_t, int32_t>;

// ---- union-find over groups of the fast join ------------------------------

struct Groups {
  std::vector<int32_t> parent, label, size;
  std::vector<int32_t> head, tail, next;  // member lists of the sets (at their roots)
  std::vector<char> done;
  int32_t Find(int32_t i) {
    while (parent[size_t(i)] != i) {
      parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
      i = parent[size_t(i)];
    }
    return i;
  }
};

}  // namespace

void RatsSpanNearestLiteral(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, int32_t& nextGroup,
                            std::vector<SpanEdge>& edges) {
  const size_t n = pts.size();
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    if (groups[i] != 0) continue;
    size_t b = n;
    Best best;
    for (size_t j = 0; j < n; ++j)
      if (j != i && best.Beaten(Dist2(pts[i], pts[j]), pts[i], pts[j], pts[j].x)) b = j;
    Assign(groups, nextGroup, i, b);
    edges.push_back({int32_t(i), int32_t(b)});
  }
}

void RatsSpanNearestFast(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, int32_t& nextGroup,
                         std::vector<SpanEdge>& edges) {
  const size_t n = pts.size();
  if (n < 2) return;
  const Grid grid(pts);
  for (size_t i = 0; i < n; ++i) {
    if (groups[i] != 0) continue;
    const SpanPoint& q = pts[i];
    Key best{-1, 0, 0, 0, 0};
    grid.Search(
        q,
        [&](int32_t j) {
          if (size_t(j) == i) return;
          if (std::get<0>(best) >= 0 && BeyondRounded(Dist2(q, pts[size_t(j)]), std::get<0>(best))) return;
          const Key k{Dist(q, pts[size_t(j)]), AbsDx(q, pts[size_t(j)]), pts[size_t(j)].x, j, 0};
          if (std::get<0>(best) < 0 || k < best) best = k;
        },
        [&] { return int64_t(std::get<0>(best)); });
    const size_t b = size_t(std::get<3>(best));
    Assign(groups, nextGroup, i, b);
    edges.push_back({int32_t(i), int32_t(b)});
  }
}

void RatsSpanJoinLiteral(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups,
                         std::vector<SpanEdge>& edges) {
  const size_t n = pts.size();
  std::vector<char> flag(n);
  while (std::any_of(groups.begin(), groups.end(), [](int32_t g) { return g != 1; })) {
    std::fill(flag.begin(), flag.end(), 0);
    bool joined = false;
    for (size_t i = 0; i < n; ++i) {
      if (flag[i]) continue;
      const int32_t c = groups[i];
      size_t bj = n, bm = n;
      Best best;
      for (size_t j = i; j < n; ++j) {
        if (flag[j] || groups[j] != c) continue;
        flag[j] = 1;
        for (size_t m = 0; m < n; ++m)
          if (groups[m] != groups[j] && best.Beaten(Dist2(pts[j], pts[m]), pts[j], pts[m], pts[j].x)) bj = j, bm = m;
      }
      if (bj == n) continue;
      edges.push_back({int32_t(bj), int32_t(bm)});
      joined = true;
      const int32_t lo = std::min(groups[bj], groups[bm]), hi = std::max(groups[bj], groups[bm]);
      for (size_t e = 0; e < n; ++e)
        if (groups[e] == hi) groups[e] = lo, flag[e] = 1;
    }
    if (!joined) break;  // groups not numbered from 1: nothing more to join
  }
}

void RatsSpanJoinFast(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, std::vector<SpanEdge>& edges) {
  const int32_t n = int32_t(pts.size());
  if (n < 2) return;
  // One set per group number; a set's label is its group number.
  Groups g;
  g.parent.resize(size_t(n)), g.label.assign(size_t(n), 0), g.size.assign(size_t(n), 0), g.done.assign(size_t(n), 0);
  g.head.assign(size_t(n), -1), g.tail.assign(size_t(n), -1), g.next.assign(size_t(n), -1);
  std::vector<int32_t> rootOfLabel;
  int32_t sets = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t l = groups[size_t(i)];
    if (l >= int32_t(rootOfLabel.size())) rootOfLabel.resize(size_t(l) + 1, -1);
    int32_t& root = rootOfLabel[size_t(l < 0 ? 0 : l)];
    if (root < 0) root = i, g.label[size_t(i)] = l, ++sets;
    g.parent[size_t(i)] = root;
    ++g.size[size_t(root)];
    if (g.head[size_t(root)] < 0) g.head[size_t(root)] = i;
    else g.next[size_t(g.tail[size_t(root)])] = i;
    g.tail[size_t(root)] = i;
  }
  const Grid grid(pts);
  std::vector<int32_t> members;
  while (sets > 1) {
    std::fill(g.done.begin(), g.done.end(), 0);
    bool joined = false;
    for (int32_t i = 0; i < n && sets > 1; ++i) {
      const int32_t c = g.Find(i);
      if (g.done[size_t(c)]) continue;
      g.done[size_t(c)] = 1;
      // Search from the smaller side: the group's points, or all the others.
      const bool fromGroup = g.size[size_t(c)] * 2 <= n;
      members.clear();
      if (fromGroup)
        for (int32_t k = g.head[size_t(c)]; k >= 0; k = g.next[size_t(k)]) members.push_back(k);
      else
        for (int32_t k = 0; k < n; ++k)
          if (g.Find(k) != c) members.push_back(k);
      Key best{-1, 0, 0, 0, 0};
      for (int32_t q : members) {
        const SpanPoint& at = pts[size_t(q)];
        grid.Search(
            at,
            [&](int32_t o) {
              if ((g.Find(o) == c) == fromGroup) return;
              const int32_t j = fromGroup ? q : o, m = fromGroup ? o : q;
              if (std::get<0>(best) >= 0 && BeyondRounded(Dist2(at, pts[size_t(o)]), std::get<0>(best))) return;
              const Key k{Dist(pts[size_t(j)], pts[size_t(m)]), AbsDx(pts[size_t(j)], pts[size_t(m)]),
                          pts[size_t(j)].x, j, m};
              if (std::get<0>(best) < 0 || k < best) best = k;
            },
            [&] { return int64_t(std::get<0>(best)); });
      }
      if (std::get<0>(best) < 0) continue;
      const int32_t bj = std::get<3>(best), bm = std::get<4>(best);
      edges.push_back({bj, bm});
      joined = true;
      const int32_t other = g.Find(bm);
      const int32_t lo = std::min(g.label[size_t(c)], g.label[size_t(other)]);
      const int32_t big = g.size[size_t(c)] >= g.size[size_t(other)] ? c : other;
      const int32_t small = big == c ? other : c;
      g.parent[size_t(small)] = big;
      g.size[size_t(big)] += g.size[size_t(small)];
      g.next[size_t(g.tail[size_t(big)])] = g.head[size_t(small)];
      g.tail[size_t(big)] = g.tail[size_t(small)];
      g.label[size_t(big)] = lo;
      g.done[size_t(big)] = 1;
      --sets;
    }
    if (!joined) break;
  }
  for (int32_t i = 0; i < n; ++i) groups[size_t(i)] = g.label[size_t(g.Find(i))];
}

void RatsSpanNearest(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, int32_t& nextGroup,
                     std::vector<SpanEdge>& edges) {
  if (pts.size() < kFastFrom) RatsSpanNearestLiteral(pts, groups, nextGroup, edges);
  else RatsSpanNearestFast(pts, groups, nextGroup, edges);
}

void RatsSpanJoin(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, std::vector<SpanEdge>& edges) {
  if (pts.size() < kFastFrom) RatsSpanJoinLiteral(pts, groups, edges);
  else RatsSpanJoinFast(pts, groups, edges);
}

std::vector<SpanEdge> RatsSpanningConnection(const std::vector<SpanPoint>& pts) {
  std::vector<SpanEdge> edges;
  if (pts.size() < 2) return edges;
  std::vector<int32_t> groups(pts.size(), 0);
  int32_t next = 1;
  RatsSpanNearest(pts, groups, next, edges);
  if (next - 1 > 1) RatsSpanJoin(pts, groups, edges);
  return edges;
}
