// Rubber bands of the figure commands.
//
// Each builder measures its list before taking it: the pad of a via decides
// how many steps it needs (3 for a round or oblong pad, 5 for a square one,
// none for a shape above 7), so the corner move walks its elements once to
// count and once to write (RubberStepWriter). Oblong pads keep their three
// steps empty: the format reserves them and the painter skips kind 0.
//
// Pads of the carried via: the first of the via display slots 0-2 whose
// level gives the via's row an aperture; an unset slot 1 or 2 ends the
// search without a pad. With slot 0 unset the drill hole stands in for the
// pad, provided the row has an aperture on some via layer. The corner move
// takes the first of slots 0-5 with an aperture and no hole.
#include "editor/figure/fig_rubber.h"

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_steps.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/editops/fig_taper_corners.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_corner_edit.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_via_search.h"

namespace {

// A pad's outer size and shape code; w below 1 is no pad.
struct Pad {
  int32_t w = 0, h = 0;
  uint16_t shape = 0;
};

// The aperture number the row has on the level (below 1: none).
int32_t AptOnLevel(void* vias, const QNViaTblRec* row, int16_t level) {
  return TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias), row, level);
}

// The aperture as a pad; none without its row.
Pad PadOf(DDMContext* ctx, int32_t apt) {
  DataPH* sizes = DDM_Open_APSizeTable(ctx);
  const TszTblRec* r = apt >= 1 && sizes ? TSZ_Get_TszTblRec(sizes, apt) : nullptr;
  if (!r) return {};
  const FmtXY wh = TSZ_Get_OutWidthXY(r);
  return {wh.x, wh.y, TSZ_Get_ShpCode(r)};
}

bool HasAnyAperture(const QNViaTblRec* row) {
  for (int32_t i = 1; i < kViaLayerRows; ++i)
    if (TVT_Get_AptNo(row, i) >= 1) return true;
  return false;
}

// The drill hole of the via as a pad: its size and its shape (bits 8-11 of
// the hole's type word, read as a pad shape); none for a deleted via or
// without a hole. The carried via is the one the edit has taken, so its
// taken mark does not hide the hole.
Pad HoleOfVia(DDMContext* ctx, const QNFigRec& via) {
  FmtXY size{};
  int32_t shape = 0;
  if (!PdvDrillSize(ctx, via.tableNo, via.status & ~kFigInUse, &size, &shape)) return {};
  return {size.x, size.y, static_cast<uint16_t>(shape)};
}

// The pad a carried via shows (see the head of the file).
Pad CarriedPad(DDMContext* ctx, const QNFigRec& via) {
  void* vias = DDM_Open_ViaTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, via.tableNo) : nullptr;
  if (!row) return {};
  if (TVT_Get_QNVia_DspLevel(vias, 0) < 1) return HasAnyAperture(row) ? HoleOfVia(ctx, via) : Pad{};
  for (int32_t slot = 0; slot < 3; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (level < 1) return {};
    if (const int32_t apt = AptOnLevel(vias, row, level); apt >= 1) return PadOf(ctx, apt);
  }
  return {};
}

// The pad of a via at a moved corner: the first display slot whose level
// gives it an aperture.
Pad CornerPad(DDMContext* ctx, const QNFigRec& via) {
  void* vias = DDM_Open_ViaTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, via.tableNo) : nullptr;
  for (int32_t slot = 0; row && slot < kViaDispSlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (const int32_t apt = level >= 1 ? AptOnLevel(vias, row, level) : 0; apt >= 1) return PadOf(ctx, apt);
  }
  return {};
}

// The pad's outline about (cx, cy) relative to the cursor: a circle for an
// even shape without height, a rectangle for an odd shape (square without
// height), three empty steps for an oblong pad, nothing above shape 7.
void PadOutline(RubberStepWriter& out, const Pad& pad, int32_t cx, int32_t cy) {
  if (pad.w < 1 || pad.shape > 7) return;
  const int32_t w2 = pad.w / 2;
  if (pad.shape % 2 == 0) {
    if (pad.h > 0) return out.Empty(3);
    out.Put(RUBBER_REL_MOVE, 0, cx + w2, cy);
    out.Put(RUBBER_REL_ARC_CCW, w2, cx, cy);
    out.Put(RUBBER_REL_LINE, 0, cx + w2, cy);
    return;
  }
  const int32_t h2 = (pad.h < 1 ? pad.w : pad.h) / 2;
  out.Put(RUBBER_REL_MOVE, 0, cx - w2, cy - h2);
  out.Put(RUBBER_REL_LINE, 0, cx + w2, cy - h2);
  out.Put(RUBBER_REL_LINE, 0, cx + w2, cy + h2);
  out.Put(RUBBER_REL_LINE, 0, cx - w2, cy + h2);
  out.Put(RUBBER_REL_LINE, 0, cx - w2, cy - h2);
}

// Half the drawn width of a line at a moved corner; 0 draws it thin.
int32_t WideHalf(DDMContext* ctx, int wide, double clearance, const QNFigRec& line) {
  void* lines = wide ? DDM_Open_LineLineTable(ctx) : nullptr;
  if (!lines) return 0;
  return TLL_Get_ZLinWidth(ctx, lines, line.tableNo) / 2 + dtol(clearance * kUnitsPerMm);
}

// The steps of the elements at the corner; false when a line does not end
// on it.
bool CornerSteps(RubberStepWriter& out, DDMContext* ctx, int wide, double clearance, FmtXY c, int32_t count,
                 QNFigRec* const* recs) {
  for (int32_t i = 0; i < count; ++i) {
    if (!recs[i]) continue;
    const QNFigRec& r = *recs[i];
    if (r.kind == kFigKindVia) {
      PadOutline(out, CornerPad(ctx, r), r.p.pos.x - c.x, r.p.pos.y - c.y);
      continue;
    }
    if (!FigKindIsLineOrArc(r.kind)) continue;
    const auto& e = r.u.ends;
    FmtXY stays{};
    if (e.x1 == c.x && e.y1 == c.y) stays = {e.x2, e.y2};
    else if (e.x2 == c.x && e.y2 == c.y) stays = {e.x1, e.y1};
    else return false;
    const int32_t a = WideHalf(ctx, wide, clearance, r);
    if (a >= 1) {
      out.Put(RUBBER_WIDE_START, a, stays.x, stays.y);
      out.Put(RUBBER_REL_WIDE_LINE, a, 0, 0);
    } else {
      out.Put(RUBBER_MOVE, 0, stays.x, stays.y);
      out.Put(RUBBER_REL_LINE, 0, 0, 0);
    }
  }
  return true;
}

void Segment(const QNFigRec& r, int32_t seg[4]) {
  seg[0] = r.u.ends.x1, seg[1] = r.u.ends.y1, seg[2] = r.u.ends.x2, seg[3] = r.u.ends.y2;
}

int32_t LineLenMin() { return ENV_GetLineLenMin(ENV_Of(DDM_SessionContext())); }

bool ShortOf(FmtXY a, FmtXY b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y) < LineLenMin(); }

}  // namespace

RubberList* PdlMakePlaceRubber(RubberList* list, int32_t x, int32_t y) {
  if (!list) list = RubberListNew(2, "PdlMakePlaceRubber");
  if (!list) return nullptr;
  *list = RubberList{RUBBER_COLOUR_WHITE, 0, 0, 0, 0};
  RubberStepWriter out{list};
  out.Put(RUBBER_MOVE, 0, x, y);
  out.Put(RUBBER_REL_LINE, 0, 0, 0);
  list->stepCount = out.n;
  return list;
}

RubberList* PdlMakeMakeUpRubber(RubberList* list, int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
  if (!list) list = RubberListNew(3, "PdlMakeMakeUpRubber");
  if (!list) return nullptr;
  *list = RubberList{RUBBER_COLOUR_WHITE, 0, 0, 0, 0};
  RubberStepWriter out{list};
  out.Put(RUBBER_MOVE, 0, sx, sy);
  out.Put(RUBBER_REL_LINE, 0, 0, 0);
  out.Put(RUBBER_LINE, 0, ex, ey);
  list->stepCount = out.n;
  return list;
}

RubberList* PdlMakeRadiusArcRubber(int32_t r) {
  RubberList* list = RubberListNew(3, "PdlMakeRadiusArcRubber");
  if (!list) return nullptr;
  RubberStepWriter out{list};
  out.Put(RUBBER_REL_MOVE, 0, r, 0);
  out.Put(RUBBER_REL_ARC_CCW, r, 0, 0);
  out.Put(RUBBER_REL_LINE, 0, r, 0);
  return list;
}

RubberList* PdlMakeRubber(DDMContext* ctx, const QNFigRec& rec, int32_t px, int32_t py) {
  constexpr char kCaption[] = "PdlMakeRubber";
  const auto& e = rec.u.ends;
  if (rec.kind == kFigKindLine) {
    RubberList* list = RubberListNew(2, kCaption);
    if (!list) return nullptr;
    RubberStepWriter out{list};
    out.Put(RUBBER_REL_MOVE, 0, e.x1 - px, e.y1 - py);
    out.Put(RUBBER_REL_LINE, 0, e.x2 - px, e.y2 - py);
    return list;
  }
  if (rec.kind == kFigKindArcCw || rec.kind == kFigKindArcCcw) {
    RubberList* list = RubberListNew(3, kCaption);
    if (!list) return nullptr;
    RubberStepWriter out{list};
    out.Put(RUBBER_REL_MOVE, 0, e.x1 - px, e.y1 - py);
    out.Put(rec.kind == kFigKindArcCw ? RUBBER_REL_ARC_CW : RUBBER_REL_ARC_CCW, rec.length, rec.p.centre.x - px,
            rec.p.centre.y - py);
    out.Put(RUBBER_REL_LINE, 0, e.x2 - px, e.y2 - py);
    return list;
  }
  if (rec.kind != kFigKindVia) return nullptr;
  const Pad pad = CarriedPad(ctx, rec);
  if (pad.w < 1) return nullptr;
  RubberStepWriter count;
  PadOutline(count, pad, 0, 0);
  RubberList* list = RubberListNew(count.n, kCaption);
  if (!list) return nullptr;
  RubberStepWriter out{list};
  PadOutline(out, pad, 0, 0);
  return list;
}

RubberList* PdlMakeCMoveRubber(DDMContext* ctx, RubberList* old, int wide, double clearance, int32_t x, int32_t y,
                               int32_t count, QNFigRec* const* recs) {
  constexpr char kCaption[] = "PdlMakeCMoveRubber";
  if (count < 1 || !recs) return nullptr;
  // The old list goes once there are elements, whether or not they make one.
  RubberStepWriter measure;
  const bool fits = CornerSteps(measure, ctx, wide, clearance, {x, y}, count, recs);
  if (old) RubberListFree(nullptr, old, kCaption);
  if (!fits) return nullptr;
  RubberList* list = RubberListNew(measure.n, kCaption);
  if (!list) return nullptr;
  RubberStepWriter out{list};
  CornerSteps(out, ctx, wide, clearance, {x, y}, count, recs);
  if (wide) RubberDropRepeatedEndCircles(list);
  return list;
}

RubberList* PztMakeCAddRubber(int32_t x, int32_t y, QNFigRec* const recs[2], int32_t* length) {
  if (!recs || !recs[0] || !recs[1]) return nullptr;
  int32_t seg1[4], seg2[4];
  Segment(*recs[0], seg1);
  Segment(*recs[1], seg2);
  FmtXY far[2];
  if (!DropCorner(x, y, seg1, seg2, far)) return nullptr;
  const int32_t joined = Distance_Pnt_to_Pnt(far[0].x, far[0].y, far[1].x, far[1].y);
  if (length) *length = joined;
  if (joined < LineLenMin()) return nullptr;
  RubberList* list = RubberListNew(2, "PztMakeCAddRubber");
  if (!list) return nullptr;
  RubberStepWriter out{list};
  out.Put(RUBBER_MOVE, 0, far[0].x, far[0].y);
  out.Put(RUBBER_LINE, 0, far[1].x, far[1].y);
  return list;
}

RubberList* PztChamferRubber(DDMContext* ctx, int32_t x, int32_t y, QNFigRec* const recs[2]) {
  DataPH* settings = PDL_Get_PdlClass();
  if (!settings || !recs || !recs[0] || !recs[1]) return nullptr;
  const int32_t d = PdlGetChamferLen(settings);
  int32_t seg1[4], seg2[4];
  Segment(*recs[0], seg1);
  Segment(*recs[1], seg2);
  FmtXY p[4];
  if (!ChamferCorner(x, y, d, seg1, seg2, p) || PdlStraightOn({x, y}, p[0], p[3])) return nullptr;
  if (ShortOf(p[0], p[1]) || ShortOf(p[1], p[2]) || ShortOf(p[2], p[3])) return nullptr;
  if (!DDM_PDL_CEdit_TaperUpdateCheck(ctx, recs[0], p[0].x, p[0].y, p[1].x, p[1].y) ||
      !DDM_PDL_CEdit_TaperUpdateCheck(ctx, recs[1], p[3].x, p[3].y, p[2].x, p[2].y))
    return nullptr;
  RubberList* list = RubberListNew(4, "PztChamferRubber");
  if (!list) return nullptr;
  RubberStepWriter out{list};
  out.Put(RUBBER_MOVE, 0, p[0].x, p[0].y);
  for (int i = 1; i < 4; ++i) out.Put(RUBBER_LINE, 0, p[i].x, p[i].y);
  return list;
}
