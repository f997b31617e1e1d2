// Whole-plane and void operations of the plane edit work (see
// plane_whole_ops.h).
//
// NOTES ON THE DESIGN
// (1) Repeated copies are written from the copy in chain order, into pages
//     large enough for the copy's records (the source page's size at least),
//     and the undo record keeps the number of every page made, also when the
//     run stops early, so a step back deletes exactly those pages.
// (2) Shifts compute in 64 bits: a copy's offset is i times the step.
// (3) Deleting a void at the chain's end moves the tail to the record before
//     it and writes no link of the slot after it.
#include "editor/planes/plane_whole_ops.h"

#include <algorithm>
#include <cstring>

#include "core/concurrent/member_client.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "editor/common/sel_polygon.h"
#include "editor/planes/plane_edit_work.h"

namespace {

constexpr uint32_t kDeletedBit = 0x8000;

bool EmptyArea(const int32_t* a) { return a[0] > a[2] || a[1] > a[3]; }

void ShiftArea(int32_t* a, int64_t dx, int64_t dy) {
  if (EmptyArea(a)) return;  // a plane without points has nothing to move
  a[0] = static_cast<int32_t>(a[0] + dx), a[2] = static_cast<int32_t>(a[2] + dx);
  a[1] = static_cast<int32_t>(a[1] + dy), a[3] = static_cast<int32_t>(a[3] + dy);
}

void ShiftOrigin(PzbHead& h, int64_t dx, int64_t dy) {
  h.ox = static_cast<int32_t>(h.ox + dx);
  h.oy = static_cast<int32_t>(h.oy + dy);
}

void NewUndo(PzbEditWork& w, int32_t code) {
  w.undo = PzbEditUndoRec{};
  w.undo.code = code;
  w.undo.page = w.page;
}

bool CurrentIsVoid(const PzbEditWork& w) {
  const PzbRec* r = PzbEditRecsOf(w);
  return r && w.links && w.figure > 0 && w.figure < kPzbEditRecords && r[w.figure].head.kind == kPzbIslandHead;
}

// The new page for copy i, filled from the copy; null when none can be had.
DataPH* AppendCopy(const PzbEditWork& w, int32_t size, int64_t dx, int64_t dy) {
  const DataPH& h = *w.copy;
  // The keys go in with the page: the store chains pages by their keys.
  DataPH* p = dam_AppendPage(kKindPlanes, size, static_cast<int16_t>(dam_Get_key_of_DataPH(&h, 1)),
                             static_cast<int16_t>(dam_Get_key_of_DataPH(&h, 2)), dam_Get_key_of_DataPH(&h, 3),
                             dam_Get_key_of_DataPH(&h, 4), nullptr);
  if (!p) return nullptr;
  p->dataCode = h.dataCode;
  p->status = h.status & ~kPzbEditHeldBits;
  p->max = h.max;
  p->cnt = h.cnt;
  std::copy(std::begin(h.area), std::end(h.area), std::begin(p->area));
  auto* dst = static_cast<PzbRec*>(DAM_GetPageData(p));
  const PzbRec* src = PzbEditRecsOf(w);
  int32_t i = 0;
  for (int32_t k = 0; k < h.cnt && i >= 0 && i < kPzbEditRecords; ++k, i = w.links[i].next) dst[k] = src[i];
  ShiftArea(p->area, dx, dy);
  for (int32_t k = 0; k < h.cnt; ++k)
    if (PzbIsHead(dst[k].head.kind)) ShiftOrigin(dst[k].head, dx, dy);
  return p;
}

}  // namespace

int PzbEditShift(PzbEditWork& w, int32_t code, FmtXY delta) {
  if (!w.copy || !w.links) return 1;
  ShiftArea(w.copy->area, delta.x, delta.y);
  PzbRec* r = PzbEditRecsOf(w);
  int32_t i = 0;
  for (int32_t k = 0; k < w.copy->cnt && i >= 0 && i < kPzbEditRecords; ++k, i = w.links[i].next)
    if (PzbIsHead(r[i].head.kind)) ShiftOrigin(r[i].head, delta.x, delta.y);
  NewUndo(w, code);
  w.undo.position = delta;
  return 1;
}

int PzbEditMarkDeleted(PzbEditWork& w, int32_t code) {
  if (!w.copy) return 1;
  if (code)
    w.copy->status |= kDeletedBit;
  else
    w.copy->status &= ~kDeletedBit;
  NewUndo(w, code);
  return 1;
}

int PzbEditRepeatCheck(const PzbEditWork& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t count) {
  if (!w.copy) return 0;
  const int32_t* a = w.copy->area;
  return RectRepeatCheck(MinMaxRect{a[0], a[1], a[2], a[3]}, FmtXY{x1, y1}, FmtXY{x2, y2}, 1, count);
}

int PzbEditRepeatCopy(PzbEditWork& w, int32_t code, FmtXY delta, int32_t count) {
  if (!w.copy || !w.links) return 0;
  const int32_t need = static_cast<int32_t>(kDataPHBytes + static_cast<size_t>(std::max(w.copy->cnt, 0)) * sizeof(PzbRec));
  const int32_t size = std::max(need, w.page > 0 ? dam_GetDataSize(kKindPlanes, static_cast<int16_t>(w.page)) : 0);
  std::vector<int16_t> made;
  int ok = 1;
  for (int32_t i = 1; i <= count; ++i) {
    DataPH* p = AppendCopy(w, size, int64_t{i} * delta.x, int64_t{i} * delta.y);
    if (!p) {
      ok = 0;
      break;
    }
    int32_t no = 0;
    TZMC_ReqElementNo(TZMC_GetClient(), &no, 1);
    if (p->cnt > 0) static_cast<PzbRec*>(DAM_GetPageData(p))[0].head.elementNo = no;
    made.push_back(dam_GetPageNo(p));
  }
  NewUndo(w, code);
  w.undo.first = made.empty() ? 0 : made.front();
  w.undo.last = made.empty() ? 0 : made.back();
  w.undo.pages = std::move(made);
  return ok;
}

int PzbEditShiftVoid(PzbEditWork& w, int32_t code, FmtXY delta) {
  if (!CurrentIsVoid(w)) return 0;
  ShiftOrigin(PzbEditRecsOf(w)[w.figure].head, delta.x, delta.y);
  NewUndo(w, code);
  w.undo.vertex = w.figure;
  w.undo.position = delta;
  return 1;
}

int PzbEditDeleteVoid(PzbEditWork& w) {
  if (!CurrentIsVoid(w)) return 0;
  PzbEditLink* l = w.links;
  const int32_t f = w.figure;
  const int32_t n = PzbEditRecsOf(w)[f].head.n2;
  if (n <= 0) return 0;  // a void not drawn yet counts no record
  int32_t last = f;
  for (int32_t k = 0; k <= n; ++k) {
    if (k > 0) last = l[last].next;
    if (last < 0 || last >= kPzbEditRecords) return 0;
  }
  const int32_t prev = l[f].prev, fNext = l[f].next, lPrev = l[last].prev, after = l[last].next;
  const bool wasTail = last == w.tail;
  int32_t i = f;
  for (int32_t k = 0; k <= n; ++k) {
    l[i].marks |= kPzbLinkDead;
    w.copy->cnt -= 1;
    i = l[i].next;
  }
  l[f].prev = l[f].next = 0;
  l[last].prev = l[last].next = 0;
  l[prev].next = after;
  if (wasTail)
    w.tail = prev;
  else
    l[after].prev = prev;
  NewUndo(w, kPzbUndoVoidDelete);
  PzbEditUndoRec& u = w.undo;
  u.vertex = u.first = f;
  u.last = last;
  u.previous = prev, u.next = fNext;
  u.beforeLast = lPrev, u.afterLast = after;
  return 1;
}

int PzbMarkPageDeleted(DataPH* page) {
  if (!page) return 1;
  page->status |= kDeletedBit;
  return 1;
}
