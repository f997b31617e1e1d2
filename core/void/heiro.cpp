// Contours, regions and region sets of the void engine: their creation,
// growth, copies, reversal and release, and the derived edge data (midpoints
// and boxes) the geometric operations rely on.
//
// NOTES ON THE DESIGN
//
// (1) Each record is one heap block: a head and its slots. Growth doubles the
//     slots and may move the block, so every append returns the record to go
//     on with.
// (2) The count is raised only after the slot exists: a failed growth
//     releases the container with exactly the elements it owned, and the
//     element that was offered is never taken over.
// (3) Derived data (midpoints, edge boxes, the contour box) is current only
//     after HeiroUpdateVertex/HeiroUpdateBox; the contour box only grows.
// (4) Nothing reads a slot at or beyond the count: every loop stops at it and
//     an append writes the whole element before raising it. So contours,
//     regions and sets take and grow their blocks without the zero fill;
//     what their unused slots hold changes no result.
// (5) A reversed contour's edge from vertex i runs backwards over the edge
//     that left the vertex now after it, and has its midpoint and box: a
//     line's midpoint and box do not depend on its direction, and an arc's
//     are worked out from its counterclockwise start in either direction
//     (HeiroEdgeMidPoint, Arc_MinMaxPointGet; the angles, where the midpoint
//     takes them, are summed in either order alike). So off the plain path a
//     reversal whose derived data is current (the fingerprint matches, every
//     edge a line or an arc) moves each edge's data along with it instead of
//     working it out again; the box is covered by the same edge boxes. Either
//     way the reversed contour ends with all of its derived data current, and
//     its fingerprint is taken.
#include "core/void/heiro.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/arc_span.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/void/bool_switch.h"
#include "core/void/void_strings.h"
#include "platform/msgbox.h"
#include "platform/text_file.h"

namespace {

constexpr int32_t kDefaultHeiroSlots = 16;
constexpr int32_t kDefaultNuriSlots = 4;
constexpr int32_t kDefaultNurisSlots = 2;

size_t HeiroBytes(int32_t slots) { return sizeof(Heiro) + size_t(slots) * sizeof(HeiroVertex); }
template <typename T>
size_t ListBytes(int32_t slots) {
  return sizeof(T) + size_t(slots) * sizeof(void*);
}

// Makes room for one more element of a region or set; the container or null
// (released with what it owned) when it cannot grow.
template <typename T, typename FreeFn>
T* GrowList(T* list, const char* caption, FreeFn freeFn) {
  if (list->count < list->capacity) return list;
  int32_t slots = list->capacity * 2;
  auto* grown = static_cast<T*>(MemReAllocUnfilled(nullptr, list, ListBytes<T>(slots), caption));
  if (!grown) {
    freeFn(list);
    return nullptr;
  }
  grown->capacity = slots;
  return grown;
}

template <typename T>
T* MakeList(int32_t slots, const char* caption) {
  auto* list = static_cast<T*>(MemAllocUnfilled(nullptr, ListBytes<T>(slots), caption));
  if (!list) return nullptr;
  list->count = 0;
  list->capacity = slots;
  return list;
}

double PositiveAngle(double y, double x) {
  double a = std::atan2(y, x);
  return a < 0 ? a + kGeoTwoPi : a;
}

// The arc midpoint memo: direct-mapped, per thread (the engine runs on
// several threads), exact keys, so a hit gives the very value computed.
struct ArcMidKey {
  int32_t x0, y0, x1, y1, cx, cy, radius, kind;
  bool operator==(const ArcMidKey&) const = default;
};
struct ArcMidEntry {
  ArcMidKey key;
  FmtXY mid;
  bool filled;
};
constexpr size_t kArcMidSlots = 4096;
thread_local ArcMidEntry gArcMids[kArcMidSlots];

// The key's words in pairs, each pair multiplied on its own (the products do
// not wait on each other); the top bits of the sum pick the slot.
size_t ArcMidSlot(const ArcMidKey& k) {
  auto pair = [](int32_t a, int32_t b) { return uint64_t(uint32_t(a)) | uint64_t(uint32_t(b)) << 32; };
  const uint64_t h = pair(k.x0, k.y0) * 0x9E3779B97F4A7C15ull + pair(k.x1, k.y1) * 0xC2B2AE3D27D4EB4Full +
                     pair(k.cx, k.cy) * 0x165667B19E3779F9ull + pair(k.radius, k.kind) * 0xD6E8FEB86659FD93ull;
  return size_t(h >> (64 - std::countr_zero(kArcMidSlots)));
}

void ShowNullArgument(int id) {
  plat::MessageBox(nullptr, QNT_LoadString(id), "", plat::MB_OK | plat::MB_ICONSTOP);
}

}  // namespace

HeiroVertex MakeHeiroVertex(int32_t x, int32_t y, int32_t kind, int32_t cx, int32_t cy, int32_t radius) {
  HeiroVertex v{};
  v.x = x;
  v.y = y;
  v.kind = kind;
  v.cx = cx;
  v.cy = cy;
  v.radius = radius;
  return v;
}

namespace {

// A new empty contour, its slots unfilled (see note 4).
Heiro* NewHeiro(int32_t capacity, int32_t role) {
  auto* h = static_cast<Heiro*>(MemAllocUnfilled(nullptr, HeiroBytes(capacity), "MakeFmtHeiro"));
  if (!h) return nullptr;
  *h = Heiro{};
  h->capacity = capacity;
  h->role = role;
  h->box = MinMaxRect{kHeiroEmptyBoxMin, kHeiroEmptyBoxMin, kHeiroEmptyBoxMax, kHeiroEmptyBoxMax};
  return h;
}

}  // namespace

Heiro* MakeFmtHeiro(int32_t capacity, int32_t role) {
  return NewHeiro(capacity < 1 ? kDefaultHeiroSlots : capacity, role);
}

namespace {

// H re-sized to SLOTS (it may move); null, H released, when it cannot be.
Heiro* ResizeHeiro(Heiro* h, int32_t slots) {
  if (slots == h->capacity) return h;
  auto* resized = static_cast<Heiro*>(MemReAllocUnfilled(nullptr, h, HeiroBytes(slots), "HeiroAppend"));
  if (!resized) {
    HeiroFree(h);
    return nullptr;
  }
  resized->capacity = slots;
  return resized;
}

}  // namespace

Heiro* HeiroAppend(Heiro* h, const HeiroVertex& v) {
  if (!h && !(h = MakeFmtHeiro(kDefaultHeiroSlots, kHeiroOutline))) return nullptr;
  if (h->count >= h->capacity && !(h = ResizeHeiro(h, h->capacity * 2))) return nullptr;
  HeiroVertex& slot = (*h)[h->count++];
  slot = v;
  slot.mark = 0;
  slot.split = 0;
  return h;
}

Heiro* HeiroGrowTo(Heiro* h, int32_t count) {
  int32_t slots = h->capacity;
  while (slots < count) slots *= 2;
  return ResizeHeiro(h, slots);
}

Heiro* HeiroInsert(Heiro* h, const HeiroVertex& v, int32_t pos) {
  h = HeiroAppend(h, v);
  if (!h) return nullptr;
  HeiroVertex* vs = h->Vertices();
  std::memmove(&vs[pos + 1], &vs[pos], size_t(h->count - 1 - pos) * sizeof(HeiroVertex));
  vs[pos] = v;
  HeiroUpdateVertex(h, pos);
  HeiroUpdateVertex(h, pos == 0 ? h->count - 1 : pos - 1);
  return h;
}

FmtXY HeiroEdgeMidPoint(const Heiro* h, int32_t i) {
  const HeiroVertex& p0 = (*h)[i];
  const HeiroVertex& p1 = (*h)[HeiroNext(h, i)];
  if (p0.kind == kHeiroLine)
    return FmtXY{int32_t((int64_t{p0.x} + p1.x) / 2), int32_t((int64_t{p0.y} + p1.y) / 2)};
  if (p0.kind != kHeiroArcCcw && p0.kind != kHeiroArcCw) return FmtXY{0, 0};
  // Copies recompute the midpoints of the same arcs over and over; the
  // angles are the costly part, so answers are kept by their inputs.
  ArcMidKey key{p0.x, p0.y, p1.x, p1.y, p0.cx, p0.cy, p0.radius, p0.kind};
  ArcMidEntry& slot = gArcMids[ArcMidSlot(key)];
  if (slot.filled && slot.key == key) return slot.mid;
  // The same point without the angles when that is certain (note 4 of
  // core/base/geometry/arc_span.cpp); a clockwise arc is the counterclockwise
  // one from its other end.
  FmtXY quick;
  const bool ccw = p0.kind == kHeiroArcCcw;
  if (ccw ? QuickArcMidPoint(p0.x, p0.y, p1.x, p1.y, p0.cx, p0.cy, p0.radius, &quick)
          : QuickArcMidPoint(p1.x, p1.y, p0.x, p0.y, p0.cx, p0.cy, p0.radius, &quick)) {
    slot = ArcMidEntry{key, quick, true};
    return quick;
  }
  double a0 = PositiveAngle(double(p0.y) - p0.cy, double(p0.x) - p0.cx);
  double a1 = PositiveAngle(double(p1.y) - p0.cy, double(p1.x) - p0.cx);
  if (p0.kind == kHeiroArcCcw && a1 <= a0) a1 += kGeoTwoPi;
  if (p0.kind == kHeiroArcCw && a0 <= a1) a0 += kGeoTwoPi;
  double m = (a0 + a1) / 2;
  slot = ArcMidEntry{key, FmtXY{TruncToInt(p0.cx + p0.radius * std::cos(m)), TruncToInt(p0.cy + p0.radius * std::sin(m))},
                     true};
  return slot.mid;
}

MinMaxRect HeiroEdgeBox(const HeiroVertex& v, const HeiroVertex& n) {
  FmtXY min, max;
  if (v.kind == kHeiroLine)
    Lin_MinMaxPointGet(v.x, v.y, n.x, n.y, &min, &max);
  else if (v.kind == kHeiroArcCcw)
    Arc_MinMaxPointGet(v.x, v.y, n.x, n.y, v.cx, v.cy, v.radius, &min, &max);
  else if (v.kind == kHeiroArcCw)
    Arc_MinMaxPointGet(n.x, n.y, v.x, v.y, v.cx, v.cy, v.radius, &min, &max);
  else
    return v.edgeBox;
  return MinMaxRect{min.x, min.y, max.x, max.y};
}

void HeiroUpdateVertex(Heiro* h, int32_t i) {
  HeiroVertex& v = (*h)[i];
  const HeiroVertex& n = (*h)[HeiroNext(h, i)];
  FmtXY mid = HeiroEdgeMidPoint(h, i);
  v.midX = mid.x;
  v.midY = mid.y;
  v.edgeBox = HeiroEdgeBox(v, n);
  HeiroCover(h->box, v.edgeBox);
}

// An update of vertex i writes vertex i alone: each vertex is final, and
// taken into the fingerprint, once its own turn is done.
int32_t HeiroUpdateBox(Heiro* h) {
  if (!h) return 0;
  HeiroFingerprint f;
  for (int32_t i = 0; i < h->count; ++i) {
    HeiroUpdateVertex(h, i);
    f.Add((*h)[i]);
  }
  h->derived = f.Of(h->count);
  return h->count;
}

MinMaxRect HeiroVertexBox(const Heiro* h) {
  MinMaxRect box{kHeiroEmptyBoxMin, kHeiroEmptyBoxMin, kHeiroEmptyBoxMax, kHeiroEmptyBoxMax};
  for (int32_t i = 0; i < h->count; ++i) HeiroCover(box, MinMaxRect{(*h)[i].x, (*h)[i].y, (*h)[i].x, (*h)[i].y});
  return box;
}

Nuri* NuriAppend(Nuri* r, Heiro* c, int32_t role) {
  if (!r && !(r = MakeList<Nuri>(kDefaultNuriSlots, "NuriAppend"))) return nullptr;
  if (!c) return r;
  if (!(r = GrowList(r, "NuriAppend", NuriFree))) return nullptr;
  c->role = role;
  (*r)[r->count++] = c;
  return r;
}

Nuris* NurisAppend(Nuris* s, Nuri* r) {
  if (!s && !(s = MakeList<Nuris>(kDefaultNurisSlots, "NurisAppend"))) return nullptr;
  if (!r) return s;
  if (!(s = GrowList(s, "NurisAppend", NurisFree))) return nullptr;
  (*s)[s->count++] = r;
  return s;
}

Nuri* NuriWithRoom(Nuri* r, int32_t slots) {
  if (r->capacity >= slots) return r;
  auto* grown = static_cast<Nuri*>(MemReAllocUnfilled(nullptr, r, ListBytes<Nuri>(slots), "NuriAppend"));
  if (!grown) {
    NuriFree(r);
    return nullptr;
  }
  grown->capacity = slots;
  return grown;
}

Nuris* NurisWithRoom(int32_t slots) {
  return MakeList<Nuris>(std::max(slots, kDefaultNurisSlots), "NurisAppend");
}

Nuris* NurisAppendHeiro(Nuris* s, Heiro* c) {
  Nuri* r = NuriAppend(nullptr, c, kHeiroOutline);
  if (!r) return nullptr;
  Nuris* grown = NurisAppend(s, r);
  if (!grown) {
    r->count = 0;  // the contour stays the caller's
    NuriFree(r);
  }
  return grown;
}

Nuris* NurisAppendHeiroDup(Nuris* s, const Heiro* c) {
  Heiro* dup = HeiroDup(c);
  if (!dup) return nullptr;
  Nuri* r = NuriAppend(nullptr, dup, kHeiroOutline);
  if (!r) {
    HeiroFree(dup);
    return nullptr;
  }
  Nuris* grown = NurisAppend(s, r);
  if (!grown) NuriFree(r);
  return grown;
}

Nuri* NuriAppendHeiroDup(Nuri* r, const Heiro* c, int32_t role) {
  Heiro* dup = HeiroDup(c);
  if (!dup) return nullptr;
  Nuri* grown = NuriAppend(r, dup, role);
  if (!grown) HeiroFree(dup);
  return grown;
}

Nuris* NurisAppendNuriDup(Nuris* s, const Nuri* r) {
  Nuri* dup = NuriDup(r);
  if (!dup) return nullptr;
  Nuris* grown = NurisAppend(s, dup);
  if (!grown) NuriFree(dup);
  return grown;
}

int HeiroFree(Heiro* h) {
  if (!h) return 0;
  return MemFree(nullptr, h, "HeiroFree");
}

int NuriFree(Nuri* r) {
  if (!r) return 0;
  for (int32_t i = r->count - 1; i >= 0; --i) HeiroFree((*r)[i]);
  return MemFree(nullptr, r, "NuriFree");
}

int NurisFree(Nuris* s) {
  if (!s) return 0;
  for (int32_t i = s->count - 1; i >= 0; --i) NuriFree((*s)[i]);
  return MemFree(nullptr, s, "NurisFree");
}

int32_t HeiroAppendedSlots(int32_t count) {
  int32_t slots = kDefaultHeiroSlots;
  while (slots < count) slots *= 2;
  return slots;
}

Heiro* MakeHeiroRoom(int32_t count, int32_t role) { return NewHeiro(HeiroAppendedSlots(count), role); }

Heiro* HeiroFitSlots(Heiro* h) { return ResizeHeiro(h, HeiroAppendedSlots(h->count)); }

Heiro* HeiroDup(const Heiro* h) {
  if (!h) {
    ShowNullArgument(kIdsVoidHeiroDup);
    return nullptr;
  }
  if (h->count == 0) return nullptr;
  Heiro* dup = MakeHeiroRoom(h->count, h->role);
  if (!dup) return nullptr;
  dup->count = h->count;
  if (VoidBoolPlain() || h->derived == 0) {
    std::memcpy(dup->Vertices(), h->Vertices(), size_t(h->count) * sizeof(HeiroVertex));
    HeiroUpdateBox(dup);
    return dup;
  }
  // Derived data still what a full update made for these vertices is what
  // the copy's update would make again; the box is their edges' cover. The
  // vertices are copied, fingerprinted and covered in one pass.
  HeiroFingerprint f;
  MinMaxRect cover = dup->box;
  for (int32_t i = 0; i < h->count; ++i) {
    const HeiroVertex& v = (*h)[i];
    (*dup)[i] = v;
    f.Add(v);
    HeiroCover(cover, v.edgeBox);
  }
  if (f.Of(h->count) != h->derived) {
    HeiroUpdateBox(dup);
    return dup;
  }
  dup->box = cover;
  dup->derived = h->derived;
  return dup;
}

Nuri* NuriDup(const Nuri* r) {
  if (!r) {
    ShowNullArgument(kIdsVoidNuriDup);
    return nullptr;
  }
  Nuri* dup = nullptr;
  for (int32_t i = 0; i < r->count; ++i) {
    if ((*r)[i]->count == 0) continue;
    Heiro* c = HeiroDup((*r)[i]);
    if (!c) {
      NuriFree(dup);
      return nullptr;
    }
    Nuri* grown = NuriAppend(dup, c, c->role);
    if (!grown) {
      HeiroFree(c);
      return nullptr;
    }
    dup = grown;
  }
  return dup;
}

Nuris* NurisDup(const Nuris* s) {
  if (!s) {
    ShowNullArgument(kIdsVoidNurisDup);
    return nullptr;
  }
  Nuris* dup = nullptr;
  for (int32_t i = 0; i < s->count; ++i) {
    Nuri* r = NuriDup((*s)[i]);
    if (!r) {
      NurisFree(dup);
      return nullptr;
    }
    Nuris* grown = NurisAppend(dup, r);
    if (!grown) {
      NuriFree(r);
      return nullptr;
    }
    dup = grown;
  }
  return dup;
}

int32_t ReverseArcKind(int32_t kind) {
  if (kind == kHeiroArcCcw) return kHeiroArcCw;
  if (kind == kHeiroArcCw) return kHeiroArcCcw;
  return kHeiroLine;
}

namespace {

// True when every vertex's derived data is what an update would give it
// (the fingerprint taken then still matches) and every edge is a line or an
// arc.
bool DerivedCurrent(const Heiro* h) {
  if (h->derived == 0) return false;
  HeiroFingerprint f;
  for (int32_t i = 0; i < h->count; ++i) {
    const int32_t kind = (*h)[i].kind;
    if (kind != kHeiroLine && kind != kHeiroArcCcw && kind != kHeiroArcCw) return false;
    f.Add((*h)[i]);
  }
  return f.Of(h->count) == h->derived;
}

}  // namespace

void HeiroReverse(Heiro* h) {
  int32_t n = h->count;
  if (n == 0) return;
  // A reversed edge has the midpoint and box of the edge it was (note 5).
  const bool keep = !VoidBoolPlain() && DerivedCurrent(h);
  HeiroVertex* v = h->Vertices();
  std::reverse(v, v + n);
  // Each edge now runs from the vertex after it: its attributes move back.
  HeiroVertex first = v[0];
  HeiroFingerprint f;
  for (int32_t i = 0; i < n; ++i) {
    const HeiroVertex& from = i + 1 < n ? v[i + 1] : first;
    v[i].kind = ReverseArcKind(from.kind);
    v[i].cx = from.cx;
    v[i].cy = from.cy;
    v[i].radius = from.radius;
    if (!keep) continue;
    v[i].midX = from.midX;
    v[i].midY = from.midY;
    v[i].edgeBox = from.edgeBox;
    HeiroCover(h->box, v[i].edgeBox);
    f.Add(v[i]);
  }
  if (keep)
    h->derived = f.Of(n);
  else
    HeiroUpdateBox(h);
}

int NuriOverrunCheck(const Nuri* r) {
  for (int32_t i = 0; i < r->count; ++i)
    if ((*r)[i]->count > (*r)[i]->capacity) return 1;
  return 0;
}

int NurisOverrunCheck(const Nuris* s) {
  for (int32_t i = 0; i < s->count; ++i)
    if (NuriOverrunCheck((*s)[i])) return 1;
  return 0;
}

int HeiroDumpCsv(const Heiro* h, const char* title, const char* nativePath) {
  plat::TextWriter out;
  if (int err = out.Open(nativePath, true)) return err;
  std::string text;
  char buf[96];
  const char* sep = ",,";
  if (title) {
    text += std::string(title) + "\nx,hei1,1cp,hei2,2cp\n";
    sep = "";
  }
  auto put = [&](double x, double y) {
    std::snprintf(buf, sizeof buf, "%9.5f,%s", x / kUnitsPerMm, sep);
    text += buf;
    std::snprintf(buf, sizeof buf, "%9.5f\n", y / kUnitsPerMm);
    text += buf;
  };
  for (int32_t i = 0; i < h->count; ++i) {
    put((*h)[i].x, (*h)[i].y);
    put((*h)[i].midX, (*h)[i].midY);
  }
  for (int32_t i = 0; i < h->count; ++i) {
    if ((*h)[i].kind == kHeiroLine) continue;
    std::snprintf(buf, sizeof buf, "%9.5f,,%s", double((*h)[i].cx) / kUnitsPerMm, sep);
    text += buf;
    std::snprintf(buf, sizeof buf, "%9.5f\n\n", double((*h)[i].cy) / kUnitsPerMm);
    text += buf;
  }
  out.Write(text);
  return out.Close();
}
