/*
 * Turns a contour of a plane page into side records and makes the list run counterclockwise.
 * PcbPlaneSidesMake writes the sides in travel order, marks the last one, then lets the turning
 * sum decide whether to reverse the list. The stored ends of a side need not follow the travel:
 * the reversed bit tells which end comes first, the sum reads it and the reversal toggles it.
 */
#include "core/db/planes/plane_sides.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"

namespace {

struct Contour {
  const PzbRec* head;
  int32_t n;  // elements 1..n follow the head
  FmtXY origin;
  FmtXY At(int32_t i) const { return {head[i].pt.x + origin.x, head[i].pt.y + origin.y}; }
  uint16_t Kind(int32_t i) const { return head[i].pt.kind; }
};

// Equal points count as out of order too, so a zero-length side carries the reversed bit.
bool OutOfOrder(FmtXY a, FmtXY b) { return a.x > b.x || (a.x == b.x && a.y >= b.y); }

// The mode word and the two points, at the same places in both side forms.
struct SideView {
  uint16_t mode;
  int32_t x1, y1, x2, y2;
};
SideView ViewOf(const void* sides, size_t stride, int32_t i) {
  const auto* at = static_cast<const unsigned char*>(sides) + size_t(i) * stride;
  SideView v;
  std::memcpy(&v.mode, at, 2);
  // One copy fills four coordinates, so x1, y1, x2 and y2 must stay adjacent and in this order.
  std::memcpy(&v.x1, at + 4, 16);
  return v;
}
FmtXY StartOf(const SideView& r) { return (r.mode & kSideReversed) ? FmtXY{r.x2, r.y2} : FmtXY{r.x1, r.y1}; }
FmtXY EndOf(const SideView& r) { return (r.mode & kSideReversed) ? FmtXY{r.x1, r.y1} : FmtXY{r.x2, r.y2}; }

}  // namespace

bool PcbIsLargeArc(FmtXY centre, FmtXY from, FmtXY to) {
  // The directions come from a rounded pi: a half circle may fall short of
  // 180 by the last bits.
  constexpr double kHalfTurn = 180.0 - 1e-9;
  double a1 = AngleDirection(centre.x, centre.y, from.x, from.y);
  double a2 = AngleDirection(centre.x, centre.y, to.x, to.y);
  // Carries the span across 0 degrees: from 350 to 10 gives 370 - 350 = 20, not -340.
  if (a1 > a2) a2 += 360.0;
  return a2 - a1 >= kHalfTurn;
}

void* PcbPlaneSidesMake(void* sidesOut, int island, int16_t word38, int16_t level, int16_t word36,
                              int16_t word42, const PzbRec* records, int32_t count, int32_t* index,
                              int32_t* sideCount) {
  const int32_t at = *index;
  // An index outside the page writes nothing and moves neither *index nor *sideCount.
  if (at < 0 || at >= count) return sidesOut;
  const PzbHead& h = records[at].head;
  // Elements past the page are not read: the contour is cut to the page.
  Contour c{&records[at], std::clamp(h.n, 0, count - at - 1), {h.ox, h.oy}};
  *index += c.n + 1;
  const uint16_t base = uint16_t(kSidePlane | kSideKind | (island ? kSideIsland : 0));
  auto* first = static_cast<unsigned char*>(sidesOut);
  int32_t written = 0;
  for (int32_t i = 2; i <= c.n; ++i) {
    // Record 1 repeats the start point, so it serves as the end of the last stretch.
    const int32_t next = i == c.n ? 1 : i + 1;
    const int32_t prev = i <= 2 ? c.n : i - 1;
    FilLineRec s{};
    const uint16_t kind = c.Kind(i);
    if (PzbIsPoint(kind)) {
      // The stretch from here is an arc; its centre record makes the side, from the points around
      // it.
      if (PzbIsCentre(c.Kind(next))) continue;
      FmtXY p1 = c.At(i), p2 = c.At(next);
      s.mode = base;
      // A side from (5,0) to (2,0) is stored as (2,0), (5,0) with a = 3, b = 0 and the reversed
      // bit set.
      if (OutOfOrder(p1, p2)) {
        std::swap(p1, p2);
        s.mode |= kSideReversed;
      }
      s.x1 = p1.x, s.y1 = p1.y, s.x2 = p2.x, s.y2 = p2.y;
      s.a = p2.x - p1.x;
      s.b = p2.y - p1.y;
      s.length = Distance_Pnt_to_Pnt(p1.x, p1.y, p2.x, p2.y);
    } else if (PzbIsCentre(kind)) {
      const FmtXY centre = c.At(i), before = c.At(prev), after = c.At(next);
      s.mode = uint16_t(base | kSideArc);
      FmtXY p1 = before, p2 = after;
      // Arc ends are stored counterclockwise about the centre, so a clockwise arc swaps them and
      // keeps its direction in the bit.
      if (kind == kPzbArcCw) {
        std::swap(p1, p2);
        s.mode |= kSideReversed;
      }
      if (PcbIsLargeArc(centre, after, before)) s.mode |= kSideLargeArc;
      s.x1 = p1.x, s.y1 = p1.y, s.x2 = p2.x, s.y2 = p2.y;
      s.a = centre.x;
      s.b = centre.y;
      s.length = c.head[i].pt.length;
    } else {
      continue;
    }
    s.reserved2 = 0;
    s.reserved32 = level;
    s.lineNo = uint16_t(c.head[i].pt.lineNo);
    s.phNet = word36;
    s.pinNo = word38;
    s.reserved40 = -1;
    s.lgNet = word42;
    std::memcpy(first + size_t(written++) * sizeof s, &s, sizeof s);
  }
  if (written > 0) {
    FilLineRec last;
    std::memcpy(&last, first + size_t(written - 1) * sizeof last, sizeof last);
    // May be set before the reversal, which leaves this bit on the final place.
    last.mode |= kSideLast;
    std::memcpy(first + size_t(written - 1) * sizeof last, &last, sizeof last);
    if (PcbSidesAreClockwiseAt(written, first, sizeof last)) PcbSidesReverseAt(written, first, sizeof last);
  }
  *sideCount += written;
  return first + size_t(written) * sizeof(FilLineRec);
}

int PcbSidesAreClockwise(int32_t count, const FilLineRec* sides) {
  return PcbSidesAreClockwiseAt(count, sides, sizeof *sides);
}

int PcbSidesReverse(int32_t count, FilLineRec* sides) { return PcbSidesReverseAt(count, sides, sizeof *sides); }

// Adds up the direction changes from side to side, an arc counting by its chord, starting from
// direction 0. A clockwise square that first goes up has directions 90, 0, 270, 180: 90 - 90 - 90
// - 90 = -180 gives 1.
int PcbSidesAreClockwiseAt(int32_t count, const void* sides, size_t stride) {
  double sum = 0, prev = 0;
  for (int32_t i = 0; i < count; ++i) {
    const SideView v = ViewOf(sides, stride, i);
    const FmtXY s = StartOf(v), e = EndOf(v);
    const double dx = double(e.x) - s.x, dy = double(e.y) - s.y;
    double w = (dx == 0 && dy == 0) ? 0 : std::atan2(dy, dx);
    if (w < 0) w += 2 * M_PI;
    double d = w - prev;
    if (d > M_PI) d -= 2 * M_PI;
    if (d < -M_PI) d += 2 * M_PI;
    sum += d;
    prev = w;
  }
  return sum < 0 ? 1 : 0;
}

int PcbSidesReverseAt(int32_t count, void* sides, size_t stride) {
  constexpr uint16_t kStay = kSideLast | kSideKeep;
  auto* bytes = static_cast<unsigned char*>(sides);
  auto modeAt = [&](int32_t i) {
    uint16_t m;
    std::memcpy(&m, bytes + size_t(i) * stride, sizeof m);
    return m;
  };
  auto setMode = [&](int32_t i, uint16_t m) { std::memcpy(bytes + size_t(i) * stride, &m, sizeof m); };
  // Side 0 keeps its place: A B C D becomes A D C B, a connected path once each side is run
  // backwards.
  for (int32_t j = 1, k = count - 1; j < k; ++j, --k) {
    // Read before the swap, which moves whole records, mode words included.
    const uint16_t at_j = modeAt(j) & kStay, at_k = modeAt(k) & kStay;
    std::swap_ranges(bytes + size_t(j) * stride, bytes + size_t(j + 1) * stride, bytes + size_t(k) * stride);
    setMode(j, uint16_t((modeAt(j) & ~kStay) | at_j));
    setMode(k, uint16_t((modeAt(k) & ~kStay) | at_k));
  }
  // Includes side 0 and a middle side, which the swaps pass over; the points stay as they are.
  for (int32_t i = 0; i < count; ++i) setMode(i, modeAt(i) ^ kSideReversed);
  return 1;
}
