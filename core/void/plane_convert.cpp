// Plane pages read as fill regions and fill regions written as plane pages.
//
// NOTES ON THE DESIGN
//
// (1) Pages come from design files: the record count is bounded by the page
//     size, a start record and its copy are skipped only inside the count,
//     and a figure is checked against the page before its turn is measured.
// (2) A figure's vertex is appended when the next point record (or the end
//     of the figure) shows where its edge ends; the arc record between two
//     points makes that edge an arc.
// (3) Writing either makes every page or none: a page that cannot be made
//     deletes the pages made before it.
#include "core/void/plane_convert.h"

#include <algorithm>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_page.h"
#include "core/db/store/page_lists.h"

namespace {

// State of one walk over a plane page's records. p is a vertex whose edge is still open, c and
// radius the last arc centre read, and lastKind tells which of them the edge needs. pending is the
// contour being built; it belongs to region once Close appends it.
struct Reader {
  uint32_t placement;
  FmtXY origin;  // placement origin
  FmtXY figure{0, 0};
  bool regular = false;
  bool reverseFigure = false;
  Nuri* region = nullptr;
  Heiro* pending = nullptr;
  int32_t role = kHeiroOutline;
  uint16_t lastKind = 0;
  FmtXY p{0, 0}, c{0, 0};
  int32_t radius = 0;
  bool failed = false;

  // The order matters: the figure's own offset comes first, so that mirroring and turning act
  // about the part's origin, and the placement origin is added last.
  FmtXY Place(int32_t x, int32_t y) const {
    FmtXY a = PointOffset(x, y, figure.x, figure.y);
    if (placement) a = MrrAndRotAtGenten(a.x, a.y, placement);
    return PointOffset(a.x, a.y, origin.x, origin.y);
  }

  // Appends p with the edge that leaves it. For start point A, a counter-clockwise centre C and
  // point B, reaching B appends A as an arc about C; B itself waits for the next point or Close. A
  // lastKind of 0, as after a head, appends nothing.
  void AppendPending() {
    int32_t kind = lastKind == kPzbArcCcw ? kHeiroArcCcw
                   : lastKind == kPzbArcCw ? kHeiroArcCw
                   : PzbIsPoint(lastKind)  ? kHeiroLine
                                           : -1;
    if (kind < 0 || failed) return;
    Heiro* grown = HeiroAppend(pending, MakeHeiroVertex(p.x, p.y, kind, c.x, c.y, radius));
    if (!grown) {
      // The pointer is dropped here so that the clean-up in ReadPage does not free the contour a
      // second time.
      pending = nullptr;
      failed = true;
      return;
    }
    pending = grown;
  }

  void Close() {
    AppendPending();
    if (failed || !pending) return;
    // One mirror reverses the sense in which a contour turns; mirrors on both axes amount to a
    // half turn and keep it, so only an odd mirror is undone.
    bool mirrorsOnce = ((placement & kPlaceMirrorX) != 0) != ((placement & kPlaceMirrorY) != 0);
    if (mirrorsOnce) HeiroReverse(pending);
    // Decided from the page's own coordinates, so it is independent of the mirror above. Vertices
    // A B C D come out of the reversal as D C B A, and the rotate moves the last to the front: A D
    // C B.
    if (reverseFigure) {
      HeiroReverse(pending);
      // The page keeps its start point first when it turns a contour.
      std::rotate(pending->Vertices(), pending->Vertices() + pending->count - 1,
                  pending->Vertices() + pending->count);
    }
    for (int32_t i = 0; i < pending->count; ++i) (*pending)[i].edgeBox = MinMaxRect{0, 0, 0, 0};
    HeiroUpdateBox(pending);
    Nuri* grown = NuriAppend(region, pending, role);
    // A failed append leaves the contour to be freed here, while the region pointer is only
    // dropped.
    if (!grown) {
      HeiroFree(pending);
      region = nullptr;
      failed = true;
    } else {
      region = grown;
    }
    pending = nullptr;
  }
};

Nuri* ReadPage(Reader& rd, const void* pageData) {
  const auto* recs = static_cast<const PzbRec*>(pageData);
  int32_t cnt = FigPageRecordCount(DAM_GetPageHeader(pageData), sizeof(PzbRec));
  for (int32_t i = 0; i < cnt && !rd.failed; ++i) {
    const PzbRec& r = recs[i];
    uint16_t kind = r.head.kind;
    if (PzbIsHead(kind)) {
      // The earlier contour must be closed before the role changes, because Close files it under
      // the current role.
      if (kind == kPzbIslandHead) {
        rd.Close();
        rd.role = kHeiroHole;
      } else {
        rd.role = kHeiroOutline;
      }
      rd.lastKind = 0;
      rd.figure = FmtXY{r.head.ox, r.head.oy};
      int32_t n = r.head.n;
      // n counts the records after the head. A square has n = 5 (the copy and four points), so
      // with its head at index 0 it needs cnt of at least 6. A figure claiming more than the page
      // holds keeps its direction.
      rd.reverseFigure = rd.regular && n >= 2 && n <= cnt - i - 1 && PZB_IsClockwiseOf(&r);
      ++i;  // the copy of the first point
      continue;
    }
    if (kind == kPzbStartPoint) {
      rd.lastKind = kind;
      rd.p = rd.Place(r.pt.x, r.pt.y);
    } else if (kind == kPzbPoint) {
      rd.AppendPending();
      rd.lastKind = kind;
      rd.p = rd.Place(r.pt.x, r.pt.y);
    } else if (PzbIsCentre(kind)) {
      // Replacing the point's kind turns the open edge from a line into an arc; p stays the edge's
      // start. A centre record carries the radius in its length field.
      rd.lastKind = kind;
      rd.c = rd.Place(r.pt.x, r.pt.y);
      rd.radius = r.pt.length;
    }
  }
  // No record marks the end of the last contour, so its final edge, back to the first point, is
  // added here.
  rd.Close();
  if (rd.failed) {
    HeiroFree(rd.pending);
    NuriFree(rd.region);
    return nullptr;
  }
  // A page without contours gives an empty region, which keeps it distinct from the null of a
  // failure.
  return rd.region ? rd.region : NuriAppend(nullptr, nullptr, kHeiroOutline);
}

void WritePoint(PzbPoint& pt, uint16_t kind, int32_t lineNo, int32_t length, int32_t x, int32_t y) {
  pt.kind = kind;
  pt.lineNo = lineNo;
  pt.length = length;
  pt.x = x;
  pt.y = y;
  pt.reserved18 = 0;
  pt.reserved20 = 0;
  pt.reserved24 = 0;
}

void DeletePages(DDMContext* ctx, PlanePageList* list) {
  if (!list) return;
  for (int32_t i = 0; i < list->count; ++i) {
    // A page number marks a page in the store; without one the entry owns a heap block.
    if ((*list)[i].pageNo)
      DAM_DeletePage(DDM_GetDamHandle(ctx), (*list)[i].pageNo);
    else
      MemFree(nullptr, (*list)[i].block, "NurisToPlanePages");
  }
  PlanePageListFree(list);
}

// A new page sized for the region's figures, or null.
DataPH* MakePage(int16_t level, int32_t key3, const Nuri* r, const int32_t* counts, int inStore) {
  if (inStore) return PZB_AllocNewDataArea(level, key3, counts[0], r->count - 1, counts + 1);
  int64_t records = 0;
  // The added 1 is the head, which counts leave out: a square outline with one square island takes
  // (5 + 1) + (5 + 1) = 12 records.
  for (int32_t j = 0; j < r->count; ++j) records += counts[j] + 1;
  auto* h = static_cast<DataPH*>(MemAlloc(nullptr, sizeof(DataPH) + size_t(records) * sizeof(PzbRec), nullptr));
  if (!h) return nullptr;
  h->pageSize = static_cast<uint32_t>(sizeof(DataPH) + size_t(records) * sizeof(PzbRec));
  h->dataCode = kPageCodePlanePage;
  h->max = static_cast<int32_t>(records);
  h->key[0].value = level;
  h->key[2].value = key3;
  return h;
}

}  // namespace

Nuri* PlanePageToNuri(DDMContext*, uint32_t placement, int32_t ox, int32_t oy, const void* pageData) {
  Reader rd{placement, FmtXY{ox, oy}};
  return ReadPage(rd, pageData);
}

Nuri* PlanePageToNuriRegular(DDMContext* ctx, const void* pageData) {
  return PlanePageToNuriPlacedRegular(ctx, 0, 0, 0, pageData);
}

Nuri* PlanePageToNuriPlacedRegular(DDMContext*, uint32_t placement, int32_t ox, int32_t oy, const void* pageData) {
  Reader rd{placement, FmtXY{ox, oy}};
  rd.regular = true;
  return ReadPage(rd, pageData);
}

// Counts what HeiroToPlaneRecords writes after the head: the copy of the first point, one record
// for a line, two for an arc. Three lines and an arc give 1 + 3 + 2 = 6. Pages are sized by this,
// so both functions must change together.
int32_t HeiroPlaneRecordCount(const Heiro* h) {
  int32_t c = 1;
  for (int32_t k = 0; k < h->count; ++k) {
    int32_t kind = (*h)[k].kind;
    c += kind == kHeiroLine ? 1 : kind == kHeiroArcCcw || kind == kHeiroArcCw ? 2 : 0;
  }
  return c;
}

// Writes from *pos on and moves it past the last record, so contours follow one another. The
// caller must have room for figureCount + 1 records.
void HeiroToPlaneRecords(PzbRec* recs, int32_t* pos, uint16_t startKind, int32_t lineNo, int32_t startValue,
                         int32_t figureCount, const Heiro* h) {
  int32_t p = *pos;
  PzbRec* head = &recs[p];
  PzbHead& sh = recs[p++].head;
  sh = MakePzbHead(startKind, lineNo, figureCount, startValue);
  FmtXY first = h->count ? FmtXY{(*h)[0].x, (*h)[0].y} : FmtXY{0, 0};
  WritePoint(recs[p++].pt, kPzbPoint, lineNo, 0, first.x, first.y);
  for (int32_t k = 0; k < h->count; ++k) {
    const HeiroVertex& v = (*h)[k];
    bool arc = v.kind == kHeiroArcCcw || v.kind == kHeiroArcCw;
    if (v.kind != kHeiroLine && !arc) continue;
    WritePoint(recs[p++].pt, k == 0 ? kPzbStartPoint : kPzbPoint, lineNo, 0, v.x, v.y);
    if (arc) WritePoint(recs[p++].pt, v.kind == kHeiroArcCcw ? kPzbArcCcw : kPzbArcCw, lineNo, v.radius, v.cx, v.cy);
  }
  // Points were written with length 0, so this has to wait until the whole figure is in place.
  PZB_ReCalcSideLength(head);
  *pos = p;
}

// A null list starts a new one. After a null return the caller still holds the old list and has to
// release it, as NurisToPlanePages does.
PlanePageList* PlanePageListAppend(PlanePageList* list, PlanePageRef page) {
  int32_t count = list ? list->count : 0;
  size_t bytes = sizeof(PlanePageList) + size_t(count + 1) * sizeof(PlanePageRef);
  auto* grown = static_cast<PlanePageList*>(list ? MemReAlloc(nullptr, list, bytes, nullptr)
                                                 : MemAlloc(nullptr, bytes, nullptr));
  if (!grown) return nullptr;
  (*grown)[count] = page;
  grown->count = count + 1;
  return grown;
}

void PlanePageListFree(PlanePageList* list) {
  if (list) MemFree(nullptr, list, nullptr);
}

PlanePageList* NurisToPlanePages(DDMContext* ctx, int16_t level, int32_t key3, int32_t lineNo, int32_t startValue,
                                 const Nuris* s, int inStore) {
  // Null also means there was nothing to write, which is why VoidFinish takes it as a failure only
  // when it counted regions.
  if (!s || s->count == 0) return nullptr;
  PlanePageList* list = static_cast<PlanePageList*>(MemAlloc(nullptr, sizeof(PlanePageList), nullptr));
  if (!list) return nullptr;
  for (int32_t i = 0; i < s->count; ++i) {
    const Nuri* r = (*s)[i];
    // VoidFinish reserves element numbers by the same test and numbers the pages in list order:
    // three regions with the middle one empty make two pages and use two numbers.
    if (!r || r->count == 0) continue;
    int32_t* counts = static_cast<int32_t*>(MemAlloc(nullptr, size_t(r->count) * sizeof(int32_t), nullptr));
    DataPH* page = nullptr;
    if (counts) {
      for (int32_t j = 0; j < r->count; ++j) counts[j] = HeiroPlaneRecordCount((*r)[j]);
      page = MakePage(level, key3, r, counts, inStore);
    }
    if (!page) {
      MemFree(nullptr, counts, nullptr);
      DeletePages(ctx, list);
      return nullptr;
    }
    auto* recs = static_cast<PzbRec*>(DAM_GetPageData(page));
    int32_t pos = 0;
    // The contour's position decides its kind, not its stored role: the first must be the outline,
    // and those after it become islands.
    for (int32_t j = 0; j < r->count; ++j)
      HeiroToPlaneRecords(recs, &pos, j == 0 ? kPzbOutlineHead : kPzbIslandHead, lineNo, startValue, counts[j],
                          (*r)[j]);
    MemFree(nullptr, counts, nullptr);
    // The count is set before the area is measured, since the area is worked out from the page
    // itself.
    dam_Set_cnt_of_DataPH(page, pos);
    MinMaxRect area;
    PZB_ReCalcArea(&area, page);
    dam_Set_area_of_DataPH(page, area.minx, area.miny, area.maxx, area.maxy, nullptr);
    PlanePageRef ref{inStore ? DAM_GetHeaderPageNo(DDM_GetDamHandle(ctx), page) : 0, inStore ? nullptr : page};
    PlanePageList* grown = PlanePageListAppend(list, ref);
    if (!grown) {
      // This page is not in the list yet, so DeletePages would miss it.
      if (inStore)
        DAM_DeletePage(DDM_GetDamHandle(ctx), ref.pageNo);
      else
        MemFree(nullptr, page, nullptr);
      DeletePages(ctx, list);
      return nullptr;
    }
    list = grown;
  }
  return list;
}
