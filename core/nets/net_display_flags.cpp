/*
 * Sets or clears display bits on the records of one net or of the whole board, and measures the
 * box those records cover. DDM_SigNetDataDisp_FlagSet turns the flag word into one mask per record
 * family, then goes through the net groups' pages for signal data, the level pages for figures and
 * fills, and the parts for pin figures, handing each page to the step for its page code. The steps
 * widen the same min and max and return counts that are summed. Texts and rats have entry points
 * of their own, without net filter or extent.
 */
#include "core/nets/net_display_flags.h"

#include <algorithm>
#include <cstdint>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/figures/text_record.h"
#include "core/db/figures/via_kind.h"
#include "core/db/planes/plane_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/via_record_walk_internal.h"

namespace {

constexpr uint32_t kPartRecordUnmarked = 0x40000000u;
constexpr int32_t kFigRecBytes = 60;

struct Masks {
  uint32_t sig = 0, fig = 0, fill = 0;
};

// The bits combine: flags 6 give sig 0x6, fig 0x60000000 and fill 0x6000. Flag 1 alone leaves fill
// at 0, so a matching fill keeps its status word yet still counts as changed and widens the
// extent.
Masks MasksOf(uint32_t flags) {
  Masks m;
  if (flags & 1) m.sig |= 0x400, m.fig |= 0x40000;
  if (flags & 2) m.sig |= 0x4, m.fig |= 0x20000000, m.fill |= 0x2000;
  if (flags & 4) m.sig |= 0x2, m.fig |= 0x40000000, m.fill |= 0x4000;
  return m;
}

template <typename T>
void Mark(T& word, uint32_t mask, int set) {
  word = set ? T(word | mask) : T(word & ~mask);
}

// A logical filter passes here unchecked, so the caller must have picked the logical net
// beforehand, as the walk over the net groups does.
bool PhysOk(const NetDispFilter& f, int32_t physNet) { return f.type != kNetDispPhysical || physNet == f.netNo; }

bool FigOk(const NetDispFilter& f, const QNFigRec& r) {
  if (f.type == kNetDispLogical) return r.lgNet == f.netNo;
  if (f.type == kNetDispPhysical) return r.phNet == f.netNo;
  return true;
}

// Extends by the point widened by half the via row's largest pad.
void AddPad(DDMContext* ctx, int32_t viaNo, int32_t x, int32_t y, FmtXY* min, FmtXY* max) {
  // Halves are cut to whole units: a 51 by 30 pad at (100, 100) takes in (75, 85) and (125, 115).
  const FmtXY size = PDV_GetViaMaxSize(ctx, viaNo);
  dDM_MinMaxPointAdd(x - size.x / 2, y - size.y / 2, min, max);
  dDM_MinMaxPointAdd(x + size.x / 2, y + size.y / 2, min, max);
}

// The 60-byte records of a figure page below its count.
template <typename Fn>
int32_t ForEachFigure(DDMContext* ctx, void* page, Fn fn) {
  if (!ctx || !page) return 0;
  // The page's count is capped by what its bytes can hold, so the cast never reaches past the
  // data: 600 bytes hold 10 records, and a count of 12 still stops at 10.
  const int64_t held = SigPageDataBytes(page) / kFigRecBytes;
  const int64_t n = std::min<int64_t>(SigPageCount(ctx, page), held);
  int32_t changed = 0;
  for (int64_t i = 0; i < n; ++i) {
    auto* r = reinterpret_cast<QNFigRec*>(static_cast<char*>(page) + i * kFigRecBytes);
    if (!(r->status & kFigDeleted) && fn(*r)) ++changed;
  }
  return changed;
}

// Vias and pins share this because both name a via-table row in tableNo, from which the pad size
// comes; the position alone would leave the pad's edges outside the extent.
int32_t PadRecords(DDMContext* ctx, void* page, uint32_t mask, int set, NetDispFilter f, FmtXY* min, FmtXY* max) {
  return ForEachFigure(ctx, page, [&](QNFigRec& r) {
    if (!FigOk(f, r)) return false;
    Mark(r.status, mask, set);
    AddPad(ctx, r.tableNo, r.p.pos.x, r.p.pos.y, min, max);
    return true;
  });
}

// Every data page of the root's level pages.
template <typename Fn>
void ForEachLevelDataPage(DDMContext* ctx, Fn fn) {
  ForEachLevelEntry(ctx, [&](int16_t, DataPH*, void* page) { fn(page, DAM_GetPageCode(page)); });
}

// The physical net of a fill: its first outline head's net, -1 without one.
int32_t FillPhysNet(DDMContext* ctx, void* page) {
  const int64_t held = SigPageDataBytes(page) / int64_t(sizeof(PzbRec));
  const int64_t n = std::min<int64_t>(SigPageCount(ctx, page), held);
  const auto* recs = static_cast<const PzbRec*>(page);
  for (int64_t i = 0; i < n; ++i)
    if (recs[i].head.kind == kPzbOutlineHead) return recs[i].head.phNet;
  return -1;
}

// Marks the part record unless a pin of it was just changed (the part is
// then shown with its pins).
void MarkPartRecord(DDMContext* ctx, SymPlace* part, bool pinChanged, uint32_t flags, int set) {
  DataPH* rec = IsPagenoEmpty(part->partRecordPage) ? nullptr : dAM_GetPage(ctx->dam, part->partRecordPage);
  if (!rec || rec->dataCode != kPageCodeSymbol) return;
  SymbolRec* sym = PdpRecords<SymbolRec>(rec);
  // The bit is written both ways. With no pin changed, setting flag 2 or clearing flag 4 turns it
  // on; every other case, such as setting flag 4 alone, turns it off.
  const bool mark = !pinChanged && (((flags & 4) && !set) || ((flags & 2) && set));
  Mark(sym->head, kPartRecordUnmarked, mark ? 1 : 0);
}

}  // namespace

void dDM_MinMaxPointAdd(int32_t x, int32_t y, FmtXY* min, FmtXY* max) {
  // Both pointers are needed; with either one null, neither is touched. From a start of INT32_MAX
  // and INT32_MIN the first point becomes both corners.
  if (!min || !max) return;
  min->x = std::min(min->x, x);
  min->y = std::min(min->y, y);
  max->x = std::max(max->x, x);
  max->y = std::max(max->y, y);
}

// Counts points, not strings, and adds each point's position without the line's width. A taper is
// marked along with its point and adds nothing to the count or the extent.
int32_t dDM_SigNetDataDisp_FlagSet_SigLine(DDMContext* ctx, void* page, uint32_t mask, int set, NetDispFilter f,
                                           FmtXY* min, FmtXY* max) {
  if (!ctx || !page) return 0;
  int32_t changed = 0;
  const bool broken = ForEachStringOf(ctx, page, [&](SigStringData* s) {
    if ((s->status & kSigStsDeleted) || !PhysOk(f, s->physNet)) return false;
    for (int32_t i = 0, n = StringUsedPoints(s); i < n; ++i) {
      SigPoint* p = SigStringPoint(s, i);
      if (p->marks & 1) continue;
      Mark(p->marks, mask, set);
      dDM_MinMaxPointAdd(p->x, p->y, min, max);
      if (p->taperPage != 0) {
        void* tapers = DAM_GetPage(ctx->dam, p->taperPage);
        const int32_t count = tapers && DAM_GetPageCode(tapers) == kPageCodeSigTaper ? SigPageCount(ctx, tapers) : 0;
        // Returning true ends the walk, which makes the answer 0; points handled before it, this
        // one included, keep their new marks and their place in the extent.
        if (count <= 0) return true;
        for (int32_t t = 0; t < count; ++t)
          if (auto* taper = static_cast<SigTaper*>(SigFixedSlot(tapers, kSigTaperBytes, t)))
            Mark(taper->status, mask, set);
      }
      ++changed;
    }
    return false;
  });
  return broken ? 0 : changed;
}

int32_t dDM_SigNetDataDisp_FlagSet_SigVia(DDMContext* ctx, void* page, uint32_t mask, int set, NetDispFilter f,
                                          FmtXY* min, FmtXY* max) {
  if (!ctx || !page) return 0;
  int32_t changed = 0;
  for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
    auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
    // The first slot that is not a via ends the page's run, whereas a deleted via or one of
    // another net is only passed over.
    if (!v || v->kind != kSigKindVia) break;
    if ((v->status & kSigStsDeleted) || !PhysOk(f, v->physNet)) continue;
    Mark(v->status, mask, set);
    AddPad(ctx, v->viaNo, v->x, v->y, min, max);
    ++changed;
  }
  return changed;
}

int32_t dDM_SigNetDataDisp_FlagSet_QnVia(DDMContext* ctx, void* page, uint32_t mask, int set, NetDispFilter f,
                                         FmtXY* min, FmtXY* max) {
  return PadRecords(ctx, page, mask, set, f, min, max);
}

int32_t dDM_SigNetDataDisp_FlagSet_QnPin(DDMContext* ctx, void* page, uint32_t mask, int set, NetDispFilter f,
                                         FmtXY* min, FmtXY* max) {
  return PadRecords(ctx, page, mask, set, f, min, max);
}

int32_t dDM_SigNetDataDisp_FlagSet_QnLine(DDMContext* ctx, void* page, uint32_t mask, int set, NetDispFilter f,
                                          FmtXY* min, FmtXY* max) {
  return ForEachFigure(ctx, page, [&](QNFigRec& r) {
    if (!FigOk(f, r)) return false;
    if (r.kind == kFigKindLine) {
      dDM_MinMaxPointAdd(r.u.ends.x1, r.u.ends.y1, min, max);
      dDM_MinMaxPointAdd(r.u.ends.x2, r.u.ends.y2, min, max);
    } else if (r.kind == kFigKindArcCw || r.kind == kFigKindArcCcw) {
      // An arc can bulge beyond its end points, so its own box is used: a half circle from (0, 0)
      // to (20, 0) reaches 10 units off the line between them.
      MinMaxRect box{};
      PDL_GetMinMaxPoint(&box, &r);
      dDM_MinMaxPointAdd(box.minx, box.miny, min, max);
      dDM_MinMaxPointAdd(box.maxx, box.maxy, min, max);
    } else {
      return false;
    }
    Mark(r.status, mask, set);
    return true;
  });
}

int32_t dDM_SigNetDataDisp_FlagSet_QnPln(DDMContext* ctx, void* page, uint32_t mask, int set, NetDispFilter f,
                                         FmtXY* min, FmtXY* max) {
  if (!ctx || !page) return 0;
  // A fill carries its marks in the page status rather than in its records, so the whole word is
  // read, changed and stored back to keep its other bits.
  const uint32_t status = DAM_GetStatus(ctx->dam, page);
  if (status & kPlanePageDeleted) return 0;
  if (f.type == kNetDispLogical && DAM_GetKey(ctx->dam, page, 3) != f.netNo) return 0;
  if (f.type == kNetDispPhysical && FillPhysNet(ctx, page) != f.netNo) return 0;
  uint32_t marked = status;
  Mark(marked, mask, set);
  DAM_SetStatus(ctx->dam, page, marked);
  int32_t area[4] = {};
  DAM_GetArea(ctx->dam, page, area);
  dDM_MinMaxPointAdd(area[0], area[1], min, max);
  dDM_MinMaxPointAdd(area[2], area[3], min, max);
  return 1;
}

int32_t DDM_SigNetDataDisp_FlagSet(DDMContext* ctx, int32_t netNo, int32_t type, uint32_t flags, int set,
                                   uint32_t kinds, FmtXY* min, FmtXY* max) {
  // Inverted corners stand for an empty extent: when nothing matches, or ctx is null, the caller
  // gets min INT32_MAX and max INT32_MIN and must test for that before using the box. The locals
  // also serve as the target when a pointer is null.
  FmtXY lo{INT32_MAX, INT32_MAX}, hi{INT32_MIN, INT32_MIN};
  if (!min) min = &lo;
  if (!max) max = &hi;
  *min = lo;
  *max = hi;
  if (!ctx) return 0;
  const Masks m = MasksOf(flags);
  const NetDispFilter filter{type, netNo};
  // Signal pages hang under their net group, so a logical filter is already met by the choice of
  // group; only a physical filter is passed down to the strings and vias.
  const NetDispFilter phys{type == kNetDispPhysical ? type : 0, netNo};
  int32_t changed = 0;
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp || (type == kNetDispLogical && grp->netNo != netNo)) continue;
    for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
      const DAMPageNo no = NetGrpPageAt(grp, i);
      void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
      if (!page) continue;
      const uint32_t code = DAM_GetPageCode(page);
      if (code == kPageCodeSigString && (kinds & kNetDispSigStrings))
        changed += dDM_SigNetDataDisp_FlagSet_SigLine(ctx, page, m.sig, set, phys, min, max);
      else if (code == kPageCodeSigVia && (kinds & kNetDispSigVias))
        changed += dDM_SigNetDataDisp_FlagSet_SigVia(ctx, page, m.sig, set, phys, min, max);
    }
  }
  ForEachLevelDataPage(ctx, [&](void* page, uint32_t code) {
    if (code == kPageCodeFigLinePage && (kinds & kNetDispFigLines))
      changed += dDM_SigNetDataDisp_FlagSet_QnLine(ctx, page, m.fig, set, filter, min, max);
    else if (code == kPageCodeFigViaPage && (kinds & kNetDispFigVias))
      changed += dDM_SigNetDataDisp_FlagSet_QnVia(ctx, page, m.fig, set, filter, min, max);
    else if (code == kPageCodePlanePage && (kinds & kNetDispFills))
      changed += dDM_SigNetDataDisp_FlagSet_QnPln(ctx, page, m.fill, set, filter, min, max);
  });
  if (kinds & kNetDispPinFigures) {
    for (int32_t i = 0; i < SymPartCount(ctx); ++i) {
      SymPlace* part = SymPartAt(ctx, i);
      if (!part) continue;
      ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
        const int32_t pins = dDM_SigNetDataDisp_FlagSet_QnPin(ctx, page, m.fig, set, filter, min, max);
        MarkPartRecord(ctx, part, pins > 0, flags, set);
        changed += pins;
      });
    }
  }
  return changed;
}

int32_t DDM_SigNetDataDisp_FlagSet_QnText(DDMContext* ctx, uint32_t flags, int set) {
  if (!ctx) return 0;
  // Flag 1 is cut off first, so 0x40000 never reaches a text: flags 7 give 0x60000000, and flags 1
  // give mask 0, which changes no word though each live text is counted.
  const uint32_t mask = MasksOf(flags & 6).fig;
  int32_t changed = 0;
  TBL_ForEachLevelRecord(ctx, kPageCodeTextPage, sizeof(TextRec), [&](DataPH*, char* rec) {
    auto* text = reinterpret_cast<TextRec*>(rec);
    if (text->status & kFigDeleted) return;
    Mark(text->status, mask, set);
    ++changed;
  });
  return changed;
}

int32_t DDM_SigNetDataDisp_FlagSet_SigRats(DDMContext* ctx, uint32_t flags, int set) {
  if (!ctx) return 0;
  const uint32_t mask = MasksOf(flags).sig;
  int32_t changed = 0;
  ForEachNetPage(ctx, kPageCodeRats, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
      auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
      // As on a via page, a slot of another kind ends the run, while deleted rats are stepped
      // over.
      if (!rats || rats->kind != kSigKindRats) break;
      if (rats->status & kSigStsDeleted) continue;
      Mark(rats->status, mask, set);
      ++changed;
    }
    return false;
  });
  return changed;
}
