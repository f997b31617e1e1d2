/*
 * Tries each pin of a part at the place a move would give it and grades what it lands on.
 * DDM_MoveSymPinConnectCheck builds a MovedPin per pin and runs five tests on it: other parts'
 * pins, signal vias, figure vias, string points and figure line ends. Pads are compared by the
 * distance of their centres, string points and line ends by the box of the moved pad. A hit
 * becomes a code through PinCode, ViaCode or EndCode, which look at nothing but the two net
 * numbers.
 */
#include "core/nets/part_pin_overlap.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/part_connect_internal.h"
#include "core/nets/part_move_internal.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/string_record_walk_internal.h"
#include "core/nets/sym_walk_impl.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

// As large as kRadiusMax, so this quick test drops no pair that the distance test in Meets could
// still accept.
constexpr int32_t kNear = 100000;       // candidates farther in x or y are not tested
constexpr int32_t kRadiusMax = 100000;
constexpr int32_t kBoxSideMax = 30000;
constexpr uint32_t kRatsLevelType = 14;

struct Apertures {
  std::vector<int32_t> table = std::vector<int32_t>(kAptNoTblEntries, 0);
  Apertures(DDMContext* ctx, int mirrored, int32_t viaNo) { DDM_Get_AptNoTbl(ctx, mirrored, viaNo, table.data()); }
  // 0 stands for no pad, so a level outside the table reads the same as a level without an
  // aperture.
  int32_t At(int32_t level) const { return level >= 1 && level < kAptNoTblEntries ? table[size_t(level)] : 0; }
};

// The moved pin at its new place.
struct MovedPin {
  DDMContext* ctx;
  DataPH* sizes;
  int32_t x, y, net;
  Apertures apt;
  int32_t levels;

  // Without a size table, an aperture or a row the size is 0 by 0. Radius is then 0, and Meets
  // needs a centre distance of 0 for a hit.
  FmtXY Out(int32_t level) const {
    const TszTblRec* row = sizes && apt.At(level) > 0 ? TSZ_Get_TszTblRec(sizes, apt.At(level)) : nullptr;
    return row ? TSZ_Get_OutWidthXY(row) : FmtXY{0, 0};
  }
  int32_t Radius(int32_t level) const {
    const FmtXY out = Out(level);
    int32_t r = out.x / 2;
    // The smaller half side counts, but a height of 0 leaves the width to decide: 800 by 600 gives
    // 300, 800 by 0 gives 400.
    if (out.y > 0) r = std::min(r, out.y / 2);
    return std::min(r, kRadiusMax);
  }
  bool InBox(int32_t level, int32_t px, int32_t py) const {
    const FmtXY out = Out(level);
    return PointInRectCheck(x, y, std::min(out.x, kBoxSideMax), std::min(out.y, kBoxSideMax), px, py) != 0;
  }
  // The differences are taken in 64 bits because two int32_t coordinates can lie farther apart
  // than an int32_t can hold.
  bool Near(int32_t px, int32_t py) const { return std::llabs(int64_t{px} - x) <= kNear && std::llabs(int64_t{py} - y) <= kNear; }
  // Pads of both on a level that is no rats level, within the radius.
  bool Meets(const Apertures& other, int32_t px, int32_t py) const {
    for (int32_t l = 1; l <= levels && l < kAptNoTblEntries; ++l) {
      if (apt.At(l) <= 0 || other.At(l) <= 0 || DDM_Tlv_LevelTypeCheck(ctx, int16_t(l), kRatsLevelType)) continue;
      // The radius is that of the moved pad on this level, so one level may miss where a larger
      // pad on the next one hits.
      if (Distance_Pnt_to_Pnt(x, y, px, py) <= Radius(l)) return true;
    }
    return false;
  }
};

// A net number below 1 means no net. Moved net 5 gives 1 against 5, 2 against 0 and -1 against 7;
// a moved pin without net gets no negative code.
int PinCode(int32_t moved, int32_t other) {
  if (moved >= 1) return other < 1 ? 2 : other == moved ? 1 : -1;
  return other >= 1 ? 12 : 13;
}
// Other than with pins, the same net stops the move too: 5 against 5 gives -2, while 5 against 0
// gives 3.
int ViaCode(int32_t moved, int32_t other) {
  if (moved >= 1) return other < 1 ? 3 : other == moved ? -2 : -3;
  return other >= 1 ? 14 : 15;
}
// Equal nets, or a side without net, give 0, which the callers treat as no hit and search on.
int EndCode(int32_t moved, int32_t other) { return moved >= 1 && other >= 1 && other != moved ? -4 : 0; }

int OtherPins(DDMContext* ctx, const MovedPin& m, const SymPlace* self) {
  int code = 0;
  ForEachLivePart(ctx, [&](SymPlace* part) {
    // The moved part is left out because its records still hold the places before the move. Once a
    // code is found, the remaining visits return at once.
    if (code || part == self) return;
    ForEachPartPage(ctx, part, kPageCodeSymPinRec, [&](void* page) {
      for (int32_t i = 0, n = PinRecCount(ctx, page); !code && i < n; ++i) {
        const auto& r = *reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, page, i));
        if ((r.status & kFigDeleted) || !m.Near(r.p.pos.x, r.p.pos.y)) continue;
        // The other pin's side comes from its own record, whereas the moved pin was given the side
        // of the new placement.
        if (m.Meets(Apertures(ctx, (r.status & kPdpMirrorX) ? 1 : 0, r.tableNo), r.p.pos.x, r.p.pos.y))
          code = PinCode(m.net, r.lgNet);
      }
    });
  });
  return code;
}

int SignalVias(DDMContext* ctx, const MovedPin& m) {
  int code = 0;
  ForEachNetDataPage(ctx, [&](NetGrpData& grp, void* page, uint32_t pageCode) {
    return pageCode == kPageCodeSigVia && ForEachLiveViaOfPage(ctx, page, [&](SigVia& v) {
             // A signal via takes its net from the group whose page holds it, while a figure via
             // carries a net number in its own record.
             if (m.Near(v.x, v.y) && m.Meets(Apertures(ctx, 0, v.viaNo), v.x, v.y)) code = ViaCode(m.net, grp.netNo);
             return code != 0;
           });
  });
  return code;
}

int FigureVias(DDMContext* ctx, const MovedPin& m) {
  int code = 0;
  ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void*) {
    if (code || dAM_GetPageCode(h) != kPageCodeFigViaPage) return;
    ForEachLive<QNFigRec>(h, kFigDeleted, [&](QNFigRec& v) {
      if (!code && m.Near(v.p.pos.x, v.p.pos.y) && m.Meets(Apertures(ctx, 0, v.tableNo), v.p.pos.x, v.p.pos.y))
        code = ViaCode(m.net, v.lgNet);
    });
  });
  return code;
}

// A fillet corner is on the pad when a tangent point of its fillet is.
bool FilletInBox(const MovedPin& m, const SigStringData* s, int32_t k) {
  // The first and last points lack a neighbour on one side, so no fillet can be computed there:
  // with 4 points used, only k 1 and 2 pass.
  if (k < 1 || k + 1 >= s->used) return false;
  const SigPoint *p = SigStringPoint(s, k), *a = SigStringPoint(s, k - 1), *b = SigStringPoint(s, k + 1);
  FmtXY c{}, t1{}, t2{};
  int side = 0, status = 0;
  if (calc_Fillet(p->x, p->y, a->x, a->y, b->x, b->y, p->value, &c, &t1, &t2, &side, &status) != 1) return false;
  return m.InBox(s->level, t1.x, t1.y) || m.InBox(s->level, t2.x, t2.y);
}

int StringPoints(DDMContext* ctx, const MovedPin& m) {
  int code = 0;
  ForEachNetString(ctx, [&](NetGrpData& grp, SigStringData* s) {
    // Without an aperture on the string's level the moved pin has no pad there to touch, so the
    // string is passed over and the walk goes on.
    if ((s->status & kSigStsDeleted) || m.apt.At(s->level) <= 0) return false;
    for (int32_t k = 0; k < s->used && k < s->capacity; ++k) {
      const SigPoint* p = SigStringPoint(s, k);
      if (p->marks & kSigPtMarkInUse) continue;
      const bool hit = (p->kind == kSigPointFirst || p->kind == kSigPointLine) ? m.InBox(s->level, p->x, p->y)
                       : p->kind == kSigPointFillet                            ? FilletInBox(m, s, k)
                                                                               : false;
      if (hit && (code = EndCode(m.net, grp.netNo)) != 0) return true;
    }
    return false;
  });
  return code;
}

int FigureLineEnds(DDMContext* ctx, const MovedPin& m) {
  int code = 0;
  ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void*) {
    const int32_t level = h->key[0].value;
    // The level is a key of the page, so its lines are accepted or dropped together.
    if (code || dAM_GetPageCode(h) != kPageCodeFigLinePage || m.apt.At(level) <= 0) return;
    ForEachLive<QNFigRec>(h, kFigDeleted, [&](QNFigRec& l) {
      if (code || l.kind != kFigKindLine) return;
      if (m.InBox(level, l.u.ends.x1, l.u.ends.y1) || m.InBox(level, l.u.ends.x2, l.u.ends.y2))
        code = EndCode(m.net, l.lgNet);
    });
  });
  return code;
}

}  // namespace

int DDM_MoveSymPinConnectCheck(DDMContext* ctx, SelectObj*, int32_t oldX, int32_t oldY, int32_t newX, int32_t newY,
                               const PdpPlacement* oldPlace, const PdpPlacement* newPlace, DataPH* symPage) {
  SymPlace* place = ctx ? PartPageOfSymbol(ctx, symPage) : nullptr;
  void* pins = place ? DDM_SymGetPageByCode(ctx, place, kPageCodeSymPinRec) : nullptr;
  if (!pins) return 0;
  // Only the difference of the two points counts: from (1000, 500) to (1500, 200) the shift is 500
  // and -300. A missing placement is taken as word 0, so without newPlace the pads are read
  // unmirrored.
  const PartMoveXf xf{place->originX, place->originY, newX - oldX, newY - oldY,
                      oldPlace ? PDP_PlacementWord(*oldPlace) : 0, newPlace ? PDP_PlacementWord(*newPlace) : 0};
  const int mirrored = (xf.to & kPlaceMirrorX) ? 1 : 0;
  const int32_t levels = TLV_Get_Level_UseNum(DDM_Open_LevelTable(ctx));
  int pending = 0;
  for (int32_t i = 0, n = PinRecCount(ctx, pins); i < n; ++i) {
    const auto& r = *reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, pins, i));
    const FmtXY at = xf(r.p.pos.x, r.p.pos.y);
    const MovedPin m{ctx, DDM_Open_APSizeTable(ctx), at.x, at.y, r.lgNet, Apertures(ctx, mirrored, r.tableNo), levels};
    // The unary plus turns each lambda into a plain function pointer, which gives the list one
    // element type. The order matters, as it decides which of several codes for a pin is met
    // first.
    for (auto test : {+[](DDMContext* c, const MovedPin& p, const SymPlace* s) { return OtherPins(c, p, s); },
                      +[](DDMContext* c, const MovedPin& p, const SymPlace*) { return SignalVias(c, p); },
                      +[](DDMContext* c, const MovedPin& p, const SymPlace*) { return FigureVias(c, p); },
                      +[](DDMContext* c, const MovedPin& p, const SymPlace*) { return StringPoints(c, p); },
                      +[](DDMContext* c, const MovedPin& p, const SymPlace*) { return FigureLineEnds(c, p); }}) {
      const int code = test(ctx, m, place);
      // A negative code wins even over a positive one already pending: 2 at the first pin and -1
      // at the fourth return -1.
      if (code < 0) return code;
      if (code > 0 && !pending) pending = code;
    }
  }
  return pending;
}
