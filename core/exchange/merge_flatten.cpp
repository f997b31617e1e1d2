// The merge as one part: the pages of the new shape, made once each with the
// capacity the counting pass found, and the flattening of the other design's
// placed parts into it (their shapes' lines, texts and planes as they lie on
// the board, and their pin figures as vias).
#include <cstring>

#include "core/base/font/font.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/exchange/merge_frame_internal.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"

namespace {

// Flattening runs in two stages that must agree. The counting stage adds the shape pages of one
// placed part to per-level counts. The later stage copies each live line and text, mirrors, turns
// and shifts it by run.sourcePartWord and run.sourcePartPos, and appends it to a page whose
// capacity is that count. Both stages map levels through PartLevel, so a mirrored part is counted
// and written under the same level. Plane pages bypass the counts and the page cache: each source
// page becomes a new page of its own. The part's word and position must be set in the run before a
// shape is flattened.
constexpr uint32_t kBit24 = 1u << 24;
constexpr uint32_t kPlaneSkipped = 0x8000;
constexpr uint32_t kPlaneNetBit = 0x1000;
constexpr int32_t kPlaneElementBytes = 40;

#pragma pack(push, 1)
// One remembered page of the new shape, found by kind and level together. It holds the page
// number, not an address, so it stays valid when pages move.
struct CacheEntry {
  int32_t kind;
  int32_t level;
  DAMPageNo page;
};
#pragma pack(pop)

size_t RecordBytes(int kind) { return kind == 3 ? sizeof(TextRec) : sizeof(QNFigRec); }

// The level a record of the current source part lands on.
int16_t PartLevel(const MergeRun& run, int16_t level) {
  // Without the mirror bit, or without a level table, the level stays as it is.
  if (!(run.sourcePartWord & kPlaceMirrorX)) return level;
  DataPH* levels = DDM_Open_LevelTable(run.ctx);
  return levels ? TLV_GetSwapLevel(levels, level) : level;
}

// A point of the current source part's shape as it lies, relative to the
// other design's origin.
void PlaceInPart(const MergeRun& run, void* rec, size_t at) {
  int32_t xy[2];
  std::memcpy(xy, static_cast<char*>(rec) + at, sizeof xy);
  // The point is turned about the part's own origin first and shifted afterwards; the other order
  // would swing the part's position too. With no turn or mirror, point (10, 0) of a part at (500,
  // 300) with design origin (100, 100) lands on (410, 200).
  const FmtXY q = MrrAndRotAtGenten(xy[0], xy[1], run.sourcePartWord);
  const FmtXY p = PointOffset(q.x, q.y, static_cast<int32_t>(int64_t{run.sourcePartPos.x} - run.info->origin.x),
                              static_cast<int32_t>(int64_t{run.sourcePartPos.y} - run.info->origin.y));
  xy[0] = p.x;
  xy[1] = p.y;
  std::memcpy(static_cast<char*>(rec) + at, xy, sizeof xy);
}

// Bytes 38 to 47 (both nets and the pin number) all ones.
void NoNets(QNFigRec& r) {
  r.phNet = -1;
  r.lgNet = -1;
  r.pinNo = -1;
}

// A point that counts from its contour's origin: turned with the part only.
void TurnInPart(const MergeRun& run, void* rec, size_t at) {
  int32_t xy[2];
  std::memcpy(xy, static_cast<char*>(rec) + at, sizeof xy);
  const FmtXY q = MrrAndRotAtGenten(xy[0], xy[1], run.sourcePartWord);
  xy[0] = q.x;
  xy[1] = q.y;
  std::memcpy(static_cast<char*>(rec) + at, xy, sizeof xy);
}

// Keeps the index inside the count arrays, whose slots run from 0 to 1000.
bool LevelSlot(int32_t level) { return level >= 0 && level < kMergeLevelSlots; }

// Vias have one count for the entire shape, so the level is ignored for kind 1. A level without a
// slot gives capacity 0.
int32_t Capacity(const MergeRun& run, int kind, int16_t level) {
  const MergeAsPartCounts* c = MergeCounts(run.info);
  if (kind == 1) return c->vias;
  if (!LevelSlot(level)) return 0;
  return kind == 2 ? c->lines[level] : kind == 3 ? c->texts[level] : c->planes[level];
}

// Fails on a page without records, passes over deleted ones, and stops at the first record that
// cannot be written.
bool Lines(MergeRun& run, DataPH* page) {
  const int16_t level = PartLevel(run, static_cast<int16_t>(page->key[0].value));
  const int32_t n = FigPageRecordCount(page, sizeof(QNFigRec));
  if (n <= 0) return false;
  const bool mirrored = (run.sourcePartWord & kPlaceMirrorX) != 0;
  for (int32_t i = 0; i < n; ++i) {
    // The record is copied by value, so the placing below leaves the source page as it was and
    // another part can use the same shape again.
    QNFigRec r = PdpRecords<QNFigRec>(page)[i];
    if (r.status & kFigDeleted) continue;
    PlaceInPart(run, &r, offsetof(QNFigRec, u));
    PlaceInPart(run, &r, offsetof(QNFigRec, u) + 8);
    if (r.kind == kFigKindLine) {
      // For a straight line p.d is end minus start, so it is derived again from the placed ends:
      // (5, 5) to (5, 15) gives (0, 10). Placing it like a point would wrongly add the part's
      // position.
      r.p.d = {r.u.ends.x2 - r.u.ends.x1, r.u.ends.y2 - r.u.ends.y1};
    } else {
      PlaceInPart(run, &r, offsetof(QNFigRec, p));
      // A mirror reverses the sense in which an arc runs, so the kind must change along with its
      // points.
      if (mirrored) r.kind = r.kind == kFigKindArcCw ? kFigKindArcCcw : kFigKindArcCw;
    }
    r.status &= ~kBit24;
    r.taperPage = MakeDAMPageNo(0, 0);
    r.work = 0;
    NoNets(r);
    if (!MergeShapeWrite(run, 2, level, &r, sizeof r)) return false;
    // The write may have created a page, and pages can move, so the source is fetched again by
    // number before the next record is read.
    page = dAM_GetPage(run.dam, page->pageNo);
    if (!page) return false;
  }
  return true;
}

bool Texts(MergeRun& run, DataPH* page) {
  const int16_t level = PartLevel(run, static_cast<int16_t>(page->key[0].value));
  const int32_t n = FigPageRecordCount(page, sizeof(TextRec));
  if (n <= 0) return false;
  for (int32_t i = 0; i < n; ++i) {
    TextRec t = PdpRecords<TextRec>(page)[i];
    if (t.status & kFigDeleted) continue;
    // Toggles the mirror bit and adds the angles below a full turn: 270000 and 180000 give 90000.
    // This has to come before the corners, which are computed from these flags.
    t.flags = MergeCombineWord(t.flags, run.sourcePartWord);
    PlaceInPart(run, &t, offsetof(TextRec, x));
    FmtXY c[4];
    // The stored corners are replaced, not turned: they follow from the new flags, the placed
    // position and the unchanged size.
    FNT_CalcArea(t.flags, t.x, t.y, t.width, t.height, &c[0], &c[1], &c[2], &c[3]);
    for (int k = 0; k < 4; ++k) std::memcpy(&t.corner[k], &c[k], sizeof c[k]);
    if (!MergeShapeWrite(run, 3, level, &t, sizeof t)) return false;
    page = dAM_GetPage(run.dam, page->pageNo);
    if (!page) return false;
  }
  return true;
}

bool Planes(MergeRun& run, const DataPH* src) {
  // A page with this bit counts as handled and adds nothing. The test precedes the size and count
  // checks, which would otherwise fail the merge for such a page.
  if (src->status & kPlaneSkipped) return true;
  if (src->pageSize <= kDataPHBytes || src->max <= 0 || src->cnt <= 0) return false;
  const DAMPageNo srcNo = src->pageNo;
  const int16_t level = PartLevel(run, static_cast<int16_t>(src->key[0].value));
  int16_t serial = 0;
  DataPH* page = dam_AppendPage(kKindShapePlane, static_cast<int32_t>(src->pageSize), level, 0, -1,
                                MergeNewShapeKey(run.info), &serial);
  // Appending a page can move the source, so it is looked up again by the number saved before.
  src = dAM_GetPage(run.dam, srcNo);
  if (!page || !src) return false;
  const uint64_t bytes = uint64_t(src->cnt) * kPlaneElementBytes;
  // The elements must fit both the page they come from and the new one. The product is taken in 64
  // bits; 3 elements need 120 bytes.
  if (bytes > src->pageSize - uint64_t{kDataPHBytes} || bytes > page->pageSize - uint64_t{kDataPHBytes}) return false;
  page->status = src->status & ~kPlaneNetBit;
  page->max = src->max;
  char* out = PdpRecords<char>(page);
  std::memcpy(out, DAM_GetPageData(src), bytes);
  const bool mirrored = (run.sourcePartWord & kPlaceMirrorX) != 0;
  for (int32_t i = 0; i < src->cnt; ++i) {
    char* e = out + size_t(i) * kPlaneElementBytes;
    uint16_t kind;
    std::memcpy(&kind, e, sizeof kind);
    switch (kind) {
      case kPzbStartPoint:
      // Contour points count from the origin in their head element, so they are only turned. The
      // head takes the shift below; shifting here as well would move the contour twice.
      case kPzbPoint: TurnInPart(run, e, 10); break;
      case kPzbArcCw:
      case kPzbArcCcw:
        TurnInPart(run, e, 10);
        if (mirrored) kind = kind == kPzbArcCw ? kPzbArcCcw : kPzbArcCw;
        std::memcpy(e, &kind, sizeof kind);
        break;
      case kPzbOutlineHead:
      case kPzbIslandHead:
        PlaceInPart(run, e, 16);
        std::memset(e + 28, 0xFF, 4);
        std::memset(e + 6, 0xFF, 2);
        break;
      default: break;
    }
  }
  // The count is set before the area is recalculated, because PZB_ReCalcArea is handed nothing but
  // the page.
  page->cnt = src->cnt;
  MinMaxRect area{};
  PZB_ReCalcArea(&area, page);
  std::memcpy(page->area, &area, sizeof page->area);
  return true;
}

}  // namespace

// Searches the remembered pages first and creates one on a miss. The capacity matters only at
// creation, so counting must be finished before the first write. Kind 1 has no level of its own
// but is still matched by it, so vias must be asked for with the same level each time, as the pin
// figures do with 0.
DataPH* DDM_TPWMarge_PartGetShapePage(MergeRun& run, int kind, int16_t level, int32_t capacity) {
  void*& cache = MergeShapePageCache(run.info);
  for (int32_t i = 0, n = MergeListCount(cache); i < n; ++i) {
    CacheEntry e;
    std::memcpy(&e, MergeListEntries(cache) + size_t(i) * sizeof e, sizeof e);
    if (e.kind == kind && e.level == level) return dAM_GetPage(run.dam, e.page);
  }
  const int32_t key = MergeNewShapeKey(run.info);
  DataPH* page = nullptr;
  switch (kind) {
    case 1: page = PDP_AllocNewDataArea_ShpVia(key, capacity); break;
    case 2: page = PDP_AllocNewDataArea_ShpLin(level, key, capacity); break;
    case 3: page = PDP_AllocNewDataArea_ShpTxt(level, key, capacity); break;
    case 4: page = PDP_AllocNewDataArea_ShpPln2(level, -1, key, capacity); break;
    default: return nullptr;
  }
  if (!page) return nullptr;
  const CacheEntry e{kind, level, page->pageNo};
  if (!MergeListAppend(run, cache, &e, sizeof e)) return nullptr;
  return dAM_GetPage(run.dam, e.page);
}

bool MergeShapeWrite(MergeRun& run, int kind, int16_t level, const void* rec, size_t bytes) {
  DataPH* page = DDM_TPWMarge_PartGetShapePage(run, kind, level, Capacity(run, kind, level));
  // The record size must match the kind, since the write position is the page's count times that
  // size.
  if (!page || bytes != RecordBytes(kind)) return false;
  // Room for one more within the counted capacity and within the page.
  const uint64_t end = (uint64_t(page->cnt) + 1) * bytes;
  // A page is not grown here: with max 5 and cnt 5 the write fails, so a count that came out too
  // low ends the merge.
  if (page->cnt < 0 || page->cnt >= page->max || end > page->pageSize - uint64_t{kDataPHBytes}) return false;
  std::memcpy(PdpRecords<char>(page) + size_t(page->cnt) * bytes, rec, bytes);
  ++page->cnt;
  return true;
}

// Finds the old shape key by the index page, then adds the counts of the pages listed under that
// key. Each call adds again, so a shape with 10 lines on a level, placed three times unmirrored,
// gives 30. An unknown index page returns 0.
int DDM_TPWMarge_PartCountSym(MergeRun& run, int32_t oldShapeIndexPage) {
  const void* shapes = MergeAsPartShapes(run.info);
  int32_t oldKey = -1;
  for (int32_t i = 0, n = MergeListCount(shapes); i < n && oldKey < 0; ++i) {
    MergePagePair e;
    std::memcpy(&e, MergeListEntries(const_cast<void*>(shapes)) + size_t(i) * sizeof e, sizeof e);
    // In this list the second number of the pair is the old shape key, not a page.
    if (static_cast<int32_t>(e.oldPage) == oldShapeIndexPage) oldKey = static_cast<int32_t>(e.newPage);
  }
  if (oldKey < 0) return 0;
  MergeAsPartCounts* c = MergeCounts(run.info);
  const void* pages = MergeAsPartShapePages(run.info);
  for (int32_t i = 0, n = MergeListCount(pages); i < n; ++i) {
    MergeShapePageEntry e;
    std::memcpy(&e, MergeListEntries(const_cast<void*>(pages)) + size_t(i) * sizeof e, sizeof e);
    if (e.oldKey != oldKey) continue;
    if (static_cast<uint32_t>(e.pageCode) == kPageCodeShapeVia) {
      c->vias += e.count;
      continue;
    }
    // The same mapping as in the write stage; counting under the unswapped level would give a
    // mirrored part's page the wrong capacity.
    const int16_t level = PartLevel(run, e.level);
    if (!LevelSlot(level)) continue;
    switch (static_cast<uint32_t>(e.pageCode)) {
      case kPageCodeShapeLine: c->lines[level] += e.count; break;
      case kPageCodeShapeText: c->texts[level] += e.count; break;
      case kPageCodeShapePlane: c->planes[level] += e.count; break;
      default: break;
    }
  }
  return 1;
}

int DDM_TPWMarge_PartSymShape(MergeRun& run, DAMPageNo shapeIndex) {
  auto* index = static_cast<FmtSymShape*>(DAM_GetPage(run.dam, shapeIndex));
  if (!index) return 0;
  const int32_t pages = DDM_ShapeIndexCount(index);
  for (int32_t i = 0; i < pages; ++i) {
    // The transfers of the previous round may have added pages, so the index is fetched again
    // before its next entry is read.
    index = static_cast<FmtSymShape*>(DAM_GetPage(run.dam, shapeIndex));
    if (!index) return 0;
    DataPH* page = dAM_GetPage(run.dam, ShapeIndexPages(index)[i]);
    if (!page) continue;
    bool ok = true;
    switch (page->dataCode) {
      case kPageCodeShapeLine: ok = Lines(run, page); break;
      case kPageCodeShapeText: ok = Texts(run, page); break;
      case kPageCodeShapePlane: ok = Planes(run, page); break;
      // Via pages end up here without a copy; the new shape gets its vias from the pin figures.
      default: break;
    }
    if (!ok) return 0;
  }
  return 1;
}

bool DDM_TPWMarge_PartPinFigs(MergeRun& run, const DataPH* h, const void* data) {
  if (h->cnt <= 0 || h->max <= 0) return false;
  for (int32_t i = 0; i < h->cnt; ++i) {
    QNFigRec r;
    std::memcpy(&r, static_cast<const char*>(data) + size_t(i) * sizeof r, sizeof r);
    r.status &= ~kBit24;
    // Pin figures already hold board coordinates, so only the origin is taken off, without a turn:
    // (500, 300) with origin (100, 100) becomes (400, 200).
    r.p.pos = {static_cast<int32_t>(int64_t{r.p.pos.x} - run.info->origin.x),
               static_cast<int32_t>(int64_t{r.p.pos.y} - run.info->origin.y)};
    int32_t number = 0;  // the record is packed: its field by value
      if (!MergeShapeViaNumber(run, r.tableNo, &number)) return false;
      r.tableNo = number;
    r.u.via.name[0] = 0;
    NoNets(r);
    if (!MergeShapeWrite(run, 1, 0, &r, sizeof r)) return false;
  }
  return true;
}
