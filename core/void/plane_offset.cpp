// The plane outline offset.
//
// NOTES ON THE DESIGN
//
// (1) Drawing calls it while it paints, so it writes nothing into the store
//     and asks nothing of the user: the plane is read in its regular turning
//     direction without turning the stored page, and a failed offset is a
//     null result only.
// (2) The copy reads like a plane page: head with code, level, key 3, count
//     and area, one figure per contour, the outline's start record carrying
//     the plane's line number, pin word and start value.
// (3) The view's hatching, the design rule check, the Gerber output and the
//     plot all draw a plane from the inward copy, so what the copy holds is
//     copper on the board. The corner passes of the offset are quick but
//     can leave contours crossing, islands grown past the outline, or a
//     corner nearer the outline than half the line; their result is taken
//     only when it is proved to lie half the line inside the plane
//     (offset_check.h). Otherwise the offset by bands, exact by
//     construction, is taken piece by piece under the same proof (made once:
//     the pieces of its united bands come proved); a piece that fails it
//     is not drawn. A faulty plane (contours crossing, an
//     island outside the outline) has no inside to keep to: it is offset
//     contour by contour, so that the plane check can go on to report it.
// (4) Every copy is a function of the page's records, its level and key 3
//     words and the plane line's width alone, so it is kept in a memo under
//     exactly those bytes (offset_memo.h): the view, the check and each
//     output ask for the same copies in turn, and the large planes' copies
//     take seconds. An edited page has other bytes and gets a copy of its
//     own; a null result is not kept (memory may have run out).
#include "core/void/plane_offset.h"

#include <cmath>
#include <new>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/plane_line_table.h"
#include "core/void/bool_switch.h"
#include "core/void/cleanup.h"
#include "core/void/offset.h"
#include "core/void/offset_bands.h"
#include "core/void/offset_check.h"
#include "core/void/offset_memo.h"
#include "core/void/plane_convert.h"
#include "core/void/point_inside.h"
#include "core/void/void_owner.h"

namespace {

// Whether the piece keeps half the line inside R and crosses nowhere; a
// piece the offset by bands has PROVED so is not measured again (the proof
// is a large piece's slowest step).
bool Drawable(const Nuri* piece, const Nuri* r, int32_t half, bool proved = false) {
  if (!piece || piece->count <= 0) return false;
  return proved || (!NuriCrossesItself(piece) && NuriKeepsInside(piece, r, half, kOffsetSlack));
}

// Whether two regions are the same contours of the same vertices, in order.
bool SameRegion(const Nuri* a, const Nuri* b) {
  if (!a || !b || a->count != b->count) return false;
  for (int32_t c = 0; c < a->count; ++c) {
    const Heiro* p = (*a)[c];
    const Heiro* q = (*b)[c];
    if (!p || !q || p->count != q->count) return false;
    for (int32_t k = 0; k < p->count; ++k) {
      const HeiroVertex& u = (*p)[k];
      const HeiroVertex& v = (*q)[k];
      if (u.x != v.x || u.y != v.y || u.kind != v.kind || u.cx != v.cx || u.cy != v.cy || u.radius != v.radius)
        return false;
    }
  }
  return true;
}

// Whether a region of S is the same as R.
bool HoldsSame(const Nuris* s, const Nuri* r) {
  for (int32_t i = 0; i < s->count; ++i)
    if (SameRegion((*s)[i], r)) return true;
  return false;
}

// Whether the plane is one the drawn outline is made for: contours that
// cross nowhere, every island inside the outline. A faulty plane (which the
// plane check reports) is offset contour by contour as it comes.
bool Clean(const Nuri* r) {
  if (NuriCrossesItself(r)) return false;
  NuriPtr fresh(NuriDup(r));
  if (!fresh) return false;
  for (int32_t k = 0; k < fresh->count; ++k) HeiroUpdateBox((*fresh)[k]);
  // One tester for every hole's point: a plane voided round many vias has
  // thousands of holes, each asked of an outline of thousands of edges.
  HeiroInsideTester outline((*fresh)[0], (*fresh)[0]->box);
  for (int32_t k = 1; k < fresh->count; ++k) {
    const Heiro* hole = (*fresh)[k];
    if (hole->count > 0 && outline((*hole)[0].x, (*hole)[0].y) < 0) return false;
  }
  return true;
}

// The region of a plane page as the offset works on it: turned regular,
// its edges merged.
Nuri* ReadBack(DDMContext* ctx, const void* recs) {
  Nuri* r = PlanePageToNuriRegular(ctx, recs);
  if (r) NuriMergeEdges(ctx, r);
  return r;
}

// The region written as a free plane page of plane line LINENO (MemFree
// it), or null.
DataPH* AsPage(DDMContext* ctx, const Nuri* r, int16_t level, int32_t key3, int32_t lineNo, int32_t startValue = 0) {
  // A set lending the region for the conversion (emptied before it goes).
  NurisPtr one(NurisWithRoom(1));
  if (!one) return nullptr;
  (*one)[one->count++] = const_cast<Nuri*>(r);
  PlanePageList* list = NurisToPlanePages(ctx, level, key3, lineNo, startValue, one.get(), 0);
  one->count = 0;
  if (!list) return nullptr;
  DataPH* page = list->count > 0 ? (*list)[0].block : nullptr;
  PlanePageListFree(list);
  return page;
}

// The region written as the copy of the plane page: its level, key 3, plane
// line, start value and pin word.
DataPH* AsCopy(DDMContext* ctx, const DataPH* plane, const Nuri* r) {
  const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(plane));
  DataPH* copy = AsPage(ctx, r, static_cast<int16_t>(plane->key[0].value), plane->key[2].value, recs[0].head.lineNo,
                        recs[0].head.hatchAngle);
  if (copy) static_cast<PzbRec*>(DAM_GetPageData(copy))[0].head.pinNo = recs[0].head.pinNo;
  return copy;
}

// The copy of a clean plane page from the drawn pieces of its region: the
// largest of them. Null when there is none.
DataPH* LargestAsCopy(DDMContext* ctx, const DataPH* plane, const Nuris* pieces) {
  int32_t largest = -1;
  for (int32_t i = 0; pieces && i < pieces->count; ++i)
    if ((*pieces)[i] && (largest < 0 || NuriOutlineArea((*pieces)[i]) > NuriOutlineArea((*pieces)[largest]))) largest = i;
  return largest < 0 ? nullptr : AsCopy(ctx, plane, (*pieces)[largest]);
}

// The width of the plane line of a plane page that has a copy; 0 for no
// page, one without records or not starting with an outline, or a plane
// line without width.
int32_t CopiedWidth(DDMContext* ctx, const DataPH* plane) {
  if (!plane || FigPageRecordCount(plane, sizeof(PzbRec)) < 1) return 0;
  const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(plane));
  if (recs[0].head.kind != kPzbOutlineHead) return 0;
  return TPL_GetLineWidth(DDM_Open_PlaneLineTable(ctx), recs[0].head.lineNo);
}

// The copy as OFFSET computes it, of a plane page with a copied width.
DataPH* Computed(DDMContext* ctx, DataPH* plane, int inward, int32_t width) {
  NuriPtr r(ReadBack(ctx, DAM_GetPageData(plane)));
  if (!r) return nullptr;
  if (inward && Clean(r.get())) {
    NurisPtr pieces(PlaneDrawnPieces(ctx, r.get(), width / 2));
    return LargestAsCopy(ctx, plane, pieces.get());
  }
  NuriPtr moved(NuriOffsetQuiet(ctx, r.release(), (inward ? -width : width) / 2));
  return moved ? AsCopy(ctx, plane, moved.get()) : nullptr;
}

// Whether the memo may answer on this thread: not while the tests and
// benchmarks have the boolean operations on their plain path or under a
// step limit of their own (bool_switch.h), for they compare what those
// compute. A set limit is the same for every size of contour.
bool MemoAnswers() { return !VoidBoolPlain() && VoidBoolStepLimit(0, 0) != VoidBoolStepLimit(1 << 20, 0); }

// The memo, emptied when a design was opened, cleared or closed since.
OffsetMemo& Memo() {
  OffsetMemo& memo = PlaneOffsetMemo();
  memo.Follow(WPS_Generation());
  return memo;
}

// Gives the memo the copy OFFSET makes of a clean plane page, from the drawn
// pieces of the page read back for half the plane line's width (what OFFSET
// itself would compute): the void stores the page so (but for the words the
// memo's key leaves out), and the outputs find its copy.
void KeepCopy(DDMContext* ctx, const DataPH* page, const Nuris* pieces, int32_t half) {
  const int32_t width = CopiedWidth(ctx, page);
  if (width == 0 || width / 2 != half || !MemoAnswers()) return;
  DataPH* copy = LargestAsCopy(ctx, page, pieces);
  if (!copy) return;
  try {
    Memo().Keep(OffsetMemoKey(page, width, true), copy);
  } catch (const std::bad_alloc&) {
    // Not kept: OFFSET computes it when asked.
  }
  MemFree(nullptr, copy, nullptr);
}

// Whether OFFSET gives the page a copy. The page is the void's trial
// writing of a region, not stored as such: its copy is not kept.
bool Copies(DDMContext* ctx, DataPH* page) {
  const int32_t width = CopiedWidth(ctx, page);
  DataPH* copy = width ? Computed(ctx, page, 1, width) : nullptr;
  if (!copy) return false;
  MemFree(nullptr, copy, nullptr);
  return true;
}

}  // namespace

Nuris* PlaneDrawnPieces(DDMContext* ctx, const Nuri* r, int32_t half) {
  if (!r || r->count < 1) return NurisAppend(nullptr, nullptr);
  if (half <= 0) return NurisAppendNuriDup(nullptr, r);
  Nuri* dup = NuriDup(r);
  if (!dup) return nullptr;
  NuriPtr moved(NuriOffsetQuiet(ctx, dup, -half));
  if (moved && Drawable(moved.get(), r, half)) {
    Nuris* s = NurisAppend(nullptr, moved.get());
    if (s) moved.release();
    return s;
  }
  bool proved = false;
  NurisPtr pieces(NuriOffsetByBands(ctx, r, -half, &proved));
  if (!pieces) return nullptr;
  NurisPtr kept(NurisAppend(nullptr, nullptr));
  if (!kept) return nullptr;
  for (int32_t i = 0; i < pieces->count; ++i) {
    Nuri* piece = (*pieces)[i];
    // The offset by bands can give a piece more than once; stored once each,
    // or the void writes the same copper twice.
    if (!Drawable(piece, r, half, proved) || HoldsSame(kept.get(), piece)) continue;
    Nuris* grown = NurisAppend(kept.get(), piece);
    if (!grown) {
      kept.release();  // released by the failed append
      return nullptr;
    }
    kept.release();
    kept.reset(grown);
    (*pieces)[i] = nullptr;
  }
  return kept.release();
}

double NuriOutlineArea(const Nuri* r) {
  if (!r || r->count < 1) return 0;
  const Heiro* h = (*r)[0];
  double twice = 0;
  for (int32_t i = 0; i < h->count; ++i) {
    const HeiroVertex& v = (*h)[i];
    const HeiroVertex& w = (*h)[HeiroNext(h, i)];
    twice += double(v.x) * w.y - double(w.x) * v.y;
  }
  return std::fabs(twice) / 2;
}

DataPH* OFFSET(DDMContext* ctx, plat::Hwnd, DataPH* plane, int inward) {
  const int32_t width = CopiedWidth(ctx, plane);
  if (width == 0) return nullptr;
  if (!MemoAnswers()) return Computed(ctx, plane, inward, width);
  OffsetMemo& memo = Memo();
  std::string key;
  try {
    key = OffsetMemoKey(plane, width, inward != 0);
  } catch (const std::bad_alloc&) {
    return Computed(ctx, plane, inward, width);  // no room for the key: not kept
  }
  if (DataPH* kept = memo.Find(key)) return kept;
  DataPH* copy = Computed(ctx, plane, inward, width);
  memo.Keep(key, copy);
  return copy;
}

bool PlaneRegionDrawn(DDMContext* ctx, const Nuri* r, int16_t level, int32_t key3, int32_t lineNo) {
  if (!r || r->count < 1) return false;
  DataPH* page = AsPage(ctx, r, level, key3, lineNo);
  if (!page) return false;
  const bool drawn = Copies(ctx, page);
  MemFree(nullptr, page, nullptr);
  return drawn;
}

Nuris* PlaneStoredDrawnPieces(DDMContext* ctx, const Nuri* r, int16_t level, int32_t key3, int32_t lineNo,
                              int32_t startValue, int32_t half, bool* drawn) {
  *drawn = false;
  if (!r || r->count < 1) return NurisAppend(nullptr, nullptr);
  DataPH* page = AsPage(ctx, r, level, key3, lineNo, startValue);
  if (!page) return nullptr;
  NuriPtr stored(ReadBack(ctx, DAM_GetPageData(page)));
  Nuris* pieces = nullptr;
  if (stored && Clean(stored.get())) {
    // What OFFSET does with the page: its copy is the largest of these.
    pieces = PlaneDrawnPieces(ctx, stored.get(), half);
    *drawn = pieces && pieces->count > 0;
    if (*drawn) KeepCopy(ctx, page, pieces, half);
  } else if (stored) {
    pieces = PlaneDrawnPieces(ctx, r, half);
    *drawn = Copies(ctx, page);
  }
  MemFree(nullptr, page, nullptr);
  return pieces;
}
