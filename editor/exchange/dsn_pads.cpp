// The pad-list pass of the routing-tool export.
//
// NOTES ON THE DESIGN
// (1) The shapes handled are fixed by one walk over the placed parts shared
//     with the library pass: the first part with a real assign name
//     represents its shape (by name); later parts of it are not looked at.
// (2) A plane outline reads only the records its page holds: an end record
//     shortens the outline, nothing past the page's count is read.
// (3) A pad outline takes the padstack number of an earlier equal outline,
//     so equal pads of different pins share one padstack.
#include "editor/exchange/dsn_pads.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/outline_trace.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"
#include "editor/shell/engine_env.h"

namespace {

// Reads at most width bytes and stops at an earlier NUL, so a field filled to its last byte needs
// no terminator. Only trailing blanks go; an all-blank field becomes empty, which is what
// DsnBlankName tests.
std::string Cut(const char* text, size_t width) {
  std::string s(text, strnlen(text, width));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The corners of one line-drawn pad, relative to its pin.
struct Rect {
  // Corners run (min x, min y), (max x, min y), (max x, max y), (min x, max y), so corners 0 and 2
  // are a diagonal. The padstack section relies on this when it writes a pad as a rectangle.
  int32_t x[4], y[4];
};

// The pad is the line's bounding box grown by the aperture's width and height, centred on the
// line's middle. A line (0,0)-(100,0) with a 20 x 20 aperture and its pin at (50,0) gives W 120, H
// 20 and centre (0,0), so the corners lie at x -60 and 60, y -10 and 10.
Rect LinePadRect(DDMContext* ctx, const QNFigRec& f, int32_t px, int32_t py) {
  int32_t x1 = f.u.ends.x1, y1 = f.u.ends.y1, x2 = f.u.ends.x2, y2 = f.u.ends.y2;
  // The ends are put in a fixed order because the halving below truncates: x ends 0 and 5 give 3
  // counted from 5 but 2 counted from 0. Without this, the same pad drawn in the other direction
  // could miss its equal by one unit.
  if (x2 < x1 || (x2 == x1 && y2 < y1)) std::swap(x1, x2), std::swap(y1, y2);
  const int32_t apt = TLL_Get_AptNo(TLL_Of(ctx), f.tableNo);
  DataPH* sizes = TSZ_Of(ctx);
  const TszTblRec* row = sizes ? TSZ_Get_TszTblRec(sizes, apt) : nullptr;
  // Without a size row the width is zero and the pad shrinks to the bare box of the line.
  const FmtXY w = row ? TSZ_Get_OutWidthXY(row) : FmtXY{};
  const int32_t W = (x1 > x2 ? x1 - x2 : x2 - x1) + w.x;
  const int32_t H = (y1 > y2 ? y1 - y2 : y2 - y1) + w.y;
  const int32_t rx = x2 + (x1 - x2) / 2 - px, ry = y2 + (y1 - y2) / 2 - py;
  return {{rx - W / 2, rx + W / 2, rx + W / 2, rx - W / 2}, {ry - H / 2, ry - H / 2, ry + H / 2, ry + H / 2}};
}

// The first live record of the page drawing the pin's pad.
const QNFigRec* PadFigure(DataPH* page, int16_t pinNo) {
  const QNFigRec* recs = PdpRecords<QNFigRec>(page);
  for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(page); ++i)
    if (!(recs[i].status & kPdpDeleted) && recs[i].pinNo == pinNo) return &recs[i];
  return nullptr;
}

// Key 1 of a shape's line and plane pages is the level; key 4, used to walk them, is the shape
// number.
int16_t Level(DataPH* page) { return int16_t(dam_Get_key_of_DataPH(page, 1)); }

// The pin's values are copied out of its via record once, so both pad passes work from the same
// position, name and via row.
struct PinRef {
  int16_t no;
  std::string name;
  int32_t x, y, viaCode;
};

// Collects the pin's line-drawn pads of one shape, one figure per page, under a single padstack
// number. Nothing is recorded when no chosen level with a layer draws the pin.
void CompositePads(DDMContext* ctx, const DsnLevelList& list, const DsnShapeUse& s, const PinRef& pin,
                   DsnPadLists* lists) {
  std::vector<std::pair<const QNFigRec*, int16_t>> taken;
  int16_t firstLayer = 0;
  // The walk ends at the first page that qualifies; its figure and layer are what the search for
  // an equal earlier pad compares.
  for (DataPH* p = dam_NextPage(nullptr, kKindShapeLine, 4, s.shapeNo); p && taken.empty();
       p = dam_NextPage(p, kKindShapeLine, 4, s.shapeNo)) {
    const int16_t layer = DsnLayerNo(Level(p), list);
    const QNFigRec* f = PadFigure(p, pin.no);
    if (layer != 0 && DsnLevelChosen(list, Level(p)) && f) taken.push_back({f, Level(p)}), firstLayer = layer;
  }
  if (taken.empty()) return;
  // The second walk adds the pin's figures on other chosen levels, so one padstack number spans
  // the levels the pad is drawn on.
  for (DataPH* p = dam_NextPage(nullptr, kKindShapeLine, 4, s.shapeNo); p;
       p = dam_NextPage(p, kKindShapeLine, 4, s.shapeNo)) {
    if (Level(p) == taken.back().second || !DsnLevelChosen(list, Level(p))) continue;
    if (const QNFigRec* f = PadFigure(p, pin.no)) taken.push_back({f, Level(p)});
  }
  const Rect first = LinePadRect(ctx, *taken[0].first, pin.x, pin.y);
  int32_t number = 0;
  const std::vector<DsnPadRect>& rects = lists->rects;
  // Only flagged records start a comparison, and the bound i + 3 keeps all four corners inside the
  // list. The layer must match as well as the corners, since the same rectangle on another layer
  // is another padstack.
  for (size_t i = 0; i + 3 < rects.size() && number == 0; ++i) {
    if (!rects[i].first || DsnLayerNo(int16_t(rects[i].level), list) != firstLayer) continue;
    bool same = true;
    for (int k = 0; k < 4; ++k) same = same && rects[i + k].x == first.x[k] && rects[i + k].y == first.y[k];
    if (same) number = rects[i].padstack;
  }
  if (number == 0) number = lists->nextPadstackNo++;
  for (const auto& [f, level] : taken) {
    const Rect r = LinePadRect(ctx, *f, pin.x, pin.y);
    // The records are added even when the number was reused, so each pin keeps its own entries.
    // The padstack section skips a padstack and level pair it has already written.
    for (int k = 0; k < 4; ++k)
      lists->rects.push_back({r.x[k], r.y[k], number, pin.viaCode, pin.no, pin.name, level, k == 0 ? 1 : 0,
                              s.shapeNo, s.shapeName});
  }
}

// Joins the pin's plane outlines from the chosen levels into one point run, then looks for an
// equal run among the earlier ones. The run is compared as a whole, so pads that agree on one
// level but differ on another get different numbers.
void FigurePads(const DsnLevelList& list, const DsnShapeUse& s, const PinRef& pin, DsnPadLists* lists) {
  std::vector<DsnPadPoint> pts;
  for (DataPH* p = dam_NextPage(nullptr, kKindShapePlane, 4, s.shapeNo); p;
       p = dam_NextPage(p, kKindShapePlane, 4, s.shapeNo)) {
    const int16_t level = Level(p);
    if (DsnLayerNo(level, list) == 0 || (dam_Get_status_of_DataPH(p) & kShapePlaneDeleted) ||
        !DsnLevelChosen(list, level) || DsnPlanePinNo(p) != pin.no)
      continue;
    int32_t kind = 0;
    std::vector<DsnPadPoint> plane = DsnPlanePoints(p, level, &kind);
    // A circle's second record holds the diameter, not a position, so only its centre is shifted.
    // With the pin at (100,50), centre (110,50) and diameter 40 become (10,0) and (40,0).
    for (size_t i = 0; i < plane.size(); ++i)
      if (kind != kDsnPadCircle || i == 0) plane[i].x -= pin.x, plane[i].y -= pin.y;
    // Only polygons are tidied: a rectangle must keep its five points and a circle its two
    // records, because the writer picks them by position.
    if (kind == kDsnPadPolygon) DsnPolygonTidy(&plane);
    pts.insert(pts.end(), plane.begin(), plane.end());
  }
  if (pts.empty()) return;
  const size_t n = pts.size();
  std::vector<DsnPadPoint>& polys = lists->polys;
  int32_t number = 0;
  for (size_t i = 0; i < polys.size() && n <= polys.size() && number == 0; ++i) {
    if (!polys[i].first) continue;
    if (i + n > polys.size()) break;
    bool same = true;
    for (size_t k = 0; k < n && same; ++k)
      same = polys[i + k].kind == pts[k].kind && polys[i + k].x == pts[k].x && polys[i + k].y == pts[k].y &&
             polys[i + k].level == pts[k].level;
    if (!same) continue;
    // An outline whose last pin appears again further on belongs to a
    // longer pad and is not taken.
    const int16_t a = polys[i + n - 1].pinNo;
    bool later = false;
    for (size_t k = i + n + 1; k < polys.size() && !later; ++k) later = polys[k].pinNo == a;
    if (!later) number = polys[i].padstack;
  }
  if (number == 0) number = lists->nextPadstackNo++;
  for (size_t k = 0; k < n; ++k) {
    DsnPadPoint p = pts[k];
    // The flag is set again at each level change because a polygon is written up to the next
    // flagged point; without it two levels would run into one outline.
    p.first = (k == 0 || pts[k].level != pts[k - 1].level) ? 1 : 0;
    p.padstack = number;
    p.viaCode = pin.viaCode;
    p.pinNo = pin.no;
    p.pinName = pin.name;
    p.shapeNo = s.shapeNo;
    p.shapeName = s.shapeName;
    polys.push_back(std::move(p));
  }
}

}  // namespace

bool DsnLevelChosen(const DsnLevelList& list, int16_t level) {
  const DsnLevelEntry* e = DsnLevelEntryOf(list, level);
  return e && e->chosen();
}

// Levels count from 1 and entries from 0. The test for values below 1 comes first, so a negative
// level never reaches the unsigned conversion.
const DsnLevelEntry* DsnLevelEntryOf(const DsnLevelList& list, int16_t level) {
  if (level < 1 || size_t(level) > list.entries.size()) return nullptr;
  return &list.entries[size_t(level) - 1];
}

// Trailing blanks stay in the name, unlike in shape names, which go through Cut.
std::string DsnPinName(const QNFigRec& r) { return std::string(r.u.via.name, strnlen(r.u.via.name, kPinNameBytes)); }

bool DsnBlankName(const char* text, size_t width) { return Cut(text, width).empty(); }

std::string DsnShapeName(int32_t shapeNo) {
  DataPH* head = dam_NextPage(nullptr, kKindShape, 4, shapeNo);
  if (!head || head->pageSize < kDataPHBytes + sizeof(ShapeRec)) return {};  // its count may be 0, as a part's
  return Cut(PdpRecords<ShapeRec>(head)->name, kShapeNameBytes);
}

// Shapes are told apart by name, not by key: two keys with one name give one entry carrying the
// first part's key. The part pointer refers into the store's page and is not a copy.
std::vector<DsnShapeUse> DsnShapesUsed() {
  std::vector<DsnShapeUse> used;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    // A placed part's page holds its one record whatever its count says:
    // placement makes it with count 0.
    if (p->pageSize < kDataPHBytes + sizeof(SymbolRec)) continue;
    const SymbolRec* rec = PdpRecords<SymbolRec>(p);
    if ((rec->head & kPdpDeleted) || DsnBlankName(rec->assignName, kSymAssignBytes)) continue;
    std::string name = DsnShapeName(rec->shapeKey);
    if (std::any_of(used.begin(), used.end(), [&](const DsnShapeUse& u) { return u.shapeName == name; })) continue;
    used.push_back({rec, dam_Get_key_of_DataPH(p, 4), rec->shapeKey, std::move(name)});
  }
  return used;
}

// The first record is the plane's head and carries the pin number. An empty page gives -1, which
// matches no pin, as DsnPadListsBuild passes on only numbers above 0.
int16_t DsnPlanePinNo(DataPH* planePage) {
  if (dam_Get_cnt_of_DataPH(planePage) < 1) return -1;
  return static_cast<PzbRec*>(DAM_GetPageData(planePage))[0].head.pinNo;
}

// The form follows from the record count alone: 6 is a rectangle, 4 a circle, anything else a
// polygon.
std::vector<DsnPadPoint> DsnPlanePoints(DataPH* planePage, int16_t level, int32_t* kind) {
  const PzbRec* r = static_cast<PzbRec*>(DAM_GetPageData(planePage));
  int32_t n = std::max(dam_Get_cnt_of_DataPH(planePage), 0);
  // Cutting n at the first island head also ends this loop, so islands count neither for the form
  // nor for the points.
  for (int32_t e = 0; e < n; ++e)
    if (r[e].pt.kind == kPzbIslandHead) n = e;
  std::vector<DsnPadPoint> out;
  const auto add = [&](int32_t k, int32_t x, int32_t y) {
    DsnPadPoint p;
    p.kind = k, p.x = x, p.y = y, p.level = level;
    out.push_back(std::move(p));
  };
  if (n == 6) {
    *kind = kDsnPadRect;
    // Records 2 to 5 are the corners. Taking their minimum and maximum makes the result
    // independent of the order they were drawn in; the first corner is repeated to close the
    // outline.
    int32_t x0 = r[2].pt.x, x1 = x0, y0 = r[2].pt.y, y1 = y0;
    for (int e = 3; e <= 5; ++e) {
      x0 = std::min(x0, r[e].pt.x), x1 = std::max(x1, r[e].pt.x);
      y0 = std::min(y0, r[e].pt.y), y1 = std::max(y1, r[e].pt.y);
    }
    add(kDsnPadRect, x0, y0), add(kDsnPadRect, x1, y0), add(kDsnPadRect, x1, y1), add(kDsnPadRect, x0, y1);
    add(kDsnPadRect, x0, y0);
    return out;
  }
  if (n == 4) {
    *kind = kDsnPadCircle;
    add(kDsnPadCircle, r[3].pt.x, r[3].pt.y);
    // The record's length is the radius, so a length of 50 is passed on as a diameter of 100.
    add(kDsnPadCircle, 2 * r[3].pt.length, 0);
    return out;
  }
  *kind = kDsnPadPolygon;
  // The last start or plain point seen, which is where a following arc begins.
  int32_t lx = 0, ly = 0;
  for (int32_t e = 0; e < n; ++e) {
    const PzbPoint& p = r[e].pt;
    if (p.kind == kPzbStartPoint || p.kind == kPzbPoint) {
      add(kDsnPadPolygon, p.x, p.y);
      lx = p.x, ly = p.y;
    } else if (p.kind == kPzbArcCw || p.kind == kPzbArcCcw) {
      // An arc ends at the next record's point; an arc in the last record closes on record 1. A
      // single record has no record 1, so it is skipped before end is read.
      const PzbPoint& end = r[e >= n - 1 ? 1 : e + 1].pt;
      if (n < 2) continue;
      int32_t count = 0;
      OutlinePoint* d = ArcDivide(p.kind == kPzbArcCw ? kFigKindArcCw : kFigKindArcCcw, p.x, p.y, lx, ly, end.x,
                                  end.y, p.length, &count);
      if (!d) continue;
      for (int32_t i = 0; i < count; ++i) add(kDsnPadPolygon, d[i].x, d[i].y);
      MemFree(nullptr, d, "DsnPlanePoints");
    }
  }
  return out;
}

void DsnPolygonTidy(std::vector<DsnPadPoint>* pts) {
  if (pts->empty()) return;
  // Moving the first point to the end brings it next to its closing copy: A, B, C, A becomes B, C,
  // A, A and then B, C, A. The index stays put after a removal, so longer runs of equal points
  // collapse too.
  std::rotate(pts->begin(), pts->begin() + 1, pts->end());
  for (size_t i = 0; i + 1 < pts->size();) {
    if ((*pts)[i].x == (*pts)[i + 1].x && (*pts)[i].y == (*pts)[i + 1].y)
      pts->erase(pts->begin() + ptrdiff_t(i));
    else
      ++i;
  }
}

// Since an absent number gives 0, the padstack section leaves out vias that no image pin uses.
int16_t DsnPinPadstackUsable(const DsnPadLists& lists, int32_t padstack) {
  for (const DsnPinPadstack& p : lists.pinPadstacks)
    if (p.padstack == padstack) return p.usable;
  return 0;
}

// Both pad passes draw from the same counter, so a line-drawn and a plane-drawn pad never share a
// number. When the walk ends, the counter lies past the pad numbers and becomes the base for
// defined vias.
int DsnPadListsBuild(const DsnLevelList& list, DsnFile*, DsnPadLists* lists) {
  *lists = DsnPadLists{};
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  if (void* vias = ctx ? DDM_Open_ViaTable(ctx) : nullptr) {
    // Row 0 is not used. Each set row overwrites the counter, so the last one decides: via number
    // 57 there makes 58 the first pad number. Pad numbers stay clear of via numbers as long as the
    // numbers rise with the rows.
    const int32_t rows = TVT_Get_ViaTbl_UseNum(vias);
    for (int32_t k = 1; k < rows; ++k)
      if (const QNViaTblRec* r = TVT_Get_QNViaTblRec(vias, k); r && TVT_Get_SetMode(r) != 0)
        lists->nextPadstackNo = ViaRec_GetNo(r) + 1;
  }
  for (const DsnShapeUse& s : DsnShapesUsed())
    for (DataPH* p = dam_NextPage(nullptr, kKindShapeVia, 4, s.shapeNo); p;
         p = dam_NextPage(p, kKindShapeVia, 4, s.shapeNo)) {
      const QNFigRec* recs = PdpRecords<QNFigRec>(p);
      for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(p); ++i) {
        const QNFigRec& r = recs[i];
        // Deleted records and those without a positive pin number get no pads.
        if ((r.status & kPdpDeleted) || r.pinNo <= 0) continue;
        // The mask keeps the low 16 bits of the table number, so the via row is never negative.
        const PinRef pin{r.pinNo, DsnPinName(r), r.p.pos.x, r.p.pos.y,
                         int32_t(uint32_t(r.tableNo) & 0xFFFF)};
        CompositePads(ctx, list, s, pin, lists);
        FigurePads(list, s, pin, lists);
      }
    }
  if (ctx) DDM_Close(ctx);
  return 0;
}
