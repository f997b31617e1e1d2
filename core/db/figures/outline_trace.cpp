// Outline extraction from loose figure lines and arcs.
//
// NOTES ON THE DESIGN
// (1) Used marks. The trace marks the segments it has taken. Figure records
//     are never written for it (their last word is the element number the
//     member client gave): the marks are a set of this module, page records
//     keyed by {page number, record index}, array records by address.
// (2) Search order. A trace takes first segments in page order and record
//     order, and at each step the first free segment (start checked before
//     end) at the current point. FigLineFindAtPoint does that by walking the
//     level; the level trace gets the same answers from an index of end
//     points built once per trace, so a level of many lines is not walked
//     at every step of every attempt.
// (3) Attempts that cannot close. An attempt from a first segment closes only
//     by coming back to that segment's end along other segments, so a
//     segment that is a bridge of the graph of end points (no cycle holds
//     it) never closes: its attempt is skipped, with the same effect (the
//     marks cleared) as the failed attempt it would have been. Without this a
//     long open chain of lines would be walked once per segment.
// (4) Arcs run about their centre from start to end: kind 1314 with rising
//     polar angle, any other kind with falling angle. A full circle (start
//     equal to end) never takes part in a trace.
#include "core/db/figures/outline_trace.h"
#include "core/db/figures/outline_trace_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"

namespace {

int g_mode = 0;

struct Marks {
  std::unordered_set<uint64_t> pages;  // page number << 32 | record index
  std::unordered_set<const QNFigRec*> array;
};
Marks& TheMarks() {
  static Marks m;
  return m;
}
uint64_t PageKey(DAMPageNo page, int32_t index) { return uint64_t{page} << 32 | uint32_t(index); }

bool IsFullCircle(const QNFigRec& r) {
  return r.kind != kFigKindLine && r.u.ends.x1 == r.u.ends.x2 && r.u.ends.y1 == r.u.ends.y2;
}
// 0 when the start is at (x, y), else 1 when the end is, else -1.
int EndAt(const QNFigRec& r, int32_t x, int32_t y) {
  if (r.u.ends.x1 == x && r.u.ends.y1 == y) return 0;
  if (r.u.ends.x2 == x && r.u.ends.y2 == y) return 1;
  return -1;
}

// Calls fn(record, page number, index) for every record of the level's
// figure pages, in page order and record order.
template <typename Fn>
void ForEachLevelRecord(int16_t level, Fn fn) {
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 1, level); p; p = dam_NextPage(p, kKindFigLines, 1, level)) {
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i) fn(recs[i], p->pageNo, i);
  }
}

double Step(int32_t r) {
  if (g_mode != 0) return r / 2.0;
  const double c = (double(r) + r) * 3.141592653589793;
  if (r <= 50000) return c / 120;
  if (r <= 500000) return c / 180;
  return c / 360;
}

// Polar angle in degrees, 0 up to below 360.
double AngleDeg(int32_t dy, int32_t dx) {
  double a = std::atan2(double(dy), double(dx));
  if (a < 0) a += 6.283185307179588;
  return a * 180 / 3.141592653589794;
}

// Chords of a sweep of w degrees; 1 when no step can be made (radius 0).
int32_t Chords(int32_t r, double w) {
  const double s = Step(r);
  if (r <= 0 || !(s > 0)) return 1;
  return static_cast<int32_t>(std::trunc(double(r) * 6.283185307179588 * w / 360 / s)) + 1;
}

OutlinePoint At(int32_t cx, int32_t cy, int32_t r, double deg) {
  const double rad = deg * 3.141592653589794 / 180;
  return {static_cast<int32_t>(int64_t{cx} + dtol(r * std::cos(rad))),
          static_cast<int32_t>(int64_t{cy} + dtol(r * std::sin(rad)))};
}

// The division buffer: start, points 1..n at a1 -/+ i * w / n, exact end.
OutlinePoint* Divide(bool ccw, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t r,
                     double a1, double w, int32_t chords, int32_t* n, const char* caption) {
  auto* buf = static_cast<OutlinePoint*>(MemAlloc(nullptr, (size_t(std::max(chords, 1)) + 2) * sizeof(OutlinePoint), caption));
  if (!buf) {
    *n = 0;
    return nullptr;
  }
  buf[0] = {sx, sy};
  if (chords <= 1) {
    buf[1] = {ex, ey};
    *n = 1;
    return buf;
  }
  for (int32_t i = 1; i <= chords; ++i) buf[i] = At(cx, cy, r, ccw ? a1 + i * w / chords : a1 - i * w / chords);
  buf[chords + 1] = {ex, ey};
  *n = chords;
  return buf;
}

// Grows the list to hold 'points' points (at least doubling).
bool Ensure(OutlinePointList*& list, int32_t points) {
  const size_t need = sizeof(OutlinePointList) + size_t(points) * sizeof(OutlinePoint);
  const size_t have = MemSize(list);
  if (have >= need) return true;
  void* grown = MemReAlloc(nullptr, list, std::max(need, have * 2), "OutlineTrace");
  if (!grown) return false;
  list = static_cast<OutlinePointList*>(grown);
  return true;
}

}  // namespace

int OutlineModeSet(int mode) { return g_mode = mode; }
int OutlineMode() { return g_mode; }

int32_t FigLineUsedClear() {
  TheMarks().pages.clear();
  TheMarks().array.clear();
  int32_t live = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 0, 0); p; p = dam_NextPage(p, kKindFigLines, 0, 0)) {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i)
      if (!FigIsDeleted(recs[i])) ++live;
  }
  return live;
}

int FigLineMarkUsed(int16_t level, const QNFigRec* rec) {
  int marked = 0;
  ForEachLevelRecord(level, [&](QNFigRec& r, DAMPageNo page, int32_t index) {
    if (&r != rec) return;
    TheMarks().pages.insert(PageKey(page, index));
    marked = 1;
  });
  return marked;
}

void OutlineArrayMarkUsed(const QNFigRec* rec, int used) {
  if (used)
    TheMarks().array.insert(rec);
  else
    TheMarks().array.erase(rec);
}

void OutlineArrayMarksClear(const QNFigRec* array, int32_t count) {
  for (int32_t i = 0; i < count; ++i) TheMarks().array.erase(array + i);
}

QNFigRec* FigLineFindAtPoint(int32_t x, int32_t y, int* end, int16_t level) {
  QNFigRec* found = nullptr;
  const auto& marks = TheMarks().pages;
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 1, level); p && !found;
       p = dam_NextPage(p, kKindFigLines, 1, level)) {
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i) {
      const QNFigRec& r = recs[i];
      if (FigIsDeleted(r) || IsFullCircle(r) || marks.count(PageKey(p->pageNo, i))) continue;
      const int e = EndAt(r, x, y);
      if (e < 0) continue;
      if (end) *end = e;
      found = &recs[i];
      break;
    }
  }
  return found;
}

QNFigRec* OutlineSegFindNext(int32_t x, int32_t y, int* end, QNFigRec* array, int32_t count) {
  const auto& marks = TheMarks().array;
  for (int32_t i = 0; i < count; ++i) {
    const QNFigRec& r = array[i];
    if (FigIsDeleted(r) || IsFullCircle(r) || marks.count(&r)) continue;
    const int e = EndAt(r, x, y);
    if (e < 0) continue;
    if (end) *end = e;
    return &array[i];
  }
  return nullptr;
}

OutlinePoint* ArcDivide(int16_t kind, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                        int32_t radius, int32_t* n) {
  const double a1 = AngleDeg(sy - cy, sx - cx);
  double a2 = AngleDeg(ey - cy, ex - cx);
  if (a2 == 0) a2 = 360;
  const bool ccw = kind == kFigKindArcCcw;
  double w = ccw ? a2 - a1 : a1 - a2;
  if (w < 0) w += 360;
  return Divide(ccw, cx, cy, sx, sy, ex, ey, radius, a1, w, Chords(radius, w), n, "ArcDivide");
}

OutlinePoint* CircleDivide(int16_t kind, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                           int32_t radius, int32_t* n) {
  const double a1 = AngleDeg(sy - cy, sx - cx);
  return Divide(kind == kFigKindArcCcw, cx, cy, sx, sy, ex, ey, radius, a1, 360, Chords(radius, 360), n,
                "CircleDivide");
}

OutlinePointList* OutlinePointsAppend(const QNFigRec* rec, OutlinePointList* list, int32_t* count) {
  if (!rec || rec->kind == kFigKindLine) return list;
  int16_t kind = rec->kind;
  int32_t sx = rec->u.ends.x1, sy = rec->u.ends.y1, ex = rec->u.ends.x2, ey = rec->u.ends.y2;
  if (*count == 0) {
    // The first arc of a list runs from its end toward its start.
    std::swap(sx, ex);
    std::swap(sy, ey);
    kind = kind == kFigKindArcCcw ? kFigKindArcCw : kFigKindArcCcw;
  }
  int32_t n = 0;
  OutlinePoint* div = ArcDivide(kind, rec->p.centre.x, rec->p.centre.y, sx, sy, ex, ey, rec->length, &n);
  if (!div) return list;
  if (!list) {
    list = static_cast<OutlinePointList*>(
        MemAlloc(nullptr, sizeof(OutlinePointList) + size_t(*count + n) * sizeof(OutlinePoint), "OutlinePointsAppend"));
  } else if (!Ensure(list, *count + n)) {
    MemFree(nullptr, list, "OutlinePointsAppend");
    list = nullptr;
  }
  if (!list) {
    *count = 0;
    MemFree(nullptr, div, "OutlinePointsAppend");
    return nullptr;
  }
  std::memcpy(OutlinePoints(list) + *count, div, size_t(n) * sizeof(OutlinePoint));
  *count += n;
  MemFree(nullptr, div, "OutlinePointsAppend");
  return list;
}

namespace {

// The live segments of one level that a trace may take, in search order,
// with their end points as vertices of a graph. The segments touching a
// vertex are kept in one flat array (by vertex, in search order).
struct LevelSegments {
  struct Seg {
    QNFigRec* rec;
    uint64_t key;  // page and index
    int32_t v[2];  // start and end vertex
  };
  struct Touch {
    int32_t seg;
    int32_t end;
  };
  std::vector<Seg> segs;
  std::unordered_map<uint64_t, int32_t> vertexOf;
  std::vector<int32_t> first;  // touches of vertex v: [first[v], first[v + 1])
  std::vector<Touch> flat;

  static uint64_t PointKey(int32_t x, int32_t y) { return uint64_t(uint32_t(x)) << 32 | uint32_t(y); }
  int32_t Vertex(int32_t x, int32_t y) {
    return vertexOf.emplace(PointKey(x, y), int32_t(vertexOf.size())).first->second;
  }
  size_t VertexCount() const { return vertexOf.size(); }
  const Touch* TouchBegin(int32_t v) const { return flat.data() + first[size_t(v)]; }
  const Touch* TouchEnd(int32_t v) const { return flat.data() + first[size_t(v) + 1]; }

  explicit LevelSegments(int16_t level) {
    ForEachLevelRecord(level, [&](QNFigRec& r, DAMPageNo page, int32_t index) {
      if (FigIsDeleted(r) || IsFullCircle(r)) return;
      const int32_t a = Vertex(r.u.ends.x1, r.u.ends.y1), b = Vertex(r.u.ends.x2, r.u.ends.y2);
      segs.push_back({&r, PageKey(page, index), {a, b}});
    });
    first.assign(VertexCount() + 1, 0);
    for (const Seg& g : segs) ++first[size_t(g.v[0]) + 1], ++first[size_t(g.v[1]) + 1];
    for (size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];
    flat.resize(segs.size() * 2);
    std::vector<int32_t> fill(first.begin(), first.end() - 1);
    for (size_t s = 0; s < segs.size(); ++s)
      for (int32_t e = 0; e < 2; ++e) flat[size_t(fill[size_t(segs[s].v[e])]++)] = {int32_t(s), e};
  }

  // Segments that lie on no cycle of the end-point graph (iterative Tarjan;
  // parallel segments and zero-length ones are cycles).
  std::vector<bool> Bridges() const {
    const size_t nv = VertexCount();
    std::vector<int32_t> disc(nv, -1), low(nv, 0);
    std::vector<bool> bridge(segs.size(), false);
    struct Frame {
      int32_t v, viaSeg;
      size_t next;
    };
    std::vector<Frame> stack;
    int32_t timer = 0;
    for (size_t root = 0; root < nv; ++root) {
      if (disc[root] >= 0) continue;
      disc[root] = low[root] = timer++;
      stack.push_back({int32_t(root), -1, 0});
      while (!stack.empty()) {
        Frame& f = stack.back();
        const Touch* t = TouchBegin(f.v);
        if (f.next < size_t(TouchEnd(f.v) - t)) {
          const Touch touch = t[f.next++];
          if (touch.seg == f.viaSeg) continue;
          const int32_t to = segs[size_t(touch.seg)].v[1 - touch.end];
          if (disc[size_t(to)] < 0) {
            disc[size_t(to)] = low[size_t(to)] = timer++;
            stack.push_back({to, touch.seg, 0});
          } else {
            low[size_t(f.v)] = std::min(low[size_t(f.v)], disc[size_t(to)]);
          }
          continue;
        }
        const Frame done = f;
        stack.pop_back();
        if (stack.empty()) break;
        const int32_t parent = stack.back().v;
        low[size_t(parent)] = std::min(low[size_t(parent)], low[size_t(done.v)]);
        if (low[size_t(done.v)] > disc[size_t(parent)]) bridge[size_t(done.viaSeg)] = true;
      }
    }
    return bridge;
  }
};

}  // namespace

OutlinePointList* FigLineTraceOutline(int16_t level) {
  LevelSegments g(level);
  const std::vector<bool> bridge = g.Bridges();
  auto& marks = TheMarks();
  std::vector<bool> used(g.segs.size(), false);
  std::vector<int32_t> taken;  // the segments marked now
  for (size_t i = 0; i < g.segs.size(); ++i)
    if (marks.pages.count(g.segs[i].key)) {
      used[i] = true;
      taken.push_back(int32_t(i));
    }
  auto take = [&](int32_t s) {
    used[size_t(s)] = true;
    taken.push_back(s);
    marks.pages.insert(g.segs[size_t(s)].key);
  };
  // A failed attempt clears every mark, as FigLineUsedClear would.
  auto dropMarks = [&] {
    if (!marks.pages.empty()) marks.pages.clear();
    if (!marks.array.empty()) marks.array.clear();
    for (int32_t s : taken) used[size_t(s)] = false;
    taken.clear();
  };
  auto find = [&](int32_t x, int32_t y, int* end) -> int32_t {
    auto it = g.vertexOf.find(LevelSegments::PointKey(x, y));
    if (it == g.vertexOf.end()) return -1;
    for (const LevelSegments::Touch* t = g.TouchBegin(it->second); t != g.TouchEnd(it->second); ++t) {
      if (used[size_t(t->seg)]) continue;
      *end = t->end;
      return t->seg;
    }
    return -1;
  };

  for (size_t first = 0; first < g.segs.size(); ++first) {
    if (bridge[first]) {
      dropMarks();
      continue;
    }
    take(int32_t(first));
    const QNFigRec& f = *g.segs[first].rec;
    const OutlinePoint closing{f.u.ends.x2, f.u.ends.y2};
    int32_t count = 0;
    auto* list = static_cast<OutlinePointList*>(MemAlloc(nullptr, 24, "OutlineTrace"));
    if (list) list = OutlinePointsAppend(&f, list, &count);
    if (!list) {
      dropMarks();
      return nullptr;
    }
    OutlinePoint cur{f.u.ends.x1, f.u.ends.y1};
    for (;;) {
      int end = 0;
      const int32_t next = find(cur.x, cur.y, &end);
      if (next < 0) break;
      take(next);
      const QNFigRec& r = *g.segs[size_t(next)].rec;
      if (r.kind == kFigKindLine) {
        if (!Ensure(list, count + 1)) break;
        OutlinePoints(list)[count++] = cur;
      } else {
        const int32_t from = count;
        OutlinePointList* grown = OutlinePointsAppend(&r, list, &count);
        if (!grown) {
          dropMarks();
          return nullptr;
        }
        list = grown;
        OutlinePoint* run = OutlinePoints(list) + from;
        if (run[0].x != cur.x || run[0].y != cur.y) {
          // Leave the matched end toward the other: [M, p(n-1), ..., p(1)].
          std::reverse(run + 1, run + (count - from));
          run[0] = cur;
        }
      }
      cur = end == 0 ? OutlinePoint{r.u.ends.x2, r.u.ends.y2} : OutlinePoint{r.u.ends.x1, r.u.ends.y1};
      if (cur.x == closing.x && cur.y == closing.y) {
        if (!Ensure(list, count + 1)) break;
        OutlinePoints(list)[count++] = cur;
        list->count = count;
        return list;
      }
    }
    MemFree(nullptr, list, "OutlineTrace");
    dropMarks();
  }
  return nullptr;
}
