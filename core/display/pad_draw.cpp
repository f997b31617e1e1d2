// Pads, holes and thermal marks.
#include "core/base/geometry/geometry_types.h"
#include "core/display/pad_draw.h"

#include <cmath>
#include <utility>

#include "core/db/figures/figure_record.h"
#include "core/base/geometry/coordinates.h"
#include "core/display/line_draw.h"
#include "core/nets/sig_status.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"

namespace {

// Works out the half sizes and shapes of pads, holes and thermal marks from the via, aperture and
// hole tables, and draws them. The lookups return 0 when there is nothing to draw and fill the
// PadSize only along with a 1, so callers must test the result before using it. Figure and signal
// variants share one lookup and differ in the status test they feed it. The drawing routines take
// such half sizes around a centre and return 1 even when they draw nothing. Shapes 4 to 7 are
// thermal: depending on the thermal mode they are drawn as pads or as open marks.
constexpr int kViaLayerFirst = 1, kViaLayerLast = 128;

// Half sizes of a width and height: a height below 1 takes the width.
bool Halves(FmtXY size, int32_t* hw, int32_t* hh) {
  // Fails only when both sides are 0 or less. A size of 41 by 0 gives halves of 20 and 20, as the
  // division truncates.
  if (size.x <= 0 && size.y <= 0) return false;
  *hw = size.x / 2;
  *hh = (size.y < 1 ? size.x : size.y) / 2;
  return true;
}

TszTblRec* Aperture(DDMContext* ctx, int32_t k) {
  DataPH* t = DDM_Open_APSizeTable(ctx);
  return t && k > 0 ? TSZ_Get_TszTblRec(t, k) : nullptr;
}

// Only the low four bits of dataType count: 0x23 matches a level code of 3. An absent row matches
// nothing.
bool LayerMatches(ViaLayerRec* r, int16_t layer, uint32_t dataType) {
  return r && TVT_GetViaLayerLayerNo(r) == layer && TVT_GetViaLayerDatLevCode(r) == (dataType & 0xF);
}

int PadLookup(DDMContext* ctx, bool shown, int32_t viaRow, int32_t x, int32_t y, const DspRect* clip, int16_t layer,
              uint32_t dataType, ViaLayerRec* rows, PadSize* out) {
  if (!shown) return 0;
  QNViaTblRec* via = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), viaRow);
  if (!via) return 0;
  int32_t apt = 0;
  // Stops at the first matching row with an aperture above 0. A matching row whose aperture is 0
  // does not end the search, so a later match can still supply one.
  for (int i = kViaLayerFirst; i <= kViaLayerLast && apt <= 0; ++i)
    if (LayerMatches(TVT_GetViaLayerRec(rows, i), layer, dataType)) apt = TVT_Get_AptNo(via, i);
  TszTblRec* a = apt > 0 ? Aperture(ctx, apt) : nullptr;
  // Built apart and copied to out at the very end, so a failed lookup leaves the caller's values
  // as they were.
  PadSize p{};
  if (!a || !Halves(TSZ_Get_OutWidthXY(a), &p.halfWidth, &p.halfHeight)) return 0;
  if (DDM_PadOutsideClip(clip, x, y, p.halfWidth, p.halfHeight)) return 0;
  p.aperture = apt;
  p.shape = TSZ_Get_ShpCode(a);
  *out = p;
  return 1;
}

int ThermalLookup(DDMContext* ctx, bool shown, int32_t viaRow, int32_t x, int32_t y, const DspRect* clip,
                  int32_t viaLayerRow, PadSize* out) {
  if (!shown) return 0;
  QNViaTblRec* via = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), viaRow);
  // The row is given by the caller, so unlike PadLookup there is no search by layer.
  const int32_t apt = via ? TVT_Get_AptNo(via, viaLayerRow) : 0;
  TszTblRec* a = apt > 0 ? Aperture(ctx, apt) : nullptr;
  // Only apertures of classification 2 carry the inner size a thermal needs; others yield no mark.
  if (!a || TSZ_Get_Classification(a) != 2) return 0;
  PadSize p{};
  if (!Halves(TSZ_Get_OutWidthXY(a), &p.halfWidth, &p.halfHeight)) return 0;
  const FmtXY inner = TSZ_Get_InsideWidthXY(a);
  p.innerHalfWidth = inner.x / 2;
  p.innerHalfHeight = inner.y / 2;
  if (DDM_PadOutsideClip(clip, x, y, p.halfWidth, p.halfHeight)) return 0;
  p.aperture = apt;
  p.shape = TSZ_Get_ShpCode(a);
  *out = p;
  return 1;
}

void Line(DisplaySC* sc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DSP_MoveToEx(sc, x1, y1, nullptr);
  DSP_LineTo(sc, x2, y2);
}

void Corner(DisplaySC* sc, FmtXY a, FmtXY b, FmtXY c) {
  DSP_MoveToEx(sc, a.x, a.y, nullptr);
  DSP_LineTo(sc, b.x, b.y);
  DSP_LineTo(sc, c.x, c.y);
}

}  // namespace

// A pad that just touches counts as inside: with clip x1 = 100 and hw = 20, x = 80 is kept and 79
// is outside. The 64-bit sums cannot overflow, and a null clip turns the test off.
bool DDM_PadOutsideClip(const DspRect* clip, int32_t x, int32_t y, int32_t hw, int32_t hh) {
  if (!clip) return false;
  return int64_t{x} < int64_t{clip->x1} - hw || int64_t{x} > int64_t{clip->x2} + hw ||
         int64_t{y} < int64_t{clip->y2} - hh || int64_t{y} > int64_t{clip->y1} + hh;
}

// The same rule as the status test in LineDispVisible; a change to one has to be made in the
// other.
bool DDM_FigureShown(uint32_t status) {
  return !(status & (kFigDeleted | kFigInUse)) || (status & kFigHeldByOther);
}

bool DDM_SignalShown(uint32_t status) {
  return !(status & (kSigStsDeleted | kSigStsHidden)) || (status & kSigStsHeld);
}

int ViaDispCheckPoint(DDMContext* ctx, int32_t viaRow, int32_t x, int32_t y, uint32_t status, const DspRect* clip,
                      int16_t layer, uint32_t dataType, ViaLayerRec* rows, PadSize* out) {
  return PadLookup(ctx, DDM_FigureShown(status), viaRow, x, y, clip, layer, dataType, rows, out);
}

int DDM_GetViaPadHalfSize(DDMContext* ctx, int32_t viaRow, int32_t x, int32_t y, uint32_t status,
                          const DspRect* clip, int16_t layer, uint32_t dataType, ViaLayerRec* rows, PadSize* out) {
  return PadLookup(ctx, DDM_SignalShown(status), viaRow, x, y, clip, layer, dataType, rows, out);
}

int DDM_GetViaHoleHalfSize(DDMContext* ctx, int32_t viaRow, uint32_t status, int16_t layer, uint32_t dataType,
                           ViaLayerRec* rows, PadSize* out) {
  if (!DDM_FigureShown(status)) return 0;
  QNViaTblRec* via = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), viaRow);
  const int32_t drill = via ? TVT_Get_DrlNo(via) : 0;
  if (drill <= 0) return 0;
  bool found = false;
  for (int i = kViaLayerFirst; i <= kViaLayerLast && !found; ++i)
    found = LayerMatches(TVT_GetViaLayerRec(rows, i), layer, dataType);
  HoleTblRec* hole = found ? THL_Get_HoleTblRec(ctx, drill) : nullptr;
  if (!hole) return 0;
  const int from = THL_GetFromLayer(ctx, hole), to = THL_GetToLayer(ctx, hole);
  // The layer range applies only if at least one bound is set. A hole from 1 to 4 is left out on
  // layer 6, while one with both bounds 0 appears on every matching layer.
  if ((from >= 1 || to >= 1) && (layer < from || layer > to)) return 0;
  PadSize p{};
  if (!Halves(THL_GetHoleSize(ctx, hole), &p.halfWidth, &p.halfHeight)) return 0;
  // The shape sits in bits 8 to 11 of the hole type: 0x0300 gives 3.
  p.shape = static_cast<int32_t>((THL_GetHoleType(ctx, hole) >> 8) & 0xF);
  *out = p;
  return 1;
}

int DDM_GetFigViaThermalHalfSize(DDMContext* ctx, int32_t viaRow, int32_t x, int32_t y, uint32_t status,
                                 const DspRect* clip, int32_t viaLayerRow, PadSize* out) {
  return ThermalLookup(ctx, DDM_FigureShown(status), viaRow, x, y, clip, viaLayerRow, out);
}

int DDM_GetViaThermalHalfSize(DDMContext* ctx, int32_t viaRow, int32_t x, int32_t y, uint32_t status,
                              const DspRect* clip, int32_t viaLayerRow, PadSize* out) {
  return ThermalLookup(ctx, DDM_SignalShown(status), viaRow, x, y, clip, viaLayerRow, out);
}

int DDM_DrawPadShape(DDMContext* ctx, DisplaySC* sc, int mode, int thermalMode, int shape, int32_t x, int32_t y,
                     int32_t hw, int32_t hh) {
  if (shape < 0 || shape > 7) return 1;
  // In thermal mode 1 these shapes are left to DDM_DrawThermalMark.
  if (shape >= 4 && thermalMode == 1) return 1;
  if (shape % 2 == 1) {
    DSP_Rectangle(sc, x - hw, y + hh, x + hw, y - hh);
    return 1;
  }
  if (hw == hh) {
    // Very small circles in the other modes are drawn as a full arc whose start and end are both
    // (x + hw, y).
    if (DSP_LWtoDWz(sc, hw, hw).x > 2 || mode == 2 || mode == 3)
      DSP_Ellipse(sc, x - hw, y + hh, x + hw, y - hh);
    else
      DDM_DrawOneLine(ctx, sc, 1, kDrawArcCcw, mode, 0, mode == 1 ? 0 : hw, x + hw, y, x + hw, y, x, y, hw);
    return 1;
  }
  // An elongated pad is a thick line as wide as its shorter side, its ends drawn in by half that
  // width. With hw = 50 and hh = 20 it runs from x - 30 to x + 30 at width 40, and round ends
  // bring it to the full 100.
  const int lineMode = mode == 1 ? 2 : 3;
  if (hw > hh)
    DDM_DrawOneLine(ctx, sc, 0, kDrawLine, lineMode, 0, 2 * hh, x + hh - hw, y, x + hw - hh, y, 0, 0, 0);
  else
    DDM_DrawOneLine(ctx, sc, 0, kDrawLine, lineMode, 0, 2 * hw, x, y + hh - hw, x, y + hw - hh, 0, 0, 0);
  return 1;
}

int DDM_DrawThermalMark(DDMContext*, DisplaySC* sc, int thermalMode, int shape, int32_t x, int32_t y, int32_t d,
                        int32_t e, int32_t f) {
  if (shape < 4 || shape > 7) return 1;
  if (thermalMode == 0) {
    // Shapes 4 and 5 get an upright cross, 6 and 7 a diagonal one.
    if (shape <= 5) {
      Line(sc, x - d, y, x + d, y);
      Line(sc, x, y - e, x, y + e);
    } else {
      Line(sc, x - d, y - e, x + d, y + e);
      Line(sc, x - d, y + e, x + d, y - e);
    }
    return 1;
  }
  if (thermalMode != 1 || f <= 0) return 1;
  // g lies midway between the outer half size d and the inner f, and t is the difference: d = 50
  // and f = 30 give g = 40 and t = 20.
  const int32_t g = (d + f) / 2, t = d - f;
  if (shape == 4 || shape == 6) {
    // Four arcs of 50 degrees leave gaps of 40. Starting at 20, the first gap runs from 70 to 110
    // and is centred on the axis; starting at 65, it runs from 115 to 155 and is centred on the
    // diagonal.
    const int first = shape == 4 ? 20 : 65;
    const bool mirrored = sc->viewMode != 0;
    for (int k = 0; k < 4; ++k) {
      const double a0 = (first + 90 * k) * kGeoPi / 180.0, a1 = a0 + 50 * kGeoPi / 180.0;
      FmtXY s{x + dtol(g * std::cos(a0)), y + dtol(g * std::sin(a0))};
      FmtXY en{x + dtol(g * std::cos(a1)), y + dtol(g * std::sin(a1))};
      // A mirrored view reverses the drawing direction, so without the exchange the complementary
      // arc would appear.
      if (mirrored) std::swap(s, en);
      // ArcTo joins the current position to the arc's start with a line, so the position is put
      // there first.
      DSP_MoveToEx(sc, s.x, s.y, nullptr);
      DSP_ArcTo(sc, x - g, y + g, x + g, y - g, s.x, s.y, en.x, en.y);
    }
    return 1;
  }
  if (shape == 5) {
    // Each leg runs from t to g, so nothing is left to draw once t reaches g: d = 50 and f = 10
    // give g = 30 and t = 40.
    if (t >= g) return 1;
    Corner(sc, {x + g, y + t}, {x + g, y + g}, {x + t, y + g});
    Corner(sc, {x - t, y + g}, {x - g, y + g}, {x - g, y + t});
    Corner(sc, {x - g, y - t}, {x - g, y - g}, {x - t, y - g});
    Corner(sc, {x + t, y - g}, {x + g, y - g}, {x + g, y - t});
    return 1;
  }
  // Half the length of each side piece, leaving the corners open: g = 40 and t = 20 give sides
  // from -20 to 20 about the centre.
  const int32_t s = g - t;  // shape 7
  if (s < 1) return 1;
  Line(sc, x + g, y - s, x + g, y + s);
  Line(sc, x - g, y - s, x - g, y + s);
  Line(sc, x - s, y + g, x + s, y + g);
  Line(sc, x - s, y - g, x + s, y - g);
  return 1;
}
