// Plane pages to edge lists and back.
#include "core/db/planes/plane_ent.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"
#include "core/base/heap/heap.h"
#include "core/db/planes/plane_internal.h"

namespace {

constexpr const char* kToEntCaption = "PZB_ConvertPZBtoP_ENT";
constexpr const char* kToPzbCaption = "PZB_ConvertP_ENTtoPZB";
constexpr double kFullCircleRadians = 0.00001;
constexpr double kRadToDeg = 57.29577951308231;

size_t ListBytes(int32_t entries) { return sizeof(int32_t) + size_t(entries) * sizeof(PEnt); }

// Appends entries, keeping room for one more; the block grows by doubling
// so long outlines stay linear.
class EntWriter {
 public:
  // Must succeed before the other methods are used, as they read through list_ without a test.
  bool Open() {
    list_ = static_cast<PEntList*>(MemAlloc(nullptr, ListBytes(1), kToEntCaption));
    capacity_ = 1;
    return list_ != nullptr;
  }
  bool Add(const PEnt& e) {
    // Growing happens one entry early: with room for 2 and 1 entry held, the block goes to 4
    // before the second is written. list_ and capacity_ change only after success, so Drop still
    // has the block to free after a failure.
    if (list_->count + 1 >= capacity_) {
      void* grown = MemReAlloc(nullptr, list_, ListBytes(capacity_ * 2), kToEntCaption);
      if (!grown) return false;
      list_ = static_cast<PEntList*>(grown);
      capacity_ *= 2;
    }
    std::memcpy(&list_->ent[list_->count++], &e, sizeof e);
    return true;
  }
  void MarkLast(uint16_t flag) {
    if (list_->count > 0) list_->ent[list_->count - 1].flags |= flag;
  }
  // Hands the block to the caller and leaves null behind. There is no destructor, so each path
  // must end in Take or Drop.
  PEntList* Take() { return std::exchange(list_, nullptr); }
  void Drop() { MemFree(nullptr, Take(), kToEntCaption); }

 private:
  PEntList* list_ = nullptr;
  int32_t capacity_ = 0;
};

// A side from (10,0) to (0,0) is stored as (0,0) to (10,0) with kPEntReversed, which keeps the
// contour's direction known. The sums are made in double, so adding the origin cannot overflow 32
// bits.
PEnt Side(const PzbRec& a, const PzbRec& b, int32_t ox, int32_t oy, uint16_t flags) {
  double x1 = double(a.pt.x) + ox, y1 = double(a.pt.y) + oy;
  double x2 = double(b.pt.x) + ox, y2 = double(b.pt.y) + oy;
  if (x1 > x2 || (x1 == x2 && y1 >= y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
    flags |= kPEntReversed;
  }
  return PEnt{flags, x1, y1, x2, y2, double(Distance_Pnt_to_Pnt(a.pt.x, a.pt.y, b.pt.x, b.pt.y))};
}

// The arc about centre c from p (the record before it) to q (its successor).
PEnt Arc(const PzbRec& p, const PzbRec& c, const PzbRec& q, int32_t ox, int32_t oy, uint16_t flags) {
  double toP = AngleDirection(c.pt.x, c.pt.y, p.pt.x, p.pt.y);
  double toQ = AngleDirection(c.pt.x, c.pt.y, q.pt.x, q.pt.y);
  double start = toP, end = toQ;
  flags |= kPEntArc;
  // The entry's angles run counterclockwise from start to end. A clockwise arc from p to q covers
  // the same points as a counterclockwise one from q to p, so the angles change places.
  if (c.pt.kind == kPzbArcCw) {
    start = toQ;
    end = toP;
    flags |= kPEntReversed;
  }
  // Keeps end at or above start: 350 to 10 degrees becomes 350 to 370, a sweep of 20.
  if (start > end) {
    flags |= kPEntEndRaised;
    end += 360;
  }
  start *= kGeoDegToRad;
  end *= kGeoDegToRad;
  // Equal angles mean that p and q lie in the same direction from the centre; this is taken as a
  // full circle, not as an empty arc.
  if (std::fabs(end - start) < kFullCircleRadians) {
    start = 0;
    end = kGeoTwoPi;
  }
  return PEnt{flags, double(c.pt.x) + ox, double(c.pt.y) + oy, double(c.pt.length), start, end};
}

bool ContourEntries(EntWriter* out, const PzbRec* h, uint16_t island) {
  int32_t n = h->head.n, ox = h->head.ox, oy = h->head.oy;
  for (int32_t k = 2; k <= n; ++k) {
    const PzbRec& r = h[k];
    const PzbRec& next = h[planes::Successor(k, n)];
    if (PzbIsCentre(r.pt.kind)) {
      // For k = 2 the record before is record 1, the contour's closing point, so an arc whose
      // centre comes first still has a start.
      if (!out->Add(Arc(h[k - 1], r, next, ox, oy, island))) return false;
    } else if (!PzbIsCentre(next.pt.kind)) {
      if (!out->Add(Side(r, next, ox, oy, island))) return false;
    }
  }
  out->MarkLast(kPEntContourEnd);
  return true;
}

// The flags are compared as a number, so a bit at or above kPEntSkip takes the entry out whatever
// its lower bits say.
bool Taken(const PEnt& e) { return e.flags < kPEntSkip; }

// An arc's first and last points in contour order, from the truncated
// centre and radius.
void ArcEnds(const PEnt& e, FmtXY* first, FmtXY* last) {
  // The casts cut toward zero: 100.9 becomes 100 and -100.9 becomes -100.
  auto c = FmtXY{int32_t(e.first), int32_t(e.second)};
  auto r = int32_t(e.third);
  double from = e.fourth * kRadToDeg, to = e.fifth * kRadToDeg;
  // The stored angles run counterclockwise, so a reversed arc begins at its fifth value in contour
  // order.
  if (e.flags & kPEntReversed) std::swap(from, to);
  *first = XYDistAngle(c.x, c.y, r, from);
  *last = XYDistAngle(c.x, c.y, r, to);
}

FmtXY EndPoint(const PEnt& e) {
  if (!(e.flags & kPEntArc)) return FmtXY{int32_t(e.third), int32_t(e.fourth)};
  FmtXY first, last;
  ArcEnds(e, &first, &last);
  return last;
}

void Widen(DataPH* h, FmtXY min, FmtXY max) {
  AreaMinMaxPointMarge(reinterpret_cast<MinMaxRect*>(h->area), min.x, min.y, max.x, max.y);
}

// Writes the entries of one contour from e after the head at r; returns the
// entry after the contour's last.
const PEnt* WriteContour(DataPH* h, PzbRec* r, const PEnt* e, const PzbHead& tmpl, bool outline, int32_t n) {
  PzbHead& head = r[0].head;
  // The head's origin stays 0 because the entries already hold absolute coordinates.
  head = PzbHead{};
  head.kind = outline ? kPzbOutlineHead : kPzbIslandHead;
  head.lineNo = tmpl.lineNo;
  head.pinNo = tmpl.pinNo;
  head.hatchAngle = tmpl.hatchAngle;
  head.phNet = tmpl.phNet;
  head.n = head.n2 = n;
  int32_t k = 2;
  for (;; ++e) {
    if (Taken(*e)) {
      uint16_t kind = k == 2 ? kPzbStartPoint : kPzbPoint;
      FmtXY min, max;
      if (e->flags & kPEntArc) {
        FmtXY first, last;
        ArcEnds(*e, &first, &last);
        auto c = FmtXY{int32_t(e->first), int32_t(e->second)};
        auto radius = int32_t(e->third);
        bool cw = e->flags & kPEntReversed;
        // An arc takes two records, its start point and its centre. Its end is not stored here,
        // since the next entry's start serves, or record 2 after the last one.
        r[k++].pt = planes::MakePoint(kind, tmpl.lineNo, first, radius);
        r[k++].pt = planes::MakePoint(cw ? kPzbArcCw : kPzbArcCcw, tmpl.lineNo, c, radius);
        // The extent is taken over the counterclockwise run, so a clockwise arc's ends are
        // exchanged, but only after its contour start has been stored.
        if (cw) std::swap(first, last);
        Arc_MinMaxPointGet(first.x, first.y, last.x, last.y, c.x, c.y, radius, &min, &max);
      } else {
        auto a = FmtXY{int32_t(e->first), int32_t(e->second)};
        auto b = FmtXY{int32_t(e->third), int32_t(e->fourth)};
        r[k++].pt = planes::MakePoint(kind, tmpl.lineNo, a, int32_t(e->fifth));
        Lin_MinMaxPointGet(a.x, a.y, b.x, b.y, &min, &max);
      }
      Widen(h, min, max);
    }
    // Tested outside the block above, so that a skipped entry carrying the flag still closes its
    // contour, just as in the counting pass.
    if (e->flags & (kPEntContourEnd | kPEntListEnd)) break;
  }
  // Record 1 is written last because it repeats the contour's end, known only once the last entry
  // is reached.
  r[1].pt = planes::MakePoint(kPzbPoint, tmpl.lineNo, EndPoint(*e), 0);
  return e + 1;
}

}  // namespace

PEntList* PZB_ConvertPZBtoP_ENT(const DataPH* page) {
  EntWriter out;
  if (!out.Open()) return nullptr;
  bool sound = true;
  // The callback cannot stop the walk, so after a failed allocation the remaining contours are
  // passed over. The contour at record 0 is the outline, and the others are marked as islands.
  bool whole = planes::EachContour(planes::Records(page), planes::RecordCount(page), [&](PzbRec* h, int32_t i) {
    if (sound) sound = ContourEntries(&out, h, i == 0 ? 0 : kPEntIsland);
  });
  if (!sound || !whole) {
    out.Drop();
    return nullptr;
  }
  out.MarkLast(kPEntListEnd);
  return out.Take();
}

// Runs over the list twice, first to count the records and then to write them. An entry with
// kPEntListEnd must exist, as nothing else ends the first pass. The caller gets a newly allocated
// page block.
DataPH* PZB_ConvertP_ENTtoPZB(const DataPH* templ, const PEnt* first) {
  // The record count of each contour, then of the whole page.
  std::vector<int32_t> counts;
  // Starts at 1 for the closing point. Three sides and an arc give 1 + 3 + 2 = 6, the n of the
  // head, and the head itself makes 7 records.
  int32_t n = 1;
  for (const PEnt* e = first;; ++e) {
    if (Taken(*e)) n += (e->flags & kPEntArc) ? 2 : 1;
    if (e->flags & (kPEntContourEnd | kPEntListEnd)) {  // the list's end closes its contour too
      counts.push_back(n);
      n = 1;
    }
    if (e->flags & kPEntListEnd) break;
  }
  int32_t total = 0;
  for (int32_t c : counts) total += c + 1;
  // Doubles from 512 bytes until the records fit with at least one place to spare.
  size_t size = 512;
  while (size_t(total) >= (size - kDataPHBytes) / sizeof(PzbRec)) size *= 2;

  auto* h = static_cast<DataPH*>(MemAlloc(nullptr, size, kToPzbCaption));
  if (!h) return nullptr;
  std::memcpy(h, templ, kDataPHBytes);
  // The block is the page image's whole size, whatever the template had.
  h->pageSize = uint32_t(size);
  h->status = 0;
  h->max = int32_t((size - kDataPHBytes) / sizeof(PzbRec));
  h->cnt = total;
  // An inverted box, so the first contour entry that widens it sets its real bounds.
  const int32_t empty[4] = {0x7fffffff, 0x7fffffff, static_cast<int32_t>(0x80000001),
                            static_cast<int32_t>(0x80000001)};
  std::memcpy(h->area, empty, sizeof empty);
  const PzbHead& tmpl = planes::Records(templ)[0].head;
  auto* r = reinterpret_cast<PzbRec*>(reinterpret_cast<char*>(h) + kDataPHBytes);
  const PEnt* e = first;
  for (size_t c = 0; c < counts.size(); ++c) {
    // The write pass ends contours on the same flags as the count pass, so counts[c] belongs to
    // the contour that starts at e.
    e = WriteContour(h, r, e, tmpl, c == 0, counts[c]);
    r += counts[c] + 1;
  }
  return h;
}
