// The rubber band of a whole part.
//
// NOTES ON THE DESIGN
// (1) Arcs are taken counterclockwise from their first point to their
//     second: a clockwise record (1313) has its ends exchanged first, and so
//     does a record of a part mirrored once (its image turns the other way),
//     so one relative arc step kind (434) draws every arc.
// (2) A pin gives at most one pad, and every pad of a band lies on the first
//     level that gave one; a second display slot on that same level would
//     draw the pad twice and XOR would wipe it out.
// (3) The list grows one step at a time: it is one heap block whose step
//     count is its head's.
#include "core/db/parts/part_rubber_build.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/geometry/square_hull.h"
#include "core/base/font/font.h"
#include "core/base/geometry/arc_chords.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/chi_strings.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_delete.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "core/tables/aperture_table_internal.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_numbers.h"
#include "platform/msgbox.h"

namespace {

constexpr char kCaption[] = "PdpMakeRubber";
constexpr int32_t kThinArcMax = 500000;  // 5 mm: a longer thin arc is drawn in chords
constexpr uint16_t kLevelHidden = 0x8000;
constexpr uint16_t kFillPageSkipped = 0x8000;
constexpr int32_t kThroughViaLimit = 1024;

RubberList* NewList() {
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(2), kCaption));
  if (list) list->colour = RUBBER_COLOUR_WHITE;
  return list;
}

// Appends one step; on a heap failure the list is freed and null returned.
RubberList* Step(RubberList* list, uint16_t kind, FmtXY p, int32_t radius = 0) {
  if (!list) return nullptr;
  const int32_t n = list->stepCount;
  if (n >= 2) {
    auto* grown = static_cast<RubberList*>(MemReAllocUnfilled(nullptr, list, RubberListBytes(n + 1), kCaption));
    if (!grown) {
      MemFree(nullptr, list, kCaption);
      return nullptr;
    }
    list = grown;
  }
  const RubberStep s{kind, 0, radius, p.x, p.y, 0};
  std::memcpy(reinterpret_cast<char*>(list + 1) + size_t(n) * sizeof(RubberStep), &s, sizeof s);
  list->stepCount = n + 1;
  return list;
}

RubberList* ArcStep(RubberList* list, FmtXY centre, int32_t radius, FmtXY to) {
  list = Step(list, RUBBER_REL_ARC_CCW, centre, radius);
  return Step(list, RUBBER_REL_LINE, to);
}

FmtXY Add(FmtXY p, double dx, double dy) {
  return FmtXY{static_cast<int32_t>(std::lround(p.x + dx)), static_cast<int32_t>(std::lround(p.y + dy))};
}

// The point at distance d from c in the direction of angle a (radians).
FmtXY Polar(FmtXY c, double a, double d) { return Add(c, d * std::cos(a), d * std::sin(a)); }

double AngleOf(FmtXY c, FmtXY p) { return std::atan2(double(p.y) - c.y, double(p.x) - c.x); }

RubberList* ThinArc(int16_t viewMode, FmtXY a, FmtXY b, FmtXY c, int32_t r, RubberList* list) {
  if (viewMode != 0) std::swap(a, b);
  const bool full = a.x == b.x && a.y == b.y;
  if (r <= kThinArcMax || full) {
    list = Step(list, RUBBER_REL_MOVE, a);
    return ArcStep(list, c, r, b);
  }
  // The same arc on the view either way: from a to b (mirrored: walked back
  // from b to a, as the ends were exchanged above).
  const FmtXY from = viewMode == 0 ? a : b, to = viewMode == 0 ? b : a;
  int n = 0;
  FmtXY* chords = ArcToPiece(kArcPieceCcwKind, c.x, c.y, from.x, from.y, to.x, to.y, r, 0, &n);
  if (!chords) {
    MemFree(nullptr, list, kCaption);
    return nullptr;
  }
  std::vector<FmtXY> pts(chords, chords + n);
  MemFree(nullptr, chords, "ArcToPiece");
  if (pts.empty() || pts.front().x != from.x || pts.front().y != from.y) pts.insert(pts.begin(), from);
  if (pts.back().x != to.x || pts.back().y != to.y) pts.push_back(to);
  if (viewMode != 0) std::reverse(pts.begin(), pts.end());
  list = Step(list, RUBBER_REL_MOVE, pts[0]);
  for (size_t i = 1; i < pts.size(); ++i) list = Step(list, RUBBER_REL_LINE, pts[i]);
  return list;
}


RubberList* WideLine(int16_t viewMode, int squareEnd, int32_t u, FmtXY a, FmtXY b, RubberList* list) {
  if (squareEnd) {
    const std::vector<FmtXY> hull = SquareEndHull(a, b, u);
    list = Step(list, RUBBER_REL_MOVE, hull[0]);
    for (size_t i = 1; i < hull.size(); ++i) list = Step(list, RUBBER_REL_LINE, hull[i]);
    return Step(list, RUBBER_REL_LINE, hull[0]);
  }
  const double dir = AngleOf(a, b);
  double plus = dir + M_PI / 2, minus = dir - M_PI / 2;
  if (viewMode == 1 || viewMode == 2) std::swap(plus, minus);
  const FmtXY aPlus = Polar(a, plus, u), aMinus = Polar(a, minus, u);
  const FmtXY bPlus = Polar(b, plus, u), bMinus = Polar(b, minus, u);
  list = Step(list, RUBBER_REL_MOVE, aPlus);
  list = ArcStep(list, a, u, aMinus);
  list = Step(list, RUBBER_REL_LINE, bMinus);
  list = ArcStep(list, b, u, bPlus);
  return Step(list, RUBBER_REL_LINE, aPlus);
}

RubberList* WideArc(int16_t viewMode, int32_t u, FmtXY a, FmtXY b, FmtXY c, int32_t r, RubberList* list) {
  if (viewMode != 0) std::swap(a, b);
  const double aa = AngleOf(c, a), ab = AngleOf(c, b);
  const FmtXY aIn = Polar(c, aa, r - u), aOut = Polar(c, aa, r + u);
  const FmtXY bIn = Polar(c, ab, r - u), bOut = Polar(c, ab, r + u);
  list = Step(list, RUBBER_REL_MOVE, aIn);
  list = ArcStep(list, a, u, aOut);    // the cap at the first end
  list = ArcStep(list, c, r + u, bOut);  // the outer arc
  list = ArcStep(list, b, u, bIn);    // the cap at the second end
  list = Step(list, RUBBER_REL_MOVE, aIn);
  return ArcStep(list, c, r - u, bIn);  // the inner arc
}

// The level shown in place of the level for a part mirrored once.
int16_t Shown(DataPH* levels, int16_t level, bool swapped) {
  return swapped && levels ? TLV_GetSwapLevel(levels, level) : level;
}

struct Build {
  DDMContext* ctx;
  int16_t viewMode;
  int32_t shapeNo;
  PlaceFlags flags;
  bool mirroredOnce;
  DataPH* levels;
  RubberList* list;
  int lastMode = 0;
  bool defViaWarned = false;

  FmtXY Place(int32_t x, int32_t y) const { return MrrAndRotAtGenten(x, y, flags); }

  template <typename Fn>
  void Pages(int kind, Fn fn) {
    for (DataPH* p = dam_NextPage(nullptr, kind, 4, shapeNo); p && list; p = dam_NextPage(p, kind, 4, shapeNo))
      if (dam_Get_cnt_of_DataPH(p) > 0) fn(p);
  }
  bool LevelShown(DataPH* page, int16_t* level) {
    *level = Shown(levels, static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)), mirroredOnce);
    return LevelIsDisplayed(ctx, *level);
  }
  // Each live record of the kind's pages (of shown levels only, when asked)
  // while the band lasts.
  template <typename Rec, typename Fn>
  void LiveRecords(int kind, bool shownLevelsOnly, Fn fn) {
    Pages(kind, [&](DataPH* page) {
      int16_t level = 0;
      if (shownLevelsOnly && !LevelShown(page, &level)) return;
      const auto* recs = static_cast<const Rec*>(DAM_GetPageData(page));
      for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(Rec)); i < n && list; ++i)
        if (!(recs[i].status & kFigDeleted)) fn(recs[i]);
    });
  }

  // One line or arc record; arcs are given counterclockwise (note 1).
  void Element(const QNFigRec& r, int thin, int mode, int squareEnd, int32_t width) {
    FmtXY a = Place(r.u.ends.x1, r.u.ends.y1), b = Place(r.u.ends.x2, r.u.ends.y2);
    if (r.kind == kFigKindLine) {
      list = RubberAddItem(viewMode, thin, r.kind, mode, squareEnd, width, a, b, {}, 0, list);
      return;
    }
    if ((r.kind == kFigKindArcCw) != mirroredOnce) std::swap(a, b);
    list = RubberAddItem(viewMode, thin, kFigKindArcCcw, mode, squareEnd, width, a, b,
                         Place(r.p.centre.x, r.p.centre.y), r.length, list);
  }

  void Lines() {
    void* lineTable = TLL_Of(ctx);
    LiveRecords<QNFigRec>(kKindShapeLine, true, [&](const QNFigRec& r) {
      if (r.kind != kFigKindLine && r.kind != kFigKindArcCw && r.kind != kFigKindArcCcw) return;
      const int mode = TLL_GetDispMode(ctx, r.tableNo);
      int32_t width = lineTable ? TLL_Get_ZLinWidth(ctx, lineTable, r.tableNo) : 0;
      if (mode == 1 || mode == 3) width = 0;
      lastMode = mode;
      Element(r, mode == 1, mode, lineTable ? TLL_GetTantenKeijyou(ctx, lineTable, r.tableNo) : 0, width);
    });
  }

  void Texts() {
    LiveRecords<TextRec>(kKindShapeText, true, [&](const TextRec& t) {
      const int count = std::clamp<int>(t.count, 0, kTextMaxCodes);
      RubberList* grown = FNT_TextRubber(list, t.codes, 0, t.height, TTL_GetWidthScale(ctx, t.textLineNo), count,
                                         t.x, t.y, t.flags, TTL_GetFontGap(ctx, t.textLineNo), flags, 0, 0);
      if (grown) list = grown;
    });
  }

  // The via code a pin's pads are drawn with: with defined vias in use, the
  // row its defined via gives (looked up on a copy: the shape keeps its
  // pin); none: a warning, once per band, and the pin's own code.
  int32_t PadCode(const QNFigRec& pin) {
    const int32_t code = pin.tableNo & 0xFFFF;
    const auto def = static_cast<int32_t>(static_cast<uint32_t>(pin.tableNo) >> 16);
    if (def < 1 || !ctx || !DDM_GetDefViaUse(ctx)) return code;
    QNFigRec probe = pin;
    probe.tableNo = code;
    if (DDM_dRC_SetViaNewViaNo(ctx, -1, &probe, def, 0, 0, 0, 0, 1) == 1) return probe.tableNo & 0xFFFF;
    if (!defViaWarned)
      plat::MessageBox(ctx->owner, QNT_LoadString(kIdsPartPinDefViaNoLand), QNT_LoadString(kIdsPartPinCaption),
                       plat::MB_OK | plat::MB_ICONEXCLAMATION);
    defViaWarned = true;
    return code;
  }

  void Pads() {
    void* vias = TVT_Of(ctx);
    if (!vias) return;
    const ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vias);
    int16_t padLevel = 0;  // note 2
    LiveRecords<QNFigRec>(kKindShapeVia, false, [&](const QNFigRec& pin) {
      const int32_t code = PadCode(pin);
      // The table may have grown by the defined via's row: look it up now.
      vias = TVT_Of(ctx);
      layers = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
      const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, code) : nullptr;
      for (int slot = 0; slot < kViaDispSlots && row; ++slot) {
        int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
        if (level <= 0) continue;
        if ((flags & 1) && code < kThroughViaLimit) level = Shown(levels, level, true);
        if ((padLevel && level != padLevel) || !LevelIsDisplayed(ctx, level)) continue;
        int32_t apt = 0;
        FmtXY half{};
        uint16_t shape = 0;
        if (!levels || !PadApertureSize(ctx, row, pin.status, FmtXY{pin.p.pos.x, pin.p.pos.y}, nullptr,
                                        TLV_Get_Layer(levels, level), TLV_GetLevCode_DatType(levels, level), layers,
                                        &apt, &half, &shape))
          continue;
        padLevel = level;
        list = RubberAddPad(viewMode, lastMode, 0, shape, Place(pin.p.pos.x, pin.p.pos.y), half.x, half.y, list);
        break;
      }
    });
  }

  void Thin(FmtXY a, FmtXY b) { list = RubberAddItem(viewMode, 1, kFigKindLine, 1, 0, 1000, a, b, {}, 0, list); }
  void ThinArcCcw(FmtXY a, FmtXY b, FmtXY c, int32_t r, bool clockwise) {
    if (clockwise != mirroredOnce) std::swap(a, b);
    list = RubberAddItem(viewMode, 1, kFigKindArcCcw, 1, 0, 1000, a, b, c, r, list);
  }

  void Contour(const PzbRec* recs, int32_t n, FmtXY origin) {
    auto at = [&](int32_t i) { return Place(recs[i].pt.x + origin.x, recs[i].pt.y + origin.y); };
    if (n == 3) {  // one arc: from the second point to the first about the third
      ThinArcCcw(at(1), at(0), at(2), recs[2].pt.length, recs[2].pt.kind == kPzbArcCw);
      return;
    }
    FmtXY prev = at(0);
    for (int32_t i = 0; i < n && list; ++i) {
      const PzbPoint& p = recs[i].pt;
      if (p.kind == kPzbStartPoint) {
        prev = at(i);
      } else if (p.kind == kPzbPoint) {
        Thin(prev, at(i));
        prev = at(i);
      } else if (PzbIsCentre(p.kind)) {
        const FmtXY next = i + 1 < n ? at(i + 1) : at(0);
        ThinArcCcw(prev, next, at(i), p.length, p.kind == kPzbArcCw);
        prev = next;
      }
    }
    if (n > 0 && recs[n - 1].pt.kind == kPzbPoint) Thin(prev, at(0));
  }

  void Fills() {
    int16_t fillLevel = 0;
    Pages(kKindShapePlane, [&](DataPH* page) {
      int16_t level = 0;
      if ((dam_Get_status_of_DataPH(page) & kFillPageSkipped) || !LevelShown(page, &level)) return;
      if (fillLevel && level != fillLevel) return;
      fillLevel = level;
      const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(page));
      const int32_t total = dam_Get_cnt_of_DataPH(page);
      for (int32_t i = 0; i < total && list;) {
        if (!PzbIsHead(recs[i].head.kind)) break;
        const int32_t n = std::clamp(recs[i].head.n, 0, total - i - 1);
        Contour(recs + i + 1, n, {recs[i].head.ox, recs[i].head.oy});
        i += n + 1;
      }
    });
  }
};

}  // namespace

RubberList* RubberAddItem(int16_t viewMode, int thin, int kind, int mode, int squareEnd, int32_t width, FmtXY p1,
                          FmtXY p2, FmtXY centre, int32_t radius, RubberList* list) {
  const bool arc = kind == kFigKindArcCw || kind == kFigKindArcCcw;
  if (!list || (kind != kFigKindLine && !arc)) return list;
  const int32_t u = width / 2;
  if (thin || mode == 1 || (!arc && u == 0)) {
    if (arc) return ThinArc(viewMode, p1, p2, centre, radius, list);
    list = Step(list, RUBBER_REL_MOVE, p1);
    return Step(list, RUBBER_REL_LINE, p2);
  }
  if (arc) return WideArc(viewMode, u, p1, p2, centre, radius, list);
  return WideLine(viewMode, squareEnd, u, p1, p2, list);
}

RubberList* RubberAddPad(int16_t viewMode, int mode, int oblongMode, uint16_t shape, FmtXY c, int32_t hx,
                         int32_t hy, RubberList* list) {
  if (!list || shape > 7 || (shape >= 4 && mode == 1)) return list;
  if (shape % 2 == 1) {
    const FmtXY corners[5] = {{c.x - hx, c.y + hy}, {c.x - hx, c.y - hy}, {c.x + hx, c.y - hy},
                              {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}};
    for (int k = 0; k < 5; ++k) list = Step(list, k ? RUBBER_REL_LINE : RUBBER_REL_MOVE, corners[k]);
    return list;
  }
  if (hx == hy) {
    const FmtXY corner{c.x - hx, c.y + hy};
    list = Step(list, RUBBER_REL_MOVE, corner);
    return ArcStep(list, c, hx, corner);
  }
  // An oblong: a round-ended line between its end circles' centres.
  const int32_t small = std::min(hx, hy);
  const FmtXY a = hx > hy ? FmtXY{c.x - (hx - small), c.y} : FmtXY{c.x, c.y - (hy - small)};
  const FmtXY b = hx > hy ? FmtXY{c.x + (hx - small), c.y} : FmtXY{c.x, c.y + (hy - small)};
  return RubberAddItem(viewMode, 0, kFigKindLine, oblongMode == 1 ? 2 : 3, 0, 2 * small, a, b, {}, 0, list);
}

int PadApertureSize(DDMContext* ctx, const QNViaTblRec* row, uint32_t padStatus, FmtXY pos, const MinMaxRect* clip,
                    int16_t layer, uint32_t dataType, const ViaLayerRec* layers, int32_t* apt, FmtXY* half,
                    uint16_t* shape) {
  if (!row || !layers || (padStatus & 0x80000000u) || (padStatus & 0x40000000u)) return 0;
  int32_t number = 0;
  for (int32_t i = 1; i < kViaLayerRows && !number; ++i)
    if (layers[i].layer == layer && (layers[i].levelCode & 0xF) == (dataType & 0xF))
      number = static_cast<int32_t>(TVT_Get_AptNo(row, i));
  DataPH* sizes = number > 0 ? TSZ_Of(ctx) : nullptr;
  const TszTblRec* ap = sizes ? TSZ_FindTszTblRec(sizes, number) : nullptr;
  if (!ap) return 0;
  FmtXY size = TSZ_Get_OutWidthXY(ap);
  if (size.x <= 0 && size.y <= 0) return 0;
  if (size.y < 1) size.y = size.x;
  const FmtXY h{size.x / 2, size.y / 2};
  if (clip && (pos.x < clip->minx - h.x || pos.x > clip->maxx + h.x || pos.y < clip->miny - h.y ||
               pos.y > clip->maxy + h.y))
    return 0;
  if (apt) *apt = number;
  if (half) *half = h;
  if (shape) *shape = TSZ_Get_ShpCode(ap);
  return 1;
}

bool LevelIsDisplayed(DDMContext* ctx, int16_t level) {
  DataPH* levels = TLV_Of(ctx);
  return levels && !(TLV_Get_DispSts(levels, level) & kLevelHidden);
}

RubberList* PDP_MakeShapeRubber(DDMContext* ctx, int16_t viewMode, int32_t shapeNo, PlaceFlags flags,
                                int32_t* steps) {
  if (steps) *steps = 0;
  Build b{ctx, viewMode, shapeNo, flags, ((flags & 1) != 0) != ((flags & 2) != 0),
          TLV_Of(ctx), NewList()};
  if (!b.list) return nullptr;
  if (shapeNo >= 0) {
    b.Lines();
    b.Texts();
    b.Pads();
    b.Fills();
  }
  if (steps && b.list) *steps = b.list->stepCount;
  return b.list;
}

namespace {

bool AnyPartUses(int32_t shapeKey) {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (static_cast<const SymbolRec*>(DAM_GetPageData(p))->shapeKey == shapeKey)
      return true;
  return false;
}

// The loading shape of the name, when no placed part uses it.
void DropLoadingShape(DDMContext* ctx) {
  int32_t key = -1;
  DataPH* shape = PDP_SameShapeUseCheck(kPdpRubberShapeName, &key);
  if (shape && !AnyPartUses(key)) ChiShapeDelete(ctx, shape);
}

}  // namespace

RubberList* PdpMakeRubber(DDMContext* ctx, int16_t viewMode, const char* folder, const char* symbol,
                          PlaceFlags flags) {
  // A left-over shape of the loading name would be shown in place of the file.
  DropLoadingShape(ctx);
  int32_t key = -1;
  if (!ChiShapeLoadAs(ctx, folder, symbol, kPdpRubberShapeName, 1, nullptr) ||
      !PDP_SameShapeUseCheck(kPdpRubberShapeName, &key))
    return NewList();  // the loader has said why: an empty band
  RubberList* list = PDP_MakeShapeRubber(ctx, viewMode, key, flags, nullptr);
  DropLoadingShape(ctx);
  return list;
}
