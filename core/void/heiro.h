// The void engine's own geometry records: a closed contour (Heiro), a fill
// region of an outline and its holes (Nuri) and a set of regions (Nuris), with
// the operations that make, grow, copy, reverse and release them.
#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// Kinds of the edge that leaves a vertex.
enum : int32_t {
  kHeiroScratchPoint = 0,  // only in the scratch point lists of the booleans
  kHeiroLine = 1,
  kHeiroArcCcw = 2,  // counterclockwise from this vertex to the next
  kHeiroArcCw = 4,   // clockwise from this vertex to the next
};

// The edge leaving the vertex is an arc, either way round.
inline bool HeiroIsArc(int32_t kind) { return kind == kHeiroArcCcw || kind == kHeiroArcCw; }

// Contour roles.
enum : int32_t { kHeiroHole = 0, kHeiroOutline = 1 };

// A vertex and the edge that leaves it (everything about an edge is kept in
// the vertex where it starts). Copied and stored whole.
struct HeiroVertex {
  int32_t x;
  int32_t y;
  int32_t kind;
  int32_t cx;  // arc centre
  int32_t cy;
  int32_t radius;
  int32_t midX;  // derived: the edge's midpoint
  int32_t midY;
  MinMaxRect edgeBox;  // derived
  int32_t mark;        // working bits of the operation in progress
  int32_t split;       // 1 on vertices inserted at crossing points
  int32_t spare;       // scratch of the clean-up
  double work1;        // offset working data
  double work2;
  double work3;
  double work4;
  int32_t srcX;  // offset: the position before the offset
  int32_t srcY;
};

// A contour: this head, then capacity vertex slots.
struct Heiro {
  int32_t count;
  int32_t capacity;
  int32_t scratch;
  int32_t role;
  MinMaxRect box;  // only ever grows while vertices are updated
  // The edge merge's fingerprint of the shape it last left unchanged (0 for
  // none): the same shape again needs no merge.
  uint64_t settled;
  // A fingerprint of the vertices, derived data included, taken when all of
  // it was last computed (0 for none): while they match, a copy can take the
  // derived data as it is.
  uint64_t derived;
  HeiroVertex* Vertices() { return reinterpret_cast<HeiroVertex*>(this + 1); }
  const HeiroVertex* Vertices() const { return reinterpret_cast<const HeiroVertex*>(this + 1); }
  HeiroVertex& operator[](int32_t i) { return Vertices()[i]; }
  const HeiroVertex& operator[](int32_t i) const { return Vertices()[i]; }
};
static_assert(sizeof(Heiro) % alignof(HeiroVertex) == 0);

// The vertex the edge leaving vertex I ends at: the next, or the first after
// the last.
inline int32_t HeiroNext(const Heiro* h, int32_t i) { return i + 1 < h->count ? i + 1 : 0; }

// The fingerprint Heiro::derived holds (never 0): the first 48 bytes of each
// vertex (shape words and derived data) in order, as six 64-bit words
// hashed in six lanes so that the multiplications do not wait on each
// other, and the count.
class HeiroFingerprint {
 public:
  // Inlined and unrolled, with the lanes as words of their own, so that
  // they stay in registers in a loop.
  [[gnu::always_inline]] void Add(const HeiroVertex& v) {
    const char* bytes = reinterpret_cast<const char*>(&v);
    lane0_ = Mix(lane0_, Word(bytes, 0));
    lane1_ = Mix(lane1_, Word(bytes, 1));
    lane2_ = Mix(lane2_, Word(bytes, 2));
    lane3_ = Mix(lane3_, Word(bytes, 3));
    lane4_ = Mix(lane4_, Word(bytes, 4));
    lane5_ = Mix(lane5_, Word(bytes, 5));
  }
  uint64_t Of(int32_t count) const {
    uint64_t f = uint64_t(uint32_t(count));
    for (uint64_t l : {lane0_, lane1_, lane2_, lane3_, lane4_, lane5_}) f = (f ^ l ^ (l >> 29)) * 0x9E3779B97F4A7C15ull;
    return f | 1;
  }

 private:
  static constexpr uint64_t kSeed = 0xCBF29CE484222325ull;
  static_assert(offsetof(HeiroVertex, x) == 0 &&
                offsetof(HeiroVertex, edgeBox) + sizeof(MinMaxRect) == 6 * sizeof(uint64_t));
  [[gnu::always_inline]] static uint64_t Word(const char* bytes, int k) {
    uint64_t w;
    std::memcpy(&w, bytes + k * sizeof w, sizeof w);
    return w;
  }
  static uint64_t Mix(uint64_t lane, uint64_t word) { return std::rotl(lane ^ word, 31) * 0x9E3779B97F4A7C15ull; }
  uint64_t lane0_ = kSeed, lane1_ = kSeed + 1, lane2_ = kSeed + 2, lane3_ = kSeed + 3, lane4_ = kSeed + 4,
           lane5_ = kSeed + 5;
};

// A region: contour 0 is the outline, every further contour a hole in it.
// The region owns its contours.
struct Nuri {
  int32_t count;
  int32_t capacity;
  Heiro** Contours() { return reinterpret_cast<Heiro**>(this + 1); }
  Heiro* const* Contours() const { return reinterpret_cast<Heiro* const*>(this + 1); }
  Heiro*& operator[](int32_t i) { return Contours()[i]; }
  Heiro* operator[](int32_t i) const { return Contours()[i]; }
};
static_assert(sizeof(Nuri) % alignof(Heiro*) == 0);

// A set of regions; it owns them.
struct Nuris {
  int32_t count;
  int32_t capacity;
  Nuri** Regions() { return reinterpret_cast<Nuri**>(this + 1); }
  Nuri* const* Regions() const { return reinterpret_cast<Nuri* const*>(this + 1); }
  Nuri*& operator[](int32_t i) { return Regions()[i]; }
  Nuri* operator[](int32_t i) const { return Regions()[i]; }
};
static_assert(sizeof(Nuris) % alignof(Nuri*) == 0);

// The box a new contour starts with: empty, min above max.
inline constexpr int32_t kHeiroEmptyBoxMin = 150000000;
inline constexpr int32_t kHeiroEmptyBoxMax = -150000000;

// Containers passed to an append may move: continue with the returned
// pointer. A null result after a failed growth means the container was
// released with everything it owned; the element offered stays the caller's.

// A new empty contour of 'capacity' slots (16 when below 1), or null.
HeiroVertex MakeHeiroVertex(int32_t x, int32_t y, int32_t kind, int32_t cx, int32_t cy, int32_t radius);
Heiro* MakeFmtHeiro(int32_t capacity, int32_t role);
// Appends a copy with its mark and split words cleared; a null contour is
// made first (16 slots, role 1). Derived data is not computed.
Heiro* HeiroAppend(Heiro* h, const HeiroVertex& v);
// H (it must not be null) with room for COUNT vertices, grown by doubling
// as appends grow it; null, H released, when it cannot grow.
Heiro* HeiroGrowTo(Heiro* h, int32_t count);
// Inserts the vertex unchanged at 'pos', then updates it and its predecessor.
Heiro* HeiroInsert(Heiro* h, const HeiroVertex& v, int32_t pos);
void HeiroUpdateVertex(Heiro* h, int32_t i);
// The edge box an update gives V when N is the vertex after it (V's own box
// for an edge of no known kind).
MinMaxRect HeiroEdgeBox(const HeiroVertex& v, const HeiroVertex& n);
// Grows BOX to cover E (inlined: loops over every vertex call it).
[[gnu::always_inline]] inline void HeiroCover(MinMaxRect& box, const MinMaxRect& e) {
  box.minx = std::min(box.minx, e.minx);
  box.miny = std::min(box.miny, e.miny);
  box.maxx = std::max(box.maxx, e.maxx);
  box.maxy = std::max(box.maxy, e.maxy);
}
int32_t HeiroUpdateBox(Heiro* h);
// The box of the vertices alone (the empty box for none).
MinMaxRect HeiroVertexBox(const Heiro* h);
FmtXY HeiroEdgeMidPoint(const Heiro* h, int32_t i);
// A null region is made first; a null contour only makes (or returns) it.
Nuri* NuriAppend(Nuri* r, Heiro* c, int32_t role);
Nuris* NurisAppend(Nuris* s, Nuri* r);
Nuris* NurisAppendHeiro(Nuris* s, Heiro* c);
// Room for at least 'slots' contours in R (appends up to that many cannot
// fail); null, R released, when it cannot grow.
Nuri* NuriWithRoom(Nuri* r, int32_t slots);
// An empty set with room for 'slots' regions (appends up to that many cannot
// fail), or null.
Nuris* NurisWithRoom(int32_t slots);
Nuris* NurisAppendHeiroDup(Nuris* s, const Heiro* c);
Nuri* NuriAppendHeiroDup(Nuri* r, const Heiro* c, int32_t role);
Nuris* NurisAppendNuriDup(Nuris* s, const Nuri* r);
int HeiroFree(Heiro* h);
int NuriFree(Nuri* r);
int NurisFree(Nuris* s);
// Deep copies; null (after a stop box naming the function) for a null
// argument, null for a record without elements or when memory runs out.
Heiro* HeiroDup(const Heiro* h);
// The slots appending COUNT vertices to a new contour leaves it with: the
// default doubled until they fit.
int32_t HeiroAppendedSlots(int32_t count);
// A new empty contour with room for COUNT appends.
Heiro* MakeHeiroRoom(int32_t count, int32_t role);
// H given the slots appending its vertices to a new contour would have
// left it with (it may move); null, H released, when memory runs out.
Heiro* HeiroFitSlots(Heiro* h);
Nuri* NuriDup(const Nuri* r);
Nuris* NurisDup(const Nuris* s);
void HeiroReverse(Heiro* h);
int32_t ReverseArcKind(int32_t kind);

// Diagnostics nothing in the engine calls.
int NuriOverrunCheck(const Nuri* r);
int NurisOverrunCheck(const Nuris* s);
// Appends the contour's vertices, midpoints and arc centres (in millimetres)
// to the CSV file at 'nativePath'; 0, or the errno of the failure.
int HeiroDumpCsv(const Heiro* h, const char* title, const char* nativePath);
