// Building QN-form part data from a shape and a placement.
//
// NOTES ON THE DESIGN
//
// (1) A shape point is placed by mirroring and rotating it about the origin
//     (MrrAndRotAtGenten) and then offsetting it by the placement point.
// (2) A shape with no element at all has an empty extent, which cannot be
//     placed: its part gets the placement point as all four corners.
// (3) The expansion into figure data takes no element numbers and reports
//     nothing: its caller inserts the results.
#include "core/db/parts/part_build.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/pages/environ_access.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/via_kind.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/parts_internal.h"
#include "core/db/parts/parts_strings.h"
#include "core/db/parts/shape_index.h"
#include "core/db/planes/plane_page.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "core/tables/via_numbers.h"

namespace {

// The order matters: offsetting first would make the turn swing the placement point about the
// origin as well.
FmtXY Place(int32_t x, int32_t y, PlaceFlags f, int32_t ox, int32_t oy) {
  FmtXY p = MrrAndRotAtGenten(x, y, f);
  return PointOffset(p.x, p.y, ox, oy);
}

// The tests are strict, so a box of a single point (min equal to max) counts as filled. Only a box
// that nothing has grown, with min still above max, is empty.
bool IsEmpty(const MinMaxRect& r) { return r.minx > r.maxx || r.miny > r.maxy; }

void Grow(MinMaxRect* r, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy) {
  AreaMinMaxPointMarge(r, minx, miny, maxx, maxy);
}

int32_t Clamp(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The box of a pad: its centre +- half its size (coordinates read from files
// may lie near the ends of the range: the box is clamped, never wrapped).
void GrowAbout(MinMaxRect* r, int32_t x, int32_t y, FmtXY size, int32_t fallback) {
  // Each axis falls back by itself. With x 100, size.x 60 and size.y 0 the box spans 70..130 in x
  // and y -+ fallback in y. The halves are 64-bit so that the sums below cannot overflow before
  // Clamp cuts them to the int32 range.
  int64_t hx = size.x > 0 ? size.x / 2 : fallback;
  int64_t hy = size.y > 0 ? size.y / 2 : fallback;
  Grow(r, Clamp(x - hx), Clamp(y - hy), Clamp(x + hx), Clamp(y + hy));
}

// Writes the four corners as eight int32 words; 'out' may be unaligned (the
// corners of a part record are).
void PlaceCorners(const MinMaxRect& r, PlaceFlags f, int32_t x, int32_t y, void* out) {
  MinMaxRect b = IsEmpty(r) ? MinMaxRect{0, 0, 0, 0} : r;
  // The corners run round the box from (min, min). Once mirrored or turned, the first one need not
  // be the smallest any more, so code that wants a box again takes the min and max over all four.
  const FmtXY c[4] = {{b.minx, b.miny}, {b.maxx, b.miny}, {b.maxx, b.maxy}, {b.minx, b.maxy}};
  int32_t words[8];
  for (int i = 0; i < 4; ++i) {
    FmtXY p = Place(c[i].x, c[i].y, f, x, y);
    words[2 * i] = p.x;
    words[2 * i + 1] = p.y;
  }
  std::memcpy(out, words, sizeof words);
}

// Pads by their largest aperture, then by their hole.
void GrowByPads(MinMaxRect* r, DDMContext* ctx, int32_t key) {
  // Without a via table no drill can be looked up, so the second loop adds nothing and the pads
  // alone make the box.
  void* vias = DDM_Open_ViaTable(ctx);
  PdpForEachKeyPage(kKindShapeVia, key, [&](DataPH* p) {
    QNFigRec* rec = PdpRecords<QNFigRec>(p);
    int32_t n = PdpRecCount(p, 60);
    for (int32_t i = 0; i < n; ++i)
      if (!(rec[i].status & kPdpDeleted))
        GrowAbout(r, rec[i].p.pos.x, rec[i].p.pos.y, PDV_GetViaMaxSize(ctx, rec[i].tableNo & 0xFFFF), kPdpDefaultHalfPad);
    // A hole may be wider than the pad around it, so it grows the box on its own account. Records
    // with no table row, no drill number above 0 or no hole record are passed over.
    for (int32_t i = 0; i < n; ++i) {
      if (rec[i].status & kPdpDeleted) continue;
      QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, rec[i].tableNo & 0xFFFF) : nullptr;
      int32_t drill = row ? TVT_Get_DrlNo(row) : 0;
      HoleTblRec* hole = drill > 0 ? THL_Get_HoleTblRec(ctx, drill) : nullptr;
      if (hole) GrowAbout(r, rec[i].p.pos.x, rec[i].p.pos.y, THL_GetHoleSize(ctx, hole), kPdpDefaultHalfPad);
    }
  });
}

void GrowByLine(MinMaxRect* r, const QNFigRec& rec) {
  FmtXY mn, mx;
  // Every kind other than a line is measured as an arc, which covers both arc directions.
  if (rec.kind == kFigKindLine) PDL_Lin_MinMaxPointGet(&rec, &mn, &mx);
  else PDL_Arc_MinMaxPointGet(&rec, &mn, &mx);
  Grow(r, mn.x, mn.y, mx.x, mx.y);
}

void GrowByText(MinMaxRect* r, const TextRec& t) {
  FmtXY corners[4];  // an aligned copy: the record's corners are not
  std::memcpy(corners, t.corner, sizeof corners);
  LtrbRect box;
  PDT_GetRect(&box, corners);
  // In this box the bottom is the smaller y and the top the larger one, hence bottom is passed as
  // the minimum.
  Grow(r, box.left, box.bottom, box.right, box.top);
}

// Uses the extent stored in the page header, not the points, so that extent has to be kept up to
// date whenever the points change.
void GrowByArea(MinMaxRect* r, const DataPH* p) { Grow(r, p->area[0], p->area[1], p->area[2], p->area[3]); }

// Calls fn with the page as well as the record, because the level of a line or text is held in the
// page's first key and not in the record.
template <typename Rec, typename Fn>
void LiveRecords(int kind, int32_t key, Fn fn) {
  PdpForEachKeyPage(kind, key, [&](DataPH* p) {
    Rec* rec = PdpRecords<Rec>(p);
    for (int32_t i = 0, n = PdpRecCount(p, sizeof(Rec)); i < n; ++i)
      if (!(rec[i].status & kPdpDeleted)) fn(p, rec[i]);
  });
}

// A plane fills a page of its own and is deleted as a whole, so the mark is in the page status and
// the records are not tested.
bool PlaneLive(const DataPH* p) { return !(p->status & kShapePlaneDeleted); }
// The pin number is read from the first record. A page with no records gives -1, which fails the
// "at least 1" test of the pad area.
int16_t PlanePinNo(DataPH* p) { return PdpRecCount(p, 40) > 0 ? PdpRecords<PzbRec>(p)->head.pinNo : int16_t(-1); }

}  // namespace

// The pads, lines, arcs, texts and undeleted planes each widen one box. If none is found the
// result stays inverted (min above max), so a caller has to test for that before using it as a
// rectangle.
MinMaxRect* PDP_ReCalcShpDataMinMax(MinMaxRect* out, DDMContext* ctx, int32_t key) {
  if (!out) return out;
  *out = kPdpEmptyRect;
  GrowByPads(out, ctx, key);
  LiveRecords<QNFigRec>(kKindShapeLine, key, [&](DataPH*, const QNFigRec& r) { GrowByLine(out, r); });
  LiveRecords<TextRec>(kKindShapeText, key, [&](DataPH*, const TextRec& t) { GrowByText(out, t); });
  PdpForEachKeyPage(kKindShapePlane, key, [&](DataPH* p) {
    if (PlaneLive(p)) GrowByArea(out, p);
  });
  return out;
}

MinMaxRect* PDP_ReCalcShpDataViaMinMax(MinMaxRect* out, DDMContext* ctx, int32_t key, int32_t level) {
  if (!out) return out;
  *out = kPdpEmptyRect;
  GrowByPads(out, ctx, key);
  LiveRecords<QNFigRec>(kKindShapeLine, key, [&](DataPH* p, const QNFigRec& r) {
    // A line on another level still counts when it belongs to a pin. For level 1, a line on level
    // 3 with pinNo 2 is taken and one with pinNo 0 is not. Texts play no part in the pad area.
    if (p->key[0].value == level || r.pinNo > 0) GrowByLine(out, r);
  });
  PdpForEachKeyPage(kKindShapePlane, key, [&](DataPH* p) {
    if (PlaneLive(p) && (p->key[0].value == level || PlanePinNo(p) >= 1)) GrowByArea(out, p);
  });
  // Without this square PlaceCorners would shrink an empty pad area to a single point.
  if (IsEmpty(*out)) *out = MinMaxRect{-kPdpDefaultHalfPad, -kPdpDefaultHalfPad, kPdpDefaultHalfPad, kPdpDefaultHalfPad};
  return out;
}

// Works from the page numbers listed in the index instead of the key chains, and tells the element
// type by each page's code. Pages with any other code are ignored, and holes are not measured
// here.
MinMaxRect* PDP_ReCalcShapeMinMax(MinMaxRect* out, DDMContext* ctx, FmtSymShape* index) {
  if (!out) return out;
  *out = kPdpEmptyRect;
  if (!ctx || !index) return out;
  for (int32_t i = 0, n = DDM_ShapeIndexCount(index); i < n; ++i) {
    // An unused slot of the list is skipped before the store is asked for a page.
    DataPH* p = IsPagenoEmpty(ShapeIndexPages(index)[i]) ? nullptr : dAM_GetPage(ctx->dam, ShapeIndexPages(index)[i]);
    if (!p) continue;
    if (p->dataCode == kPageCodeShapeVia) {
      QNFigRec* r = PdpRecords<QNFigRec>(p);
      // The fallback is 0 here, so a pad without a size adds just its centre point and not a
      // default square.
      for (int32_t k = 0, c = PdpRecCount(p, 60); k < c; ++k)
        GrowAbout(out, r[k].p.pos.x, r[k].p.pos.y, PDV_GetViaMaxSize(ctx, r[k].tableNo & 0xFFFF), 0);
    } else if (p->dataCode == kPageCodeShapeLine) {
      QNFigRec* r = PdpRecords<QNFigRec>(p);
      for (int32_t k = 0, c = PdpRecCount(p, 60); k < c; ++k) GrowByLine(out, r[k]);
    } else if (p->dataCode == kPageCodeShapeText) {
      TextRec* t = PdpRecords<TextRec>(p);
      for (int32_t k = 0, c = PdpRecCount(p, sizeof(TextRec)); k < c; ++k) GrowByText(out, t[k]);
    } else if (p->dataCode == kPageCodeShapePlane) {
      GrowByArea(out, p);
    }
  }
  return out;
}

DataPH* PDP_MakeQnSymbolData(DDMContext* ctx, DataPH* part, DataPH* shape, const char* partName,
                             const char* assignName, int32_t x, int32_t y, PlaceFlags placement, int16_t side) {
  // With no shape the part page is returned as it came, with nothing written to it.
  if (!part || !shape) return part;
  SymbolRec* s = PdpRecords<SymbolRec>(part);
  s->head = 0;
  s->side = side;
  s->shapeKey = shape->key[3].value;
  s->x = x;
  s->y = y;
  s->placement = placement;
  PdpSetName(s->assignName, kSymAssignBytes, assignName);
  PdpSetName(s->partName, kSymPartNameBytes, partName);
  s->moveWork = 0;
  // This has to come last: it reads the shape key, the placement word and the point back from the
  // record that was just filled.
  PDP_ReCalcSymbolCorners(ctx, s);
  return part;
}

void PDP_ReCalcSymbolCorners(DDMContext* ctx, SymbolRec* s) {
  MinMaxRect r;
  PDP_ReCalcShpDataMinMax(&r, ctx, s->shapeKey);
  PlaceCorners(r, s->placement, s->x, s->y, s->body);
  // The box is replaced only when the setting asks for a separate pad area. Otherwise r still
  // holds the full extent, and the pad-area corners come out equal to the body corners.
  if (ctx && ENV_GetViaSymAreaFix(ctx)) PDP_ReCalcShpDataViaMinMax(&r, ctx, s->shapeKey, ENV_GetViaSymAreaLevel(ctx));
  PlaceCorners(r, s->placement, s->x, s->y, s->padArea);
}

DataPH* PDP_MakeQnSymbolViaData(DDMContext* ctx, DataPH* part, DataPH* shape, int32_t x, int32_t y,
                                PlaceFlags placement) {
  DataPH* vias = PDP_GetShapeUseViaData(shape);
  if (!part || !vias) return nullptr;
  int32_t n = PdpRecCount(vias, 60);
  DataPH* pins = PDP_AllocNewDataArea_Pin(part->key[3].value, n);
  if (!pins) return nullptr;
  // The numbers are requested once the page exists, so a refused page uses none up.
  int32_t element = PdpReqElementNos(n);
  const QNFigRec* from = PdpRecords<QNFigRec>(vias);
  SymPinRec* to = PdpRecords<SymPinRec>(pins);
  for (int32_t i = 0; i < n && pins->cnt < pins->max; ++i) {
    SymPinRec& pin = to[pins->cnt];
    // The whole pad is copied first and the fields that differ for a placed pin are overwritten
    // after it. The source record stays as it was, which the steps below rely on.
    pin = from[i];
    pin.elementNo = element++;
    // DDM_CreateNetPage_FromQNVia reads this mark later and turns it into the swapped status of
    // the indexed pin.
    if (placement & kPlaceMirrorX) pin.status |= kPdpMirrorX;
    FmtXY p = Place(from[i].p.pos.x, from[i].p.pos.y, placement, x, y);
    pin.p.pos.x = p.x;
    pin.p.pos.y = p.y;
    // The low half is the via number. The high half is dropped from the pin only, so the defined
    // via below has to be read from the source: 0x00030005 gives via 5 and defined via 3.
    pin.tableNo &= 0xFFFF;
    if (ctx && DDM_GetDefViaUse(ctx)) {
      // The shape's via code carries the defined via in its high half.
      int32_t defVia = int32_t(uint32_t(from[i].tableNo) >> 16);
      DDM_SetPinNewViaNo(ctx, pin.lgNet, &pin, defVia, pin.tableNo, 0, 0, 1);
    }
    // The table number is read from the pin again, because the call above was given the pin by
    // address and may have set another via.
    if (ctx) TVT_SetRatsLevelFlash(ctx, pin.tableNo);
    ++pins->cnt;
  }
  return pins;
}

// Uses the body box stored in the shape record and does not walk the shape's elements, so it
// depends on that box being current.
LtrbRect* PDP_GetQnSymbolRepaintRect(LtrbRect* out, DataPH* shape, int32_t x, int32_t y, PlaceFlags placement) {
  if (!out || !shape) return out;
  const ShapeRec* s = PdpRecords<ShapeRec>(shape);
  MinMaxRect r{s->body[0], s->body[1], s->body[2], s->body[3]};
  int32_t c[8];
  // The corners are placed about the origin and the point is added after the min and max are
  // taken. A body of 0,0 to 200,100 with no mirror or turn at (10, 20) gives {10, 120, 210, 20}.
  PlaceCorners(r, placement, 0, 0, c);
  int32_t minx = std::min({c[0], c[2], c[4], c[6]}), maxx = std::max({c[0], c[2], c[4], c[6]});
  int32_t miny = std::min({c[1], c[3], c[5], c[7]}), maxy = std::max({c[1], c[3], c[5], c[7]});
  *out = LtrbRect{minx + x, maxy + y, maxx + x, miny + y};
  return out;
}

// ---- Expansion into figure data ----------------------------------------------

namespace {

constexpr int32_t kFullTurn = 360000;  // 1/1000 degree

// A part mirrored on one axis lands on the opposite side, so its levels are swapped through the
// level table. Without a mirror, a context or a table the level stays as it is.
int16_t LevelOf(DDMContext* ctx, const DataPH* p, bool mirrored) {
  int16_t level = int16_t(p->key[0].value);
  DataPH* levels = mirrored && ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  return levels ? TLV_GetSwapLevel(levels, level) : level;
}

void ExpandLines(DDMContext* ctx, int32_t key, int32_t x, int32_t y, PlaceFlags f, bool mirrored) {
  LiveRecords<QNFigRec>(kKindShapeLine, key, [&](DataPH* page, const QNFigRec& src) {
    DataPH* to = nullptr;
    QNFigRec* rec = PDL_AllocNewDataArea(LevelOf(ctx, page, mirrored), &to);
    if (!rec) return;
    *rec = src;
    // The marks of the shape's record must not pass to the new figure, which starts with a clear
    // status.
    rec->status = 0;
    FmtXY s = Place(src.u.ends.x1, src.u.ends.y1, f, x, y), e = Place(src.u.ends.x2, src.u.ends.y2, f, x, y);
    if (src.kind == kFigKindLine) {
      PDL_UpdateQNLine(rec, src.tableNo, -1, -1, src.pinNo, s.x, s.y, e.x, e.y);
    } else {
      FmtXY c = Place(src.p.centre.x, src.p.centre.y, f, x, y);
      // Mirroring reverses the sense of travel, so the direction has to flip for the arc to keep
      // its shape between the placed ends.
      if (mirrored) rec->kind = src.kind == kFigKindArcCw ? kFigKindArcCcw : kFigKindArcCw;
      // For an arc the length field is the radius. Mirroring and turning keep distances, so it
      // goes over unchanged.
      int32_t radius = src.length;
      PDL_UpdateQNArc(rec, src.tableNo, -1, -1, src.pinNo, 1, &s, &e, nullptr, &c, &radius);
    }
    // The allocator hands out the record without counting it. The count goes up only once the
    // record is filled, and the text and pad copies do the same.
    ++to->cnt;
  });
}

void ExpandTexts(DDMContext* ctx, int32_t key, int32_t x, int32_t y, PlaceFlags f, bool mirrored) {
  LiveRecords<TextRec>(kKindShapeText, key, [&](DataPH* page, const TextRec& src) {
    DataPH* to = nullptr;
    TextRec* t = PDT_AllocNewDataArea(LevelOf(ctx, page, mirrored), &to);
    if (!t) return;
    *t = src;
    t->status = 0;
    // The low byte holds the mirror bits. They are worked on apart from the angle and packed
    // together with it again at the end.
    uint32_t bits = src.flags & 0xFF;
    int32_t angle = PlaceRotation(src.flags);
    // A mirror toggles the text's own bit, so a text already mirrored becomes plain again, and the
    // angle is reflected: 30000 becomes 330000.
    if (f & kPlaceMirrorX) bits ^= 1, angle = kFullTurn - angle;
    // This reflects the angle as the line above left it. With both mirrors 30000 goes to 330000
    // and then to -150000, which wraps to 210000: the half turn that two mirrors amount to.
    if (f & kPlaceMirrorY) bits ^= 2, angle = kFullTurn / 2 - angle;
    // The placement's turn is added after the mirrors, in the same order as for points. The sum
    // can leave 0..359999 on either side, so it is wrapped both ways.
    angle += PlaceRotation(f);
    while (angle >= kFullTurn) angle -= kFullTurn;
    while (angle < 0) angle += kFullTurn;
    t->flags = MakePlaceFlags(bits, angle);
    FmtXY o = Place(src.x, src.y, f, x, y);
    t->x = o.x;
    t->y = o.y;
    // The corners are carried over by placing them like any other point, so the text is not
    // measured again.
    for (TextCorner& c : t->corner) {
      FmtXY p = Place(c.x, c.y, f, x, y);
      c = TextCorner{p.x, p.y};
    }
    ++to->cnt;
  });
}

void ExpandVias(int32_t key, int32_t x, int32_t y, PlaceFlags f) {
  LiveRecords<QNFigRec>(kKindShapeVia, key, [&](DataPH*, const QNFigRec& src) {
    DataPH* to = nullptr;
    QNFigRec* v = PDV_AllocNewDataArea(&to);
    if (!v) return;
    *v = src;
    // Only the pin-pad mark survives. Any other status bit of the shape's pad is dropped.
    v->status = src.status & kPdpPinPad;
    FmtXY p = Place(src.p.pos.x, src.p.pos.y, f, x, y);
    v->p.pos.x = p.x;
    v->p.pos.y = p.y;
    v->tableNo = src.tableNo & 0xFFFF;
    int32_t defVia = int32_t(uint32_t(src.tableNo) >> 16);
    // The defined via from the high half is kept in the net field of the free pad, with -1
    // standing for none: 0x00030005 leaves table number 5 and 3 here.
    v->phNet = defVia ? defVia : -1;
    v->lgNet = -1;
    ++to->cnt;
  });
}

void ExpandPlanes(DDMContext* ctx, int32_t key, int32_t x, int32_t y, PlaceFlags f, bool mirrored) {
  PdpForEachKeyPage(kKindShapePlane, key, [&](DataPH* src) {
    if (!PlaneLive(src)) return;
    PzbRec* r = PdpRecords<PzbRec>(src);
    int32_t n = PdpRecCount(src, 40);
    int32_t outer = 0;
    // One spare entry keeps the size above zero for a page with no records, and n entries are
    // enough even if every record were an island head.
    auto* holes = static_cast<int32_t*>(MemAlloc(nullptr, size_t(n + 1) * 4, QNT_LoadString(kIdsPlaneHeadsCaption)));
    if (!holes) return;
    int32_t holeCount = 0;
    // The first pass only gathers the point counts of the outline and the islands, because the new
    // page is allocated from them.
    for (int32_t i = 0; i < n; ++i) {
      if (r[i].head.kind == kPzbOutlineHead) outer = r[i].head.n;
      else if (r[i].head.kind == kPzbIslandHead) holes[holeCount++] = r[i].head.n;
    }
    DAMPageNo srcNo = src->pageNo;
    DataPH* to = PZB_AllocNewDataArea(LevelOf(ctx, src, mirrored), -1, outer, holeCount, holes);
    // Freed before the result is tested, so the list is released whether or not the page was made.
    MemFree(nullptr, holes, QNT_LoadString(kIdsPlaneHeadsCaption));
    if (!to) return;
    // The allocation may have moved the source page, so it is fetched again by number and the
    // record pointer is taken anew.
    src = dAM_GetPage(ctx->dam, srcNo);
    r = PdpRecords<PzbRec>(src);
    MinMaxRect area{src->area[0], src->area[1], src->area[2], src->area[3]};
    int32_t c[8];
    PlaceCorners(area, f, x, y, c);
    // The page area is stored as min x, min y, max x, max y. It is the box round the turned source
    // box, so at an oblique angle it can be larger than the plane itself.
    to->area[0] = std::min({c[0], c[2], c[4], c[6]});
    to->area[1] = std::min({c[1], c[3], c[5], c[7]});
    to->area[2] = std::max({c[0], c[2], c[4], c[6]});
    to->area[3] = std::max({c[1], c[3], c[5], c[7]});
    PzbRec* out = PdpRecords<PzbRec>(to);
    // Limits the copy to the records that fit in the new page, whatever the source holds.
    int32_t room = int32_t((to->pageSize - kDataPHBytes) / 40);
    for (int32_t i = 0; i < n && i < room; ++i) {
      uint16_t kind = r[i].head.kind;
      if (PzbIsHead(kind)) {
        out[i] = r[i];
      } else if (PzbIsPoint(kind) || kind == kPzbArcCw || kind == kPzbArcCcw) {
        out[i] = r[i];
        FmtXY p = Place(r[i].pt.x, r[i].pt.y, f, x, y);
        out[i].pt.x = p.x;
        out[i].pt.y = p.y;
        // Both tests look at the source kind. Testing the copied record instead would let the
        // second line undo the first.
        if (mirrored && kind == kPzbArcCw) out[i].pt.kind = kPzbArcCcw;
        if (mirrored && kind == kPzbArcCcw) out[i].pt.kind = kPzbArcCw;
      }
      // Counted for each record, including kinds that are not copied, so record i of the new page
      // keeps matching record i of the source.
      ++to->cnt;
    }
  });
}

}  // namespace

DataPH* PDP_MakeQnSymbolDataInFig(DDMContext* ctx, DataPH* shape, int32_t x, int32_t y, PlaceFlags f) {
  if (!shape) return shape;
  DAMPageNo no = shape->pageNo;
  int32_t key = shape->key[3].value;
  // Two mirrors together equal a half turn, which leaves the levels and the arc directions alone.
  // Only a single mirror counts as mirrored.
  bool mirrored = ((f & kPlaceMirrorX) != 0) != ((f & kPlaceMirrorY) != 0);
  ExpandLines(ctx, key, x, y, f, mirrored);
  ExpandTexts(ctx, key, x, y, f, mirrored);
  ExpandVias(key, x, y, f);
  if (ctx) ExpandPlanes(ctx, key, x, y, f, mirrored);
  // The expansion allocates pages and may move the shape, so the result is looked up by the number
  // saved at the start.
  return ctx ? dAM_GetPage(ctx->dam, no) : shape;
}
