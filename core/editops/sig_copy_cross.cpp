// The crossing test of a chain copy: pins and data of other nets against the
// copy's new strings and vias. Every finding is counted in the result word;
// the walk goes on to the end so the word holds all that was found.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/intersect.h"
#include "core/editops/probe_walk_internal.h"
#include "core/editops/sig_copy_common.h"
#include "core/editops/sig_copy_pads.h"
#include "core/editops/sig_copy_place.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sym_place.h"
#include "core/select/polygon_via_checks.h"
#include "core/select/sel_records_internal.h"

namespace {

// The slack of the coarse box test, in design units.
constexpr int32_t kBoxSlack = 5;

// Tests the strings and vias a copy would add against pins, strings and vias of other nets. The
// new data is first broken into segments with their fillet arcs and enclosed in one grown box. The
// walks over pins and net pages then drop what lies outside that box, and pass the rest through a
// box test per shape before the exact intersection. A finding sets one flag and the walks go on;
// at the end the flag becomes a bit in the result word.
struct Arc {
  FmtXY s, e, c;
  int32_t r;
};

// The arc at a fillet end, start and end in counterclockwise order.
Arc ArcOf(const SigCopySegEnd& end) {
  // As listed, the arc runs from the far tangent to the near one. A nonzero direction means that
  // this is clockwise, so the two are exchanged; the intersection routines get their arcs in one
  // sense.
  Arc a{end.farP, end.nearP, end.centre, end.radius};
  if (end.direction != 0) std::swap(a.s, a.e);
  return a;
}

// A box from its lower left and upper right corners (y grows upward).
LtrbRect Box(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) { return LtrbRect{minX, maxY, maxX, minY}; }

// Holds the new data in a form made for repeated queries. Near is the cheap first question;
// PadMeets, SegmentMeets and ArcMeets give the exact answer for one existing element.
class CrossTest {
 public:
  // The new data is kept by reference and has to outlive the test object.
  CrossTest(DDMContext* ctx, const SigCopyNewData& data) : ctx_(ctx), data_(data), max_(DDM_SigLineCopy_GetViaMaxSize(ctx)) {
    for (const SigCopyNewString& ns : data.strings) {
      // The point reader takes a non-const string but only reads it.
      auto* s = const_cast<SigStringData*>(ns.head());
      for (int32_t i = 0; i + 1 < s->used; ++i) {
        Seg seg{{}, s->level, ns.net};
        DDM_SigLineCopy_GetDDMPointdata(ctx, s, i, &seg.geom);
        segs_.push_back(seg);
        Extend(seg.geom.first.nearP, 0);
        Extend(seg.geom.second.nearP, 0);
        // The full circle is taken in, which is more than the arc needs. A fillet at the second
        // point is left to the segment that starts there.
        if (seg.geom.first.kind == kSigPointFillet) Extend(seg.geom.first.centre, seg.geom.first.radius);
      }
    }
    for (const SigCopyNewVia& v : data.vias) Extend({v.record.x, v.record.y}, std::max(max_.x, max_.y));
    // Anything that meets the new data comes within a pad and the slack.
    const int64_t grow = int64_t(std::max(max_.x, max_.y)) + 2 * kBoxSlack;
    lo_ = {lo_.x - grow, lo_.y - grow};
    hi_ = {hi_.x + grow, hi_.y + grow};
  }

  // Whether a shape within r of the points a and b can meet the new data.
  bool Near(FmtXY a, FmtXY b, int64_t r) const {
    // Two boxes overlap unless one lies wholly beside the other; touching counts as overlap. The
    // sums are made in 64 bits, so points near the coordinate limits do not wrap.
    return std::min<int64_t>(a.x, b.x) - r <= hi_.x && std::max<int64_t>(a.x, b.x) + r >= lo_.x &&
           std::min<int64_t>(a.y, b.y) - r <= hi_.y && std::max<int64_t>(a.y, b.y) + r >= lo_.y;
  }

  // A pad of another element (pin or via) meets the new data.
  bool PadMeets(FmtXY p, int32_t viaNo, int32_t net, int swap) const {
    for (const SigCopyNewVia& v : data_.vias)
      if (DDM_CheckDupliViaPin(ctx_, v.record.x, v.record.y, v.record.viaNo, p.x, p.y, viaNo, max_.x, max_.y))
        return true;
    for (const Seg& s : segs_) {
      const SigCopySegEnd& f = s.geom.first;
      if (f.kind == kSigPointFillet) {
        if (ArcPad(ArcOf(f), s.level, p, viaNo, swap) || LinePad(f.nearP, s.geom.second.nearP, s.level, p, viaNo, swap))
          return true;
      } else if (s.net != net && LinePad(f.nearP, s.geom.second.nearP, s.level, p, viaNo, swap)) {
        return true;
      }
    }
    return false;
  }

  // An existing straight part (of a string of net 'net') meets the new data.
  bool SegmentMeets(FmtXY a, FmtXY b, int16_t level, int32_t net) const {
    for (const SigCopyNewVia& v : data_.vias)
      if (v.net != net && ViaPadsMeetLine(a, b, v.record)) return true;
    for (const Seg& s : segs_) {
      // Segments on different levels may cross freely.
      if (s.level != level) continue;
      const SigCopySegEnd& f = s.geom.first;
      FmtXY out[2]{};
      if (f.kind == kSigPointFillet) {
        const Arc c = ArcOf(f);
        if (LineArcCross(a.x, a.y, b.x, b.y, c.s.x, c.s.y, c.e.x, c.e.y, c.c.x, c.c.y, c.r, out) > 0) return true;
      }
      if (LineLineCross(a.x, a.y, b.x, b.y, f.nearP.x, f.nearP.y, s.geom.second.nearP.x, s.geom.second.nearP.y, out) > 0)
        return true;
    }
    return false;
  }

  // An existing fillet arc meets the new data.
  bool ArcMeets(const Arc& a, int16_t level) const {
    for (const SigCopyNewVia& v : data_.vias)
      if (ViaPadsMeetArc(a, v.record)) return true;
    for (const Seg& s : segs_) {
      if (s.level != level) continue;
      const SigCopySegEnd& f = s.geom.first;
      FmtXY out[2]{};
      if (f.kind == kSigPointFillet) {
        const Arc c = ArcOf(f);
        if (ArcArcCrossPointCalcEx(c.s.x, c.s.y, c.e.x, c.e.y, c.c.x, c.c.y, c.r, a.s.x, a.s.y, a.e.x, a.e.y, a.c.x,
                                   a.c.y, a.r, out) > 0)
          return true;
      }
      const FmtXY p = f.nearP, q = s.geom.second.nearP;
      if (LineArcCross(p.x, p.y, q.x, q.y, a.s.x, a.s.y, a.e.x, a.e.y, a.c.x, a.c.y, a.r, out) > 0) return true;
    }
    return false;
  }

 private:
  struct Seg {
    SigCopySegment geom;
    int16_t level;
    int32_t net;
  };
  // Wider than a design point, because growing the box can leave the 32-bit range.
  struct Wide {
    int64_t x, y;
  };

  void Extend(FmtXY p, int64_t r) {
    lo_ = {std::min(lo_.x, p.x - r), std::min(lo_.y, p.y - r)};
    hi_ = {std::max(hi_.x, p.x + r), std::max(hi_.y, p.y + r)};
  }

  // Compares a box of the largest via size around the pad centre with the shape's box, before the
  // actual pad is looked up. Halving an odd size loses a fraction (25 gives 12 on either side),
  // which the slack in the shape's box makes up for.
  bool PadBoxApart(FmtXY p, const LtrbRect& shape) const {
    return IsSeparateRect(Box(p.x - max_.x / 2, p.y - max_.y / 2, p.x + max_.x / 2, p.y + max_.y / 2), shape) != 0;
  }
  // A line meets a pad when an end lies on it or when it crosses the outline. The end test is
  // needed for a line lying wholly inside, which crosses nothing: on a round pad of radius 50, a
  // line from 10 to 20 units off the centre is found by its ends alone.
  static bool LineOnPad(FmtXY a, FmtXY b, FmtXY p, const SigCopyPad& pad) {
    FmtXY out[2]{};
    if (pad.round) {
      const int32_t r = std::max(pad.w, pad.h) / 2;
      if (PointInCircleCheck(p.x, p.y, 2 * r, a.x, a.y) || PointInCircleCheck(p.x, p.y, 2 * r, b.x, b.y)) return true;
      // The round outline goes in as an arc whose start and end are the same point.
      return LineArcCross(a.x, a.y, b.x, b.y, p.x - r, p.y - r, p.x - r, p.y - r, p.x, p.y, r, out) > 0;
    }
    if (PointInRectCheck(p.x, p.y, pad.w, pad.h, a.x, a.y) || PointInRectCheck(p.x, p.y, pad.w, pad.h, b.x, b.y))
      return true;
    FmtXY c[4];
    SigCopyRectCorners(p, pad.w, pad.h, c);
    // The remainder closes the outline: edges 0-1, 1-2, 2-3 and 3-0.
    for (int k = 0; k < 4; ++k)
      if (LineLineCross(c[k].x, c[k].y, c[(k + 1) % 4].x, c[(k + 1) % 4].y, a.x, a.y, b.x, b.y, out) > 0) return true;
    return false;
  }
  // The same two questions as LineOnPad, asked of an arc: an end on the pad, or a crossing with
  // its outline.
  static bool ArcOnPad(const Arc& a, FmtXY p, const SigCopyPad& pad) {
    FmtXY out[2]{};
    if (pad.round) {
      const int32_t r = std::max(pad.w, pad.h) / 2;
      if (PointInCircleCheck(p.x, p.y, 2 * r, a.s.x, a.s.y) || PointInCircleCheck(p.x, p.y, 2 * r, a.e.x, a.e.y))
        return true;
      return ArcArcCrossPointCalcEx(a.s.x, a.s.y, a.e.x, a.e.y, a.c.x, a.c.y, a.r, p.x - r, p.y - r, p.x - r, p.y - r,
                                    p.x, p.y, r, out) > 0;
    }
    if (PointInRectCheck(p.x, p.y, pad.w, pad.h, a.s.x, a.s.y) || PointInRectCheck(p.x, p.y, pad.w, pad.h, a.e.x, a.e.y))
      return true;
    FmtXY c[4];
    SigCopyRectCorners(p, pad.w, pad.h, c);
    for (int k = 0; k < 4; ++k)
      if (LineArcCross(c[k].x, c[k].y, c[(k + 1) % 4].x, c[(k + 1) % 4].y, a.s.x, a.s.y, a.e.x, a.e.y, a.c.x, a.c.y, a.r,
                       out) > 0)
        return true;
    return false;
  }
  static LtrbRect LineBox(FmtXY a, FmtXY b) {
    return Box(std::min(a.x, b.x) - kBoxSlack, std::min(a.y, b.y) - kBoxSlack, std::max(a.x, b.x) + kBoxSlack,
               std::max(a.y, b.y) + kBoxSlack);
  }
  // Boxes the whole circle, so it can keep an arc that the exact test then rejects but does not
  // drop one that meets the pad.
  static LtrbRect ArcBox(const Arc& a) {
    return Box(a.c.x - (a.r + kBoxSlack), a.c.y - (a.r + kBoxSlack), a.c.x + a.r + kBoxSlack, a.c.y + a.r + kBoxSlack);
  }
  // The order runs from cheap to costly: boxes, then the pad lookup, then the geometry. An element
  // without a pad on this level does not meet the line.
  bool LinePad(FmtXY a, FmtXY b, int16_t level, FmtXY p, int32_t viaNo, int swap) const {
    SigCopyPad pad{};
    return !PadBoxApart(p, LineBox(a, b)) && SigCopyViaPadOn(ctx_, viaNo, swap, level, &pad) && LineOnPad(a, b, p, pad);
  }
  bool ArcPad(const Arc& a, int16_t level, FmtXY p, int32_t viaNo, int swap) const {
    SigCopyPad pad{};
    return !PadBoxApart(p, ArcBox(a)) && SigCopyViaPadOn(ctx_, viaNo, swap, level, &pad) && ArcOnPad(a, p, pad);
  }
  bool ViaPadsMeetLine(FmtXY a, FmtXY b, const SigVia& v) const {
    const FmtXY p{v.x, v.y};
    // One box test of the largest size stands for the pads of the via, so a distant via costs no
    // pad list.
    if (PadBoxApart(p, LineBox(a, b))) return false;
    for (const SigCopyPad& pad : SigCopyViaPads(ctx_, v.viaNo, 0))
      if (LineOnPad(a, b, p, pad)) return true;
    return false;
  }
  bool ViaPadsMeetArc(const Arc& a, const SigVia& v) const {
    const FmtXY p{v.x, v.y};
    if (PadBoxApart(p, ArcBox(a))) return false;
    for (const SigCopyPad& pad : SigCopyViaPads(ctx_, v.viaNo, 0))
      if (ArcOnPad(a, p, pad)) return true;
    return false;
  }

  DDMContext* ctx_;
  const SigCopyNewData& data_;
  FmtXY max_;
  std::vector<Seg> segs_;
  // The box starts inside out, so the first Extend sets it and, with no new data, Near is false
  // for any point. A quarter of the range leaves room to add the growth without overflow.
  Wide lo_{INT64_MAX / 4, INT64_MAX / 4}, hi_{INT64_MIN / 4, INT64_MIN / 4};
};

constexpr int32_t kLastPlainViaNo = 1023;

}  // namespace

// Returns 1 when nothing was found and 0 for a crossing or a null context. The crossing bit is
// OR-ed into *result, so bits set earlier survive, and a null context leaves it untouched; the bit
// tells the two zeros apart if it was clear before.
int DDM_SigLineCopy_CrossTest(plat::Hwnd, DDMContext* ctx, int32_t net, const SigCopyNewData& data, uint32_t* result) {
  if (!ctx) return 0;
  CrossTest test(ctx, data);
  bool found = false;
  // The probes' walks: the pages and records the general walks give, in
  // their order, through the probes' page table (the test only reads).
  ProbeEachPresentPin(ctx, [&](const QNFigRec& pin) {
    // Pins that are deleted, have net number -1 or belong to the copy's own net cannot conflict.
    if ((pin.status & kPinRecDeleted) || pin.lgNet == -1 || pin.lgNet == net) return false;
    const FmtXY at{pin.p.pos.x, pin.p.pos.y};
    // No reach is needed for a pad, since the box has already been grown by the largest via size.
    if (!test.Near(at, at, 0)) return false;
    // The swap counts for table numbers up to 1023: a swapped pin with number 1023 passes 1, one
    // with 1024 passes 0.
    const int swap = pin.tableNo <= kLastPlainViaNo && (pin.status & kPinRecSwapped) ? 1 : 0;
    if (test.PadMeets({pin.p.pos.x, pin.p.pos.y}, pin.tableNo, pin.lgNet, swap)) found = true;
    return false;
  });
  ProbeEachNetPage(ctx, [&](const NetGrpData& grp, const DataPH& header) {
    void* page = ProbeData(header);
    const uint32_t code = header.dataCode;
    // Pages of the copy's own net are skipped whole, before any record is read.
    if (grp.netNo == net) return false;
    if (code == kPageCodeSigString) {
      SigCopyEachRecord(page, [&](SigStringData* s, int32_t) {
        if (s->kind != kSigKindString || (s->status & kSigStsDeleted)) return;
        for (int32_t i = 0; i + 1 < StringUsed(s); ++i) {
          const SigPoint* a = SigStringPoint(s, i);
          const SigPoint* b = SigStringPoint(s, i + 1);
          // A fillet stays within its radius of the corner it rounds.
          const int64_t reach = std::max<int64_t>(a->kind == kSigPointFillet ? a->value : 0,
                                                  b->kind == kSigPointFillet ? b->value : 0);
          if (!test.Near({a->x, a->y}, {b->x, b->y}, std::max<int64_t>(reach, 0))) continue;
          // The fillet geometry is worked out only for segments that passed the box test on their
          // raw points.
          SigCopySegment seg{};
          DDM_SigLineCopy_GetDDMPointdata(ctx, s, i, &seg);
          // The arc at the first point and the straight part are tested separately; an arc at the
          // second point has its turn as the first point of the next segment.
          if (seg.first.kind == kSigPointFillet && test.ArcMeets(ArcOf(seg.first), s->level)) found = true;
          if (test.SegmentMeets(seg.first.nearP, seg.second.nearP, s->level, grp.netNo)) found = true;
        }
      });
    } else if (code == kPageCodeSigVia) {
      ForEachLiveViaOfPage(ctx, page, [&](const SigVia& v) {
        if (test.Near({v.x, v.y}, {v.x, v.y}, 0) && test.PadMeets({v.x, v.y}, v.viaNo, grp.netNo, 0)) found = true;
        return false;
      });
    }
    return false;
  });
  if (!found) return 1;
  if (result) *result |= kSigCopyCrossing;
  return 0;
}
