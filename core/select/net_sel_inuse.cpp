// In-use marking of selected net data.
//
// NOTES ON THE DESIGN
//
// (1) Every entry is resolved through its page's code and record kind; an
//     entry whose page or record has gone is passed over, and a point index
//     outside the string's points touches nothing.
// (2) The net mark is bit 13 of the net group's status; it never touches the
//     lock bit beside it.
#include "core/select/net_sel_inuse.h"

#include "core/concurrent/member_client.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/net_scan_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

constexpr uint32_t kNetMark = 0x2000;
constexpr uint32_t kMark1 = 0x2, kMark2 = 0x4;

template <typename T>
void Bit(T& word, uint32_t bit, int on) {
  word = on ? T(word | bit) : T(word & ~bit);
}

struct Marker {
  DDMContext* ctx;
  plat::Hwnd view;
  int mark1, mark2, force;

  void Repaint(const void* rec, uint32_t status, int32_t point, int32_t lgNet) const {
    if (force || !(status & kSelDeleted)) DDM_DspNetGrpData(ctx, view, rec, point, 0, lgNet);
  }
  template <typename Rec>
  void Record(Rec* r, int32_t lgNet, bool only2 = false) const {
    if (!only2) Bit(r->status, kMark1, mark1);
    Bit(r->status, kMark2, mark2);
    Repaint(r, r->status, -1, lgNet);
  }
  // Marks of the segment starting at point i; false when there is no such point.
  bool Segment(SigStringData* s, int32_t i, int32_t lgNet) const {
    SigPoint* p = StringPointAt(s, i);
    if (!p) return false;
    Bit(p->marks, kMark1, mark1);
    Bit(p->marks, kMark2, mark2);
    Repaint(s, s->status, i, lgNet);
    return true;
  }
  // The tapers of point i with the end bit; false when a named taper page
  // cannot be had.
  bool Tapers(SigStringData* s, int32_t i, uint32_t endBit) const {
    const SigPoint* p = StringPointAt(s, i);
    if (!p || p->taperPage == 0) return true;
    void* page = DAM_GetPage(ctx->dam, p->taperPage);
    if (!page || DAM_GetPageCode(page) != kPageCodeSigTaper) return false;
    DDM_NetSelTDPageInuse(ctx, view, page, endBit, mark1, mark2, force);
    return true;
  }
};

// Calls fn(entry, record, code, lgNet) for every entry whose record exists.
template <typename Fn>
void ForEntries(DDMContext* ctx, SelectObj* sel, Fn fn) {
  for (int32_t g = 0; g < DDM_GetSelectGrpNum(ctx, sel); ++g)
    for (int32_t c = 0; c < DDM_GetSelectGrpDataNum(ctx, sel, g); ++c) {
      const SelectGrpData* e = &sel->grp[g]->data[c];
      uint32_t code = 0;
      void* rec = SelEntryRecord(ctx, e, &code);
      const NetGrpData* grp = SelEntryNet(ctx, e);
      if (rec) fn(*e, rec, code, grp ? grp->netNo : -1);
    }
}

// The net group of the first entry with its net mark set or cleared, or null.
NetGrpData* MarkNet(DDMContext* ctx, SelectObj* sel, int mark2) {
  NetGrpData* grp = SelEntryNet(ctx, SelEntry(sel, 0, 0));
  if (grp) Bit(grp->status, kNetMark, mark2);
  return grp;
}

// The two segments at corner point b of a string (tapers too when asked).
void Corner(const Marker& m, SigStringData* s, int32_t b, int32_t lgNet, bool tapers) {
  const int32_t last = StringUsed(s) - 1;
  if (b < 0 || b > last) return;
  if (b < last) {
    m.Segment(s, b, lgNet);
    if (tapers && (!m.Tapers(s, b, kTaperStsAtFirst) || !m.Tapers(s, b + 1, kTaperStsAtSecond))) return;
  }
  if (b > 0) {
    m.Segment(s, b - 1, lgNet);
    if (tapers && m.Tapers(s, b - 1, kTaperStsAtFirst)) m.Tapers(s, b, kTaperStsAtSecond);
  }
}

int CornerMarks(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int mark1, int mark2, int force, bool tapers) {
  const Marker m{ctx, view, mark1, mark2, force};
  ForEntries(ctx, sel, [&](const SelectGrpData& e, void* rec, uint32_t code, int32_t lgNet) {
    if (code == kPageCodeSigString) Corner(m, static_cast<SigStringData*>(rec), e.pointIndex, lgNet, tapers);
    else if (code == kPageCodeSigVia) m.Record(static_cast<SigVia*>(rec), lgNet, true);
  });
  return 1;
}

}  // namespace

int DDM_NetSelDataInuse(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int mark1, int mark2, int force) {
  if (!ctx || !sel) return 0;
  const Marker m{ctx, view, mark1, mark2, force};
  ForEntries(ctx, sel, [&](const SelectGrpData& e, void* rec, uint32_t code, int32_t lgNet) {
    if (code == kPageCodeRats) m.Record(static_cast<Rats*>(rec), lgNet);
    else if (code == kPageCodeSigVia) m.Record(static_cast<SigVia*>(rec), lgNet);
    else if (code == kPageCodeSigString) m.Segment(static_cast<SigStringData*>(rec), e.pointIndex, lgNet);
  });
  return 1;
}

int DDM_NetSelCornerDataInuse(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int mark1, int mark2, int force) {
  if (!ctx || !sel) return 0;
  return CornerMarks(ctx, view, sel, mark1, mark2, force, false);
}

int DDM_NetSelCornerTDDataInuse(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int mark1, int mark2, int,
                                int force) {
  if (!ctx || !sel || !MarkNet(ctx, sel, mark2)) return 0;
  return CornerMarks(ctx, view, sel, mark1, mark2, force, true);
}

int DDM_NetSelLinTDDataInuse(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int tapersOnly, int mark1, int mark2,
                             int force) {
  if (!ctx || !sel || !MarkNet(ctx, sel, mark2)) return 0;
  const Marker m{ctx, view, mark1, mark2, force};
  ForEntries(ctx, sel, [&](const SelectGrpData& e, void* rec, uint32_t code, int32_t lgNet) {
    if (code == kPageCodeRats && !tapersOnly) m.Record(static_cast<Rats*>(rec), lgNet);
    if (code == kPageCodeSigVia && !tapersOnly) m.Record(static_cast<SigVia*>(rec), lgNet);
    if (code != kPageCodeSigString) return;
    auto* s = static_cast<SigStringData*>(rec);
    const int32_t f = e.pointIndex;
    if (!StringPointAt(s, f)) return;
    if (!tapersOnly) m.Segment(s, f, lgNet);
    if (m.Tapers(s, f, kTaperStsAtFirst)) m.Tapers(s, f + 1, kTaperStsAtSecond);
    if (!tapersOnly)
      TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeSigString, 0, 0, s->elementNo, 0, 0, 0,
                      kSigStringHeadBytes + kSigPointBytes * StringUsed(s), s);
  });
  return 1;
}

int DDM_NetSelTDPageInuse(DDMContext* ctx, plat::Hwnd view, void* taperPage, uint32_t endBit, int mark1, int mark2,
                          int force) {
  if (!ctx || !taperPage) return 0;
  for (int32_t i = 0; i < SigPageCount(ctx, taperPage); ++i) {
    auto* t = static_cast<SigTaper*>(SigFixedSlot(taperPage, kSigTaperBytes, i));
    if (!t || t->kind != kSigKindTaper) break;
    if (!(t->status & endBit)) continue;
    Bit(t->status, kMark2, mark2);
    Bit(t->status, kMark1, mark1);
    if (force || !(t->status & kSelDeleted)) DDM_DspNetGrpData(ctx, view, t, -1, 0, -1);
  }
  return 1;
}

int DDM_NetSelDataDelete(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int deleted, int redraw) {
  if (!ctx || !sel) return 0;
  ForEntries(ctx, sel, [&](const SelectGrpData&, void* rec, uint32_t code, int32_t lgNet) {
    if (code != kPageCodeRats) return;
    auto* r = static_cast<Rats*>(rec);
    Bit(r->status, kSelDeleted, deleted);
    if (redraw) DDM_DspNetGrpData(ctx, view, r, -1, 0, lgNet);
    TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeRats, 0, 2, r->elementNo, 0, 0, 0, kRatsBytes, r);
  });
  return 1;
}
