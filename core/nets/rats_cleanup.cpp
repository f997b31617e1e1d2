// Rats clean-up after the design rule check (see rats_cleanup.h).
//
// A rats goes when the first of these holds: both ends lie on the net
// (test A); one end does and every pin of the net is on it physically
// (test B); both ends are points of the net's strings (test C); or it
// dangles, touching at most one string point, with no pin and no via at
// either end (tests D and E).
#include "core/nets/rats_cleanup.h"

#include "core/db/figures/figure_record.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/point_searches_internal.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"

namespace {

bool PinOnNet(const QNFigRec* pin, int32_t n) { return pin->lgNet != -1 && pin->lgNet == n && pin->phNet == n; }

// A pin figure of net N at the point (restarted search, held pins excluded).
bool NetPinAt(DDMContext* ctx, int32_t x, int32_t y, int32_t n) {
  for (QNFigRec* pin = RatsPinPointSearch(ctx, x, y, true, true); pin; pin = RatsPinPointSearch(ctx, x, y, false, true))
    if (PinOnNet(pin, n)) return true;
  return false;
}

// Test A: 1 when both ends are on net N; the state goes into the rats.
int EndsOnNet(DDMContext* ctx, Rats& r, int32_t n) {
  r.endFlags = kRatsEndsFree;
  const SigVia* firstVia = nullptr;
  if (NetPinAt(ctx, r.x1, r.y1, n)) {
    r.endFlags = kRatsEnd1OnPin;
  } else {
    ViaPointCursor cur;
    const SigVia* first = RatsViaPointSearch(ctx, &cur, r.x1, r.y1);
    firstVia = first;
    for (const SigVia* v = first; v;) {
      if (v->physNet != -1 && v->physNet == n) {
        r.endFlags = kRatsEnd1OnVia;
        firstVia = v;
        break;
      }
      v = RatsViaPointSearch(ctx, &cur, r.x1, r.y1);
      if (v == first) break;
    }
  }
  const bool firstOn = r.endFlags == kRatsEnd1OnPin || r.endFlags == kRatsEnd1OnVia;
  if (NetPinAt(ctx, r.x2, r.y2, n)) {
    if (firstOn) return 1;
    r.endFlags = kRatsEnd2OnPin;
    return 0;
  }
  ViaPointCursor cur;
  const SigVia* v = RatsViaPointSearch(ctx, &cur, r.x2, r.y2);
  if (!v || v == firstVia || v->physNet == -1 || v->physNet != n) return 0;
  if (firstOn) return 1;
  r.endFlags = kRatsEnd2OnVia;
  return 0;
}

// Test B: 1 when every live pin figure of logical net N is on N physically,
// with at least one such pin.
int NetOnItsPins(DDMContext* ctx, int32_t n) {
  bool any = false;
  for (int32_t k = 0, parts = SymPartCount(ctx); k < parts; ++k) {
    SymPlace* part = SymPartAt(ctx, k);
    if (!part) continue;
    bool off = false;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      for (int32_t i = 0, m = PinRecCount(ctx, page); !off && i < m; ++i) {
        const auto* rec = reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, page, i));
        if (!rec || FigIsDeleted(*rec) || rec->lgNet != n) continue;
        any = true;
        off = rec->phNet != n;
      }
    });
    if (off) return 0;
  }
  return any ? 1 : 0;
}

// Calls each(string) for the head string of every string page of the net
// groups numbered N that is live and whose physical net passes 'accept'.
template <typename Accept, typename Each>
void ForEachNetHeadString(DDMContext* ctx, int32_t n, Accept accept, Each each) {
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    if (grp->netNo != n) return false;
    auto* s = static_cast<SigStringData*>(SigVarRecord(page, 0));
    if (!s || s->kind != kSigKindString || (s->status & kSigStsDeleted) || !accept(s->physNet)) return false;
    return each(s);
  });
}

// Test C: 1 when both ends are points of the net's strings.
int EndsOnStrings(DDMContext* ctx, const Rats& r, int32_t n) {
  bool first = false, second = false;
  ForEachNetHeadString(ctx, n, [&](int32_t phys) { return phys == n; }, [&](SigStringData* s) {
    for (int32_t k = 0, m = StringUsedPoints(s); k < m; ++k) {
      const SigPoint* p = SigStringPoint(s, k);
      first = first || (p->x == r.x1 && p->y == r.y1);
      second = second || (p->x == r.x2 && p->y == r.y2);
    }
    return first && second;
  });
  return first && second ? 1 : 0;
}

// Test D: 1 when at most one string point of the net touches an end.
int Dangling(DDMContext* ctx, const Rats& r, int32_t n) {
  int32_t touching = 0;
  ForEachNetHeadString(ctx, n, [&](int32_t phys) { return phys == n || phys == 0; }, [&](SigStringData* s) {
    for (int32_t k = 0, m = StringUsedPoints(s); k < m; ++k) {
      const SigPoint* p = SigStringPoint(s, k);
      touching += (p->x == r.x1 && p->y == r.y1) + (p->x == r.x2 && p->y == r.y2);
    }
    return false;
  });
  return touching <= 1 ? 1 : 0;
}

// Test E: the last of 1 (pin at the first end), 2 (via there), 3 (pin at the
// second end), 4 (another via there) that holds; 0 when nothing lies there.
int AnythingAtEnds(DDMContext* ctx, const Rats& r) {
  int state = 0;
  if (RatsPinPointSearch(ctx, r.x1, r.y1, true, true)) state = 1;
  ViaPointCursor c1;
  const SigVia* v1 = RatsViaPointSearch(ctx, &c1, r.x1, r.y1);
  if (v1) state = 2;
  if (RatsPinPointSearch(ctx, r.x2, r.y2, true, true)) state = 3;
  ViaPointCursor c2;
  const SigVia* v2 = RatsViaPointSearch(ctx, &c2, r.x2, r.y2);
  if (v2 && v2 != v1) state = 4;
  return state;
}

bool Superfluous(DDMContext* ctx, Rats& r, int32_t n) {
  if (EndsOnNet(ctx, r, n)) return true;
  if (r.endFlags != kRatsEndsFree && NetOnItsPins(ctx, n)) return true;
  if (EndsOnStrings(ctx, r, n)) return true;
  return Dangling(ctx, r, n) && AnythingAtEnds(ctx, r) == 0;
}

}  // namespace

int DDM_DrcSigRatsDelLine(DDMContext* ctx, EditSink& sink, SelCondition* cond, plat::Hwnd window) {
  if (!ctx || !cond) return 1;
  while (SelectObj* list = DDM_GetNextNetGrpData(ctx, cond)) {
    DDM_SelectObjFree(ctx, list);
    const auto* grp = static_cast<const NetGrpData*>(cond->currentPage);
    if (!grp) continue;
    const int32_t n = grp->netNo;
    for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
      void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats);
      for (int32_t k = 0, m = page ? SigPageCount(ctx, page) : 0; k < m; ++k) {
        auto* r = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, k));
        if (!r || r->kind == kSigKindEnd) break;
        if ((r->status & kSigStsDeleted) || r->len == 0 || !Superfluous(ctx, *r, n)) continue;
        r->status |= kSigStsDeleted;
        DDM_DspNetGrpData(ctx, window, r, -1, 0, 0);
        RatsReportDeleted(sink, *r);
      }
    }
  }
  return 1;
}

int RatsLevelMoveIn(DDMContext* ctx, EditSink& sink, const SigLinDlgTable* table) {
  if (!ctx || !table) return 1;
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0);
  if (!cond) return 1;
  while (SelectObj* list = DDM_GetNextNetGrpData(ctx, cond)) {
    DDM_SelectObjFree(ctx, list);
    auto* grp = static_cast<NetGrpData*>(cond->currentPage);
    const SigLinDlgRow* row = nullptr;
    for (int32_t k = 0; grp && !row && k < table->count; ++k)
      if (table->rows[k].netNo == grp->netNo) row = &table->rows[k];
    if (!row) continue;
    grp->ratsLevel = row->ratsLevel;
    grp->ratsLineNo = row->ratsLineNo;
    for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
      void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats);
      for (int32_t k = 0, m = page ? SigPageCount(ctx, page) : 0; k < m; ++k) {
        auto* r = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, k));
        if (!r || r->kind != kSigKindRats) break;
        if (r->status & kSigStsDeleted) continue;
        r->level = row->ratsLevel;
        r->lineNo = row->ratsLineNo;
        sink.Changed(RatsNote(*r));
      }
    }
  }
  DDM_DelSelCondition(ctx, cond);
  return 1;
}

int DDM_RatsLevelMove(plat::Hwnd, const SigLinDlgTable* table) {
  DDMContext* ctx = DDM_Open(DAM_GetStoreHandle());
  if (!ctx) return 1;
  RatsLevelMoveIn(ctx, EditSink_Members(), table);
  DDM_Close(ctx);
  return 1;
}
