// Box searches: mark, set or clear bits, repaint, measure.
//
// NOTES ON THE DESIGN
//
// (1) A search visits every net of the root's list (held nets too) and, in
//     each, every record of its data pages; a record of a searched kind is
//     either marked or unmarked, so a search never leaves marks of an
//     earlier one behind on the kinds it searches.
// (2) String segments that start or end at a fillet or arc point are left
//     as they are: only straight segments are tested.
// (3) The marks are display bits; the member client hears nothing of them.
// (4) A marked pass reaches only records carrying the search mark. Where the
//     caller knows the groups that hold such records (a marked pass over the
//     whole list found them, and no mark was set since), the pass over those
//     groups alone does what the whole pass does: every other group would
//     only lose its edit mark in a setting pass. Records of a group are met
//     in the same order, and the groups in list order.
// (5) Clearing bits on every rats is a pass of its own over the rats pages;
//     done in a marked pass's walk instead, each rats gets the marked pass's
//     change first and then the clear, as the two passes in turn would give
//     it. Passes run between them that neither read nor change those bits
//     leave the same result, and the design's page walk is made once.
// (6) Clearing the search marks everywhere and then searching is made in
//     one walk: each group's data is cleared and searched while it is at
//     hand, and what the two passes give is kept. Every write of either sets
//     or clears the same bits, so a record ends as its last write leaves it.
//     Locked groups are only cleared, and before any search. A record of a
//     group's own pages that the search writes is written by it from any
//     group holding that page, so its last write is still the search's. Pin
//     figures and tapers are reached through other records and may be
//     cleared from a group the search does not write them from: the
//     search's writes to them are kept in order and given again at the end,
//     so each ends as the search's last write left it.
// (7) Within a group the clearing and the search go record by record rather
//     than pass after pass. A record's own words are written only through
//     it, so the search's write still comes last on them; pin figures and
//     tapers reached through two records may now be cleared after the
//     search marked them, which the writes given again at the end undo
//     (note 6). Each pass still ends a page where it would alone.
// (8) Most strings lie far from the box. The segment test first grows the
//     box and the segment's rectangle by the margins (clamped to 32 bits)
//     and gives up when they lie apart; the same test on the rectangle about
//     a string's points answers for all its segments at once, since each
//     segment's grown rectangle lies inside that one's.
#include "core/select/box_search.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/segment_box.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/net_group_display.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sym_place.h"
#include "core/select/group_records_internal.h"
#include "core/select/net_data_common_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/tables/level_table.h"

namespace {

constexpr uint32_t kLiveMask = 0x7;  // deleted, in use, highlighted
constexpr uint32_t kSearchBit = 0x8000;
constexpr uint32_t kPinSearchBit = 0x2;

class BoxSearch {
 public:
  BoxSearch(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mx, int32_t my, int taper,
            int rats)
      : ctx_(ctx),
        x1_(x1),
        y1_(y1),
        x2_(x2),
        y2_(y2),
        mx_(mx),
        my_(my),
        taper_(taper != 0),
        rats_(rats != 0),
        levels_(DDM_Open_LevelTable(ctx)),
        viaShown_(AnyViaDisplayLevel(ctx)) {
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    ratsShown_ = !env || ENV_GetRatsDisp(env) != 0;
  }

  int32_t Net(NetGrpData* grp) {
    grp->status &= ~kNetGrpEditMark;
    int32_t count = 0;
    ForGroupRecords(ctx_, grp, [&](const GroupRecord& r) {
      switch (r.pageCode) {
        case kPageCodePinRef:
          return !Pin(static_cast<PinRef*>(r.record), &count);
        case kPageCodeSigVia:
          Via(static_cast<SigVia*>(r.record), &count);
          return false;
        case kPageCodeSigString:
          String(static_cast<SigStringData*>(r.record), &count);
          return false;
        case kPageCodeRats:
          if (rats_) RatsLine(static_cast<Rats*>(r.record), &count);
          return false;
        default:
          return true;
      }
    });
    if (count > 0) grp->status |= kNetGrpEditMark;
    return count;
  }

  // Net() after clearing the search marks from every record of the group,
  // each record cleared and searched while it is at hand (note 7).
  int32_t NetAfresh(NetGrpData* grp) {
    grp->status &= ~kNetGrpEditMark;
    int32_t count = 0;
    const void* page = nullptr;
    int32_t last = -1;
    bool clearEnded = false, searchEnded = false;  // each pass ends a page on its own
    ForGroupRecords(ctx_, grp, [&](const GroupRecord& r) {
      if (r.page != page || r.index <= last) page = r.page, clearEnded = searchEnded = false;
      last = r.index;
      switch (r.pageCode) {
        case kPageCodePinRef: {
          auto* ref = static_cast<PinRef*>(r.record);
          const bool clears = !clearEnded && !(ref->status & kSigStsDeleted);
          const bool searches = !searchEnded && !(ref->status & kLiveMask);
          QNFigRec* fig = clears || searches ? PinFigureOf(ctx_, ref) : nullptr;
          if (clears && !(clearEnded = !fig)) SetBits(fig->status, kBoxSearchPinMark, false);
          if (searches && !(searchEnded = !fig)) PinFigure(fig, &count);
          return clearEnded && searchEnded;
        }
        case kPageCodeSigVia:
        case kPageCodeRats: {
          auto* status = &static_cast<uint32_t*>(r.record)[1];
          if (!clearEnded) SetBits(*status, kBoxSearchMark, false);
          if (searchEnded) return clearEnded;
          if (r.pageCode == kPageCodeSigVia) Via(static_cast<SigVia*>(r.record), &count);
          else if (rats_) RatsLine(static_cast<Rats*>(r.record), &count);
          return false;
        }
        case kPageCodeSigString: {
          auto* str = static_cast<SigStringData*>(r.record);
          if (!clearEnded && !(str->status & kSigStsDeleted)) ClearString(str);
          if (!searchEnded) String(str, &count);
          return clearEnded && searchEnded;
        }
        default:
          return true;
      }
    });
    if (count > 0) grp->status |= kNetGrpEditMark;
    return count;
  }

  // Where the search writes records reached through another record (pin
  // figures, tapers): each write is appended when set (note 6).
  struct Write {
    uint32_t* status;
    uint32_t bits;
    bool on;
  };
  std::vector<Write>* indirect = nullptr;

 private:
  void Mark(uint32_t& status, uint32_t bits, bool on) {
    SetBits(status, bits, on);
    if (indirect) indirect->push_back({&status, bits, on});
  }
  void TaperMark(const SigPoint* p, uint32_t side, bool on) {
    if (IsPagenoEmpty(p->taperPage)) return;  // no taper page: nothing to look up
    if (SigTaper* t = DDM_SigTaper_GetTaperData(ctx_, p, side)) Mark(t->status, kBoxSearchMark, on);
  }
  // The clearing pass's writes on a live string: the search marks off its
  // points and the tapers at both ends of each.
  void ClearString(SigStringData* s) {
    const int32_t used = StringUsed(s);
    for (int32_t i = 0; i < used; ++i) {
      SigPoint* p = SigStringPoint(s, i);
      SetBits(p->marks, kBoxSearchMark, false);
      if (!IsPagenoEmpty(p->taperPage)) SetTaperBits(ctx_, p, kTaperStsAtFirst, kBoxSearchMark, false);
      if (i + 1 < used)
        if (SigPoint* q = SigStringPoint(s, i + 1); !IsPagenoEmpty(q->taperPage))
          SetTaperBits(ctx_, q, kTaperStsAtSecond, kBoxSearchMark, false);
    }
  }
  bool InBox(int32_t x, int32_t y) const {
    const FmtXY p{x, y};
    return FigPointInBox(x1_, y1_, x2_, y2_, &p, 1) != 0;
  }
  bool Segment(FmtXY a, FmtXY b, int32_t width) const {
    if (width / 2 < 1) width = 1;
    return DDM_BoxCatch_SegmentCheck(ctx_, a.x, a.y, b.x, b.y, x1_, y1_, x2_, y2_, mx_ + width, my_ + width) > 0;
  }
  // True when Segment() misses every segment between the first n points of
  // the string: its first test, the box and the segment's rectangle grown
  // by the margins lying apart, holds for the rectangle about all of them
  // and so for each segment's, which lies inside it (note 8).
  bool StringApart(const SigStringData* s, int32_t n, int32_t width) const {
    if (width / 2 < 1) width = 1;
    const int32_t mx = mx_ + width, my = my_ + width;
    int32_t lx = INT32_MAX, ly = INT32_MAX, hx = INT32_MIN, hy = INT32_MIN;
    for (int32_t i = 0; i < n; ++i) {
      const SigPoint* p = SigStringPoint(s, i);
      lx = std::min(lx, p->x), hx = std::max(hx, p->x), ly = std::min(ly, p->y), hy = std::max(hy, p->y);
    }
    auto grown = [&](int32_t l, int32_t b, int32_t r, int32_t t) {
      auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
      return LtrbRect{clamp(int64_t{l} - mx), clamp(int64_t{t} + my), clamp(int64_t{r} + mx), clamp(int64_t{b} - my)};
    };
    return n > 1 && IsSeparateRect2(grown(std::min(x1_, x2_), std::min(y1_, y2_), std::max(x1_, x2_), std::max(y1_, y2_)),
                                    grown(lx, ly, hx, hy)) != 0;
  }
  // The level display and line widths, read once a level or row: the
  // search writes neither table.
  bool Shown(int16_t level) {
    if (level < 0 || level >= kCachedRows) return LevelShown(levels_, level);
    int8_t& known = shown_[size_t(level)];
    if (known < 0) known = LevelShown(levels_, level) ? 1 : 0;
    return known != 0;
  }
  int32_t Width(int32_t lineNo) {
    if (lineNo < 0 || lineNo >= kCachedRows) return LineRowWidth(ctx_, lineNo);
    auto& [known, width] = widths_[size_t(lineNo)];
    if (!known) known = true, width = LineRowWidth(ctx_, lineNo);
    return width;
  }

  // False when the pin cannot be had (the page ends).
  bool Pin(PinRef* ref, int32_t* count) {
    if (ref->status & kLiveMask) return true;
    QNFigRec* fig = PinFigureOf(ctx_, ref);
    if (!fig) return false;
    PinFigure(fig, count);
    return true;
  }
  void PinFigure(QNFigRec* fig, int32_t* count) {
    const bool hit = viaShown_ && InBox(fig->p.pos.x, fig->p.pos.y);
    Mark(fig->status, kBoxSearchPinMark, hit);
    *count += hit;
  }
  void Via(SigVia* v, int32_t* count) {
    if (v->status & kLiveMask) return;
    const bool hit = viaShown_ && InBox(v->x, v->y);
    SetBits(v->status, kBoxSearchMark, hit);
    *count += hit;
  }
  void String(SigStringData* s, int32_t* count) {
    if ((s->status & kLiveMask) || !Shown(s->level)) return;
    const int32_t width = Width(s->lineNo);
    const int32_t used = StringUsed(s);
    const bool apart = StringApart(s, used, width);
    for (int32_t i = 0; i + 1 < used; ++i) {
      SigPoint* a = SigStringPoint(s, i);
      SigPoint* b = SigStringPoint(s, i + 1);
      if (!SigPointIsStraight(a->kind) || !SigPointIsStraight(b->kind)) continue;
      const bool hit = !apart && Segment(FmtXY{a->x, a->y}, FmtXY{b->x, b->y}, width);
      SetBits(a->marks, kBoxSearchMark, hit);
      if (taper_) {
        TaperMark(a, kTaperStsAtFirst, hit);
        TaperMark(b, kTaperStsAtSecond, hit);
      }
      *count += hit;
    }
  }
  void RatsLine(Rats* r, int32_t* count) {
    if ((r->status & kLiveMask) || !Shown(r->level) || !ratsShown_) return;
    const bool hit = Segment(FmtXY{r->x1, r->y1}, FmtXY{r->x2, r->y2}, Width(r->lineNo));
    SetBits(r->status, kBoxSearchMark, hit);
    *count += hit;
  }

  DDMContext* ctx_;
  int32_t x1_, y1_, x2_, y2_, mx_, my_;
  bool taper_, rats_;
  DataPH* levels_;
  bool viaShown_;
  bool ratsShown_ = true;
  static constexpr int32_t kCachedRows = 256;
  std::array<int8_t, kCachedRows> shown_ = MakeUnknown();
  std::array<std::pair<bool, int32_t>, kCachedRows> widths_{};
  static std::array<int8_t, kCachedRows> MakeUnknown() {
    std::array<int8_t, kCachedRows> a;
    a.fill(-1);
    return a;
  }
};

int32_t Search(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mx, int32_t my, int taper,
               int rats, bool skipLocked) {
  if (!ctx) return 0;
  BoxSearch search(ctx, x1, y1, x2, y2, mx, my, taper, rats);
  int32_t total = 0;
  for (int32_t n = 0, nets = NetListCount(ctx); n < nets; ++n) {
    NetGrpData* grp = NetListGroup(ctx, n);
    if (grp && !(skipLocked && (grp->status & kNetGrpLocked))) total += search.Net(grp);
  }
  return total;
}

bool CodeOk(uint32_t wanted, uint32_t code) { return wanted == 0 || wanted == code; }

// Every net group of the list with fn(group).
template <typename Fn>
int32_t ForNets(DDMContext* ctx, Fn fn) {
  const int32_t nets = NetListCount(ctx);
  for (int32_t n = 0; n < nets; ++n)
    if (NetGrpData* grp = NetListGroup(ctx, n)) fn(grp);
  return nets;
}

// Every live record of every net: fn(group, record) as for ForGroupRecords.
template <typename Fn>
int32_t ForLiveRecords(DDMContext* ctx, Fn fn) {
  return ForNets(ctx, [&](NetGrpData* grp) {
    ForGroupRecords(ctx, grp, [&](const GroupRecord& r) {
      return !(static_cast<uint32_t*>(r.record)[1] & kSigStsDeleted) && fn(r);
    });
  });
}

void Grow(FmtXY* min, FmtXY* max, int32_t x, int32_t y, FmtXY half) {
  min->x = int32_t(std::min<int64_t>(min->x, int64_t{x} - half.x));
  min->y = int32_t(std::min<int64_t>(min->y, int64_t{y} - half.y));
  max->x = int32_t(std::max<int64_t>(max->x, int64_t{x} + half.x));
  max->y = int32_t(std::max<int64_t>(max->y, int64_t{y} + half.y));
}

// The bits set (on) or cleared on the group's records of the page code (0:
// all), only on those carrying the search mark when marked; true when a
// record was reached. A marked setting pass leaves the group's edit mark
// telling whether it holds marked records. ratsClear is then cleared on
// every rats of the group, as a pass of its own over the rats pages would
// (note 5).
bool BitSetGroup(DDMContext* ctx, NetGrpData* grp, uint32_t pageCode, bool marked, bool on, uint32_t dataBits,
                 uint32_t pinBits, uint32_t ratsClear = 0) {
  if (marked && on) grp->status &= ~kNetGrpEditMark;
  bool changed = false;
  ForGroupRecords(ctx, grp, [&](const GroupRecord& r) {
    if (ratsClear && r.pageCode == kPageCodeRats) {
      uint32_t& status = static_cast<uint32_t*>(r.record)[1];
      const bool reach = CodeOk(pageCode, r.pageCode) && (!marked || (status & kSearchBit));
      if (reach) SetBits(status, dataBits, on);
      status &= ~ratsClear;
      changed = changed || reach;
      return false;
    }
    if (!CodeOk(pageCode, r.pageCode)) return true;
    switch (r.pageCode) {
      case kPageCodePinRef: {
        auto* ref = static_cast<PinRef*>(r.record);
        if (ref->status & kSigStsDeleted) return false;
        QNFigRec* fig = PinFigureOf(ctx, ref);
        if (!fig) return true;
        if (marked && !(fig->status & kPinSearchBit)) return false;
        SetBits(fig->status, pinBits, on);
        changed = true;
        return false;
      }
      case kPageCodeRats:
      case kPageCodeSigVia: {
        uint32_t& status = static_cast<uint32_t*>(r.record)[1];
        if (marked && !(status & kSearchBit)) return false;
        SetBits(status, dataBits, on);
        changed = true;
        return false;
      }
      case kPageCodeSigString: {
        auto* s = static_cast<SigStringData*>(r.record);
        if (s->status & kSigStsDeleted) return false;
        const int32_t used = StringUsed(s);
        for (int32_t i = 0; i < used; ++i) {
          SigPoint* p = SigStringPoint(s, i);
          if (marked && !(p->marks & kSearchBit)) continue;
          SetBits(p->marks, dataBits, on);
          SetTaperBits(ctx, p, kTaperStsAtFirst, dataBits, on);
          if (i + 1 < used) SetTaperBits(ctx, SigStringPoint(s, i + 1), kTaperStsAtSecond, dataBits, on);
          changed = true;
        }
        return false;
      }
      default:
        return true;
    }
  });
  if (marked && on && changed) grp->status |= kNetGrpEditMark;
  return changed;
}

}  // namespace

int32_t DDM_SearchSigData_Box(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t marginX,
                              int32_t marginY, int taperFlag, int ratsFlag) {
  return Search(ctx, x1, y1, x2, y2, marginX, marginY, taperFlag, ratsFlag, false);
}

int32_t DDM_SearchSigData_Box_NotLock(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t marginX,
                                      int32_t marginY, int taperFlag, int ratsFlag) {
  return Search(ctx, x1, y1, x2, y2, marginX, marginY, taperFlag, ratsFlag, true);
}

int32_t SigDataBoxSearchAfresh(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t marginX,
                               int32_t marginY, int taperFlag, int ratsFlag) {
  if (!ctx) return 0;
  auto clear = [&](NetGrpData* grp) { BitSetGroup(ctx, grp, 0, false, false, kBoxSearchMark, kBoxSearchPinMark); };
  // Note 6: locked groups cleared first, then each other group cleared and
  // searched while its pages are at hand, then the search's writes through
  // other records given again in turn.
  ForNets(ctx, [&](NetGrpData* grp) {
    if (grp->status & kNetGrpLocked) clear(grp);
  });
  BoxSearch search(ctx, x1, y1, x2, y2, marginX, marginY, taperFlag, ratsFlag);
  std::vector<BoxSearch::Write> indirect;
  search.indirect = &indirect;
  int32_t total = 0;
  ForNets(ctx, [&](NetGrpData* grp) {
    if (!(grp->status & kNetGrpLocked)) total += search.NetAfresh(grp);
  });
  for (const BoxSearch::Write& w : indirect) SetBits(*w.status, w.bits, w.on);
  return total;
}

int32_t DDM_SigData_BitSet(DDMContext* ctx, uint32_t pageCode, int markedOnly, int clear, uint32_t dataBits,
                           uint32_t pinBits) {
  if (!ctx) return 0;
  return ForNets(ctx, [&](NetGrpData* grp) { BitSetGroup(ctx, grp, pageCode, markedOnly != 0, clear == 0, dataBits, pinBits); });
}

int32_t SigDataBitSetMarked(DDMContext* ctx, uint32_t pageCode, int clear, uint32_t dataBits, uint32_t pinBits,
                            std::vector<int32_t>* found) {
  if (!ctx) return 0;
  const int32_t nets = NetListCount(ctx);
  for (int32_t n = 0; n < nets; ++n)
    if (NetGrpData* grp = NetListGroup(ctx, n); grp && BitSetGroup(ctx, grp, pageCode, true, clear == 0, dataBits, pinBits))
      found->push_back(n);
  return nets;
}

int32_t SigDataBitSetMarkedClearingRats(DDMContext* ctx, int clear, uint32_t dataBits, uint32_t pinBits,
                                        uint32_t ratsBits, std::vector<int32_t>* found) {
  if (!ctx) return 0;
  const int32_t nets = NetListCount(ctx);
  for (int32_t n = 0; n < nets; ++n)
    if (NetGrpData* grp = NetListGroup(ctx, n);
        grp && BitSetGroup(ctx, grp, 0, true, clear == 0, dataBits, pinBits, ratsBits))
      found->push_back(n);
  return nets;
}

int32_t SigDataBitSetMarkedAt(DDMContext* ctx, const std::vector<int32_t>& at, uint32_t pageCode, int clear,
                              uint32_t dataBits, uint32_t pinBits) {
  if (!ctx) return 0;
  const bool on = clear == 0;
  const int32_t nets = NetListCount(ctx);
  size_t k = 0;
  for (int32_t n = 0; n < nets; ++n) {
    while (k < at.size() && at[k] < n) ++k;
    const bool listed = k < at.size() && at[k] == n;
    if (!listed && !on) continue;  // note 4
    NetGrpData* grp = NetListGroup(ctx, n);
    if (!grp) continue;
    if (listed)
      BitSetGroup(ctx, grp, pageCode, true, on, dataBits, pinBits);
    else
      grp->status &= ~kNetGrpEditMark;
  }
  return nets;
}

int32_t DDM_NetData_Dsp(DDMContext* ctx, plat::Hwnd view, uint32_t dataBits, uint32_t pinBits) {
  if (!ctx) return 0;
  return ForLiveRecords(ctx, [&](const GroupRecord& r) {
    const uint32_t status = static_cast<uint32_t*>(r.record)[1];
    switch (r.pageCode) {
      case kPageCodePinRef: {
        const QNFigRec* fig = PinFigureOf(ctx, r.record);
        if (fig && (fig->status & pinBits)) DDM_DspNetGrpData(ctx, view, r.record, -1, 0, 0);
        return false;
      }
      case kPageCodeRats:
      case kPageCodeSigVia:
      case kPageCodeSigTaper:
        if (status & dataBits) DDM_DspNetGrpData(ctx, view, r.record, r.pageCode == kPageCodeSigTaper ? 0 : -1, 0, 0);
        return false;
      case kPageCodeSigString: {
        auto* s = static_cast<SigStringData*>(r.record);
        for (int32_t i = 0; i + 1 < StringUsed(s); ++i)
          if (SigStringPoint(s, i)->marks & dataBits) DDM_DspNetGrpData(ctx, view, s, i, 0, 0);
        return false;
      }
      default:
        return true;
    }
  });
}

void DDM_GetMinMax_SearchSigData(DDMContext* ctx, uint32_t dataBits, uint32_t pinBits, FmtXY* min, FmtXY* max) {
  FmtXY lo{0x7FFFFFFF, 0x7FFFFFFF}, hi{int32_t(0x80000000), int32_t(0x80000000)};
  if (ctx)
    ForLiveRecords(ctx, [&](const GroupRecord& r) {
      const uint32_t status = static_cast<uint32_t*>(r.record)[1];
      switch (r.pageCode) {
        case kPageCodePinRef: {
          const QNFigRec* fig = PinFigureOf(ctx, r.record);
          if (fig && (fig->status & pinBits) && !(fig->status & kPinRecDeleted))
            Grow(&lo, &hi, fig->p.pos.x, fig->p.pos.y, PDV_GetViaMaxSize(ctx, fig->tableNo));
          return false;
        }
        case kPageCodeRats: {
          const auto* rats = static_cast<const Rats*>(r.record);
          if (!(status & dataBits)) return false;
          Grow(&lo, &hi, rats->x1, rats->y1, FmtXY{});
          Grow(&lo, &hi, rats->x2, rats->y2, FmtXY{});
          return false;
        }
        case kPageCodeSigVia: {
          const auto* v = static_cast<const SigVia*>(r.record);
          if (status & dataBits) Grow(&lo, &hi, v->x, v->y, PDV_GetViaMaxSize(ctx, v->viaNo));
          return false;
        }
        case kPageCodeSigString: {
          auto* s = static_cast<SigStringData*>(r.record);
          for (int32_t i = 0; i + 1 < StringUsed(s); ++i) {
            const SigPoint* a = SigStringPoint(s, i);
            const SigPoint* b = SigStringPoint(s, i + 1);
            if (!(a->marks & dataBits)) continue;
            Grow(&lo, &hi, a->x, a->y, FmtXY{});
            Grow(&lo, &hi, b->x, b->y, FmtXY{});
          }
          return false;
        }
        default:
          return true;
      }
    });
  if (min) *min = lo;
  if (max) *max = hi;
}
