// One step back for the plane edit work (see plane_edit_undo.h).
//
// NOTES ON THE DESIGN
// (1) The reverse operations of codes 22, 44, 46, 47 and 48 put back records
//     still in their slots: they rely on nothing having been inserted or
//     removed since the edit, which the single step guarantees.
// (2) Where an edit moved the chain's tail, the reverse operation moves it
//     back (an edit at the tail leaves the tail on a record the undo record
//     names, which is how the reverse operation knows), and it never writes
//     the link of the slot after the tail.
// (3) Side lengths that the edit changed are computed again, so a step back
//     gives back the stored sides as well as the ring.
#include "editor/planes/plane_edit_undo.h"

#include <algorithm>

#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "editor/planes/plane_corner_round.h"
#include "editor/planes/plane_edit_draw.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_whole_ops.h"

namespace {

bool InCopy(int32_t i) { return i >= 0 && i < kPzbEditRecords; }

void AddCounts(PzbEditWork& w, int32_t f, int32_t d) {
  w.copy->cnt += d;
  PzbEditRecsOf(w)[f].head.n += d;
  PzbEditRecsOf(w)[f].head.n2 += d;
}

// The side length of a vertex computed again.
void Side(PzbEditWork& w, int32_t f, int32_t v) {
  w.figure = f;
  w.vertex = v;
  PzbEditSideLen();
}

DataPH* Page(int32_t page) { return page > 0 ? dam_GetDataInPage(kKindPlanes, static_cast<int16_t>(page)) : nullptr; }

// The copies' pages deleted; the command's batch tells and repaints them.
void DeleteCopies(const std::vector<int16_t>& pages) {
  for (int16_t serial : pages)
    if (Page(serial) && dam_DeletePage(kKindPlanes, serial) < 0) return;
}

void UndoVoidDelete(PzbEditWork& w, const PzbEditUndoRec& u) {
  PzbEditLink* l = w.links;
  if (!InCopy(u.first) || !InCopy(u.last) || !InCopy(u.previous)) return;
  l[u.first].prev = u.previous, l[u.first].next = u.next;
  l[u.last].prev = u.beforeLast, l[u.last].next = u.afterLast;
  l[u.previous].next = u.first;
  if (w.tail == u.previous)
    w.tail = u.last;
  else if (InCopy(u.afterLast))
    l[u.afterLast].prev = u.last;
  int32_t i = u.first;
  for (int32_t k = 0; k <= PzbEditRecsOf(w)[u.first].head.n2 && InCopy(i); ++k, i = l[i].next) {
    l[i].marks &= static_cast<uint16_t>(~kPzbLinkDead);
    w.copy->cnt += 1;
  }
}

void UndoRunDelete(PzbEditWork& w, const PzbEditUndoRec& u) {
  PzbEditLink* l = w.links;
  if (!InCopy(u.figure) || !InCopy(u.first) || !InCopy(u.last) || !InCopy(u.next)) return;
  l[u.first].next = u.next;
  if (u.afterLast > 0)
    l[u.afterLast].prev = u.last;
  else if (w.tail == u.first)
    w.tail = u.last;
  int32_t restored = 0;
  for (int32_t i = u.next; InCopy(i) && restored < kPzbEditRecords; i = l[i].next) {
    l[i].marks &= static_cast<uint16_t>(~kPzbLinkDead);
    ++restored;
    if (i == u.last) break;
  }
  AddCounts(w, u.figure, restored);
  Side(w, u.figure, u.first);
  Side(w, u.figure, u.last);
  PzbEditRecalcArea(0);
}

// Chamfer (2 new records) and fillet (3): the corner goes back in their place.
void UndoCorner(PzbEditWork& w, const PzbEditUndoRec& u, int32_t made) {
  PzbEditLink* l = w.links;
  if (!InCopy(u.vertex) || !InCopy(u.previous) || !InCopy(u.first) || !InCopy(u.last)) return;
  AddCounts(w, u.figure, -(made - 1));
  w.highest -= made;
  const bool wasTail = w.tail == u.last;
  for (int32_t i = u.first; i <= u.last; ++i) l[i] = PzbEditLink{};
  l[u.previous].next = u.vertex;
  l[u.vertex] = PzbEditLink{0, u.previous, u.next};
  if (wasTail)
    w.tail = u.vertex;
  else if (InCopy(u.next))
    l[u.next].prev = u.vertex;
  Side(w, u.figure, u.previous);
  w.vertex = u.vertex;
}

void UndoArcRemoval(PzbEditWork& w, const PzbEditUndoRec& u) {
  PzbEditLink* l = w.links;
  if (!InCopy(u.vertex) || !InCopy(u.previous)) return;
  l[u.vertex] = PzbEditLink{0, u.previous, u.next};
  l[u.previous].next = u.vertex;
  if (w.tail == u.previous)
    w.tail = u.vertex;
  else if (InCopy(u.next))
    l[u.next].prev = u.vertex;
  w.highest = std::max(w.highest, u.vertex);
  AddCounts(w, u.figure, 1);
  Side(w, u.figure, u.previous);
}

}  // namespace

int32_t PzbEditUndo(PzbEditWork& w) {
  if (!w.copy || !w.links) return w.page;
  const PzbEditUndoRec u = w.undo;
  const int32_t held = w.page;
  if (u.code != 0 && w.page == -1 && u.page > 0) w.page = u.page;
  const int32_t used = w.page;
  bool clear = true;
  switch (u.code) {
    case kPzbUndoShift:
      if (DataPH* p = Page(used)) {
        w.target = *p;
        PzbEditShift(w, 0, FmtXY{-u.position.x, -u.position.y});
      }
      break;
    case kPzbUndoMarkDeleted:
      if (Page(used)) PzbEditMarkDeleted(w, 0);
      break;
    case kPzbUndoRepeatCopy:
      DeleteCopies(u.pages);
      break;
    case kPzbUndoVoidDelete:
      UndoVoidDelete(w, u);
      break;
    case kPzbUndoVoidShift:
      w.figure = u.vertex;
      PzbEditShiftVoid(w, 0, FmtXY{-u.position.x, -u.position.y});
      break;
    case kPzbUndoInsert:
      w.figure = u.figure, w.vertex = u.vertex;
      PzbEditDeleteVertex();
      break;
    case kPzbUndoDelete:
      w.figure = u.figure, w.vertex = u.vertex;
      PzbEditInsertVertex(u.position);
      break;
    case kPzbUndoDeleteRun:
      UndoRunDelete(w, u);
      break;
    case kPzbUndoMove:
      w.figure = u.figure, w.vertex = u.vertex;
      PzbEditMoveVertex(u.position);
      break;
    case kPzbUndoChamfer:
      UndoCorner(w, u, 2);
      break;
    case kPzbUndoFillet:
      UndoCorner(w, u, 3);
      break;
    case kPzbUndoRemoveArc:
      UndoArcRemoval(w, u);
      break;
    case kPzbUndoMakeUp:
      // Deleting records the vertex before, so each step back deletes the
      // vertex before the last one deleted.
      w.vertex = u.vertex;
      if (PzbEditDeleteVertex()) w.undo.code = kPzbUndoMakeUp;
      clear = false;
      break;
    default:  // adding a point (taken back by removing it) and unknown codes
      clear = false;
      break;
  }
  if (clear) w.undo = PzbEditUndoRec{};
  w.page = held;
  return used;
}
