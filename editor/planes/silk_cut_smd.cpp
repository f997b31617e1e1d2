// The pads are gathered first (page serial and record of the shape, the part
// placed): the cut inserts figure-line pages, which may move other pages, so
// shape pages are looked up again by serial where they are written or drawn.
#include "editor/planes/silk_cut_smd.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_paint.h"
#include "editor/planes/silk_cut_geometry.h"
#include "editor/planes/silk_cut_passes.h"
#include "editor/planes/silk_cut_silk_set.h"

namespace {

using silk_cut::Grow;
using silk_cut::SilkSet;
using Segment = std::array<int32_t, 4>;
using Corners = std::array<FmtXY, 4>;

// Bits of a plane page's status. Pad lines keep the matching states as kPdpInUse and kPdpHeld in
// each record's own status, so the two sets are not interchangeable.
constexpr uint32_t kPadPlaneInUse = 0x4000, kPadPlaneHighlight = 0x2000;

// The marked pads of the last marking, in marking order.
std::vector<Segment> g_markedLines;
std::vector<Corners> g_markedPlanes;

struct Part {
  PlaceFlags placement;
  FmtXY origin;
  int32_t shapeKey;
  bool back() const { return (placement & kPlaceMirrorX) != 0; }
  // Mirror and rotation act on shape coordinates first and the part's origin is added last; the
  // other order would swing the origin round as well.
  FmtXY Place(int32_t x, int32_t y) const {
    const FmtXY p = MrrAndRotAtGenten(x, y, placement);
    return PointOffset(p.x, p.y, origin.x, origin.y);
  }
};

// The live parts, in page order.
std::vector<Part> LiveParts() {
  std::vector<Part> out;
  for (DataPH* p = dam_PrevPage(nullptr, kKindParts, 0, 0); p; p = dam_PrevPage(p, kKindParts, 0, 0)) {
    // A page too short for a whole SymbolRec is passed over before its record is read.
    if (p->pageSize < kDataPHBytes + sizeof(SymbolRec)) continue;
    const auto& s = *static_cast<const SymbolRec*>(DAM_GetPageData(p));
    if (s.head & kPdpDeleted) continue;
    out.push_back({s.placement, {s.x, s.y}, static_cast<int16_t>(s.shapeKey)});
  }
  return out;
}

// The shape pages of one kind by shape key, in page order, read once.
class ShapePages {
 public:
  explicit ShapePages(int kind) {
    for (DataPH* p = dam_PrevPage(nullptr, kind, 0, 0); p; p = dam_PrevPage(p, kind, 0, 0))
      byKey_[dam_Get_key_of_DataPH(p, 4)].push_back(dam_GetPageNo(p));
  }
  const std::vector<int16_t>& Of(int32_t key) const {
    // The result is a reference, so a key without pages needs an empty list that outlives the
    // call.
    static const std::vector<int16_t> kNone;
    auto it = byKey_.find(key);
    return it == byKey_.end() ? kNone : it->second;
  }

 private:
  std::unordered_map<int32_t, std::vector<int16_t>> byKey_;
};

int16_t Shown(DDMContext* ctx, int16_t pageLevel, bool back) {
  return back ? TLV_GetSwapLevel(TLV_Of(ctx), pageLevel) : pageLevel;
}

// A pad line of a placed part.
struct PadLine {
  int16_t serial;
  int32_t index;
  bool back;
  QNFigRec placed;  // its ends in design coordinates
  Segment seg;      // the placed ends, sorted
};

// Order counts: the same four points listed from another corner are not equal. Marked corners are
// therefore stored as placed, never sorted.
bool SameCorners(const Corners& a, const Corners& b) {
  return std::equal(a.begin(), a.end(), b.begin(), [](FmtXY p, FmtXY q) { return p.x == q.x && p.y == q.y; });
}

bool IsPadLine(const QNFigRec& r) {
  return r.kind == kFigKindLine && (r.status & kPdpPinPad) && !(r.status & kPdpDeleted);
}

// The pad lines of live parts shown on the level (0: every level).
std::vector<PadLine> PadLines(DDMContext* ctx, int16_t level) {
  std::vector<PadLine> out;
  const ShapePages pages(kKindShapeLine);
  for (const Part& part : LiveParts())
    for (int16_t serial : pages.Of(part.shapeKey)) {
      DataPH* page = dam_GetDataInPage(kKindShapeLine, serial);
      if (!page) continue;
      const auto pageLevel = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
      // A page has one level for all its records, so the test is made once per page, after the
      // swap for a back part.
      if (level != 0 && Shown(ctx, pageLevel, part.back()) != level) continue;
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
      for (int32_t i = 0, n = dam_Get_cnt_of_DataPH(page); i < n; ++i) {
        if (!IsPadLine(recs[i])) continue;
        // The record is copied before its ends are overwritten with placed ones; the stored record
        // stays in shape coordinates for the other parts that use it.
        PadLine pad{serial, i, part.back(), recs[i], {}};
        auto& e = pad.placed.u.ends;
        const FmtXY a = part.Place(e.x1, e.y1), b = part.Place(e.x2, e.y2);
        e = {a.x, a.y, b.x, b.y};
        pad.seg = {a.x, a.y, b.x, b.y};
        // Only seg is sorted; placed keeps the direction of the stored line.
        SilkCut_SortLineEnds(pad.seg.data());
        out.push_back(pad);
      }
    }
  return out;
}

// Finds the record again by serial and index, because a pointer taken before an insertion could be
// stale. Null when the page is gone or now holds fewer records.
QNFigRec* StoredLine(const PadLine& pad) {
  DataPH* page = dam_GetDataInPage(kKindShapeLine, pad.serial);
  return page && pad.index < dam_Get_cnt_of_DataPH(page) ? static_cast<QNFigRec*>(DAM_GetPageData(page)) + pad.index
                                                         : nullptr;
}

// A pad plane of a placed part: round (centre and radius) or rectangular
// (four corners).
struct PadPlane {
  int16_t serial;
  bool round;
  FmtXY centre;
  int32_t radius;
  Corners corners;  // a round pad's: of its square
};

// The pad shape of a plane page, unplaced; false when the page is neither a
// circle nor a rectangle.
bool PlaneShape(const DataPH* page, const Part& part, PadPlane* out) {
  const int32_t n = dam_Get_cnt_of_DataPH(page);
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(page));
  // Four records are taken as a circle, six with an outline head as a rectangle. Record 0 gives
  // the origin the other points are relative to; a circle has its centre and radius in record 3, a
  // rectangle its corners in records 1 to 4.
  if (n != 4 && !(n == 6 && r[0].head.kind == kPzbOutlineHead)) return false;
  const FmtXY origin{r[0].head.ox, r[0].head.oy};
  auto at = [&](int i) { return part.Place(origin.x + r[i].pt.x, origin.y + r[i].pt.y); };
  out->serial = dam_GetPageNo(page);
  out->round = n == 4;
  if (out->round) {
    out->centre = at(3);
    out->radius = r[3].pt.length;
    // The square is built round the placed centre, so it stays upright however the part is turned:
    // centre (100, 50) and radius 20 give (80, 30), (120, 30), (120, 70), (80, 70).
    const FmtXY c = out->centre;
    const int32_t k = out->radius;
    out->corners = {FmtXY{c.x - k, c.y - k}, FmtXY{c.x + k, c.y - k}, FmtXY{c.x + k, c.y + k}, FmtXY{c.x - k, c.y + k}};
  } else {
    for (int i = 0; i < 4; ++i) out->corners[i] = at(i + 1);
  }
  return true;
}

// The pad planes of live parts shown on the level; with a mark, only pages
// that carry it.
std::vector<PadPlane> PadPlanes(DDMContext* ctx, int16_t level, uint32_t mark = 0) {
  std::vector<PadPlane> out;
  const ShapePages pages(kKindShapePlane);
  for (const Part& part : LiveParts())
    for (int16_t serial : pages.Of(part.shapeKey)) {
      const DataPH* page = dam_GetDataInPage(kKindShapePlane, serial);
      if (!page || (page->status & kShapePlaneDeleted) || (mark && !(page->status & mark))) continue;
      // Level 0 is compared like any other here, whereas PadLines takes it as every level.
      if (Shown(ctx, static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)), part.back()) != level) continue;
      PadPlane pad;
      if (PlaneShape(page, part, &pad)) out.push_back(pad);
    }
  return out;
}

DataPH* PlanePage(int16_t serial) { return dam_GetDataInPage(kKindShapePlane, serial); }

MinMaxRect BoxOf(const FmtXY* p, int n) {
  MinMaxRect b{p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 1; i < n; ++i)
    b = {std::min(b.minx, p[i].x), std::min(b.miny, p[i].y), std::max(b.maxx, p[i].x), std::max(b.maxy, p[i].y)};
  return b;
}

bool Overlaps(const MinMaxRect& r, const MinMaxRect& box) {
  // The callee takes three points, so the first corner is repeated; the box of the three is still
  // r.
  const FmtXY three[3] = {{r.minx, r.miny}, {r.maxx, r.maxy}, {r.minx, r.miny}};
  const int32_t seg[4] = {box.minx, box.miny, box.maxx, box.maxy};
  return SilkCut_BoxOverlap3(three, seg) != 0;
}

// The aperture's outer width, or the row's own width when it has none (as
// the pad is drawn).
int32_t PadWidth(DDMContext* ctx, const QNFigRec& r) {
  void* lines = TLL_Of(ctx);
  return lines ? TLL_Get_ZLinWidth(ctx, lines, r.tableNo) : 0;
}

void Repaint(DDMContext* ctx, const PadLine& pad) {
  DataPH* page = dam_GetDataInPage(kKindShapeLine, pad.serial);
  const QNFigRec* stored = StoredLine(pad);
  if (!page || !stored) return;
  QNFigRec rec = pad.placed;
  // The ends come from the placed copy but the status from the stored record, which may have been
  // marked or flagged since the pads were gathered.
  rec.status = stored->status;
  const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
  // Both branches erase first and then draw. A back pad goes through SilkCut_SMDPaintLine, which
  // swaps the level; a front pad is erased by painting a copy that carries kFigDeleted.
  if (pad.back) {
    SilkCut_SMDPaintLine(ctx, page, &rec, level, 0, true);
    SilkCut_SMDPaintLine(ctx, page, &rec, level, 1, true);
    return;
  }
  QNFigRec gone = rec;
  gone.status |= kFigDeleted;
  PdlPaintLine(page, &gone, level, 0);
  PdlPaintLine(page, &rec, level, 1);
}

template <typename Test>
int32_t MarkLines(DDMContext* ctx, bool clearFirst, int16_t level, uint32_t mark, Test test) {
  if (clearFirst) SilkCut_SMDLinClear(mark);
  // The list restarts even without clearFirst, so it describes this call's pads alone, while
  // earlier marks may still stand on the records.
  g_markedLines.clear();
  for (const PadLine& pad : PadLines(ctx, level)) {
    QNFigRec* stored = StoredLine(pad);
    if (!stored || !test(pad)) continue;
    stored->status |= mark;
    // Parts of one shape share the record: if the pad passes the test for two of them, one bit is
    // set but two segments are kept and counted.
    g_markedLines.push_back(pad.seg);
  }
  return static_cast<int32_t>(g_markedLines.size());
}

template <typename Test>
int32_t MarkPlanes(DDMContext* ctx, bool clearFirst, int16_t level, uint32_t mark, Test test) {
  if (clearFirst) SilkCut_SMDPlnClear(mark);
  g_markedPlanes.clear();
  for (const PadPlane& pad : PadPlanes(ctx, level)) {
    DataPH* page = PlanePage(pad.serial);
    if (!page || !test(pad)) continue;
    page->status |= mark;
    g_markedPlanes.push_back(pad.corners);
  }
  return static_cast<int32_t>(g_markedPlanes.size());
}

uint32_t Bits(int inUse, int highlight, uint32_t inUseBit, uint32_t highlightBit) {
  return (inUse ? inUseBit : 0) | (highlight ? highlightBit : 0);
}

}  // namespace

// The result adds up the cuts of each pad, so a piece left by one pad and cut again by a later one
// counts twice. The pads are listed in full before the first cut, as cutting may add pages.
int32_t SilkCut_SMDLINLine(DDMContext* ctx, int mode, int16_t level, int32_t c) {
  SilkSet silk(ctx, mode);
  if (silk.Empty()) return 0;
  int32_t cut = 0;
  for (const PadLine& pad : PadLines(ctx, level)) {
    if (mode == 1 && !(pad.placed.status & 2)) continue;
    const Segment& s = pad.seg;
    const int32_t w = PadWidth(ctx, pad.placed);
    const int32_t dx = std::abs(s[0] - s[2]) + w, dy = std::abs(s[1] - s[3]) + w;
    const FmtXY mid{(s[0] + s[2]) / 2, (s[1] + s[3]) / 2};
    // The box of the line with its width and the clearance on each side. Ends (0, 0) and (100, 0),
    // width 20 and clearance 10 give dx 120, dy 20 and mid (50, 0), so the box runs from (-20,
    // -20) to (120, 20).
    const MinMaxRect rect{mid.x - (dx / 2 + c), mid.y - (dy / 2 + c), mid.x + (dx / 2 + c), mid.y + (dy / 2 + c)};
    cut += silk.ForArea(rect, [&](SilkCutTarget& t) {
      // Half the silk's own width is added for the cut, so the clearance holds to the edge of the
      // silk and not to its centre line. Silk 10 wide widens the box above to (-25, -25) and (125,
      // 25).
      return t.level != level && SilkCut_RectCut(t, Grow(rect, SilkCut_LineWidth(ctx, t.shape) / 2)) != 0;
    });
    if (mode == 0) Repaint(ctx, pad);
  }
  return cut;
}

int32_t SilkCut_SMDPLNLine(DDMContext* ctx, int mode, int16_t level, int32_t c) {
  SilkSet silk(ctx, mode);
  if (silk.Empty()) return 0;
  int32_t cut = 0;
  for (const PadPlane& pad : PadPlanes(ctx, level, mode == 1 ? 2u : 0u)) {
    if (pad.round) {
      const int32_t k = pad.radius + c;
      const MinMaxRect rect{pad.centre.x - k, pad.centre.y - k, pad.centre.x + k, pad.centre.y + k};
      cut += silk.ForArea(rect, [&](SilkCutTarget& t) {
        const int32_t lw = SilkCut_LineWidth(ctx, t.shape);
        // The circle takes in half the silk width, while rect stays at radius plus clearance:
        // radius 20, clearance 5 and silk 8 wide give a cutting radius of 29 and a rect reaching
        // 25 from the centre.
        return t.level != level && SilkCut_CircleCut(t, pad.centre, c + pad.radius + lw / 2, rect, lw) == 1;
      });
      continue;
    }
    // The mark sits on the shape page, so every part of that shape passes the mark test; the
    // placed corners tell which part was marked. With nothing in the list, no rectangular pad is
    // cut in mode 1.
    if (mode == 1 && std::none_of(g_markedPlanes.begin(), g_markedPlanes.end(),
                                  [&](const Corners& m) { return SameCorners(m, pad.corners); }))
      continue;  // changed since it was marked
    // The corners' box: the same as the first and last sorted corner for an
    // upright pad, and the whole pad for a turned one.
    Corners sorted = pad.corners;
    SilkCut_SMDSortCorners(sorted.data());
    // One area serves all silk for this pad, grown by half the width of the first record off the
    // pad's level rather than by each record's own. A box from 0 to 40 with clearance 5 and width
    // 10 becomes -10 to 50. A negative width means there is no silk to cut.
    const int32_t first = silk.FirstWidth(level);
    if (first < 0) continue;
    const MinMaxRect area = Grow(Grow(BoxOf(sorted.data(), 4), c), first / 2);
    cut += silk.ForArea(area, [&](SilkCutTarget& t) { return t.level != level && SilkCut_RectCut(t, area) != 0; });
  }
  return cut;
}

int32_t SilkCut_SMDLinMarkBox(DDMContext* ctx, bool clearFirst, int16_t level, const MinMaxRect& box, uint32_t mark) {
  return MarkLines(ctx, clearFirst, level, mark, [&](const PadLine& pad) {
    const Segment& s = pad.seg;
    // The rectangle is that of the bare ends, without the line width; for a horizontal or vertical
    // line its corners coincide in pairs.
    const FmtXY corners[4] = {{s[0], s[1]}, {s[2], s[1]}, {s[2], s[3]}, {s[0], s[3]}};
    return FigPointInBox(box.minx, box.miny, box.maxx, box.maxy, corners, 4) != 0;
  });
}

int32_t SilkCut_SMDPlnMarkBox(DDMContext* ctx, bool clearFirst, int16_t level, const MinMaxRect& box, uint32_t mark) {
  const int32_t seg[4] = {box.minx, box.miny, box.maxx, box.maxy};
  return MarkPlanes(ctx, clearFirst, level, mark, [&](const PadPlane& pad) {
    if (pad.round) return Overlaps(BoxOf(pad.corners.data(), 4), box);
    return SilkCut_AnyPointInBox(seg, pad.corners.data()) != 0;
  });
}

int32_t SilkCut_SMDLinMarkNear(DDMContext* ctx, bool clearFirst, int16_t level, const MinMaxRect& box, uint32_t mark) {
  return MarkLines(ctx, clearFirst, level, mark, [&](const PadLine& pad) {
    const Segment& s = pad.seg;
    const int32_t w = PadWidth(ctx, pad.placed);
    const FmtXY ends[2] = {{s[0], s[1]}, {s[2], s[3]}};
    return Overlaps(Grow(BoxOf(ends, 2), w), box);
  });
}

int32_t SilkCut_SMDPlnMarkNear(DDMContext* ctx, bool clearFirst, int16_t level, const MinMaxRect& box, uint32_t mark) {
  return MarkPlanes(ctx, clearFirst, level, mark, [&](const PadPlane& pad) {
    // Any three corners of a rectangle include two opposite ones, so for an upright pad three
    // already give its full box.
    return Overlaps(BoxOf(pad.corners.data(), pad.round ? 4 : 3), box);
  });
}

int32_t SilkCut_SMDLinFlags(DDMContext* ctx, uint32_t mark, int inUse, int highlight, int16_t level) {
  const uint32_t bits = Bits(inUse, highlight, kPdpInUse, kPdpHeld);
  int32_t n = 0;
  for (const PadLine& pad : PadLines(ctx, level)) {
    QNFigRec* stored = StoredLine(pad);
    if (!stored || !(stored->status & mark)) continue;
    // Both bits are replaced together, so a zero argument clears its bit. A record shared by
    // several parts gets the same value each time and is counted once per part.
    stored->status = (stored->status & ~(kPdpInUse | kPdpHeld)) | bits;
    ++n;
  }
  return n;
}

int32_t SilkCut_SMDPlnFlags(DDMContext* ctx, uint32_t mark, int inUse, int highlight, int16_t level) {
  const uint32_t bits = Bits(inUse, highlight, kPadPlaneInUse, kPadPlaneHighlight);
  int32_t n = 0;
  for (const PadPlane& pad : PadPlanes(ctx, level, mark)) {
    DataPH* page = PlanePage(pad.serial);
    page->status = (page->status & ~(kPadPlaneInUse | kPadPlaneHighlight)) | bits;
    ++n;
  }
  return n;
}

void SilkCut_SMDLinPaint(DDMContext* ctx, uint32_t mark) {
  // One cursor is enough because the marking listed its pads in this same walk order, and walking
  // all levels only adds pads in between. An entry that no pad matches any more holds the cursor,
  // and the entries after it are not repainted.
  size_t next = 0;
  for (const PadLine& pad : PadLines(ctx, 0)) {
    if (next == g_markedLines.size()) return;
    const QNFigRec* stored = StoredLine(pad);
    if (!stored || !(stored->status & mark) || pad.seg != g_markedLines[next]) continue;
    Repaint(ctx, pad);
    ++next;
  }
}

void SilkCut_SMDLinClear(uint32_t mark) {
  const ShapePages pages(kKindShapeLine);
  for (const Part& part : LiveParts())
    for (int16_t serial : pages.Of(part.shapeKey))
      if (DataPH* page = dam_GetDataInPage(kKindShapeLine, serial)) {
        auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
        // Every record of the page loses the mark, pad line or not. A shape used by several parts
        // is gone over again without effect, and g_markedLines is left as it is.
        for (int32_t i = 0, n = dam_Get_cnt_of_DataPH(page); i < n; ++i) recs[i].status &= ~mark;
      }
}

void SilkCut_SMDPlnClear(uint32_t mark) {
  const ShapePages pages(kKindShapePlane);
  for (const Part& part : LiveParts())
    for (int16_t serial : pages.Of(part.shapeKey)) {
      DataPH* page = PlanePage(serial);
      if (page && dam_Get_cnt_of_DataPH(page) > 0 &&
          static_cast<const PzbRec*>(DAM_GetPageData(page))[0].head.kind == kPzbOutlineHead)
        page->status &= ~mark;
    }
}

void SilkCut_SMDSortCorners(FmtXY corners[4]) {
  // Ties in x are settled by y, so an upright rectangle begins with its lowest corner and ends
  // with the opposite one: (10, 0), (0, 5), (0, 0), (10, 5) become (0, 0), (0, 5), (10, 0), (10,
  // 5).
  std::sort(corners, corners + 4, [](FmtXY a, FmtXY b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
}
