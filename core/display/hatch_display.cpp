// Hatching records of planes.
//
// NOTES ON THE DESIGN
// (1) A placed image carries absolute points and contour origins of 0: the
//     origin of a contour is turned with its points, so that a part turned
//     about its origin keeps its planes' contours in place.
// (2) Arcs change direction only when the placement mirrors once: mirrored
//     in both axes a plane is turned half round, which keeps the sense of
//     its arcs. The level follows the same rule.
// (3) The record grows by doubling (the heap keeps its size), so a plane of
//     many hatch strokes costs few re-allocations; each move is told to the
//     record's work-list slot.
#include "core/display/hatch_display.h"

#include <algorithm>
#include <cstring>

#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/data_lock_check.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_hatch.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/display/page_walk.h"
#include "core/select/select_obj.h"
#include "core/nets/sym_place.h"
#include "core/db/parts/part_records.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/work_list.h"
#include "core/void/plane_offset.h"

namespace {

// Turns the planes of a level into figure lines and arcs gathered in one growing record. Qualify
// tests a plane's line width and may put its offset in its place, OnePlane has
// DDM_HatchiDisp_PlaneMrrRot copy it into design coordinates, and the hatch and outline makers
// append figures through Add. The display pass takes design planes, then part planes, and widens
// the record's extent; the two print passes test a clip box first and leave the extent alone. An
// append may move the record, so callers must go on with the returned pointer.
constexpr size_t kHead = offsetof(HatchiDispRec, rec);

// Bits 0 and 1 are the mirror bits: 1 or 2 alone gives true, while 0 and 3 give false.
bool MirroredOnce(PlaceFlags p) { return ((p & 1) != 0) != ((p & 2) != 0); }

void Reset(HatchiDispRec* rec, int16_t level) {
  rec->reserved = 1;
  rec->value = level;
  rec->count = 0;
  // The extent starts inside out (left and bottom at the largest value, right and top at the
  // smallest), so the first plane's min and max replace all four sides. A pass that widens nothing
  // leaves it like this, so test the count before using it.
  rec->rect = LtrbRect{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
}

// Room for one more figure record; the record (moved or not), null when the
// heap refuses (the old block then stays the caller's).
HatchiDispRec* Grow(DDMContext* ctx, HatchiDispRec* rec) {
  // The bytes for the header and count + 1 figures; count itself is raised only in Add, after the
  // copy.
  const size_t need = kHead + sizeof(QNFigRec) * (size_t(rec->count) + 1);
  if (MemSize(rec) >= need) return rec;
  const size_t bytes = std::max(need, 2 * MemSize(rec));
  auto* moved = static_cast<HatchiDispRec*>(MemReAlloc(ctx->owner, rec, bytes, "HatchiDisp"));
  // The slot number travels inside the block, so it is read from the moved copy; the old address
  // must not be used after this.
  if (moved && moved != rec) WRK_SetData(ctx, moved->slot, moved);
  return moved;
}

HatchiDispRec* Add(DDMContext* ctx, HatchiDispRec* rec, const QNFigRec& fig) {
  HatchiDispRec* r = Grow(ctx, rec);
  if (!r) return nullptr;
  // The write goes through r, as rec may be a stale address once Grow has moved the block.
  std::memcpy(reinterpret_cast<char*>(r) + kHead + sizeof(QNFigRec) * size_t(r->count), &fig, sizeof fig);
  ++r->count;
  return r;
}

HatchiDispRec* AddLine(DDMContext* ctx, HatchiDispRec* rec, int32_t row, FmtXY a, FmtXY b) {
  QNFigRec f{};
  PDL_MakeNewQNLine(kFigKindLine, &f, row, -1, -1, -1, a.x, a.y, b.x, b.y);
  return Add(ctx, rec, f);
}

// a and b are the ends, c the centre and r the radius; the kind carries the direction.
HatchiDispRec* AddArc(DDMContext* ctx, HatchiDispRec* rec, int16_t kind, int32_t row, FmtXY a, FmtXY b, FmtXY c,
                      int32_t r) {
  QNFigRec f{};
  PDL_MakeNewQNArc(kind, &f, row, -1, -1, -1, kPdlArcGiven, &a, &b, nullptr, &c, &r);
  return Add(ctx, rec, f);
}

const PzbRec* Items(const DataPH* page) { return static_cast<const PzbRec*>(DAM_GetPageData(page)); }
int32_t ItemCount(const DataPH* page) { return FigPageRecordCount(page, sizeof(PzbRec)); }

// The plane line row is taken from the page's first record; an empty page gives row 0.
int32_t PlaneRow(const DataPH* page) { return ItemCount(page) > 0 ? Items(page)[0].head.lineNo : 0; }

// The width of a plane line: its aperture's outer width (the row's own width
// without an aperture), from this design's tables.
int32_t PlaneLineWidth(DDMContext* ctx, int32_t row) {
  void* pt = DDM_Open_PlaneLineTable(ctx);
  DataPH* at = DDM_Open_APSizeTable(ctx);
  const int32_t apt = pt ? TPL_Get_AptNo(pt, row) : 0;
  // Without a plane line table the width is 0, which Qualify treats like a zero-width row.
  if (apt < 1) return pt ? TPL_GetLineWidth(ctx, pt, row) : 0;
  TszTblRec* a = at ? TSZ_Get_TszTblRec(at, apt) : nullptr;
  return a ? TSZ_Get_OutWidthXY(a).x : 0;
}

int16_t PlacedLevel(DDMContext* ctx, const DataPH* page, PlaceFlags place) {
  auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
  if (MirroredOnce(place)) {
    DataPH* lt = DDM_Open_LevelTable(ctx);
    // A level without a positive swap level stays as it is, even when mirrored.
    const int16_t swap = lt ? TLV_GetSwapLevel(lt, level) : 0;
    if (swap > 0) level = swap;
  }
  return level;
}

// The plane to hatch: itself, or its inward offset with the offset method
// (null when that cannot be made). *own is set when the caller must free it.
const DataPH* PlaneToUse(DDMContext* ctx, const DataPH* page, DataPH** own) {
  *own = nullptr;
  if (!SYS_GetFigPlaneMethod_Offset(ctx)) return page;
  *own = OFFSET(ctx, ctx->owner, const_cast<DataPH*>(page), 1);
  return *own;
}

// In the clip box y1 is the top, the larger y, and y2 the bottom. Touching counts as overlapping:
// a plane whose maxx equals clip.x1 is kept.
bool Overlaps(const MinMaxRect& e, const DspRect& clip) {
  return e.maxx >= clip.x1 && e.maxy >= clip.y2 && clip.x2 >= e.minx && clip.y1 >= e.miny;
}

// One plane placed; hatch lines, outline or both appended; the extent
// widened unless printing.
HatchiDispRec* OnePlane(DDMContext* ctx, int32_t dx, int32_t dy, PlaceFlags place, const DataPH* plane,
                        HatchiDispRec* rec, bool hatch, bool outline, bool extent) {
  const int32_t row = PlaneRow(plane);
  DataPH* image = DDM_HatchiDisp_PlaneMrrRot(ctx, plane, dx, dy, place);
  // Without memory for the image only this plane is left out; the record goes on unchanged.
  if (!image) return rec;
  const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(image, 1));
  HatchiDispRec* r = rec;
  // Each step takes the record the last one returned, and a null stops the steps that follow.
  if (hatch && r) r = DDM_HatchiDisp_Plane2HatchiLine(ctx, r, level, row, image);
  if (outline && r) r = DDM_HatchiDisp_Plane2Outline(ctx, r, level, row, image);
  if (r && extent) {
    // The outline is drawn with the plane line's width, so half of it lies outside the contour:
    // with width 200, an area from x 1000 to 5000 widens the extent to 900 and 5100.
    const int32_t h = PlaneLineWidth(ctx, row) / 2;
    const int32_t* a = image->area;
    r->rect.left = std::min(r->rect.left, a[0] - h);
    r->rect.bottom = std::min(r->rect.bottom, a[1] - h);
    r->rect.right = std::max(r->rect.right, a[2] + h);
    r->rect.top = std::max(r->rect.top, a[3] + h);
  }
  MemFree(ctx->owner, image, "HatchiDisp");
  if (r) WRK_SetData(ctx, r->slot, r);
  return r;
}

// The checks shared by every plane of a pass: a plane line with a width
// (else the warning), the plane or its offset. Null to leave the plane out.
const DataPH* Qualify(DDMContext* ctx, const DataPH* page, int32_t* warning, DataPH** own) {
  *own = nullptr;
  // The width is tested before any offset is made, so a plane left out costs no offset. The
  // warning is only ever set here, so one zero-width plane keeps it at -1 for the rest of the
  // pass.
  if (PlaneLineWidth(ctx, PlaneRow(page)) == 0) {
    if (warning) *warning = -1;
    return nullptr;
  }
  return PlaneToUse(ctx, page, own);
}

// Always null, so that a print pass can release the record and return in one statement.
HatchiDispRec* Released(DDMContext* ctx, HatchiDispRec* rec) {
  if (rec) DDM_FigPlace_TmpDispEnd(ctx, rec);
  return nullptr;
}

}  // namespace

int32_t DDM_HatchiDisp_GetHatchiLineCnt(const HatchiDispRec* rec) { return rec ? rec->count : 0; }

// Without a record, out is returned as it was.
LtrbRect* DDM_HatchiDisp_GetHatchiLineRect(LtrbRect* out, const HatchiDispRec* rec) {
  if (out && rec) *out = rec->rect;
  return out;
}

DataPH* DDM_HatchiDisp_PlaneMrrRot(DDMContext* ctx, const DataPH* plane, int32_t dx, int32_t dy, PlaceFlags place) {
  if (!ctx || !plane) return nullptr;
  const int32_t n = ItemCount(plane);
  // The size doubles from 512 bytes until the records fit with at least one to spare, since the
  // loop also goes on when n equals the capacity.
  size_t size = 512;
  while (int64_t(n) >= int64_t(size - kDataPHBytes) / int64_t(sizeof(PzbRec))) size *= 2;
  auto* image = static_cast<DataPH*>(MemAlloc(ctx->owner, size, "HatchiDisp"));
  if (!image) return nullptr;
  std::memcpy(image, plane, kDataPHBytes);
  // The page size is set to the bytes in use, not to the rounded-up size of the block.
  image->pageSize = static_cast<uint32_t>(kDataPHBytes + sizeof(PzbRec) * size_t(n));
  image->cnt = n;
  dam_Set_key_of_DataPH(image, 1, PlacedLevel(ctx, plane, place));
  image->status = 0;
  const int32_t* a = plane->area;
  // All four corners are placed, because a turn can change which of them is the lowest. The box
  // (0,0)-(10,4) turned a quarter counterclockwise becomes (-4,0)-(0,10), which two corners taken
  // in their old order would give inside out.
  MinMaxRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (FmtXY k : {FmtXY{a[0], a[1]}, FmtXY{a[0], a[3]}, FmtXY{a[2], a[1]}, FmtXY{a[2], a[3]}}) {
    const FmtXY p = MrrAndRotAtGenten(k.x, k.y, place);
    box = MinMaxRect{std::min(box.minx, p.x), std::min(box.miny, p.y), std::max(box.maxx, p.x),
                     std::max(box.maxy, p.y)};
  }
  // The offset is added after mirroring and turning, here as for the points, so the part's
  // position is not itself turned.
  image->area[0] = box.minx + dx, image->area[1] = box.miny + dy;
  image->area[2] = box.maxx + dx, image->area[3] = box.maxy + dy;
  const PzbRec* in = Items(plane);
  auto* out = static_cast<PzbRec*>(DAM_GetPageData(image));
  FmtXY origin{0, 0};
  for (int32_t i = 0; i < n; ++i) {
    const uint16_t kind = in[i].head.kind;
    if (kind == kPzbOutlineHead || kind == kPzbIslandHead) {
      out[i] = in[i];
      // The origin holds for the points that follow, up to the next head, so the records must be
      // handled in page order.
      origin = FmtXY{in[i].head.ox, in[i].head.oy};
      // The points below take the origin in, and readers add the head's origin to each point, so
      // leaving it here would count it twice. With origin (100,0), point (10,5), dx 1000 and no
      // turn, the stored point is (1110,5).
      out[i].head.ox = out[i].head.oy = 0;
    } else if (kind == kPzbStartPoint || kind == kPzbPoint || kind == kPzbArcCw || kind == kPzbArcCcw) {
      out[i] = in[i];
      const FmtXY p = MrrAndRotAtGenten(origin.x + in[i].pt.x, origin.y + in[i].pt.y, place);
      out[i].pt.x = p.x + dx;
      out[i].pt.y = p.y + dy;
      // Both tests look at the source kind, not the one just written; otherwise the second would
      // turn the first exchange back.
      if (MirroredOnce(place) && kind == kPzbArcCw) out[i].pt.kind = kPzbArcCcw;
      if (MirroredOnce(place) && kind == kPzbArcCcw) out[i].pt.kind = kPzbArcCw;
    } else {
      // A record of another kind is blanked but keeps its place, so that the counts in the heads
      // still reach the right records.
      std::memset(&out[i], 0, sizeof out[i]);
    }
  }
  return image;
}

// Walks the page contour by contour, from each head over its n records. The figures are read from
// the image and only the record can move, so the pointers into the image stay good while figures
// are added.
HatchiDispRec* DDM_HatchiDisp_Plane2Outline(DDMContext* ctx, HatchiDispRec* rec, int16_t, int32_t row,
                                            const DataPH* image) {
  if (!rec || !image) return rec;
  const PzbRec* it = Items(image);
  const int32_t total = ItemCount(image);
  for (int32_t h = 0; h < total && rec;) {
    const PzbHead& head = it[h].head;
    if (head.kind != kPzbOutlineHead && head.kind != kPzbIslandHead) {
      ++h;
      continue;
    }
    // The count is held to the records really left on the page, so a head with too large a count
    // cannot lead past the end.
    const int32_t n = std::clamp(head.n, 0, total - h - 1);
    const PzbPoint* v = &it[h + 1].pt;
    auto at = [&](int32_t i) { return FmtXY{head.ox + v[i].x, head.oy + v[i].y}; };
    // Three records are taken as one arc, from record 1 to record 0 about record 2, whose length
    // is the radius. The general loop would also add a line from record 0 to record 1.
    if (n == 3) {
      rec = AddArc(ctx, rec, kFigKindArcCcw, row, at(1), at(0), at(2), v[2].length);
    } else if (n > 0) {
      FmtXY cur = at(0);
      for (int32_t i = 0; i < n && rec; ++i) {
        const uint16_t k = v[i].kind;
        if (k == kPzbStartPoint) {
          cur = at(i);
        } else if (k == kPzbPoint) {
          // At i = 0 there is no earlier point to draw from; the point only sets the start.
          if (i != 0) rec = AddLine(ctx, rec, row, cur, at(i));
          cur = at(i);
        } else if (k == kPzbArcCw || k == kPzbArcCcw) {
          // An arc record holds the centre and radius; its start is the current point and its end
          // the next record, or the first one when the arc closes the contour.
          const FmtXY end = i + 1 < n ? at(i + 1) : at(0);
          rec = AddArc(ctx, rec, k == kPzbArcCw ? kFigKindArcCw : kFigKindArcCcw, row, cur, end, at(i), v[i].length);
          cur = end;
          ++i;
        }
      }
      // A contour ending in an arc has already come back to its first point; one ending in a point
      // still needs its last side.
      if (rec && v[n - 1].kind == kPzbPoint) rec = AddLine(ctx, rec, row, cur, at(0));
    }
    h += n + 1;
  }
  return rec;
}

HatchiDispRec* DDM_HatchiDisp_Plane2HatchiLine(DDMContext* ctx, HatchiDispRec* rec, int16_t, int32_t row,
                                               const DataPH* image) {
  if (!rec || !image) return rec;
  HatchLineList* lines = PZB_Hatching(ctx, image);
  if (!lines) return rec;
  // last is an index, not a count, hence the <=.
  for (int32_t i = 0; i <= lines->last && rec; ++i) {
    const HatchLine& l = lines->line[i];
    rec = AddLine(ctx, rec, row, FmtXY{l.x1, l.y1}, FmtXY{l.x2, l.y2});
  }
  MemFree(nullptr, lines, "PZB_Hatching");
  return rec;
}

HatchiDispRec* DDM_QnPlaneHatchingDisp(DDMContext* ctx, DDMContext* owner, HatchDispParam param, HatchiDispRec* rec,
                                       int32_t* warning) {
  if (!ctx || !rec) return rec;
  (void)owner;
  if (warning) *warning = 0;
  Reset(rec, param.level);
  // The display shows either hatch lines or outlines, never both; the print passes ask for both.
  const bool hatch = param.outline == 0;
  // Design planes of the level.
  if (SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, param.level, 0, 0, nullptr, nullptr, 0)) {
    while (rec) {
      SelectObj* sel = DDM_GetNextPlaneData(ctx, cond);
      if (!sel || DDM_GetSelectGrpNum(ctx, sel) < 1 || DDM_GetSelectGrpDataNum(ctx, sel, 0) < 1) {
        DDM_SelectObjFree(ctx, sel);
        break;
      }
      // The page is looked up before the selection object is freed, as its number is read from
      // that object.
      const DataPH* page = dAM_GetPage(ctx->dam, sel->grp[0]->data[0].pageNo);
      DDM_SelectObjFree(ctx, sel);
      if (!page) break;
      DataPH* own = nullptr;
      if (const DataPH* use = Qualify(ctx, page, warning, &own))
        rec = OnePlane(ctx, 0, 0, 0, use, rec, hatch, !hatch, true);
      // The offset is freed only after OnePlane has finished with it, since use points at the same
      // block.
      MemFree(ctx->owner, own, "OFFSET");
    }
    DDM_DelSelCondition(ctx, cond);
  }
  // Part planes on the level.
  PCBInfData* root = DDM_FindRootPage(ctx);
  if (!root || !rec) return rec;
  DDM_ForRootList(ctx, root, 1, [&](DataPH* header) {
    // The callback cannot end the walk, so once the record is lost the remaining calls return at
    // once.
    if (!rec || header->dataCode != kPageCodeSymPlace) return;
    const auto* place = static_cast<const SymPlace*>(DAM_GetPageData(header));
    const DataPH* symPage = place->partRecordPage ? dAM_GetPage(ctx->dam, place->partRecordPage) : nullptr;
    if (!symPage || symPage->dataCode != kPageCodeSymbol) return;
    const auto* sym = static_cast<const SymbolRec*>(DAM_GetPageData(symPage));
    if (sym->head & kPdpDeleted) return;
    DDM_ForListedPages(ctx, place, kSymPlaceListOffset, place->count, [&](DataPH* page) {
      if (!rec || page->dataCode != kPageCodeShapePlane) return;
      // The level is compared after placing, so a plane on level 1 with swap level 4 in a part
      // mirrored once is shown with level 4, not 1.
      if (PlacedLevel(ctx, page, sym->placement) != param.level) return;
      DataPH* own = nullptr;
      if (const DataPH* use = Qualify(ctx, page, warning, &own))
        rec = OnePlane(ctx, sym->x, sym->y, sym->placement, use, rec, hatch, !hatch, true);
      MemFree(ctx->owner, own, "OFFSET");
    });
  });
  return rec;
}

// The plane's own level is not compared with param.level, which only goes into the record; the
// caller picks the plane. The warning is not cleared here, so the caller must set it beforehand.
HatchiDispRec* DDM_QnPlaneHatchingDispForPrint_fig(DDMContext* ctx, DDMContext*, HatchDispParam param,
                                                   HatchiDispRec* rec, int32_t* warning, const DspRect& clip,
                                                   const DataPH* plane) {
  if (!ctx || !rec) return rec;
  Reset(rec, param.level);
  MinMaxRect e{};
  // The clip test comes before Qualify, so a plane outside the box never raises the zero-width
  // warning.
  if (!plane || !Overlaps(*PZB_GetMinMaxPoint_Placed(&e, ctx, nullptr, Items(plane)), clip)) return Released(ctx, rec);
  DataPH* own = nullptr;
  const DataPH* use = Qualify(ctx, plane, warning, &own);
  if (!use) return Released(ctx, rec);
  rec = OnePlane(ctx, 0, 0, 0, use, rec, true, true, false);
  MemFree(ctx->owner, own, "OFFSET");
  return rec ? rec : nullptr;
}

HatchiDispRec* DDM_HatchiDisp_MakeHatchiLine(DDMContext* ctx, DDMContext*, HatchDispParam param, HatchiDispRec* rec,
                                             int32_t* warning, const DspRect& clip, const void* partPage,
                                             const DataPH* partRecord) {
  if (!ctx || !rec) return rec;
  // As in the single-plane print, the caller must clear the warning first.
  Reset(rec, param.level);
  if (!partPage || !partRecord) return Released(ctx, rec);
  const auto* place = static_cast<const SymPlace*>(partPage);
  const auto* sym = static_cast<const SymbolRec*>(DAM_GetPageData(partRecord));
  DDM_ForListedPages(ctx, place, kSymPlaceListOffset, place->count, [&](DataPH* page) {
    if (!rec || page->dataCode != kPageCodeShapePlane) return;
    MinMaxRect e{};
    if (!Overlaps(*PZB_GetMinMaxPoint_Placed(&e, ctx, place, Items(page)), clip)) return;
    // Only planes in the box and on the placed level reach Qualify, so others neither warn nor
    // cost an offset.
    if (PlacedLevel(ctx, page, sym->placement) != param.level) return;
    DataPH* own = nullptr;
    if (const DataPH* use = Qualify(ctx, page, warning, &own))
      rec = OnePlane(ctx, sym->x, sym->y, sym->placement, use, rec, true, true, false);
    MemFree(ctx->owner, own, "OFFSET");
  });
  return rec;
}
