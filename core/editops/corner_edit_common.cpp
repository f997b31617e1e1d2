/*
 * Works on group 0 of a selection, resolving each entry to the string it names and changing that
 * string's points in place. The fillet check and repair share one walker, and the entries' flags
 * are the only memory between them: the check records which ends it straightened and the repair
 * reads that back. Between the two calls the entries must therefore keep their flags and point
 * indexes. The validation takes one string and no selection, while the joint collection reads the
 * same flags field as a direction along a chain.
 */
#include "core/editops/corner_edit_common.h"

#include <cstring>

#include "core/base/geometry/corner.h"
#include "core/base/heap/heap.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_net_display.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

SelectGrp* Group0(DDMContext* ctx, const SelectObj* sel) {
  return DDM_GetSelectGrpNum(ctx, sel) > 0 ? sel->grp[0] : nullptr;
}

// The string an entry names, or null.
void* EntryString(DDMContext* ctx, const SelectGrpData& e) {
  uint32_t code = 0;
  void* s = SelEntryRecord(ctx, &e, &code);
  return s && code == kPageCodeSigString ? s : nullptr;
}

void SetKind(void* s, int32_t i, uint16_t kind) {
  if (SigPoint* p = StringPointAt(s, i)) p->kind = kind;
}

// Runs change on every entry whose string exists; with hide, a change that
// did something (change returns true) is framed by hiding the selection's
// strings and showing them again.
template <typename Change>
int ForEachSegmentEntry(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int hide, Change change) {
  // A missing or empty group gives 0. Otherwise the result is 1, even when no entry names a
  // string, so it does not tell whether anything changed.
  SelectGrp* g = Group0(ctx, sel);
  if (!g || g->count < 1) return 0;
  for (int32_t i = 0; i < g->count; ++i) {
    SelectGrpData& e = g->data[i];
    void* s = EntryString(ctx, e);
    if (!s) continue;
    // The lambda is handed over so that change itself picks the moment of hiding and showing. It
    // acts on the whole selection, not just on this entry's string, and does nothing when hide is
    // 0.
    change(e, s, [&](int flag) {
      if (hide) DDM_SigString_Hidden(ctx, view, sel, flag, 1);
    });
  }
  return 1;
}

// Sort key of an entry: data page code space, its serial, record, point.
bool EntryBefore(const SelectGrpData& a, const SelectGrpData& b) {
  // The low 10 bits are compared before the rest, so this is not plain numeric order: page 0x402
  // (code 2, serial 1) comes before page 0x003 (code 3, serial 0).
  const uint32_t ca = a.pageNo & 0x3FF, cb = b.pageNo & 0x3FF;
  if (ca != cb) return ca < cb;
  const uint32_t sa = a.pageNo >> 10, sb = b.pageNo >> 10;
  if (sa != sb) return sa < sb;
  if (a.index != b.index) return a.index < b.index;
  return a.pointIndex < b.pointIndex;
}

size_t GroupBytes(int32_t capacity) { return sizeof(SelectGrp) + size_t(capacity) * sizeof(SelectGrpData); }

}  // namespace

int DDM_SigLineFilletCheck(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int hide) {
  return ForEachSegmentEntry(ctx, view, sel, hide, [&](SelectGrpData& e, void* s, auto frame) {
    const SigPoint* a = StringPointAt(s, e.pointIndex);
    const SigPoint* b = StringPointAt(s, e.pointIndex + 1);
    // The flags are overwritten even when neither point is a fillet, so bits from an earlier use
    // cannot mislead the repair. When segments 3 and 4 are both selected and point 4 is a fillet,
    // the entry for 3 gets the second bit and straightens the point; the entry for 4 then finds a
    // line there, so just one entry owns the restore.
    e.flags = (a && a->kind == kSigPointFillet ? kCEditFilletAtFirst : 0) |
              (b && b->kind == kSigPointFillet ? kCEditFilletAtSecond : 0);
    if (e.flags == 0) return;
    frame(1);
    if (e.flags & kCEditFilletAtFirst) SetKind(s, e.pointIndex, kSigPointLine);
    if (e.flags & kCEditFilletAtSecond) SetKind(s, e.pointIndex + 1, kSigPointLine);
    frame(0);
  });
}

int DDM_SigLineFilletRepair(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int hide) {
  return ForEachSegmentEntry(ctx, view, sel, hide, [&](const SelectGrpData& e, void* s, auto frame) {
    // The frame is opened here without looking at the flags, so with hide an entry that has no
    // fillet to restore is hidden and shown as well.
    frame(1);
    if (e.flags & kCEditFilletAtFirst) SetKind(s, e.pointIndex, kSigPointFillet);
    if (e.flags & kCEditFilletAtSecond) SetKind(s, e.pointIndex + 1, kSigPointFillet);
    frame(0);
  });
}

int DDM_SigLine_FilletValidate(DDMContext*, void* string) {
  if (!string) return 1;
  const int32_t used = StringUsedPoints(string);
  // Point 0 has no segment leading into it and is left alone. One pass is enough: the fit depends
  // on coordinates and radius, not on the neighbours' kinds, so straightening one corner cannot
  // change the answer for the next.
  for (int32_t i = 1; i < used; ++i) {
    SigPoint* p = SigStringPoint(string, i);
    if (p->kind != kSigPointFillet) continue;
    // A fillet on the last point has no segment out of it: it cannot fit.
    bool fits = false;
    if (i + 1 < used) {
      const SigPoint* a = SigStringPoint(string, i - 1);
      const SigPoint* b = SigStringPoint(string, i + 1);
      FmtXY centre{}, t1{}, t2{};
      int side = 0;
      // The centre, tangent points and side are required outputs but are dropped; only whether the
      // result is zero counts.
      fits = calc_Fillet(p->x, p->y, a->x, a->y, b->x, b->y, p->value, &centre, &t1, &t2, &side, nullptr) != 0;
    }
    if (!fits) p->kind = kSigPointLine;
  }
  return 1;
}

int DDM_SigCEdit_SortSelData(DDMContext* ctx, SelectObj* sel, int32_t n) {
  SelectGrp* g = Group0(ctx, sel);
  if (!g) return 1;
  if (n > g->count) n = g->count;
  // Exchange sort: after pass i, slot i holds the smallest of the remaining entries. Keys 3, 1, 2
  // become 1, 3, 2 and then 1, 2, 3. Entries with equal keys may change their relative order, and
  // an n below 2 changes nothing.
  for (int32_t i = 0; i + 1 < n; ++i)
    for (int32_t j = i; j < n; ++j)
      if (EntryBefore(g->data[j], g->data[i])) std::swap(g->data[i], g->data[j]);
  return 1;
}

SigPoint* DDM_SigChain_JointPoints(DDMContext* ctx, const SelectObj* chain, SelectObj* work, void*) {
  SelectGrp* c = Group0(ctx, chain);
  if (!c || c->count < 1 || DDM_GetSelectGrpNum(ctx, work) < 1) return nullptr;
  auto* w = static_cast<SelectGrp*>(MemReAlloc(ctx->owner, work->grp[0], GroupBytes(c->capacity), nullptr));
  if (!w) return nullptr;
  // The block may have moved, so the selection takes the new address at once. From here on the old
  // work entries are given up, and a null result can leave the group empty or partly filled.
  work->grp[0] = w;
  w->count = 0;
  w->capacity = c->capacity;
  std::memset(w->data, 0, size_t(w->capacity) * sizeof(SelectGrpData));
  for (int32_t i = 0; i < w->capacity; ++i) w->data[i].pageNo = w->data[i].ownerPageNo = MakeDAMPageNo(0, 0);
  // The first and last entries are the chain's ends and are not copied: a chain of 5 yields
  // entries 1, 2 and 3, a chain of 2 yields none. Entries on other kinds of page are skipped, so
  // positions in the result match the work group, not the chain.
  for (int32_t i = 1; i + 1 < c->count; ++i) {
    const SelectGrpData& e = c->data[i];
    void* page = SelEntryPage(ctx, &e);
    if (!page) return nullptr;
    const uint32_t code = DAM_GetPageCode(page);
    if (code == kPageCodeRats || code == kPageCodeSigString) w->data[w->count++] = e;
  }
  auto* points = static_cast<SigPoint*>(MemAlloc(ctx->owner, size_t(w->count) * sizeof(SigPoint), nullptr));
  if (!points) return nullptr;
  for (int32_t i = 0; i < w->count; ++i) {
    const SelectGrpData& e = w->data[i];
    // Only the low 16 bits decide the direction. A string segment from point 4 to point 5 gives
    // point 5 forwards and point 4 backwards; a rats line gives its second or its first end in the
    // same way.
    const bool forwards = (e.flags & 0xFFFF) == 0;
    uint32_t code = 0;
    const void* rec = SelEntryRecord(ctx, &e, &code);
    if (!rec) break;
    if (code == kPageCodeSigString) {
      if (const SigPoint* p = StringPointAt(rec, forwards ? e.pointIndex + 1 : e.pointIndex)) points[i] = *p;
    } else {
      const auto* r = static_cast<const Rats*>(rec);
      points[i].x = forwards ? r->x2 : r->x1;
      points[i].y = forwards ? r->y2 : r->y1;
    }
  }
  return points;
}
