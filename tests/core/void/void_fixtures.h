// Small builders for the void engine's records in tests.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/base/heap/heap_internal.h"
#include "core/void/heiro.h"

namespace void_test {

struct V {
  int32_t x, y, kind = kHeiroLine, cx = 0, cy = 0, r = 0;
};

// A contour of the vertices, derived data computed.
inline Heiro* Contour(std::initializer_list<V> vs, int32_t role = kHeiroOutline) {
  Heiro* h = MakeFmtHeiro(0, role);
  for (const V& v : vs) h = HeiroAppend(h, MakeHeiroVertex(v.x, v.y, v.kind, v.cx, v.cy, v.r));
  HeiroUpdateBox(h);
  return h;
}

// The counterclockwise rectangle (x0, y0)-(x1, y1) from its lower left corner.
inline Heiro* Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t role = kHeiroOutline) {
  return Contour({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, role);
}

// A counterclockwise full circle.
inline Heiro* Circle(int32_t cx, int32_t cy, int32_t r, int32_t kind = kHeiroArcCcw) {
  return Contour({{cx + r, cy, kind, cx, cy, r}});
}

inline Nuri* Region(std::initializer_list<Heiro*> contours) {
  Nuri* r = nullptr;
  int32_t role = kHeiroOutline;
  for (Heiro* h : contours) {
    r = NuriAppend(r, h, role);
    role = kHeiroHole;
  }
  return r;
}

// A piece of a crossed board's plane where an arc runs on into its tangent
// line (the grow-back by 25000 once put a vertex at the origin there).
inline Nuri* ArcIntoItsTangent() {
  return Region({Contour({{4779840, 3140160},
                          {4779840, 3169960},
                          {4769960, 3169960},
                          {4769960, 3342340},
                          {4653156, 3342340, kHeiroArcCw, 4600000, 3320000, 57660},
                          {4640772, 3279228},
                          {4499204, 3137660},
                          {4555984, 3137660, kHeiroArcCw, 4600000, 3080000, 72540},
                          {4640000, 3140515, kHeiroArcCw, 4680000, 3080000, 72540},
                          {4720532, 3140160}})});
}

struct Pt {
  int32_t x, y;
  bool operator==(const Pt&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Pt& p) { return os << "(" << p.x << "," << p.y << ")"; }

inline std::vector<Pt> Points(const Heiro* h) {
  std::vector<Pt> out;
  for (int32_t i = 0; i < h->count; ++i) out.push_back({(*h)[i].x, (*h)[i].y});
  return out;
}

inline std::vector<int32_t> Kinds(const Heiro* h) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < h->count; ++i) out.push_back((*h)[i].kind);
  return out;
}

// Fails the test when blocks taken inside the scope were not given back.
struct LeakCheck {
  long before = MemTestLiveBlocks();
  ~LeakCheck() {
    MemTestFailAfter(-1);
    EXPECT_EQ(MemTestLiveBlocks(), before);
  }
};

}  // namespace void_test
