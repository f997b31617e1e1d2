// Same-net point catches and signal-data checks.
//
// NOTES ON THE DESIGN
//
// (1) The string check of DDM_SigDataCheck runs on the net scan, so its
//     cursor follows the rule of every cursor catch: repeated calls at one
//     point step through the strings under it and wrap round.
// (2) A string snaps to the nearer end of the segment under the point only
//     while that end lies less than 2.54 mm away; otherwise the search goes
//     on with the next segment.
// (3) Level sets are indexed by levels 0..1000 only; a pin's pad on another
//     level is never counted.
#include "core/select/same_net_checks.h"

#include <algorithm>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/pin_hit.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_line_same_net.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sym_place.h"
#include "core/select/capped_collector_internal.h"
#include "core/select/group_records_internal.h"
#include "core/select/hit_primitives.h"
#include "core/select/net_data_common_internal.h"
#include "core/select/net_scan_internal.h"
#include "core/select/pad_check.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_records_internal.h"
#include "core/select/via_catch.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"
#include "core/tables/via_table.h"

namespace {

// Coordinates count in units of 10 nm, so 254000 of them make the 2.54 mm; a distance of exactly
// 254000 does not snap, since Nearer tests with less than.
constexpr int32_t kSnapLimit = 254000;  // 2.54 mm
// A record passes when none of these bits is set. Two of them, 0x2 and 0x4, are the in-use and
// highlight bits that DDM_SigDataInuse_Lgnet sets on strings, vias and rats, so elements marked
// there are passed over by StringCheck and DDM_GetLgnet_SearchData until the bits are cleared
// again.
constexpr uint32_t kLiveMask = 0x7;
constexpr uint32_t kPinDimmed = 0x800;
constexpr uint32_t kPinHighlight = 0x20000000u, kPinInUse = 0x40000000u;
constexpr uint32_t kPaintPin = 0x740A1, kPaintString = 0xA5031, kPaintTaper = 0xA50D1;
constexpr int32_t kStringSwapViaLimit = 1023;
constexpr uint32_t kRoutingLevel = 2, kSecondRoutingLevel = 15;

bool Equal(FmtXY a, FmtXY b) { return IsEqualPoint(a.x, a.y, b.x, b.y) != 0; }
int32_t Dist(FmtXY a, FmtXY b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }

// A pad of the via row at (cx, cy) covers (x, y) on one of the via display
// levels (each replaced by its swap level with swap); points outside the
// row's largest pad are refused first.
bool PadCovers(DDMContext* ctx, int32_t viaNo, int32_t cx, int32_t cy, int32_t x, int32_t y, bool swap) {
  const FmtXY m = PDV_GetViaMaxSize(ctx, viaNo);
  if (!PointInRectCheck(cx, cy, m.x, m.y, x, y)) return false;
  void* vias = DDM_Open_ViaTable(ctx);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  for (int s = 0; vias && s < kViaDispSlots; ++s) {
    int16_t level = TVT_Get_QNVia_DspLevel(vias, s);
    if (level <= 0) continue;
    if (swap && levels) level = TLV_GetSwapLevel(levels, level);
    if (DDM_PointInPadCheck(ctx, x, y, level, cx, cy, viaNo, 0)) return true;
  }
  return false;
}

// ---- The snapping string test -----------------------------------------------------

struct Snap {
  FmtXY point;
  bool hit;
};

// Snaps to the nearer of two ends when it lies below the limit.
Snap Nearer(FmtXY p, FmtXY a, FmtXY b) {
  // With the ends 300000 and 200000 away the second is taken, as 200000 lies below the limit; with
  // 300000 and 260000 nothing snaps. Equal distances give b.
  const int32_t da = Dist(p, a), db = Dist(p, b);
  const FmtXY n = da < db ? a : b;
  return Snap{n, std::min(da, db) < kSnapLimit};
}

// Tries the ends before the line between them: an end within tx wins at once, a before b, and only
// then may a point on the segment pull to its nearer end under the snap limit. ty counts in the
// box test alone.
Snap StraightSnap(FmtXY p, FmtXY a, FmtXY b, int32_t tx, int32_t ty) {
  if (!DDM_CatchBoxOverlapSegment(tx, ty, p, a, b)) return Snap{{}, false};
  if (Dist(p, a) <= tx) return Snap{a, true};
  if (Dist(p, b) <= tx) return Snap{b, true};
  if (DDM_CatchPointOnSegment(&tx, p, a, b)) return Nearer(p, a, b);
  return Snap{{}, false};
}

// Tests what starts at vertex i. A fillet vertex stands for an arc between two tangent points and
// the straight run from the second of them to the next point. They are tried in this order: both
// tangent points, the arc, the next point, the run.
Snap SegmentSnap(DDMContext* ctx, const SigStringData* s, int32_t i, FmtXY p, int32_t tx, int32_t ty) {
  const SigPoint* at = SigStringPoint(s, i);
  if (SigPointIsStraight(at->kind)) return StraightSnap(p, FmtXY{at->x, at->y}, SIG_GetNextPoint(ctx, s, i), tx, ty);
  if (at->kind != kSigPointFillet) return Snap{{}, false};
  FilletGeom f;
  if (!StringFillet(ctx, s, i, &f)) return Snap{{}, false};
  if (Dist(p, f.prevTangent) <= tx) return Snap{f.prevTangent, true};
  if (Dist(p, f.nextTangent) <= tx) return Snap{f.nextTangent, true};
  const FmtXY from = f.side == 0 ? f.prevTangent : f.nextTangent, to = f.side == 0 ? f.nextTangent : f.prevTangent;
  if (DDM_CatchPointOnArc(&tx, p, from, to, f.centre, f.radius)) {
    // An arc hit too far from both tangent points does not end the test: the straight run after
    // the arc may still give a snap.
    const Snap n = Nearer(p, f.prevTangent, f.nextTangent);
    if (n.hit) return n;
  }
  const FmtXY next = SIG_GetNextPoint(ctx, s, i);
  if (Dist(p, next) <= tx) return Snap{next, true};
  if (DDM_CatchPointOnSegment(&tx, p, f.nextTangent, next)) return Nearer(p, f.nextTangent, next);
  return Snap{{}, false};
}

// The string test that NetScanCatch runs for DDM_SigDataCheck; the first segment that snaps ends
// it. The snapped point, level and numbers stay in the public members, to be read after a scan
// that found something. It keeps a reference to the condition, which must outlive it.
class StringCheck : public NetScanTest {
 public:
  StringCheck(DDMContext* ctx, const SelCondition& cond, FmtXY p, int32_t tx, int32_t ty)
      : ctx_(ctx), cond_(cond), p_(p), tx_(tx), ty_(ty), levels_(DDM_Open_LevelTable(ctx)) {}
  // A net number of 1 or more in the condition leaves that net out; it does not choose it. Below 1
  // every net is admitted.
  bool AdmitNet(const NetGrpData* grp) override { return cond_.net < 1 || grp->netNo != cond_.net; }
  bool AdmitPage(uint32_t code) override { return code == kPageCodeSigString; }
  bool Test(DDMContext*, const ScanRecord& r, int32_t* unit) override {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if ((s->status & kLiveMask) || !LevelShown(levels_, s->level)) return false;
    if ((cond_.level > 0 && s->level != cond_.level) || (cond_.number > 0 && s->lineNo != cond_.number)) return false;
    const int32_t w = LineRowWidth(ctx_, s->lineNo);
    // A quarter of the line width widens both tolerances, each halving rounding down: a width of
    // 1003 gives 501, then 250, so a tolerance of 100 becomes 350.
    const int32_t tx = tx_ + (w / 2) / 2, ty = ty_ + (w / 2) / 2;
    // A string of n used vertices has n - 1 segments, so with 4 vertices i goes no further than 2.
    // The scan record's from and to narrow this, which lets a scan go on behind an earlier hit.
    const int32_t last = std::min(StringUsed(s) - 1, r.to);
    for (int32_t i = r.from; i < last; ++i) {
      const Snap snap = SegmentSnap(ctx_, s, i, p_, tx, ty);
      if (!snap.hit) continue;
      *unit = i;
      hit = snap.point;
      level = s->level;
      number = s->physNet;
      net = r.grp->netNo;
      return true;
    }
    return false;
  }
  FmtXY hit{};
  int16_t level = 0;
  int32_t number = 0, net = 0;

 private:
  DDMContext* ctx_;
  const SelCondition& cond_;
  FmtXY p_;
  int32_t tx_, ty_;
  DataPH* levels_;
};

// The first net group with that number not held, or null.
NetGrpData* FirstOpenNet(DDMContext* ctx, int32_t net) {
  NetGrpData* open = nullptr;
  ForEachGroupOfNet(ctx, net, [&](NetGrpData* grp) {
    if (!(grp->status & kNetGrpHeld)) open = grp;
    return open != nullptr;
  });
  return open;
}

// Widens the box lo to hi to take in two points given in any order. From an inverted start box,
// the points (10, 20) and (50, 5) give lo (10, 5) and hi (50, 20).
void Grow(FmtXY* lo, FmtXY* hi, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  lo->x = std::min({lo->x, x1, x2});
  lo->y = std::min({lo->y, y1, y2});
  hi->x = std::max({hi->x, x1, x2});
  hi->y = std::max({hi->y, y1, y2});
}
void GrowPad(DDMContext* ctx, FmtXY* lo, FmtXY* hi, int32_t x, int32_t y, int32_t viaNo) {
  const FmtXY m = PDV_GetViaMaxSize(ctx, viaNo);
  Grow(lo, hi, int32_t(int64_t{x} - m.x), int32_t(int64_t{y} - m.y), int32_t(int64_t{x} + m.x),
       int32_t(int64_t{y} + m.y));
}

// Sends a line list to the view and frees it.
void SendList(DDMContext* ctx, plat::Hwnd view, uint32_t code, DDMLHead* list) {
  // An empty list is not painted but is still released. The list is gone after this call, so the
  // caller must not use it again.
  if (list && list->count > 0) VPT_SendPaint(view, code, list);
  MemFree(ctx->owner, list, nullptr);
}

}  // namespace

SelectObj* DDM_SameLgnetStringPntCatch_Point(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level,
                                             int32_t viaNo, int32_t flags) {
  if (!ctx) return nullptr;
  void* vias = DDM_Open_ViaTable(ctx);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  if (!row) return nullptr;
  const bool swap = viaNo < kStringSwapViaLimit && (flags & 0x10);
  CappedCollector c(ctx);
  ForNetRecords(ctx, net, false, kPageCodeSigString, [&](const ScanRecord& r) {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if ((s->status & kSigStsDeleted) || (level > 0 && s->level != level)) return false;
    int16_t at = s->level;
    // A level whose swap level is 0 keeps its own number, so the aperture is then looked up on the
    // string's own level.
    if (swap && levels && TLV_GetSwapLevel(levels, at) != 0) at = TLV_GetSwapLevel(levels, at);
    if (TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias), row, at) <= 0) return false;
    for (int32_t i = 0; i < StringUsed(s); ++i) {
      const SigPoint* p = SigStringPoint(s, i);
      if (IsEqualPoint(p->x, p->y, x, y) && !c.Add(r, i)) return true;
    }
    return false;
  });
  return c.Take();
}

// Pins come first, then vias, then strings, and the first kind that hits decides the result. Pins
// and vias are searched without the condition's net, level or number, so only strings step with
// repeated calls; while a pad covers the point, a string beneath it is not reported.
int DDM_SigDataCheck(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t tolX, int32_t tolY,
                     int32_t* net, int32_t* number, FmtXY* point, int16_t* level) {
  if (level) *level = 0;
  if (!ctx || !cond) return 0;
  int result = 0;
  auto report = [&](int32_t n, int32_t num, FmtXY at) {
    if (net) *net = n;
    if (number) *number = num;
    if (point) *point = at;
  };
  ForNetRecords(ctx, 0, true, kPageCodePinRef, [&](const ScanRecord& r) {
    const auto* ref = static_cast<const PinRef*>(r.record);
    SymPin* pin = nullptr;
    QNFigRec* fig = nullptr;
    if ((ref->status & kSigStsDeleted) || !PinOfRef(ctx, ref, &pin, &fig) || (fig->status & kPinDimmed)) return false;
    if (!PadCovers(ctx, pin->viaNo, pin->x, pin->y, x, y, (pin->status & kSymPinSwapped) != 0)) return false;
    report(r.grp->netNo, pin->physNet, FmtXY{pin->x, pin->y});
    result = 2;
    return true;
  });
  if (result) return result;
  ForNetRecords(ctx, 0, true, kPageCodeSigVia, [&](const ScanRecord& r) {
    const auto* v = static_cast<const SigVia*>(r.record);
    if ((v->status & kSigStsDeleted) || !PadCovers(ctx, v->viaNo, v->x, v->y, x, y, false)) return false;
    report(r.grp->netNo, v->physNet, FmtXY{v->x, v->y});
    result = 3;
    return true;
  });
  if (result) return result;
  StringCheck test(ctx, *cond, FmtXY{x, y}, tolX, tolY);
  SelectObj* hit = NetScanCatch(ctx, cond, test);
  if (!hit) return 0;
  // Only the fact of a hit is taken from the SelectObj; what is reported was kept by the test
  // object, so the list can go at once.
  DDM_SelectObjFree(ctx, hit);
  report(test.net, test.number, test.hit);
  if (level) *level = test.level;
  return 1;
}

// Searches only the first group of that number that is not held; further groups of the same number
// are not looked at. When the result is 0, out is left as it was.
int DDM_GetNearPinPoint_Lgnet(DDMContext* ctx, int32_t x, int32_t y, int32_t net, const FmtXY* excluded, FmtXY* out) {
  const NetGrpData* grp = ctx ? FirstOpenNet(ctx, net) : nullptr;
  if (!grp) return 0;
  int32_t best = 0x7FFFFFFF;
  bool found = false;
  ForGroupRecords(ctx, grp, [&](const GroupRecord& r) {
    if (r.pageCode != kPageCodePinRef) return true;
    const auto* ref = static_cast<const PinRef*>(r.record);
    if (ref->status & kSigStsDeleted) return false;
    const FmtXY at = DDM_GetSymPinPoint(ctx, *ref);
    if (excluded && Equal(at, *excluded)) return false;
    const int32_t d = Distance_Pnt_to_Pnt(at.x, at.y, x, y);
    if (d < best) {
      best = d;
      found = true;
      if (out) *out = at;
    }
    return false;
  });
  return found ? 1 : 0;
}

int DDM_SMDPinCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t* level) {
  if (!ctx) return 0;
  int result = 0;
  ForNetRecords(ctx, net, false, kPageCodePinRef, [&](const ScanRecord& r) {
    const auto* ref = static_cast<const PinRef*>(r.record);
    if (ref->status & kSigStsDeleted) return false;
    const SymPin* pin = DDM_GetSymPinRec(ctx, *ref);
    if (!pin) return true;
    if (!IsEqualPoint(pin->x, pin->y, x, y)) return false;
    int32_t table[kAptNoTblEntries] = {};
    DDM_Get_AptNoTbl(ctx, (pin->status & kSymPinSwapped) ? 1 : 0, pin->viaNo, table);
    int routing = 0;
    for (int16_t k = 1; k < kAptNoTblEntries; ++k) {
      if (table[k] <= 0) continue;
      if (!DDM_Tlv_LevelTypeCheck(ctx, k, kRoutingLevel) && !DDM_Tlv_LevelTypeCheck(ctx, k, kSecondRoutingLevel))
        continue;
      // *level is written at each routing level met, so it means something only when the call
      // returns 1: a pin with pads on levels 1 and 4, both routing, leaves 4 there and yet does
      // not qualify.
      ++routing;
      if (level) *level = k;
    }
    if (routing == 1) result = 1;
    // A pin at the point with no routing level or several does not end the walk; another pin of
    // the net at the same place may still qualify.
    return routing == 1;
  });
  return result;
}

int DDM_SigDataPinViaLinCheck(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t pinLevel, int16_t stringLevel,
                              int32_t tolerance) {
  if (!ctx) return 0;
  if (DDM_SigPinCatch_Point(ctx, x, y, net, pinLevel)) return 2;
  bool via = false;
  ForNetRecords(ctx, net, false, kPageCodeSigVia, [&](const ScanRecord& r) {
    const auto* v = static_cast<const SigVia*>(r.record);
    via = !(v->status & kSigStsDeleted) && PadCovers(ctx, v->viaNo, v->x, v->y, x, y, false);
    return via;
  });
  if (via) return 3;
  // The tolerance takes the place of the string test's skip-marked flag.
  return DDM_SigDataExistCheck_SigLine_SameNet(ctx, net, x, y, stringLevel, tolerance) ? 1 : 0;
}

int DDM_SigDataInuse_Lgnet(DDMContext* ctx, plat::Hwnd view, int32_t net, int inUse, int highlight, int redraw,
                           FmtXY* min, FmtXY* max, int pinFlag) {
  // Starts inverted, so the first element sets all four sides without a special case. A null
  // context skips the walk and hands this box out as it is.
  FmtXY lo{0x7FFFFFFF, 0x7FFFFFFF}, hi{int32_t(0x80000000), int32_t(0x80000000)};
  if (ctx) ForEachGroupOfNet(ctx, net, [&](NetGrpData* grp) {
    ForGroupRecords(ctx, grp, [&](const GroupRecord& r) {
      // Each record kind handled here has its status in the second 32-bit word. The reference lets
      // SetBits write straight into the record.
      uint32_t& status = static_cast<uint32_t*>(r.record)[1];
      if (status & kSigStsDeleted) return false;
      switch (r.pageCode) {
        case kPageCodePinRef: {
          QNFigRec* fig = PinFigureOf(ctx, r.record);
          if (!fig) return false;
          // Without pinFlag the condition is false, which clears the pin's in-use bit even when
          // inUse is set.
          SetBits(fig->status, kPinInUse, pinFlag && inUse);
          SetBits(fig->status, kPinHighlight, highlight != 0);
          // A figure with the deleted bit is repainted only when redraw is asked for, though its
          // bits change and its pad widens the box all the same.
          if (redraw || !(fig->status & kFigDeleted)) VPT_SendPaint(view, kPaintPin, fig);
          GrowPad(ctx, &lo, &hi, fig->p.pos.x, fig->p.pos.y, fig->tableNo);
          return false;
        }
        case kPageCodeRats: {
          auto* rats = static_cast<Rats*>(r.record);
          SetBits(status, 0x2, inUse != 0);
          SetBits(status, 0x4, highlight != 0);
          DDM_DspNetGrpData(ctx, view, rats, -1, 0, 0);
          Grow(&lo, &hi, rats->x1, rats->y1, rats->x2, rats->y2);
          return false;
        }
        case kPageCodeSigString: {
          SetBits(status, 0x2, inUse != 0);
          SetBits(status, 0x4, highlight != 0);
          SendList(ctx, view, kPaintString, DDM_SigStrToDDML_Taper(ctx, nullptr, grp, r.record, 0));
          MinMaxRect box{};
          DDM_GetStringMinMax(&box, ctx, r.record);
          Grow(&lo, &hi, box.minx, box.miny, box.maxx, box.maxy);
          return false;
        }
        case kPageCodeSigVia: {
          auto* v = static_cast<SigVia*>(r.record);
          SetBits(status, 0x2, inUse != 0);
          SetBits(status, 0x4, highlight != 0);
          DDM_DspNetGrpData(ctx, view, v, -1, 0, 0);
          GrowPad(ctx, &lo, &hi, v->x, v->y, v->viaNo);
          return false;
        }
        case kPageCodeSigTaper:
          SetBits(status, 0x2, inUse != 0);
          SetBits(status, 0x4, highlight != 0);
          SendList(ctx, view, kPaintTaper, DDM_SigTaper2ddml(ctx, static_cast<SigTaper*>(r.record), nullptr));
          return false;
        default:
          return true;
      }
    });
    return false;
  });
  if (min) *min = lo;
  if (max) *max = hi;
  return 1;
}

// Tries the groups in net list order and each group's records in turn. Where elements of two nets
// lie under the point, the net earlier in the list is answered, whatever the kind of its element.
int32_t DDM_GetLgnet_SearchData(DDMContext* ctx, int32_t x, int32_t y, int32_t rx, int32_t ry) {
  if (!ctx) return 0;
  DataPH* levels = DDM_Open_LevelTable(ctx);
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  const bool ratsShown = !env || ENV_GetRatsDisp(env) != 0;
  const FmtXY p{x, y};
  for (int32_t n = 0, nets = NetListCount(ctx); n < nets; ++n) {
    NetGrpData* grp = NetListGroup(ctx, n);
    if (!grp) continue;
    bool hit = false;
    ForGroupRecords(ctx, grp, [&](const GroupRecord& r) {
      const uint32_t status = static_cast<uint32_t*>(r.record)[1];
      // The cases below assign hit rather than add to it, so without this test a further call
      // after a hit could set it back to false.
      if (hit) return true;
      // For a pin this looks at the reference, while DDM_SigDataInuse_Lgnet marks the figure, so a
      // pin of a marked net can still be found where its strings and vias cannot.
      if (status & kLiveMask) return false;
      switch (r.pageCode) {
        case kPageCodePinRef: {
          const auto* ref = static_cast<const PinRef*>(r.record);
          const SymPin* pin = DDM_GetSymPinRec(ctx, *ref);
          if (!pin) return true;
          const auto* part = static_cast<const SymPlace*>(
              IsPagenoEmpty(ref->partPage) ? nullptr : DAM_GetPage(ctx->dam, ref->partPage));
          hit = DDM_DefPinHitLevel(ctx, pin, 0, x, y, part && (part->placement & 1)) != 0;
          break;
        }
        case kPageCodeRats: {
          const auto* rats = static_cast<const Rats*>(r.record);
          hit = ratsShown && LevelShown(levels, rats->level) && DDM_RatsLineCatch(ctx, p, rx, ry, rats) > 0;
          break;
        }
        case kPageCodeSigString: {
          const auto* s = static_cast<const SigStringData*>(r.record);
          int32_t segment = 0;
          hit = LevelShown(levels, s->level) && DDM_SigStringLineCatch(ctx, p, rx, ry, s, &segment, StringUsed(s)) > 0;
          break;
        }
        case kPageCodeSigVia:
          hit = DDM_SigViaDispLevelPadCheck(ctx, r.record, x, y, 0) != 0;
          break;
        default:
          return true;
      }
      return hit;
    });
    if (hit) return grp->netNo;
  }
  return 0;
}
