// The entity passes of the DXF output (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Lists the passes take from the core library (net groups, line and via
//     lists, outline lists, stroke lists) are owned by small holders, so they
//     are freed on every way out of a pass, also after a failed write. The
//     signal lines and vias are made once a run when the run keeps them
//     (DxfRunLists), for its files read the same unchanged design.
// (2) A plane whose outline conversion gives nothing cannot be drawn; it is
//     passed over and the pass goes on with the next plane or part.
// (3) Text strokes come from the stroke font's own walk (FNT_Text2Line): a
//     pen lift at the end of a glyph only lifts the pen, and a character the
//     font lacks is skipped without moving the pen.
#include "editor/exchange/dxf_out_passes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_dash.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/check_levels.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "editor/exchange/all_nets.h"
#include "editor/plot/gb_pass.h"

namespace {

constexpr int32_t kOwnLevelViaFrom = 1024;  // back-side pins from this via number keep the level

// A heap block from the core library, freed when the holder goes.
template <typename T>
struct Held {
  T* p = nullptr;
  explicit Held(T* block) : p(block) {}
  ~Held() { MemFree(nullptr, p, nullptr); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
};

// What the passes read of the tables, looked up once a pass.
struct Tables {
  explicit Tables(DDMContext* ctx)
      : levels(DDM_Open_LevelTable(ctx)), vias(DDM_Open_ViaTable(ctx)),
        layers(vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr), levelCount(levels ? drcLevelsInUse(levels) : 0) {}

  // The aperture of a via row on a level (-1 when the level has no via
  // layer, 0 for no row).
  int32_t ViaAperture(int32_t viaNo, int16_t level) const {
    const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
    return row ? TVT_Get_AptNo_Level(layers, row, level) : 0;
  }
  int16_t Swap(int16_t level) const { return levels ? TLV_GetSwapLevel(levels, level) : level; }

  DataPH* levels;
  void* vias;
  ViaLayerRec* layers;
  int32_t levelCount;
};

bool Chosen(const int16_t levels[8], int32_t level) {
  if (level == 0) return false;
  for (int i = 0; i < 8; ++i)
    if (levels[i] == level) return true;
  return false;
}

FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }
FmtXY Centre(const QNFigRec& r) { return {r.p.centre.x, r.p.centre.y}; }

// A line list's records written as lines (kind 1297) and arcs; failed
// writes are not looked at.
int WideList(DxfOutFile& f, const DDMLHead* list) {
  for (int32_t k = 0, n = DDM_GetDDMLDataNum(list); k < n; ++k) {
    const QNFigRec& q = DDML_Records(list)[k].fig;
    if (q.kind == kFigKindLine) DxfWriteWideLine(f, q);
    else DxfWriteWideArc(f, q);
  }
  return 1;
}

// The signal lines (vias) of every net as one list; null without nets.
DDMLHead* MakeSignals(DDMContext* ctx, bool vias) {
  const AllNets nets(ctx);
  if (!nets.nets()) return nullptr;
  return vias ? DDM_SigToDDMV(ctx, nets.nets()) : DDM_SigToDDML(ctx, nets.nets(), 0, 0);
}

// The run's list when the file has the run's lists, else one made for the
// pass and freed with 'own'.
const DDMLHead* Signals(DxfOutFile& f, DDMContext* ctx, bool vias, Held<DDMLHead>* own) {
  if (f.lists) return vias ? f.lists->Vias() : f.lists->Lines();
  own->p = MakeSignals(ctx, vias);
  return own->p;
}

// The tapers of a line, after the line.
void Tapers(DxfOutFile& f, DDMContext* ctx, const QNFigRec& r) {
  int32_t count = 0;
  void* page = drcLineTaperData(ctx, r, &count);
  for (int32_t t = 0; page && t < count; ++t) {
    const Held<DDMLHead> list(DDM_FigTaper2ddml(ctx, FigTaperPageRecord(page, t), nullptr));
    WideList(f, list.p);
  }
}

template <typename Rec>
const Rec* Records(DataPH* h, int32_t* n) {
  *n = FigPageRecordCount(h, sizeof(Rec));
  return static_cast<const Rec*>(DAM_GetPageData(h));
}

// A point of a part's shape as placed: mirrored in x, rotated, moved.
struct Placement {
  bool mirrored;
  int32_t angle;  // 1/1000 degree
  FmtXY origin;
  FmtXY operator()(FmtXY p) const {
    sym_mir_rot(mirrored ? 1u : 0u, angle, origin.x, origin.y, &p.x, &p.y);
    return p;
  }
};

// fn(from, to) for every stroke of a text record, in design coordinates of
// the page it lies on; false from fn stops the walk (false is returned).
template <typename Fn>
bool Strokes(DDMContext* ctx, const TextRec& t, Fn fn) {
  const int count = std::clamp<int>(t.count, 0, kTextMaxCodes);
  const Held<FntStrokeList> list(FNT_Text2Line(t.codes, t.width, t.height, TTL_GetWidthScale(ctx, t.textLineNo),
                                               count, t.x, t.y, t.flags, TTL_GetFontGap(ctx, t.textLineNo), 0, 0, 0));
  if (!list.p) return true;
  FmtXY at{};
  for (int32_t i = 0; i < list.p->count; ++i) {
    const SigPoint& pt = list.p->points[i];
    const FmtXY to{pt.x, pt.y};
    if (pt.kind == kSigPointLine && !fn(at, to)) return false;
    at = to;
  }
  return true;
}

// A plane page's outline; null when the heap refused.
OutlineList* Outline(int16_t level, const DataPH* page) { return PlaneToOutlineLines(nullptr, level, page); }

}  // namespace

int DxfWriteLand(DxfOutFile& f, DDMContext* ctx, int32_t apertureNo, FmtXY c) {
  DataPH* sizes = TSZ_Of(ctx);
  const TszTblRec* row = sizes && apertureNo > 0 ? TSZ_Get_TszTblRec(sizes, apertureNo) : nullptr;
  if (!row) return 1;
  const uint16_t code = TSZ_Get_ShpCode(row);
  if (code > 7) return 1;
  const FmtXY size = TSZ_Get_OutWidthXY(row);
  const int32_t hx = size.x / 2;
  const int32_t hy = size.y / 2 != 0 ? size.y / 2 : hx;
  if (code % 2 == 0) return DxfWriteCircle(f, c, hx);
  const FmtXY corners[4] = {{c.x - hx, c.y + hy}, {c.x + hx, c.y + hy}, {c.x + hx, c.y - hy}, {c.x - hx, c.y - hy}};
  for (int i = 0; i < 4; ++i)
    if (!DxfWriteSegment(f, corners[i], corners[(i + 1) % 4])) return 0;
  return 1;
}

DxfRunLists::~DxfRunLists() {
  MemFree(nullptr, lines_, nullptr);
  MemFree(nullptr, vias_, nullptr);
}

const DDMLHead* DxfRunLists::Lines() {
  if (!linesMade_) lines_ = MakeSignals(ctx_, false);
  linesMade_ = true;
  return lines_;
}

const DDMLHead* DxfRunLists::Vias() {
  if (!viasMade_) vias_ = MakeSignals(ctx_, true);
  viasMade_ = true;
  return vias_;
}

int DxfSignalLinesOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]) {
  Held<DDMLHead> own(nullptr);
  const DDMLHead* list = Signals(f, ctx, false, &own);
  if (!list) return 1;
  const Tables tables(ctx);
  const int32_t n = DDM_GetDDMLDataNum(list);
  for (int32_t level = 1; level <= tables.levelCount; ++level) {
    if (!Chosen(levels, level)) continue;
    for (int32_t i = 0; i < n; ++i) {
      const DDMLRec& e = DDML_Records(list)[i];
      if (e.level != level || FigIsDeleted(e.fig)) continue;
      if (FigIsArc(e.fig)) DxfWriteWideArc(f, e.fig);
      else DxfWriteWideLine(f, e.fig);
      Tapers(f, ctx, e.fig);
    }
  }
  return 1;
}

int DxfSignalViasOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]) {
  Held<DDMLHead> own(nullptr);
  const DDMLHead* list = Signals(f, ctx, true, &own);
  if (!list) return 1;
  const Tables tables(ctx);
  for (int32_t i = 0, n = DDM_GetDDMLDataNum(list); i < n; ++i) {
    const QNFigRec& v = DDML_Records(list)[i].fig;
    if (FigIsDeleted(v)) continue;
    for (int s = 0; s < 8; ++s) {
      if (levels[s] == 0) continue;
      const int32_t apt = tables.ViaAperture(v.tableNo, levels[s]);
      if (apt > 0 && !DxfWriteLand(f, ctx, apt, {v.p.pos.x, v.p.pos.y})) return 0;
    }
  }
  return 1;
}

int DxfWriteDashedLine(DxfOutFile& f, DDMContext* ctx, const QNFigRec& r) {
  const bool arc = FigIsArc(r);
  // The splitter walks counter-clockwise; a clockwise arc is walked from its end.
  const Held<DDMLHead> pieces(SplitLine(r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2, arc ? r.length : 0,
                                        arc ? r.p.centre.x : 0, arc ? r.p.centre.y : 0,
                                        r.kind == kFigKindArcCw ? 1 : 0, TLL_GetShapeDistance(ctx, r.tableNo, 0),
                                        TLL_GetShapeDistance(ctx, r.tableNo, 1),
                                        TLL_GetShapeDistance(ctx, r.tableNo, 2),
                                        ENV_GetLineLenMin(DDM_Open_EnvironTable(ctx))));
  const int32_t width = DxfLineWidth(ctx, r.tableNo);
  for (int32_t k = 0, n = DDM_GetDDMLDataNum(pieces.p); k < n; ++k) {
    const QNFigRec& q = DDML_Records(pieces.p)[k].fig;
    DxfWriteWideSegment(f, Start(q), End(q), width);
  }
  return 1;
}

int DxfFigureLinesOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]) {
  const Tables tables(ctx);
  for (int32_t level = 1; level <= tables.levelCount; ++level) {
    if (!Chosen(levels, level)) continue;
    for (DataPH* h : GbPagesByKey(kKindFigLines, 1, level)) {
      int32_t n = 0;
      const QNFigRec* recs = Records<QNFigRec>(h, &n);
      for (int32_t i = 0; i < n; ++i) {
        const QNFigRec& r = recs[i];
        if (FigIsDeleted(r)) continue;
        if ((TLL_GetLineType(ctx, r.tableNo) & 3) == 2) DxfWriteDashedLine(f, ctx, r);
        else if (FigIsArc(r)) DxfWriteWideArc(f, r);
        else DxfWriteWideLine(f, r);
        Tapers(f, ctx, r);
      }
    }
  }
  return 1;
}

int DxfPadsOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]) {
  const Tables tables(ctx);
  for (DataPH* h : GbPagesOfKind(kKindPartPins)) {
    int32_t n = 0;
    const SymPinRec* pins = Records<SymPinRec>(h, &n);
    for (int32_t i = 0; i < n; ++i) {
      const SymPinRec& pin = pins[i];
      if (pin.status & kPdpDeleted) continue;
      const bool back = (pin.status & kPdpMirrorX) && pin.tableNo < kOwnLevelViaFrom;
      for (int s = 0; s < 8; ++s) {
        const int16_t level = levels[s];
        if (level == 0) continue;
        int32_t apt = 0;
        if (back) {
          // The land of the level that takes this one's place on the back.
          for (int32_t d = 1; d <= tables.levelCount; ++d)
            if (tables.Swap(int16_t(d)) == level) apt = tables.ViaAperture(pin.tableNo, int16_t(d));
        } else {
          apt = tables.ViaAperture(pin.tableNo, level);
        }
        if (apt > 0 && !DxfWriteLand(f, ctx, apt, {pin.p.pos.x, pin.p.pos.y})) return 0;
      }
    }
  }
  for (DataPH* h : GbPagesOfKind(kKindFigVias)) {
    int32_t n = 0;
    const QNFigRec* vias = Records<QNFigRec>(h, &n);
    for (int32_t i = 0; i < n; ++i) {
      if (FigIsDeleted(vias[i])) continue;
      for (int s = 0; s < 8; ++s) {
        if (levels[s] == 0) continue;
        const int32_t apt = tables.ViaAperture(vias[i].tableNo, levels[s]);
        if (apt > 0 && !DxfWriteLand(f, ctx, apt, {vias[i].p.pos.x, vias[i].p.pos.y})) return 0;
      }
    }
  }
  return 1;
}

int DxfPartOutlineOut(DxfOutFile& f, OutlineList* list, bool mirrored, int32_t angle, FmtXY origin) {
  const Placement place{mirrored, angle, origin};
  for (int32_t i = 0; list && i < list->count; ++i) {
    const QNFigRec& r = OutlineRecords(list)[i];
    if (r.kind == kFigKindLine) {
      DxfWriteSegment(f, place(Start(r)), place(End(r)));
      continue;
    }
    // Mirroring turns the arc round: its ends change places to keep its way.
    FmtXY s = Start(r), e = End(r);
    if (mirrored) std::swap(s, e);
    DxfWriteArcAt(f, place(s), place(e), place(Centre(r)), r.length, r.kind == kFigKindArcCw);
  }
  return 1;
}

int DxfPartsOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]) {
  const Tables tables(ctx);
  const GbPagesByOwner linePages(kKindShapeLine), textPages(kKindShapeText), planePages(kKindShapePlane);
  for (const GbPart& part : GbLiveParts()) {
    const bool m = part.Mirrored();
    const Placement place{m, int32_t(part.placement) >> 8, {part.x, part.y}};
    auto level = [&](const DataPH* h) {
      const auto l = int16_t(dam_Get_key_of_DataPH(h, 1));
      return m ? tables.Swap(l) : l;
    };
    for (DataPH* h : linePages.Of(part.shapeKey)) {
      int32_t n = 0;
      const QNFigRec* recs = Records<QNFigRec>(h, &n);
      if (n == 0) break;
      if (!Chosen(levels, level(h))) continue;
      for (int32_t i = 0; i < n; ++i) {
        const QNFigRec& r = recs[i];
        if (FigIsDeleted(r)) continue;
        FmtXY s = place(Start(r)), e = place(End(r));
        int ok = 1;
        if (FigIsArc(r)) {
          const FmtXY c = place(Centre(r));
          const int32_t width = DxfLineWidth(ctx, r.tableNo);
          if (s.x == e.x && s.y == e.y) ok = DxfWriteCircle(f, c, r.length);
          else if (m) ok = DxfWriteWideArcAt(f, e, s, c, r.kind == kFigKindArcCw, width);
          else ok = DxfWriteWideArcAt(f, s, e, c, r.kind == kFigKindArcCw, width);
        } else {
          if (e.x < s.x) std::swap(s, e);
          ok = DxfWriteWideSegment(f, s, e, DxfLineWidth(ctx, r.tableNo));
        }
        if (!ok) return 0;
      }
    }
    for (DataPH* h : textPages.Of(part.shapeKey)) {
      if (!Chosen(levels, level(h))) continue;
      int32_t n = 0;
      const TextRec* texts = Records<TextRec>(h, &n);
      for (int32_t i = 0; i < n; ++i) {
        if (texts[i].status & kTextDeleted) continue;
        if (!Strokes(ctx, texts[i], [&](FmtXY a, FmtXY b) { return DxfWriteSegment(f, place(a), place(b)) != 0; }))
          return 0;
      }
    }
    for (DataPH* h : planePages.Of(part.shapeKey)) {
      if (h->status & kShapePlaneDeleted) continue;
      const int16_t l = level(h);
      if (!Chosen(levels, l)) continue;
      const Held<OutlineList> outline(Outline(l, h));
      if (outline.p && outline.p->count > 0) DxfPartOutlineOut(f, outline.p, m, place.angle, place.origin);
    }
  }
  return 1;
}

int DxfOutlineOut(DxfOutFile& f, OutlineList* list) {
  for (int32_t i = 0; list && i < list->count; ++i) {
    const QNFigRec& r = OutlineRecords(list)[i];
    if (r.kind == kFigKindLine) DxfWriteLine(f, r);
    else DxfWriteArc(f, r);
  }
  return 1;
}

int DxfPlanesOut(DxfOutFile& f, DDMContext*, const int16_t levels[8]) {
  for (DataPH* h : GbPagesOfKind(kKindPlanes)) {
    if (dam_Get_key_of_DataPH(h, 4) != 0 || (h->status & kPlanePageDeleted)) continue;
    const auto level = int16_t(dam_Get_key_of_DataPH(h, 1));
    if (!Chosen(levels, level)) continue;
    const Held<OutlineList> outline(Outline(level, h));
    if (outline.p && outline.p->count > 0) DxfOutlineOut(f, outline.p);
  }
  return 1;
}

int DxfTextsOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]) {
  for (DataPH* h : GbPagesOfKind(kKindTexts)) {
    if (!Chosen(levels, dam_Get_key_of_DataPH(h, 1))) continue;
    int32_t n = 0;
    const TextRec* texts = Records<TextRec>(h, &n);
    for (int32_t i = 0; i < n; ++i) {
      const TextRec& t = texts[i];
      if (t.status & kTextDeleted) continue;
      Strokes(ctx, t, [&](FmtXY a, FmtXY b) {
        QNFigRec stroke{};
        PDL_MakeNewQNLine(kFigKindLine, &stroke, t.textLineNo, -1, -1, -1, a.x, a.y, b.x, b.y);
        DxfWriteTextStroke(f, stroke);
        return true;
      });
    }
  }
  return 1;
}

int DxfWriteEntities(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]) {
  DxfBeginEntities(f);
  DxfSignalLinesOut(f, ctx, levels);
  DxfSignalViasOut(f, ctx, levels);
  DxfFigureLinesOut(f, ctx, levels);
  DxfPadsOut(f, ctx, levels);
  DxfPartsOut(f, ctx, levels);
  DxfPlanesOut(f, ctx, levels);
  DxfTextsOut(f, ctx, levels);
  DxfEndFile(f);
  return 1;
}
