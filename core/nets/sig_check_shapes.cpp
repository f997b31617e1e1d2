/*
 * Turns the live strings of the nets, and in two of the four forms the taper pages, into a flat
 * DRCLA array for checking. The exported converters differ in the form and filters they hand to
 * Converter, which walks groups, pages, strings and points and appends through Output. Entries
 * keep a pointer to their source record, and DDM_DrcRefrectToSigLine follows it to write the
 * physical net back, so the records must not move in between. DDM_DrcRefrectToSigVia does the same
 * from a via list; DDM_DrcMakePinDefVia works separately on the via numbers of part pins.
 */
#include "core/nets/sig_check_shapes.h"

#include <algorithm>
#include <cmath>

#include "core/base/check/check_internal.h"
#include "core/base/geometry/arc.h"
#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"
#include "core/base/heap/heap.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_rule.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_impl.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

namespace {

constexpr int32_t kFirstCapacity = 16;
constexpr int32_t kGeneratedVias = 1024;
constexpr uint32_t kTaperSides = kTaperStsAtFirst | kTaperStsAtSecond;

// Plain and Hat take all nets and also the taper pages; they differ in the net written on taper
// lines. Chain takes one net and folds a fillet into a single entry. Box takes the nets other than
// the given one and tests straight pieces and taper lines against a box.
enum class Form { Plain, Hat, Chain, Box };

// The caller's array and count, grown entry by entry.
class Output {
 public:
  // The capacity comes from the size of the heap block, so the array must be a block that MemSize
  // knows. Entries already counted are kept: a block for 16 with count 5 goes on at index 5.
  // Without an array the count restarts at 0.
  Output(DDMContext* ctx, DRCLA* array, int32_t* count) : ctx_(ctx), array_(array), count_(count) {
    if (!array_) *count_ = 0;
    capacity_ = array_ ? int32_t(MemSize(array_) / sizeof(DRCLA)) : 0;
    *count_ = std::clamp(*count_, 0, capacity_);
  }
  // A new zeroed entry, or null when the block cannot grow.
  DRCLA* Add() {
    // Capacity goes 0, 16, 32, 64; a caller's block for 20 grows to 40. Growing may move the
    // block, so an entry pointer holds only until the next Add. The members change only after
    // success, so a failed growth leaves array and count as they were.
    if (*count_ == capacity_) {
      const int32_t grown = std::max(kFirstCapacity, capacity_ * 2);
      void* block = array_ ? MemReAlloc(ctx_->owner, array_, sizeof(DRCLA) * size_t(grown), nullptr)
                           : MemAlloc(ctx_->owner, sizeof(DRCLA) * size_t(grown), nullptr);
      if (!block) return nullptr;
      array_ = static_cast<DRCLA*>(block);
      capacity_ = grown;
    }
    DRCLA* e = &array_[(*count_)++];
    *e = DRCLA{};
    return e;
  }
  DRCLA* Array() const { return array_; }

 private:
  DDMContext* ctx_;
  DRCLA* array_;
  int32_t* count_;
  int32_t capacity_ = 0;
};

// Here top is the larger y: DDM_RectOverlap expects bottom <= top.
struct QueryBox {
  int32_t left, top, right, bottom;
};

// The arc's flags and ends from its start-side point s and end-side point e.
void SetArc(DRCLA* d, FmtXY centre, int32_t radius, FmtXY s, FmtXY e, bool clockwise) {
  d->flags |= kDrclaFlagArc;
  d->kind = clockwise ? kDrclaArc : kDrclaArcCcw;
  // A clockwise arc is stored with its ends swapped, so both kinds run counterclockwise from the
  // first end to the second and only the kind tells the original direction.
  const FmtXY first = clockwise ? e : s, second = clockwise ? s : e;
  d->x1 = first.x;
  d->y1 = first.y;
  d->x2 = second.x;
  d->y2 = second.y;
  d->dx = centre.x;
  d->dy = centre.y;
  d->length = radius;
  // The sweep counterclockwise from the first end to the second, as the arc
  // is stored (for a clockwise arc: from its end side round to its start).
  const double a = GetAngle(centre.x, centre.y, first.x, first.y);
  double b = GetAngle(centre.x, centre.y, second.x, second.y);
  // Keeps the sweep from going negative: 350 to 20 becomes 350 to 380, a sweep of 30 and no flag,
  // while 90 to 300 sweeps 210 and sets it. Equal angles count as a sweep of 0.
  if (a > b) b += 360.0;
  if (b - a >= 180.0) d->flags |= kDrclaFlagHalfTurnOrMore;
}

void SetLine(DRCLA* d, FmtXY a, FmtXY b) {
  d->x1 = a.x;
  d->y1 = a.y;
  d->x2 = b.x;
  d->y2 = b.y;
  drcOrderLineEnds(d);
  d->length = Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y);
}

FmtXY At(const SigPoint* p) { return FmtXY{p->x, p->y}; }

class Converter {
 public:
  Converter(DDMContext* ctx, Form form, int16_t level, int32_t netNo, QueryBox box, DRCLA* array, int32_t* count)
      : ctx_(ctx), form_(form), level_(level), netNo_(netNo), box_(box), out_(ctx, array, count) {}

  DRCLA* Run() {
    ForEachNetGroup([&](NetGrpData* grp) {
      if (form_ == Form::Chain && grp->netNo != netNo_) return;
      if (form_ == Form::Box && grp->netNo == netNo_) return;
      grp_ = grp;
      // Looked up once per group and reused for its entries; a group numbered -1 gets rule 0
      // without a lookup.
      rule_ = grp->netNo == -1 ? 0 : sLN_NetData_Ret_DrcRuleNo(ctx_, 0, grp->netNo);
      // The count is also held to the room of the group's list, so a count that is too large does
      // not read past it.
      for (int32_t i = 0; !stopped_ && i < grp->count && i < NetGrpListRoom(grp); ++i) {
        const DAMPageNo no = NetGrpPageAt(grp, i);
        void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx_->dam, no);
        if (!page) continue;
        const uint32_t code = DAM_GetPageCode(page);
        if (code == kPageCodeSigString) StringPage(page);
        else if (code == kPageCodeSigTaper && (form_ == Form::Plain || form_ == Form::Hat)) TaperPage(page, no);
      }
    });
    // The block may have moved while growing, so callers must go on with the returned pointer.
    // After a failed growth it holds the entries made up to then.
    return out_.Array();
  }

 private:
  template <typename Fn>
  void ForEachNetGroup(Fn fn) {
    for (int32_t g = 0, nets = NetListCount(ctx_); !stopped_ && g < nets; ++g)
      if (NetGrpData* grp = NetListGroup(ctx_, g)) fn(grp);
  }

  DRCLA* Entry(const void* source, int16_t level, int32_t lineNo, int32_t physNet, int32_t pointIndex) {
    DRCLA* d = out_.Add();
    if (!d) {
      // The one stop signal of the conversion: the loops over groups, pages, strings, points and
      // taper lines test it, so nothing more is added once memory runs out.
      stopped_ = true;
      return nullptr;
    }
    d->level = level;
    d->lineTable = lineNo;
    d->net = physNet;
    d->pin = -1;
    d->logicalNet = grp_->netNo;
    d->source = source;
    d->pointIndex = uint32_t(pointIndex);
    return d;
  }
  DRCLA* StringEntry(const SigStringData* s, int32_t k) { return Entry(s, s->level, s->lineNo, s->physNet, k); }

  bool LevelTaken(int16_t level) const {
    // Level 0 means every level in the other forms, but in the Box form it matches only strings on
    // level 0.
    if (form_ == Form::Box) return level == level_;
    return level_ == 0 || level == level_;
  }

  void StringPage(void* page) {
    ForEachStringOf(ctx_, page, [&](SigStringData* s) {
      if (!(s->status & kSigStsDeleted) && LevelTaken(s->level)) String(s);
      return stopped_;
    });
  }

  void String(const SigStringData* s) {
    const int32_t n = StringUsedPoints(s);
    if (n < 2) return;
    for (int32_t k = 0; k < n && !stopped_; ++k) {
      const SigPoint* p = SigStringPoint(s, k);
      // The kind says how the point shapes the line. A line point closes the piece from the point
      // before it; an arc centre is not on the line, so the arc's ends come from its neighbours; a
      // fillet point is the corner being rounded. Other kinds add no entry.
      switch (p->kind) {
        case kSigPointLine: Straight(s, k); break;
        case kSigPointArcCentre1:
        case kSigPointArcCentre2:
          if (DRCLA* d = StringEntry(s, k))
            SetArc(d, At(p), p->value, SIG_GetPrevPoint(ctx_, s, k), SIG_GetNextPoint(ctx_, s, k),
                   p->kind == kSigPointArcCentre1);
          break;
        case kSigPointFillet: Fillet(s, k); break;
        default: break;
      }
    }
  }

  void Straight(const SigStringData* s, int32_t k) {
    const FmtXY a = SIG_GetPrevPoint(ctx_, s, k), b = At(SigStringPoint(s, k));
    // In the Box form a string with a nonzero convSwitch gives no straight entries. Arcs and
    // fillets are not tested against the box at all, and the end tapers below are tested line by
    // line, whether or not the piece itself was taken.
    const bool inBox = form_ != Form::Box ||
                       (s->convSwitch == 0 &&
                        DDM_RectOverlap(a.x, a.y, b.x, b.y, box_.left, box_.top, box_.right, box_.bottom));
    if (inBox)
      if (DRCLA* d = StringEntry(s, k)) {
        SetLine(d, a, b);
        d->kind = kDrclaLine;
        d->rule = rule_;
      }
    if (form_ == Form::Chain || form_ == Form::Box) EndTapers(s, k);
  }

  void Fillet(const SigStringData* s, int32_t k) {
    const SigPoint* c = SigStringPoint(s, k);
    const FmtXY prev = SIG_GetPrevPoint(ctx_, s, k), next = SIG_GetNextPoint(ctx_, s, k);
    FmtXY centre{}, t1{}, t2{};
    int side = 0;
    // A corner that cannot be rounded adds nothing, not even its end tapers.
    if (!calc_Fillet(c->x, c->y, prev.x, prev.y, next.x, next.y, c->value, &centre, &t1, &t2, &side, nullptr)) return;
    const bool clockwise = side != 0;
    if (form_ == Form::Chain) {
      DRCLA* d = StringEntry(s, k);
      if (!d) return;
      // The entry spans from prev to the far tangent point, but its length follows the path.
      // Corner (100, 0) between (0, 0) and (100, 100) with radius 20 has tangent points (80, 0)
      // and (100, 20): 80 straight plus about 31.4 of arc, stored as 111. SetLine writes the
      // direct distance into length, so the path length must be set after it.
      SetLine(d, prev, t2);
      d->kind = kDrclaFilletChain;
      // The tangent points trade places for a clockwise corner, so the angles passed on always
      // describe the counterclockwise sweep.
      const double from = GetAngle(centre.x, centre.y, (clockwise ? t2 : t1).x, (clockwise ? t2 : t1).y);
      const double to = GetAngle(centre.x, centre.y, (clockwise ? t1 : t2).x, (clockwise ? t1 : t2).y);
      d->length = int32_t(double(Distance_Pnt_to_Pnt(prev.x, prev.y, t1.x, t1.y)) + GetArcDistance(c->value, from, to));
      d->rule = rule_;
    } else {
      // Two entries with the same point index: the straight part up to the first tangent point,
      // then the arc. The line is completed before the arc is added, because Add may move the
      // array.
      if (DRCLA* d = StringEntry(s, k)) {
        SetLine(d, prev, t1);
        d->kind = kDrclaLine;
        d->rule = rule_;
      }
      if (DRCLA* d = StringEntry(s, k)) {
        SetArc(d, centre, c->value, t1, t2, clockwise);
        d->flags |= kDrclaFlagFilletArc;
      }
    }
    if (form_ == Form::Chain || form_ == Form::Box) EndTapers(s, k);
  }

  // The outlines of the taper at the start of the piece (point k - 1) and at
  // its end (point k).
  void EndTapers(const SigStringData* s, int32_t k) {
    if (k > 0) TaperLines(s, k, DDM_SigTaper_GetTaperData(ctx_, SigStringPoint(s, k - 1), kTaperStsAtFirst));
    TaperLines(s, k, DDM_SigTaper_GetTaperData(ctx_, SigStringPoint(s, k), kTaperStsAtSecond));
  }

  void TaperLines(const SigStringData* s, int32_t k, const SigTaper* taper) {
    if (!taper) return;
    ForEachOutlineLine(taper, [&](const QNFigRec& f) {
      const auto& e = f.u.ends;
      if (form_ == Form::Box && !DDM_RectOverlap(e.x1, e.y1, e.x2, e.y2, box_.left, box_.top, box_.right, box_.bottom))
        return false;  // the first line outside ends this taper's lines
      // The entry names the string as its source, not the taper, and so carries the string's
      // level, line table and physical net.
      DRCLA* d = StringEntry(s, k);
      if (!d) return false;
      OutlineLine(d, f);
      d->rule = rule_;
      return true;
    });
  }

  // Calls fn(line) for each outline line of the taper while fn returns true.
  template <typename Fn>
  void ForEachOutlineLine(const SigTaper* taper, Fn fn) {
    // The list lives only for this call and is freed below, also when fn stops early; fn must copy
    // what it needs from a line.
    DDMLHead* list = DDM_SigTaper2ddml(ctx_, taper, nullptr);
    if (!list) return;
    const DDMLRec* recs = DDML_Records(list);
    for (int32_t i = 0; i < list->count && !stopped_; ++i)
      if (!fn(recs[i].fig)) break;
    MemFree(ctx_->owner, list, nullptr);
  }

  static void OutlineLine(DRCLA* d, const QNFigRec& f) {
    // This assigns the flags rather than adding to them, so any other flag has to be set
    // afterwards. The status bits copied here are what DDM_DrcRefrectToSigLine tests for taper
    // sides.
    d->flags = f.status;
    d->kind = kDrclaLine;
    SetLine(d, FmtXY{f.u.ends.x1, f.u.ends.y1}, FmtXY{f.u.ends.x2, f.u.ends.y2});
  }

  void TaperPage(void* page, DAMPageNo no) {
    const int32_t count = SigPageCount(ctx_, page);
    const auto* first = count > 0 ? static_cast<const SigTaper*>(SigFixedSlot(page, kSigTaperBytes, 0)) : nullptr;
    // The first taper's level stands for the whole page. The match is exact, so level 0 does not
    // take tapers of all levels as it does strings.
    if (!first || first->level != level_) return;
    // Searched once per page, not per taper, since the search may walk the strings of every net.
    const int32_t hatNet = form_ == Form::Hat ? LinkingStringNet(no) : 0;
    for (int32_t t = 0; t < count && !stopped_; ++t) {
      const auto* taper = static_cast<const SigTaper*>(SigFixedSlot(page, kSigTaperBytes, t));
      if (!taper || (taper->status & kSigStsDeleted)) continue;
      ForEachOutlineLine(taper, [&](const QNFigRec& f) {
        DRCLA* d = Entry(taper, level_, f.tableNo, form_ == Form::Hat ? hatNet : f.phNet, 0);
        if (!d) return false;
        OutlineLine(d, f);
        return true;
      });
    }
  }

  // The physical net of the first live string that links the taper page.
  int32_t LinkingStringNet(DAMPageNo taperPage) {
    // Stays -1 when no live string links the page. The first match returns true through both walks
    // to end the search.
    int32_t net = -1;
    ForEachNetPage(ctx_, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
      return ForEachStringOf(ctx_, page, [&](SigStringData* s) {
        if (s->status & kSigStsDeleted) return false;
        for (int32_t i = 0, n = StringUsedPoints(s); i < n; ++i)
          if (IsEqualPageNo(SigStringPoint(s, i)->taperPage, taperPage)) {
            net = s->physNet;
            return true;
          }
        return false;
      });
    });
    return net;
  }

  DDMContext* ctx_;
  Form form_;
  int16_t level_;
  int32_t netNo_;
  QueryBox box_;
  Output out_;
  const NetGrpData* grp_ = nullptr;
  int32_t rule_ = 0;
  bool stopped_ = false;
};

DRCLA* Convert(DDMContext* ctx, Form form, int16_t level, int32_t netNo, QueryBox box, DRCLA* array, int32_t* count) {
  // Output writes through count as soon as it is built, so a null count has to be turned away
  // here.
  if (!ctx || !count) return array;
  return Converter(ctx, form, level, netNo, box, array, count).Run();
}

}  // namespace

bool DDM_RectOverlap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t left, int32_t top, int32_t right,
                     int32_t bottom) {
  // Compares the line's bounding box, and touching edges count. A diagonal from (0, 0) to (10, 10)
  // overlaps a box with x 8 to 12 and y 0 to 2, although the line itself passes outside it.
  return std::max(x1, x2) >= left && std::max(y1, y2) >= bottom && std::min(x1, x2) <= right &&
         std::min(y1, y2) <= top;
}

DRCLA* DDM_SigToDRCLA(DDMContext* ctx, int16_t level, DRCLA* array, int32_t* count) {
  return Convert(ctx, Form::Plain, level, 0, {}, array, count);
}

DRCLA* DDM_SigToDRCLA_forHat(DDMContext* ctx, int16_t level, DRCLA* array, int32_t* count) {
  return Convert(ctx, Form::Hat, level, 0, {}, array, count);
}

DRCLA* DDM_SigToDRCLA_NET(DDMContext* ctx, int16_t level, int32_t netNo, DRCLA* array, int32_t* count) {
  return Convert(ctx, Form::Chain, level, netNo, {}, array, count);
}

DRCLA* DDM_SigToDRCLA_OtherNet(DDMContext* ctx, int16_t level, int32_t netNo, DRCLA* array, int32_t* count,
                               int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return Convert(ctx, Form::Box, level, netNo, {left, top, right, bottom}, array, count);
}

int DDM_DrcRefrectToSigLine(DDMContext*, DRCLA* array, int32_t first, int32_t last) {
  // last is included and is not checked against the array's size, so the caller must keep it below
  // the entry count. When entries of one string carry different nets, the highest index wins.
  for (int32_t i = std::max(first, 0); array && i <= last; ++i) {
    DRCLA& d = array[i];
    // Entries made from taper pages have a SigTaper as their source, which must not reach the
    // string cast below.
    if (d.flags & kTaperSides) continue;
    if ((d.kind == kDrclaLine || d.kind == kDrclaArc || d.kind == kDrclaArcCcw) && d.source)
      static_cast<SigStringData*>(const_cast<void*>(d.source))->physNet = d.net;
  }
  return 1;
}

int DDM_DrcRefrectToSigVia(DDMContext*, DDMLHead* vias) {
  if (!vias) return 1;
  DDMLRec* recs = DDML_Records(vias);
  for (int32_t i = 0; i < vias->count; ++i)
    if (recs[i].fig.kind == kFigKindVia && recs[i].source)
      static_cast<SigVia*>(const_cast<void*>(recs[i].source))->physNet = recs[i].fig.phNet;
  return 1;
}

int DDM_DrcMakePinDefVia(DDMContext* ctx) {
  if (!ctx) return 0;
  int result = 0;
  ForEachLivePart(ctx, [&](SymPlace* part) {
    void* pinPage = DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin);
    void* figPage = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
    if (!figPage) return;
    for (int32_t i = 0, n = PinRecCount(ctx, figPage); i < n; ++i) {
      auto* rec = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, figPage, i));
      if (!rec) continue;
      void* vias = DDM_Open_ViaTable(ctx);
      const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, rec->tableNo) : nullptr;
      // Leaves alone figures whose via has no table row or no default via, and those numbered 1024
      // or higher.
      if (!row || row->defViaNo == 0 || rec->tableNo >= kGeneratedVias) continue;
      // One call that answers 2 makes the whole result 2; later figures do not reset it, and they
      // are still processed.
      if (DDM_SetPinNewViaNo(ctx, rec->phNet, rec, row->defViaNo, rec->tableNo, 0, 1, 0) == 2) result = 2;
      // The figure's via number is read after the call, so the pin takes whatever number the
      // figure holds by then. Figures without a positive physical net leave their pin unchanged.
      if (rec->phNet > 0)
        if (SymPin* pin = DDM_GetSymPinAdr_QnPin(ctx, figPage, i, pinPage)) pin->viaNo = rec->tableNo;
    }
  });
  return result;
}
