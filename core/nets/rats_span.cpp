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
//     could equal or beat bestD. Rings are searched until that holds, and a
//     cell of a ring whose nearest place lies that far is passed over.
// (3) Within a join pass every group is wholly walked or wholly untouched: a
//     walk marks its whole group (earlier members were marked when their own
//     walk ran), and a join marks the group it joins. So a pass walks the
//     untouched groups in the order of their first point, each walk taking
//     the whole group. A walked group was thus not joined before its walk:
//     it is the set it was when the pass began, so membership is read from
//     the sets taken at the start of the pass.
#include "core/nets/rats_span.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"

namespace {

constexpr size_t kFastFrom = 48;  // below this many points the literal way is faster

int32_t Dist(const SpanPoint& a, const SpanPoint& b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }
// The same rounded distance computed in line, so that the square roots of
// a loop overlap; the literal way keeps the call it is checked against.
int32_t DistInLine(const SpanPoint& a, const SpanPoint& b) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  return dtol(std::sqrt(dx * dx + dy * dy));
}
int64_t AbsDx(const SpanPoint& a, const SpanPoint& b) { return std::llabs(int64_t(a.x) - b.x); }

// The squared distance, as the rounded distance squares it; a pair whose
// squared distance exceeds (d + 1)^2 has a rounded distance above d (note
// 2), so the square root can be skipped.
double Dist2(const SpanPoint& a, const SpanPoint& b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
  return dx * dx + dy * dy;
}
double Limit(int32_t d) { return (double(d) + 1) * (double(d) + 1); }

// A pair's rounded distance and |dx| in one word that orders as the two
// compared field by field (the distance is at least 0, |dx| below 2^32).
uint64_t PairKey(int32_t d, int64_t adx) { return (uint64_t(uint32_t(d)) << 32) | uint64_t(adx); }
int32_t KeyDist(uint64_t key) { return int32_t(key >> 32); }

// ---- the literal procedure -------------------------------------------------

// The best of a comparison: its rounded distance, |dx| and x; candidates are
// compared field by field and replace it only when smaller.
struct Best {
  int32_t d = -1;
  int64_t adx = 0;
  int32_t x = 0;
  double limit = 0;  // Limit(d)
  // Whether (d2, a, b) beats the best: a and b are the pair, x the compared x.
  bool Beaten(double d2, const SpanPoint& a, const SpanPoint& b, int32_t x2) {
    if (d >= 0 && d2 > limit) return false;
    const int32_t dc = Dist(a, b);
    const int64_t ac = AbsDx(a, b);
    if (d >= 0 && (dc != d ? dc > d : (ac != adx ? ac > adx : x2 >= x))) return false;
    d = dc, adx = ac, x = x2, limit = Limit(dc);
    return true;
  }
};

void Assign(std::vector<int32_t>& groups, int32_t& nextGroup, size_t i, size_t b) {
  if (groups[b] == 0) groups[i] = groups[b] = nextGroup++;
  else groups[i] = groups[b];
}

// The nearest phase of the literal procedure: offer(i, j, best) compares
// pair (i, j) with the best of point i's walk and says whether it beat it.
template <typename BestOf, typename Offer>
void NearestWalk(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, int32_t& nextGroup,
                 std::vector<SpanEdge>& edges, Offer offer) {
  const size_t n = pts.size();
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    if (groups[i] != 0) continue;
    size_t b = n;
    BestOf best;
    for (size_t j = 0; j < n; ++j)
      if (j != i && offer(i, j, best)) b = j;
    Assign(groups, nextGroup, i, b);
    edges.push_back({int32_t(i), int32_t(b)});
  }
}

// The join passes of the literal procedure: offer(j, c, best) compares the
// pairs of walked point j with the points outside group c with the best of
// the group's walk, in index order, and gives the last point that beat it
// (the point count when none did).
template <typename BestOf, typename Offer>
void JoinWalk(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, std::vector<SpanEdge>& edges,
              Offer offer) {
  const size_t n = pts.size();
  std::vector<char> flag(n);
  while (std::any_of(groups.begin(), groups.end(), [](int32_t g) { return g != 1; })) {
    std::fill(flag.begin(), flag.end(), 0);
    bool joined = false;
    for (size_t i = 0; i < n; ++i) {
      if (flag[i]) continue;
      const int32_t c = groups[i];
      size_t bj = n, bm = n;
      BestOf best;
      for (size_t j = i; j < n; ++j) {
        if (flag[j] || groups[j] != c) continue;
        flag[j] = 1;
        if (const size_t m = offer(j, c, best); m != n) bj = j, bm = m;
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

// ---- the grid of the fast way ---------------------------------------------

// A point as the grid keeps it: its place and its index, the points of a
// cell next to each other.
struct CellPoint {
  int32_t x, y, i;
};

double Dist2(const SpanPoint& a, const CellPoint& b) { return Dist2(a, SpanPoint{b.x, b.y}); }

struct Grid {
  int64_t minX = 0, minY = 0, cell = 1;
  int32_t nx = 1, ny = 1;
  std::vector<int32_t> start;  // CSR: points of cell c are at[start[c] .. start[c+1])
  std::vector<CellPoint> at;
  std::vector<std::array<int32_t, 4>> box;  // the points' bounds in a cell: x0, y0, x1, y1
  std::vector<int32_t> cellOf;              // each point's cell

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
    const size_t cells = size_t(nx) * size_t(ny);
    start.assign(cells + 1, 0);
    box.assign(cells, {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN});
    cellOf.resize(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
      const SpanPoint& q = p[i];
      const size_t c = size_t((q.y - minY) / cell) * size_t(nx) + size_t((q.x - minX) / cell);
      cellOf[i] = int32_t(c);
      ++start[c + 1];
      box[c] = {std::min(box[c][0], q.x), std::min(box[c][1], q.y), std::max(box[c][2], q.x), std::max(box[c][3], q.y)};
    }
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    at.resize(p.size());
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < p.size(); ++i) at[size_t(fill[size_t(cellOf[i])]++)] = {p[i].x, p[i].y, int32_t(i)};
  }
  size_t Cells() const { return box.size(); }
  bool Empty(size_t c) const { return start[c] == start[c + 1]; }
  template <typename Each>
  void ForEachIn(size_t c, Each each) const {
    for (int32_t k = start[c]; k < start[c + 1]; ++k) each(at[size_t(k)]);
  }

  // The squared distance between the bounds of cells a and b.
  double BoxDist2(size_t a, size_t b) const {
    const std::array<int32_t, 4>&p = box[a], &q = box[b];
    const double dx = std::max({0.0, double(q[0]) - p[2], double(p[0]) - q[2]});
    const double dy = std::max({0.0, double(q[1]) - p[3], double(p[1]) - q[3]});
    return dx * dx + dy * dy;
  }

  // Calls visit(b) for the cells b in rings around cell a, nearest rings
  // first, passing over empty cells, those skip(b) names and those whose
  // bounds lie beyond the squared distance limit() from a's, until no cell
  // further out can hold a point within it (infinite while nothing is
  // found: a point of a ring r + 1 cell is at least r cells from any of a).
  template <typename Visit, typename Limit, typename Skip>
  void Search(size_t a, Visit visit, Limit limit, Skip skip) const {
    const int32_t cx = int32_t(a % size_t(nx)), cy = int32_t(a / size_t(nx));
    auto cellAt = [&](int32_t x, int32_t y) {
      if (x < 0 || y < 0 || x >= nx || y >= ny) return;
      const size_t b = size_t(y) * size_t(nx) + size_t(x);
      if (!Empty(b) && !skip(b) && BoxDist2(a, b) <= limit()) visit(b);
    };
    for (int32_t r = 0;; ++r) {
      if (cx - r < 0 && cy - r < 0 && cx + r >= nx && cy + r >= ny) return;
      if (r == 0) {
        cellAt(cx, cy);
      } else {
        for (int32_t x = cx - r; x <= cx + r; ++x) cellAt(x, cy - r), cellAt(x, cy + r);
        for (int32_t y = cy - r + 1; y <= cy + r - 1; ++y) cellAt(cx - r, y), cellAt(cx + r, y);
      }
      const double reach = double(r) * double(cell);
      if (reach * reach > limit()) return;
    }
  }
};

// The best pair found so far, compared by (rounded distance, |dx|, x, j, m):
// smaller wins. limit is the squared distance beyond which no pair can win.
struct Candidate {
  bool set = false;
  uint64_t key = 0;
  int32_t x = 0, j = 0, m = 0;
  double limit = std::numeric_limits<double>::infinity();
  // Offers pair (j2, m2) at squared distance d2 with x the compared x.
  void Offer(const SpanPoint& a, const SpanPoint& b, double d2, int32_t x2, int32_t j2, int32_t m2) {
    if (d2 > limit) return;
    const uint64_t k = PairKey(DistInLine(a, b), AbsDx(a, b));
    if (set && std::tie(k, x2, j2, m2) >= std::tie(key, x, j, m)) return;
    set = true, key = k, x = x2, j = j2, m = m2, limit = Limit(KeyDist(k));
  }
};

// ---- the pair table of small sets -----------------------------------------

// Every pair's key (rounded distance, |dx|), computed once for both phases
// and all join passes, which then compare words as the literal procedure
// compares its fields (note 1).
struct PairTable {
  size_t n;
  std::vector<uint64_t> key;  // row-major, n x n
  explicit PairTable(const std::vector<SpanPoint>& p) : n(p.size()), key(n * n, 0) {
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j)
        key[i * n + j] = key[j * n + i] = PairKey(DistInLine(p[i], p[j]), AbsDx(p[i], p[j]));
  }
  const uint64_t* Row(size_t i) const { return key.data() + i * n; }
};

// The best of a table walk: replaced only by a strictly smaller (key, x).
struct TableBest {
  bool set = false;
  uint64_t key = 0;
  int32_t x = 0;
  bool Beaten(uint64_t k, int32_t x2) {
    if (set && (k != key ? k > key : x2 >= x)) return false;
    set = true, key = k, x = x2;
    return true;
  }
};

void NearestByTable(const PairTable& t, const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups,
                    int32_t& nextGroup, std::vector<SpanEdge>& edges) {
  NearestWalk<TableBest>(pts, groups, nextGroup, edges,
                         [&](size_t i, size_t j, TableBest& best) { return best.Beaten(t.Row(i)[j], pts[j].x); });
}

void JoinByTable(const PairTable& t, const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups,
                 std::vector<SpanEdge>& edges) {
  const size_t n = pts.size();
  JoinWalk<TableBest>(pts, groups, edges, [&](size_t j, int32_t c, TableBest& best) {
    // The row's first smallest key outside the group: no other pair of the
    // row can beat the best where that one does not (x is the row's).
    const uint64_t* row = t.Row(j);
    size_t rm = n;
    for (size_t m = 0; m < n; ++m)
      if (groups[m] != c && (rm == n || row[m] < row[rm])) rm = m;
    return rm != n && best.Beaten(row[rm], pts[j].x) ? rm : n;
  });
}

// ---- union-find over groups of the fast join ------------------------------

struct Groups {
  std::vector<int32_t> parent, label, size;
  std::vector<int32_t> head, tail, next;  // member lists of the sets (at their roots)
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
  NearestWalk<Best>(pts, groups, nextGroup, edges, [&](size_t i, size_t j, Best& best) {
    return best.Beaten(Dist2(pts[i], pts[j]), pts[i], pts[j], pts[j].x);
  });
}

void RatsSpanNearestFast(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, int32_t& nextGroup,
                         std::vector<SpanEdge>& edges) {
  const size_t n = pts.size();
  if (n < 2) return;
  const Grid grid(pts);
  for (size_t i = 0; i < n; ++i) {
    if (groups[i] != 0) continue;
    const SpanPoint& q = pts[i];
    Candidate best;
    grid.Search(
        size_t(grid.cellOf[i]),
        [&](size_t cell) {
          grid.ForEachIn(cell, [&](const CellPoint& o) {
            if (size_t(o.i) != i) best.Offer(q, {o.x, o.y}, Dist2(q, o), o.x, o.i, 0);
          });
        },
        [&] { return best.limit; }, [](size_t) { return false; });
    const size_t b = size_t(best.j);
    Assign(groups, nextGroup, i, b);
    edges.push_back({int32_t(i), int32_t(b)});
  }
}

void RatsSpanJoinLiteral(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups,
                         std::vector<SpanEdge>& edges) {
  const size_t n = pts.size();
  JoinWalk<Best>(pts, groups, edges, [&](size_t j, int32_t c, Best& best) {
    size_t b = n;
    for (size_t m = 0; m < n; ++m)
      if (groups[m] != c && best.Beaten(Dist2(pts[j], pts[m]), pts[j], pts[m], pts[j].x)) b = m;
    return b;
  });
}

void RatsSpanJoinFast(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, std::vector<SpanEdge>& edges) {
  const int32_t n = int32_t(pts.size());
  if (n < 2) return;
  // One set per group number; a set's label is its group number.
  Groups g;
  g.parent.resize(size_t(n)), g.label.assign(size_t(n), 0), g.size.assign(size_t(n), 0);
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
  // Each point's set when the pass began, and whether that set was walked
  // or joined in the pass (note 3: a walked group is still its set then);
  // the set of a cell's points when they all share one, else -1.
  std::vector<int32_t> side(static_cast<size_t>(n));
  std::vector<char> done(static_cast<size_t>(n));
  std::vector<int32_t> cellSide(grid.Cells());
  std::vector<int32_t> walkCells, stamped(grid.Cells(), 0);
  int32_t stamp = 0;
  while (sets > 1) {
    for (int32_t i = 0; i < n; ++i) side[size_t(i)] = g.Find(i);
    for (size_t cell = 0; cell < cellSide.size(); ++cell) {
      int32_t one = grid.Empty(cell) ? -1 : side[size_t(grid.at[size_t(grid.start[cell])].i)];
      grid.ForEachIn(cell, [&](const CellPoint& p) { one = side[size_t(p.i)] == one ? one : -1; });
      cellSide[cell] = one;
    }
    std::fill(done.begin(), done.end(), 0);
    bool joined = false;
    for (int32_t i = 0; i < n && sets > 1; ++i) {
      const int32_t c = side[size_t(i)];
      if (done[size_t(c)]) continue;
      done[size_t(c)] = 1;
      // Search from the smaller side: the group's points, or all the others.
      const bool fromGroup = g.size[size_t(c)] * 2 <= n;
      // The cells holding points to search from: the group's, or the others'.
      // Every pair of a cell of them and a cell in reach is compared.
      ++stamp;
      walkCells.clear();
      if (fromGroup) {
        for (int32_t k = g.head[size_t(c)]; k >= 0; k = g.next[size_t(k)])
          if (int32_t& s = stamped[size_t(grid.cellOf[size_t(k)])]; s != stamp) s = stamp, walkCells.push_back(grid.cellOf[size_t(k)]);
      } else {
        for (size_t cell = 0; cell < grid.Cells(); ++cell)
          if (!grid.Empty(cell) && cellSide[cell] != c) walkCells.push_back(int32_t(cell));
      }
      const auto walker = [&](int32_t i2) { return (side[size_t(i2)] == c) == fromGroup; };
      Candidate best;
      for (int32_t from : walkCells)
        grid.Search(
            size_t(from),
            [&](size_t to) {
              grid.ForEachIn(size_t(from), [&](const CellPoint& q) {
                if (!walker(q.i)) return;
                const SpanPoint at{q.x, q.y};
                grid.ForEachIn(to, [&](const CellPoint& o) {
                  if (walker(o.i)) return;
                  const double d2 = Dist2(at, o);
                  if (fromGroup) best.Offer(at, {o.x, o.y}, d2, q.x, q.i, o.i);
                  else best.Offer({o.x, o.y}, at, d2, o.x, o.i, q.i);
                });
              });
            },
            [&] { return best.limit; },
            // A cell wholly of the walkers' side holds nothing to pair with.
            [&](size_t cell) { return cellSide[cell] >= 0 && walker(grid.at[size_t(grid.start[cell])].i); });
      if (!best.set) continue;
      const int32_t bj = best.j, bm = best.m;
      edges.push_back({bj, bm});
      joined = true;
      done[size_t(side[size_t(bm)])] = 1;
      const int32_t other = g.Find(bm);
      const int32_t lo = std::min(g.label[size_t(c)], g.label[size_t(other)]);
      const int32_t big = g.size[size_t(c)] >= g.size[size_t(other)] ? c : other;
      const int32_t small = big == c ? other : c;
      g.parent[size_t(small)] = big;
      g.size[size_t(big)] += g.size[size_t(small)];
      g.next[size_t(g.tail[size_t(big)])] = g.head[size_t(small)];
      g.tail[size_t(big)] = g.tail[size_t(small)];
      g.label[size_t(big)] = lo;
      --sets;
    }
    if (!joined) break;
  }
  for (int32_t i = 0; i < n; ++i) groups[size_t(i)] = g.label[size_t(g.Find(i))];
}

void RatsSpanNearestTable(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, int32_t& nextGroup,
                          std::vector<SpanEdge>& edges) {
  if (pts.size() >= 2) NearestByTable(PairTable(pts), pts, groups, nextGroup, edges);
}

void RatsSpanJoinTable(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, std::vector<SpanEdge>& edges) {
  JoinByTable(PairTable(pts), pts, groups, edges);
}

void RatsSpanNearest(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, int32_t& nextGroup,
                     std::vector<SpanEdge>& edges) {
  if (pts.size() < kFastFrom) RatsSpanNearestTable(pts, groups, nextGroup, edges);
  else RatsSpanNearestFast(pts, groups, nextGroup, edges);
}

void RatsSpanJoin(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, std::vector<SpanEdge>& edges) {
  if (pts.size() < kFastFrom) RatsSpanJoinTable(pts, groups, edges);
  else RatsSpanJoinFast(pts, groups, edges);
}

std::vector<SpanEdge> RatsSpanningConnection(const std::vector<SpanPoint>& pts) {
  std::vector<SpanEdge> edges;
  if (pts.size() < 2) return edges;
  edges.reserve(pts.size() - 1);
  std::vector<int32_t> groups(pts.size(), 0);
  int32_t next = 1;
  if (pts.size() < kFastFrom) {
    // One table for both phases.
    const PairTable table(pts);
    NearestByTable(table, pts, groups, next, edges);
    if (next - 1 > 1) JoinByTable(table, pts, groups, edges);
    return edges;
  }
  RatsSpanNearestFast(pts, groups, next, edges);
  if (next - 1 > 1) RatsSpanJoinFast(pts, groups, edges);
  return edges;
}
