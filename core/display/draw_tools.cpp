// The drawing tools.
//
// NOTES ON THE DESIGN
// (1) The draw state owns what a tool creates: the pen and brush selected
//     into the context (their predecessors kept in savedPen/savedBrush) and
//     the plane fill brush (extraObject). Changing tools first selects the
//     saved objects back and then deletes the created ones; stock objects
//     are selected but never deleted.
// (2) Table rows, via rows, holes and via-layer rows outside their tables
//     give colour index 0 (and zero widths): such numbers come from records.
#include "core/display/draw_tools.h"
#include "core/display/draw_tools_internal.h"

#include <algorithm>
#include <cstring>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/display/pass_lookups.h"
#include "core/tables/display_mode.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"

namespace dsp_tools {

// ---- Owned objects --------------------------------------------------------------

void ReleaseBrush(DisplaySC* sc, DrawState* ds) {
  // Clearing both handles makes a second release harmless, so tools can release without asking
  // what the last one left.
  if (ds->savedBrush) sc->dc->SelectObject(ds->savedBrush);
  ds->savedBrush = 0;
  if (ds->createdBrush) plat::DeleteObject(ds->createdBrush);
  ds->createdBrush = 0;
}

void ReleasePen(DisplaySC* sc, DrawState* ds) {
  if (ds->savedPen) sc->dc->SelectObject(ds->savedPen);
  ds->savedPen = 0;
  if (ds->createdPen) plat::DeleteObject(ds->createdPen);
  ds->createdPen = 0;
}

// Needs no display context because no tool here selects the fill brush; a routine that selects it
// must have put the old brush back before the tools change.
void ReleaseFill(DrawState* ds) {
  if (ds->extraObject) plat::DeleteObject(ds->extraObject);
  ds->extraObject = 0;
}

void ReleaseAll(DisplaySC* sc, DrawState* ds) {
  ReleaseBrush(sc, ds);
  ReleaseFill(ds);
  ReleasePen(sc, ds);
}

// Selects a brush the state owns (created) or a stock one.
void UseBrush(DisplaySC* sc, DrawState* ds, plat::GdiObject brush, bool created) {
  // Releasing first means the brush saved next is the context's own and not the previous tool's,
  // which would be deleted while still due to be selected back.
  ReleaseBrush(sc, ds);
  ds->savedBrush = sc->dc->SelectObject(brush);
  ds->createdBrush = created ? brush : 0;
}

// The pen always becomes the state's own and is deleted at the next release, so a stock pen must
// not be passed here, unlike a brush in UseBrush.
void UsePen(DisplaySC* sc, DrawState* ds, plat::GdiObject pen) {
  ReleasePen(sc, ds);
  ds->savedPen = sc->dc->SelectObject(pen);
  ds->createdPen = pen;
}

// Only describes a brush and creates none; BrushDesc hands the description to DSP_ExtCreatePen, so
// it has to be set before the pen is made.
void SetBrushDesc(DrawState* ds, uint32_t colour) {
  ds->brushStyle = plat::BS_SOLID;
  ds->brushColour = colour;
  ds->brushHatch = 0;
}

plat::LogBrush BrushDesc(const DrawState* ds) { return plat::LogBrush{ds->brushStyle, ds->brushColour, ds->brushHatch}; }

}  // namespace dsp_tools

using namespace dsp_tools;

namespace {

constexpr int kLineKind = 1297;
constexpr uint16_t kLevDispDashed = 0x4000;


// Sets the copying operation when either flag is up and otherwise leaves the context's operation
// as it stands; nothing is remembered to go back to.
void XorFlags(DisplaySC* sc, const DrawState* ds) {
  if (ds->firstXor || ds->secondXor) sc->dc->SetROP2(plat::R2_COPYPEN);
}

bool Monochrome(const DisplaySC* sc) { return !sc->colourFlag && !sc->paletteFlag; }

// Level dashes apply to monochrome output alone; with colour or palette output the answer is false
// before the level table is opened.
bool LevelDashed(DDMContext* ctx, const DisplaySC* sc, int16_t level) {
  if (!Monochrome(sc)) return false;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  return lt && (TLV_Get_DispSts(lt, level) & kLevDispDashed) != 0;
}

// Reads the design's system table, not the running palette that DDM_GetRealRGB uses, and returns
// plain RGB with the top byte masked off.
uint32_t SystemRgb(DDMContext* ctx, uint32_t index) {
  SystemTable* t = DDM_Open_SystemTable(ctx);
  if (!t || index >= static_cast<uint32_t>(kSysPaletteEntries)) return 0;
  return t->palette[index].colour & 0xFFFFFF;
}

// A palette colour on paper (the colour print): the colours meant to show
// on the view's black ground, white and near white, would vanish on a white
// sheet, so they print black.
uint32_t PaperRgb(DDMContext* ctx, uint32_t index) {
  const uint32_t c = SystemRgb(ctx, index);
  constexpr uint32_t kNearWhite = 0xE0;
  // All three channels must reach 0xE0: 0xE0E0E0 prints black, while 0x00FFFF, with blue at 0,
  // keeps its colour.
  const bool pale = (c & 0xFF) >= kNearWhite && ((c >> 8) & 0xFF) >= kNearWhite && ((c >> 16) & 0xFF) >= kNearWhite;
  return pale ? 0 : c;
}

// Chooses how a colour is dimmed: Level and SigLine follow the contrast switch, None does not, and
// SigLine turns light grey when in use. With None or Level an element in use still drops to 30
// percent.
enum class Dim { None, Level, SigLine };

// The colour rule. 'mono' is the colour of monochrome output.
uint32_t RuleColour(DDMContext* ctx, const DisplaySC* sc, const DrawState* ds, uint32_t index, Dim dim,
                    uint32_t mono = 0) {
  // Keeps the index in 16 bits, so that adding 0x1000000 below yields the palette marker plus the
  // index and nothing else, even when a table returned a negative number.
  index &= 0xFFFF;
  if (sc->colourFlag) {
    uint32_t c = index + 0x1000000;
    // The two dimmings exclude each other: an element in use on an inactive level is drawn at 30
    // percent, not at 50 percent of that.
    if (ds->inUse) {
      c = dim == Dim::SigLine ? kToolLightGrey : DDM_GetRealRGBRatio(ctx, c, 30);
    } else if (dim != Dim::None && ds->dimOtherLevels && ds->level != ds->activeLevel &&
               !DDM_Tlv_LevelTypeCheck(ctx, ds->level, 14)) {
      c = DDM_GetRealRGBRatio(ctx, c, 50);
    }
    // The order is the priority, since each test overwrites the one before: erase beats highlight,
    // highlight beats white, and white beats any dimming.
    if (ds->white) c = kToolWhite;
    if (ds->highlight) c = kToolHighlight;
    if (ds->secondXor) c = kToolErase;
    return c;
  }
  // Reached only without colourFlag, so dimming, white, highlight and erase have no effect on
  // palette or monochrome output.
  if (sc->paletteFlag) return PaperRgb(ctx, index);
  return mono;
}

QNViaTblRec* ViaRow(DDMContext* ctx, int32_t row) {
  void* vt = DDM_Open_ViaTable(ctx);
  return vt && row >= 0 && row < TVT_Get_ViaTbl_UseNum(vt) ? TVT_Get_QNViaTblRec(vt, row) : nullptr;
}

// ---- Line tools --------------------------------------------------------------------

int LineTool(DDMContext* ctx, DisplaySC* sc, DrawState* ds, int kind, bool filled, bool sigLine) {
  // Fills in the fields the line routines read (end shape, mode, width, colour) as well as
  // choosing the tools. Row data comes from the pass's lookups, so changing between lines does not
  // read the tables anew.
  PassLookups& tables = DDM_PassLookups(ctx, ds);
  const int32_t r = ds->tableRow;
  const PassLookups::Row& row = tables.LineRow(r);
  ds->lineEndShape = row.endShape;
  // The filled variant forces mode 3 whatever display mode the line's row holds.
  ds->displayMode = filled ? 3 : row.dispMode;
  const int32_t width = row.width;
  ds->halfWidth = width;
  const uint32_t colour = RuleColour(ctx, sc, ds, static_cast<uint32_t>(tables.LineColour(r, ds->level, ds->currentNet)),
                                     sigLine ? Dim::SigLine : Dim::Level);
  ds->colour = colour;
  SetBrushDesc(ds, colour);

  const int mode = ds->displayMode;
  int32_t penWidth = 0;
  // The converted width decides below, not the stored one, so the same line may change its way of
  // drawing with the scale.
  const int32_t w = DSP_LWtoDWz(sc, width, width).x;
  // A wide line in mode 1 becomes a thin centre line, and in mode 3 a pen of full width unless its
  // kind is kLineKind. The remaining cases keep geometricPen 0 and pen width 0 and get a brush
  // further down, for a shape with an outline. For example, mode 2 at converted width 5 takes the
  // hollow brush and a thin pen.
  if (w > 2) {
    ds->geometricPen = 0;
    if (mode == 1) {
      ds->halfWidth = 0;
      ds->geometricPen = 1;
    } else if (mode == 3 && kind != kLineKind) {
      ds->geometricPen = 1;
      penWidth = width;
    }
  } else {
    // At a converted width of 2 or less no outline is made: mode 2 uses the full-width pen just as
    // mode 3 does, and only mode 1 stays at pen width 0.
    ds->geometricPen = 1;
    if (mode == 1) {
      ds->halfWidth = 0;
    } else {
      penWidth = width;
    }
  }
  unsigned style = plat::PS_SOLID;
  // Signal lines in use are dashed on any output, the others only where LevelDashed allows it.
  const bool dashedRow = LevelDashed(ctx, sc, ds->level) || (sigLine && ds->inUse);
  if (dashedRow) {
    style = plat::PS_DASH;
    // A dashed line in mode 3 has to be stroked by the pen, so this overrides the brush case
    // chosen above for wide lines of kLineKind. In other modes only the style changes.
    if (mode == 3) {
      ds->geometricPen = 1;
      penWidth = width;
      // End shape 1 asks for square caps and bevelled joins; without these bits GDI's round caps
      // and joins apply.
      if (ds->lineEndShape == 1) style |= plat::PS_ENDCAP_SQUARE | plat::PS_JOIN_BEVEL;
    }
  }
  // The old tools go before the new ones are selected, and a plane fill brush left in the state is
  // deleted with them.
  ReleaseAll(sc, ds);
  // With geometricPen set no brush is selected, and the context keeps the one that ReleaseAll gave
  // back.
  if (!ds->geometricPen) {
    if (mode == 2) UseBrush(sc, ds, plat::GetStockObject(plat::NULL_BRUSH), false);
    if (mode == 3) UseBrush(sc, ds, plat::CreateSolidBrush(colour), true);
  }
  plat::GdiObject pen;
  if (ds->geometricPen || mode == 3)
    pen = DSP_ExtCreatePen(sc, style, penWidth, BrushDesc(ds), 0, nullptr);
  else
    pen = DSP_CreatePen(sc, style, penWidth, colour);
  UsePen(sc, ds, pen);
  XorFlags(sc, ds);
  // From here the selectors keep this pen and brush until SetDrawField meets a different value; a
  // field written directly must raise the flag itself.
  ds->changed = 0;
  return 1;
}

// ---- Pads ---------------------------------------------------------------------------

int PadTool(DisplaySC* sc, DrawState* ds, uint32_t colour) {
  ds->colour = colour;
  SetBrushDesc(ds, colour);
  const int s = ds->padShape;
  // For these shapes, unequal half sizes give a pen as thick as the short side: halves of 300 and
  // 100 make a width of 200. Mode 1 keeps pen width 0, as do equal halves and the odd shapes.
  const bool oblong = (s == 0 || s == 2 || s == 4 || s == 6) && ds->halfWidth != ds->halfHeight;
  const int32_t penWidth = oblong && ds->displayMode != 1 ? 2 * std::min(ds->halfWidth, ds->halfHeight) : 0;
  ReleaseAll(sc, ds);
  // Mode 1 leaves the pad hollow with a stock brush, which the state must not own; the other modes
  // fill it with a brush that is deleted at release.
  if (ds->displayMode == 1)
    UseBrush(sc, ds, plat::GetStockObject(plat::NULL_BRUSH), false);
  else
    UseBrush(sc, ds, plat::CreateSolidBrush(colour), true);
  UsePen(sc, ds, DSP_CreatePen(sc, plat::PS_SOLID, penWidth, colour));
  XorFlags(sc, ds);
  ds->changed = 0;
  return 1;
}

// ---- Planes -------------------------------------------------------------------------

plat::GdiObject PatternBrush(DDMContext* ctx, uint32_t colour, int angle) {
  plat::ColorRef px[64] = {};  // black
  // Pattern pixels hold plain RGB, so a palette colour has to be resolved first. The pixels off
  // the line stay black, and any angle but 900 gives the horizontal line.
  const uint32_t rgb = DDM_GetRealRGB(ctx, colour);
  // A one-pixel line without its end pixel: (4, 0)-(4, 4) or (0, 4)-(4, 4).
  for (int i = 0; i < 4; ++i) px[angle == 900 ? i * 8 + 4 : 4 * 8 + i] = rgb;
  return plat::CreatePatternBrush(px);
}

int PlaneTool(DDMContext* ctx, DisplaySC* sc, DrawState* ds, bool print) {
  // Makes up to three objects: an outline pen, a solid brush and, in extraObject, the brush for
  // the plane's fill. The plane routines must take the fill from extraObject, not from the
  // selected brush.
  void* pt = DDM_Open_PlaneLineTable(ctx);
  const int32_t r = ds->tableRow;
  ds->lineEndShape = 0;
  const int32_t width = pt ? TPL_GetLineWidth(ctx, pt, r) : 0;
  ds->halfWidth = width;
  const uint32_t index = pt ? static_cast<uint32_t>(TPL_Get_PlnTblDsts_color_withLgnet(ctx, pt, r, ds->level, ds->currentNet)) : 0;
  // On monochrome output a printed plane is grey and one on the screen black; with colourFlag or
  // paletteFlag set the last argument is not used.
  const uint32_t colour = RuleColour(ctx, sc, ds, index, Dim::Level, print ? kToolPrintGrey : 0);
  ds->colour = colour;
  unsigned style = plat::PS_SOLID;
  int32_t penWidth = 0;
  ds->geometricPen = 0;
  // Only mode 2 gives the outline its real width here. Mode 1 sets geometricPen and keeps pen
  // width 0; other modes leave both at 0.
  if (ds->displayMode == 1) {
    ds->geometricPen = 1;
  } else if (ds->displayMode == 2) {
    penWidth = width;
  }
  if (LevelDashed(ctx, sc, ds->level)) {
    style = plat::PS_DASH;
    // A dashed outline takes the full width only when it converts to more than 2; a thinner one
    // keeps the width its mode chose above.
    if (DSP_LWtoDWz(sc, width, width).x > 2) {
      ds->geometricPen = 1;
      penWidth = width;
    }
  }
  SetBrushDesc(ds, colour);
  ReleaseBrush(sc, ds);
  ReleasePen(sc, ds);
  UseBrush(sc, ds, plat::CreateSolidBrush(colour), true);
  UsePen(sc, ds, DSP_ExtCreatePen(sc, style, penWidth, BrushDesc(ds), 0, nullptr));
  ReleaseFill(ds);
  // A highlighted plane gets no fill brush, and neither does an unlisted display mode, so
  // extraObject may be 0 after a successful call.
  if (!ds->highlight) {
    switch (WIN_GetPlaneDispMode(ctx)) {
      case 1:
        ds->extraObject = plat::CreateSolidBrush(colour);
        break;
      case 2:
        // The pattern brush is for colour output; any other output falls through to the hatches.
        if (sc->colourFlag) {
          ds->extraObject = PatternBrush(ctx, colour, ds->planeAngle);
          break;
        }
        [[fallthrough]];
      case 0:
      case 3:
        // Angles are in tenths of a degree, and only 0 and 900 have a hatch; a plane at 450, say,
        // is filled solid.
        if (ds->planeAngle == 0)
          ds->extraObject = plat::CreateHatchBrush(plat::HS_HORIZONTAL, colour);
        else if (ds->planeAngle == 900)
          ds->extraObject = plat::CreateHatchBrush(plat::HS_VERTICAL, colour);
        else
          ds->extraObject = plat::CreateSolidBrush(colour);
        break;
      default:
        break;
    }
  }
  XorFlags(sc, ds);
  ds->changed = 0;
  return 1;
}

// ---- Fixed pens of the pseudo codes --------------------------------------------------

// A solid pen of the width and colour as the state's only tool; with
// copyRop an XOR state's raster operation goes back to copying.
int SolidPenTool(DisplaySC* sc, DrawState* ds, int32_t width, uint32_t colour, bool copyRop) {
  // Drops brush and fill too, so shapes drawn with this tool are filled with whatever brush the
  // context had before the pass's tools.
  ReleaseAll(sc, ds);
  UsePen(sc, ds, DSP_CreatePen(sc, plat::PS_SOLID, width, colour));
  if (copyRop) XorFlags(sc, ds);
  ds->changed = 0;
  return 1;
}

int FixedPen(DisplaySC* sc, DrawState* ds, int32_t width, uint32_t colour) {
  return SolidPenTool(sc, ds, width, colour, false);
}

uint32_t WhiteOrBlack(const DisplaySC* sc) { return sc->colourFlag ? kToolWhite : 0; }

// Reads the 16-bit kind at byte 4 by copying, so the record need not be aligned. Without a record
// the kind is kLineKind, which makes LineTool draw a wide line in mode 3 as a filled outline.
int16_t RecordKind(const void* record) {
  if (!record) return kLineKind;
  int16_t kind;
  std::memcpy(&kind, static_cast<const uint8_t*>(record) + 4, sizeof kind);
  return kind;
}

bool FilledLines(DDMContext* ctx) {
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  return env && env->figFill != 0;
}

// Pads in the screen selectors: the pin tool, or in the hole pass the hole tool.
int PadOrHole(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  // Display mode 3 marks the hole pass, but PadTool reads the same field as the way to draw. The
  // environment's hole mode therefore stands in for it during the call, and 3 is put back so that
  // the next pad is still taken as a hole.
  if (ds->displayMode != 3) return DDM_SelectPinTool(ctx, owner, sc, ds);
  ds->displayMode = ENV_GetHoleDispMode(ctx);
  DDM_SelectHoleTool(ctx, owner, sc, ds);
  ds->displayMode = 3;
  return 1;
}

// The work list's planes: the plane-line pen without dimming or overrides.
int WorkPlanePen(DDMContext* ctx, DisplaySC* sc, DrawState* ds) {
  void* pt = DDM_Open_PlaneLineTable(ctx);
  const int32_t width = pt ? TPL_GetLineWidth(ctx, pt, ds->tableRow) : 0;
  uint32_t colour = kToolHighlight;
  // Skips RuleColour, so of the state's colour switches only highlight counts, and it shows as
  // black on output without colour.
  if (!ds->highlight) {
    const uint32_t index =
        pt ? static_cast<uint32_t>(TPL_Get_PlnTblDsts_color_withLgnet(ctx, pt, ds->tableRow, ds->level, ds->currentNet)) & 0xFFFF : 0;
    colour = sc->colourFlag ? index + 0x1000000 : sc->paletteFlag ? PaperRgb(ctx, index) : 0;
  } else if (!sc->colourFlag) {
    colour = 0;
  }
  return FixedPen(sc, ds, width, colour);
}

}  // namespace

// ---- Tool routines ---------------------------------------------------------------------

int DDM_SelectLineTool(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds, int kind) {
  return LineTool(ctx, sc, ds, kind, false, false);
}

int DDM_SelectLineToolFilled(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds, int kind) {
  return LineTool(ctx, sc, ds, kind, true, false);
}

int DDM_SelectSigLineTool(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds, int kind) {
  return LineTool(ctx, sc, ds, kind, false, true);
}

int DDM_SelectTextTool(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds) {
  void* tt = DDM_Open_TextLineTable(ctx);
  const int32_t r = ds->tableRow;
  const uint32_t colour =
      RuleColour(ctx, sc, ds, tt ? static_cast<uint32_t>(TTL_Get_TLtblDsts_color(ctx, tt, r, ds->level)) : 0, Dim::Level);
  ds->colour = colour;
  const int32_t stroke = tt ? TTL_Get_TextLinWidth(ctx, tt, r) : 0;
  ds->halfWidth = stroke;
  ds->lineEndShape = tt ? TTL_GetTantenKeijyou(ctx, tt, r) : 0;
  ds->geometricPen = 0;
  ds->displayMode = TTL_GetDispMode(ctx, r);
  // Mode 1 gives thin strokes and reports a width of 0. Mode 2 also uses a thin pen but leaves the
  // stroke width in halfWidth for the text routine; the other modes draw with a pen of the stroke
  // width.
  if (ds->displayMode == 1) {
    ds->halfWidth = 0;
    ds->geometricPen = 1;
  }
  const int32_t penWidth = ds->displayMode == 1 || ds->displayMode == 2 ? 0 : stroke;
  return SolidPenTool(sc, ds, penWidth, colour, true);
}

int DDM_SelectViaTool(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds) {
  void* vt = DDM_Open_ViaTable(ctx);
  // The cast keeps the low 16 bits of the table's colour number. Dim::None exempts vias, and pins
  // below, from the contrast switch.
  const uint32_t index = vt ? static_cast<uint16_t>(TVT_Get_QNVia_DspCol_withLgnet(vt, ds->level, ds->currentNet)) : 0;
  return PadTool(sc, ds, RuleColour(ctx, sc, ds, index, Dim::None));
}

int DDM_SelectPinTool(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds) {
  void* vt = DDM_Open_ViaTable(ctx);
  const uint32_t index = vt ? static_cast<uint16_t>(TVT_Get_QNPin_DspCol_withLgnet(vt, ds->level, ds->currentNet)) : 0;
  return PadTool(sc, ds, RuleColour(ctx, sc, ds, index, Dim::None));
}

int DDM_SelectHoleTool(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds) {
  QNViaTblRec* row = ViaRow(ctx, ds->tableRow);
  const uint32_t index = row ? THL_GetHoleColorNo(ctx, TVT_Get_DrlNo(row)) : 0;
  // Index 0, which also stands for a row outside the via table, gives the fixed grey directly, so
  // highlight, white and erase do not change such a hole.
  const uint32_t colour = index == 0 ? kToolHoleGrey : RuleColour(ctx, sc, ds, index, Dim::None, kToolHoleGrey);
  return PadTool(sc, ds, colour);
}

int DDM_SelectThermalTool(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds) {
  void* vt = DDM_Open_ViaTable(ctx);
  ViaLayerRec* rows = vt ? TVT_Get_TvtViaLayerTbl(vt) : nullptr;
  ViaLayerRec* rec = rows ? TVT_GetViaLayerRec(rows, ds->viaLayerRow) : nullptr;
  const uint32_t colour = RuleColour(ctx, sc, ds, rec ? static_cast<uint32_t>(TVT_GetViaLayerColor(rec)) : 0, Dim::None);
  ds->colour = colour;
  // In thermal mode the pen covers the difference of the two half sizes: 800 and 500 give 300, and
  // a negative difference becomes 0. Otherwise the width is fixed.
  const int32_t width = ds->thermalMode ? std::max(ds->halfWidth - ds->halfHeight, 0) : 10000;
  return SolidPenTool(sc, ds, width, colour, true);
}

int DDM_SelectPlaneTool(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds) {
  return PlaneTool(ctx, sc, ds, false);
}

int DDM_SelectPlanePrintTool(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds) {
  return PlaneTool(ctx, sc, ds, true);
}

// ---- Selectors -------------------------------------------------------------------------

int DDM_SelectDrawingTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const void* record) {
  // Cases that test this flag keep the current tools when nothing changed, so a caller moving to
  // another data code must raise it or the old pen stays in use. The fixed pens of codes 1, 2, 12
  // and 0xF0020 are made anew at each call.
  const bool changed = ds->changed != 0;
  switch (ds->dataCode) {
    case 1:
      sc->dc->SetTextColor(kToolWhite);
      return FixedPen(sc, ds, 0, kToolWhite);
    case 2:
      // The grid is a thin light grey pen in colour and a black pen of width 5 on other output.
      return sc->colourFlag ? FixedPen(sc, ds, 0, kToolLightGrey) : FixedPen(sc, ds, 5, 0);
    case 12:
    case 0xF0020:
      return FixedPen(sc, ds, 0, WhiteOrBlack(sc));
    case 10:
      return changed ? DDM_SelectThermalTool(ctx, owner, sc, ds) : 1;
    case 20:
      return changed ? WorkPlanePen(ctx, sc, ds) : 1;
    case 0x14000:
      if (!changed) return 1;
      // The environment's fill switch turns vias to mode 2, but mode 3 is left alone because it
      // marks the hole pass tested next.
      if (FilledLines(ctx) && ds->displayMode != 3) ds->displayMode = 2;
      if (ds->displayMode != 3) return DDM_SelectViaTool(ctx, owner, sc, ds);
      ds->displayMode = ENV_GetHoleDispMode(ctx);
      DDM_SelectHoleTool(ctx, owner, sc, ds);
      // Here 3 returns only when the hole mode is 0; unlike in PadOrHole, another mode stays in
      // the state after the call.
      if (ds->displayMode == 0) ds->displayMode = 3;
      return 1;
    case 0x24010:
    case 0xA50E0:
      if (!changed) return 1;
      return FilledLines(ctx) ? DDM_SelectLineToolFilled(ctx, owner, sc, ds, RecordKind(record))
                              : DDM_SelectLineTool(ctx, owner, sc, ds, RecordKind(record));
    case 0x34020:
    case 0x54070:
      return changed ? DDM_SelectTextTool(ctx, owner, sc, ds) : 1;
    case 0x44030:
    case 0x54080:
      // Planes answer 0 when the tools were kept and 1 when they were rebuilt, whereas the other
      // cases answer 1 both times.
      return changed ? DDM_SelectPlaneTool(ctx, owner, sc, ds) : 0;
    case 0x54050:
    case 0x740A0:
    case 0x840B0:
    case 0x840C0:
    case 0xA5040:
      return changed ? PadOrHole(ctx, owner, sc, ds) : 1;
    case 0x54060:
    case 0xA50D0:
      return changed ? DDM_SelectLineTool(ctx, owner, sc, ds, RecordKind(record)) : 1;
    case 0xA5020:
      return changed ? DDM_SelectLineTool(ctx, owner, sc, ds, kLineKind) : 1;
    case 0xA5030:
      return changed ? DDM_SelectSigLineTool(ctx, owner, sc, ds, RecordKind(record)) : 1;
    default:
      // Code 0 ends here, which is how a pass gives back its objects. The changed flag is not
      // cleared, so a later tool is not skipped on account of this call.
      ReleaseAll(sc, ds);
      return 1;
  }
}

int DDM_SelectPrintTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const void* record) {
  // Differs from the drawing selector in that vias and pads have no separate hole handling and
  // lines ignore the environment's fill switch. Codes not listed, the release code 0 among them,
  // go on to DDM_SelectDrawingTool.
  const bool changed = ds->changed != 0;
  switch (ds->dataCode) {
    case 2:
      return FixedPen(sc, ds, 0, kToolLightGrey);
    case 0x14000:
    case 0x54050:
    case 0x840B0:
    case 0x840C0:
    case 0xA5040:
      return changed ? DDM_SelectViaTool(ctx, owner, sc, ds) : 1;
    case 0x740A0:
      return changed ? DDM_SelectPinTool(ctx, owner, sc, ds) : 1;
    case 0x24010:
    case 0xA50E0:
    case 0x54060:
    case 0xA50D0:
      return changed ? DDM_SelectLineTool(ctx, owner, sc, ds, RecordKind(record)) : 1;
    case 0x34020:
    case 0x54070: {
      if (!changed) return 1;
      void* tt = DDM_Open_TextLineTable(ctx);
      const uint32_t index = tt ? static_cast<uint32_t>(TTL_Get_TLtblDsts_color(ctx, tt, ds->tableRow, ds->level)) & 0xFFFF : 0;
      // Bypasses RuleColour: printed text is neither dimmed nor whitened, and highlight is tested
      // before the kind of output, so it holds on monochrome output too.
      uint32_t colour = ds->highlight ? kToolHighlight
                        : sc->colourFlag ? index + 0x1000000
                        : sc->paletteFlag ? PaperRgb(ctx, index)
                                          : 0;
      const int32_t stroke = tt ? TTL_Get_TextLinWidth(ctx, tt, ds->tableRow) : 0;
      ds->displayMode = TTL_GetDispMode(ctx, ds->tableRow);
      ds->halfWidth = stroke;
      ds->geometricPen = 0;
      if (ds->displayMode == 1) {
        ds->halfWidth = 0;
        ds->geometricPen = 1;
      }
      ds->colour = colour;
      return FixedPen(sc, ds, ds->displayMode == 1 || ds->displayMode == 2 ? 0 : stroke, colour);
    }
    case 0x44030:
    case 0x54080:
      return changed ? DDM_SelectPlanePrintTool(ctx, owner, sc, ds) : 0;
    default:
      return DDM_SelectDrawingTool(ctx, owner, sc, ds, record);
  }
}

int DDM_SelectPaintTool(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const void* record) {
  const bool changed = ds->changed != 0;
  switch (ds->dataCode) {
    case 10:
      return changed ? DDM_SelectThermalTool(ctx, owner, sc, ds) : 1;
    case 12:
      // Set at each call, whether or not the state changed. Erasing copies its colour over the
      // ground, while R2_MERGEPEN combines the white pen with what is there by OR.
      sc->dc->SetROP2(ds->secondXor ? plat::R2_COPYPEN : plat::R2_MERGEPEN);
      return FixedPen(sc, ds, 0, ds->secondXor ? kToolErase : kToolWhite);
    case 0x14000:
    case 0xA5040:
      return changed ? DDM_SelectViaTool(ctx, owner, sc, ds) : 1;
    case 0x24010:
      if (!changed) return 1;
      return FilledLines(ctx) ? DDM_SelectLineToolFilled(ctx, owner, sc, ds, RecordKind(record))
                              : DDM_SelectLineTool(ctx, owner, sc, ds, RecordKind(record));
    case 0x54060:
      return changed ? DDM_SelectLineTool(ctx, owner, sc, ds, RecordKind(record)) : 1;
    case 0x740A0:
      return changed ? DDM_SelectPinTool(ctx, owner, sc, ds) : 1;
    case 0xA5020:
      return changed ? DDM_SelectLineTool(ctx, owner, sc, ds, kLineKind) : 1;
    case 0xA5030:
      return changed ? DDM_SelectSigLineTool(ctx, owner, sc, ds, RecordKind(record)) : 1;
    case 0xF0020:
      // The erase colour needs secondXor without firstXor; with both set, or neither, the pen is
      // white. The raster operation is left as it was.
      return FixedPen(sc, ds, 0, ds->secondXor && !ds->firstXor ? kToolErase : kToolWhite);
    default:
      // None of the tools this selector picks makes a fill brush, so only brush and pen are given
      // back and extraObject is not touched.
      ReleaseBrush(sc, ds);
      ReleasePen(sc, ds);
      return 1;
  }
}
