// Painting of data under edit.
//
// NOTES ON THE DESIGN
// (1) The via, pin and via-list painters run the same pad, hole and thermal
//     passes as the page routines (via_passes.h) with their own flags,
//     tools and swap rule.
// (2) Pads and thermal marks of figure records are looked up with the
//     deleted and in-use bits cleared: those are the states a painter erases,
//     and the lookups would otherwise hide exactly those records.
#include "core/display/paint.h"

#include <algorithm>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/line_list.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/display/draw_tools.h"
#include "core/display/line_draw.h"
#include "core/display/page_draw_internal.h"
#include "core/display/paint_marks.h"
#include "core/display/redraw.h"
#include "core/display/via_passes.h"
#include "core/tables/display_mode.h"
#include "core/tables/line_table.h"

namespace {

// Has is true when one bit of a mask is set, so one of these three bits is enough for white. Rats
// use the narrower mask: bit 0x400 whitens signal data but not a rat.
constexpr uint32_t kFigWhite = 0x10000000 | 0x10000 | 0x40000;
constexpr uint32_t kSigWhite = 0x800 | 0x200 | 0x400;
constexpr uint32_t kRatsWhite = 0x800 | 0x200;
constexpr uint32_t kViaName = 0x1000000;

bool Has(uint32_t s, uint32_t bits) { return (s & bits) != 0; }

// Figure records and pin figures.
ViaFlags FigStatus(uint32_t s, bool white) {
  // Bit 0x80000000 erases only while 0x800 is clear, but 0x40000000 erases in either case. Status
  // 0x80000000 gives erase, 0x80000800 gives in use without erase, and 0xC0000800 gives both.
  const bool inUse = Has(s, 0x800);
  return {Has(s, 0x20000000), inUse, white && Has(s, kFigWhite),
          (Has(s, 0x80000000) && !inUse) || Has(s, 0x40000000)};
}
// Signal data of line lists.
ViaFlags SigStatus(uint32_t s, uint32_t whiteBits) {
  // The same rule as FigStatus on other bits: 0x1 erases only while 0x4000 is clear, 0x2
  // regardless. So 0x1 erases, 0x4001 is only in use, and 0x4002 is both. The two status layouts
  // must not be mixed up, since 0x800 is in use for a figure but a white bit here.
  const bool inUse = Has(s, 0x4000);
  return {Has(s, 0x4), inUse, Has(s, whiteBits), (Has(s, 0x1) && !inUse) || Has(s, 0x2)};
}

// White is held back for the pads and allowed in the other passes, so a white via keeps pads in
// its normal or highlighted tool.
ViaFlags FigVia(const ViaKind&, ViaPass pass, uint32_t s) { return FigStatus(s, pass != ViaPass::Pads); }
ViaFlags FigViaNoHighlight(const ViaKind& k, ViaPass pass, uint32_t s) {
  ViaFlags f = FigVia(k, pass, s);
  f.highlight = 0;
  return f;
}
ViaFlags FigViaMore(const ViaKind&, ViaPass, uint32_t s) { return FigStatus(s, false); }
ViaFlags PinFigure(const ViaKind&, ViaPass, uint32_t s) { return FigStatus(s, true); }
// White and erase come from the signal bits in each pass, but for the holes highlight and in-use
// are read again from 0x20000000 and 0x800. The erase flag was settled before that, against
// 0x4000: status 0x801 paints its holes as in use, white and erased at once.
ViaFlags SigVia(const ViaKind&, ViaPass pass, uint32_t s) {
  ViaFlags f = SigStatus(s, kSigWhite);
  if (pass == ViaPass::Holes) {
    f.highlight = Has(s, 0x20000000);
    f.inUse = Has(s, 0x800);
  }
  return f;
}

// The erase flag goes to secondXor, while the caller's copy or mode value sits in firstXor. The
// two are kept apart, so going from one element to the next changes the erase state without losing
// the mode of the call.
void Apply(DrawState* ds, const ViaFlags& f) {
  SetDrawField(ds, ds->highlight, f.highlight);
  SetDrawField(ds, ds->inUse, f.inUse);
  SetDrawField(ds, ds->white, f.white);
  SetDrawField(ds, ds->secondXor, f.erase);
}

// The status is carried twice: whole, and with the deleted and in-use bits masked off for the
// lookups. Both are needed, as the masked one can no longer tell that the via is to be erased.
ViaItem FigItem(const QNFigRec& r) {
  return ViaItem{r.tableNo, r.p.pos.x, r.p.pos.y, r.status, r.lgNet, r.status & ~(kFigDeleted | kFigInUse)};
}

// The closing selection that puts the window's pen and brush back.
int Finish(DDMContext* ctx, DisplaySC* sc, DrawState* ds) {
  ds->dataCode = 0;
  return DDM_SelectPaintTool(ctx, ctx, sc, ds, nullptr);
}

// A hidden level returns before a draw state exists, so no closing selection is made then. After
// that check every path ends in Finish, also for a record that is neither line, arc nor via, and
// for a via while its display mode is 0. The level is tested for vias too; fillWhole matters only
// to lines and arcs.
int PaintFigure(DDMContext* ctx, DisplaySC* sc, int16_t level, const QNFigRec* rec, int copy, bool fillWhole) {
  if (!ctx || !sc || !rec) return 0;
  if (!DDM_IsLevelDisp(ctx, level)) return 0x8000;
  DrawState ds = NewDrawState();
  ds.firstXor = copy;
  if (FigKindIsLineOrArc(rec->kind)) {
    ds.level = level;
    ds.dataCode = 0x24010;
    ds.tableRow = rec->tableNo;
    void* lt = DDM_Open_LineLineTable(ctx);
    ds.halfWidth = lt ? TLL_Get_ZLinWidth(ctx, lt, rec->tableNo) : 0;
    Apply(&ds, FigStatus(rec->status, false));
    // The clip check gets a copy with status 0, so no state bit of the record can sway it. The
    // tool is still chosen from the real record, whose flags Apply has put in the state.
    QNFigRec probe = *rec;
    probe.status = 0;
    FmtXY s, e, c;
    int32_t r = 0, width = 0;
    // The order matters: the check fills in the points and radius that the drawing uses, and a
    // tool is selected only for a line that passed it. A selection that returns 0 also prevents
    // the drawing.
    if (LineDispCheckPoint(ctx, &probe, 0, 0, 0, DDM_ClipOf(sc), &s, &e, &c, &r, &width) &&
        DDM_SelectPaintTool(ctx, ctx, sc, &ds, rec))
      DDM_DrawRowLine(ctx, sc, &ds, rec->kind, s, e, c, r, fillWhole);
  } else if (rec->kind == kFigKindVia) {
    if (const int mode = WIN_GetViaDispMode(ctx)) {
      ds.dataCode = 0x14000;
      ds.displayMode = mode;
      ds.thermalMode = WIN_GetThermalDispMode1(ctx);
      ViaKind kind{false, true, nullptr, false, FigViaNoHighlight};
      kind.paint = true;
      kind.ownNet = false;
      kind.tools[0] = kind.tools[2] = DDM_SelectPaintTool;
      const DspRect clip = DDM_ClipOf(sc);
      DDM_ViaPasses(ctx, ctx, sc, &ds, &clip, kind, {FigItem(*rec)}, kViaPassPads | kViaPassThermals);
    }
  }
  return Finish(ctx, sc, &ds);
}

// The passes are split in two so that the name comes after pads and holes but before the thermal
// marks, which therefore end up on top. Both runs share one draw state and one item list, so the
// name step in between has to put back the data code it changes.
int PaintFigVia(DDMContext* ctx, DisplaySC* sc, const QNFigRec* rec, int copy, bool more) {
  if (!ctx || !sc || !rec) return 0;
  const int mode = WIN_GetViaDispMode(ctx);
  if (mode == 0) return 0;
  DrawState ds = NewDrawState();
  ds.firstXor = copy;
  ds.dataCode = 0x14000;
  ds.displayMode = mode;
  ds.thermalMode = WIN_GetThermalDispMode1(ctx);
  ViaKind kind{false, true, nullptr, false, more ? FigViaMore : FigVia};
  kind.paint = true;
  kind.swapByStatus = true;
  kind.ownNet = !more;
  const DspRect clip = DDM_ClipOf(sc);
  const std::vector<ViaItem> items{FigItem(*rec)};
  DDM_ViaPasses(ctx, ctx, sc, &ds, &clip, kind, items, kViaPassPads | kViaPassHoles);
  if (rec->status & kViaName) {
    ds.dataCode = 12;
    ds.changed = 1;
    ds.inUse = Has(rec->status, 0x800);
    // For the name either erase bit counts by itself, also with 0x800 set, where FigStatus lets
    // 0x800 mask 0x80000000.
    ds.secondXor = Has(rec->status, 0x80000000 | 0x40000000);
    DDM_SelectPaintTool(ctx, ctx, sc, &ds, nullptr);
    ds.halfWidth = 1;
    DDM_DrawRecordName(ctx, sc, &ds, *rec, ENV_GetPinNameHeight(ctx));
    // Back to the via code with changed raised, so that the thermal pass does not go on under the
    // name's code 12.
    ds.dataCode = 0x14000;
    ds.changed = 1;
  }
  DDM_ViaPasses(ctx, ctx, sc, &ds, &clip, kind, items, kViaPassThermals);
  return Finish(ctx, sc, &ds);
}

// Line lists of strings and tapers, and rats (straight, only while lines
// are displayed, in that display mode): each entry on a shown level.
int PaintList(DDMContext* ctx, DisplaySC* sc, int mode, const DDMLHead* list, bool rats) {
  DrawState ds = NewDrawState();
  const int lineMode = rats ? WIN_GetLineDispMode(ctx) : 0;
  if (rats && lineMode == 0) return Finish(ctx, sc, &ds);
  ds.dataCode = rats ? 0xA5020 : 0xA5030;
  ds.firstXor = mode;
  if (rats) ds.displayMode = lineMode;
  void* lt = DDM_Open_LineLineTable(ctx);
  for (int32_t i = 0; i < DDM_GetDDMLDataNum(list); ++i) {
    const DDMLRec& e = DDML_Records(list)[i];
    const QNFigRec& f = e.fig;
    // Hidden entries are skipped before any field is set, so they leave no trace in the state the
    // next entry starts from.
    if (!DDM_IsLevelDisp(ctx, e.level)) continue;
    SetDrawField(&ds, ds.level, e.level);
    SetDrawField(&ds, ds.tableRow, f.tableNo);
    Apply(&ds, SigStatus(f.status, rats ? kRatsWhite : kSigWhite));
    if (!rats) SetDrawField(&ds, ds.currentNet, f.lgNet);
    ds.halfWidth = lt ? TLL_Get_ZLinWidth(ctx, lt, f.tableNo) : 0;
    DDM_SelectPaintTool(ctx, ctx, sc, &ds, &f);
    const FmtXY a{f.u.ends.x1, f.u.ends.y1}, b{f.u.ends.x2, f.u.ends.y2}, c{f.p.centre.x, f.p.centre.y};
    // A rat is drawn as a straight line whatever kind its record holds. For other lists a kind
    // that is neither line nor arc draws nothing. A straight line passes its start as a dummy
    // centre with length 0; an arc passes its real centre, and its length field as the radius.
    const int kind = rats ? int(kFigKindLine) : int(f.kind);
    if (kind == kFigKindLine)
      DDM_DrawOneLine(ctx, sc, ds.geometricPen, kind, ds.displayMode, ds.lineEndShape, ds.halfWidth, a.x, a.y, b.x,
                      b.y, a.x, a.y, 0);
    else if (kind == kFigKindArcCw || kind == kFigKindArcCcw)  // a 1313 arc runs from its end
      DDM_DrawOneLine(ctx, sc, ds.geometricPen, kind, ds.displayMode, ds.lineEndShape, ds.halfWidth,
                      kind == kFigKindArcCw ? b.x : a.x, kind == kFigKindArcCw ? b.y : a.y,
                      kind == kFigKindArcCw ? a.x : b.x, kind == kFigKindArcCw ? a.y : b.y, c.x, c.y, f.length);
  }
  return Finish(ctx, sc, &ds);
}

// The whole list is gathered first and handed over in one call, so the passes see all vias
// together. Unlike PaintList, no level is tested here.
int PaintViaList(DDMContext* ctx, DisplaySC* sc, int mode, const DDMLHead* list) {
  DrawState ds = NewDrawState();
  ds.dataCode = 0xA5040;
  ds.firstXor = mode;
  ds.displayMode = WIN_GetViaDispMode(ctx);
  ds.thermalMode = WIN_GetThermalDispMode1(ctx);
  std::vector<ViaItem> items;
  for (int32_t i = 0; i < DDM_GetDDMLDataNum(list); ++i) {
    const QNFigRec& f = DDML_Records(list)[i].fig;
    // The lookup status loses 0x1 and 0x2, the two bits SigStatus turns into erase, and keeps the
    // rest: 0x4003 becomes 0x4000.
    items.push_back(ViaItem{f.tableNo, f.p.pos.x, f.p.pos.y, f.status, f.lgNet, f.status & ~0x3u});
  }
  ViaKind kind{true, true, nullptr, false, SigVia};
  kind.paint = true;
  kind.tools[0] = kind.tools[2] = DDM_SelectPaintTool;
  const DspRect clip = DDM_ClipOf(sc);
  DDM_ViaPasses(ctx, ctx, sc, &ds, &clip, kind, items, kViaPassAll);
  return Finish(ctx, sc, &ds);
}

// With vias not displayed this returns 1 without touching the tools. The pin is not tested for
// null, as DDM_RealtimePaint has already refused a null item.
int PaintPin(DDMContext* ctx, DisplaySC* sc, int mode, const QNFigRec* pin) {
  const int viaMode = WIN_GetViaDispMode(ctx);
  if (viaMode == 0) return 1;
  DrawState ds = NewDrawState();
  ds.dataCode = 0x740A0;
  ds.firstXor = mode;
  ds.displayMode = viaMode;
  ds.thermalMode = WIN_GetThermalDispMode1(ctx);
  ViaKind kind{false, true, nullptr, false, PinFigure};
  kind.paint = true;
  kind.swapByStatus = true;
  kind.tools[0] = kind.tools[2] = DDM_SelectPaintTool;
  const ViaItem it{pin->tableNo, pin->p.pos.x, pin->p.pos.y, pin->status, pin->lgNet,
                   pin->status & ~(kFigDeleted | kFigInUse)};
  DDM_ViaPasses(ctx, ctx, sc, &ds, nullptr, kind, {it}, kViaPassAll);
  return Finish(ctx, sc, &ds);
}

}  // namespace

int DDM_PaintLine(plat::Hwnd, DDMContext* ctx, DisplaySC* sc, int16_t level, const QNFigRec* rec, int copy) {
  return PaintFigure(ctx, sc, level, rec, copy, false);
}

int DDM_PaintLine2(plat::Hwnd, DDMContext* ctx, DisplaySC* sc, int16_t level, const QNFigRec* rec, int copy) {
  return PaintFigure(ctx, sc, level, rec, copy, true);
}

int DDM_PaintVia(plat::Hwnd, DDMContext* ctx, DisplaySC* sc, const void*, const QNFigRec* rec, int copy) {
  return PaintFigVia(ctx, sc, rec, copy, false);
}

int DDM_PaintViaMore(plat::Hwnd, DDMContext* ctx, DisplaySC* sc, const QNFigRec* rec, int copy) {
  return PaintFigVia(ctx, sc, rec, copy, true);
}

void DDM_PaintFigData(DDMContext* ctx, plat::Hwnd window, DisplaySC* sc, const DataPH* page, const QNFigRec* rec,
                      void* taperPage, int flag) {
  if (!ctx || !rec) return;
  // A display context is taken only when the caller gave none, and only that one is released at
  // the end. Don't add a return between here and the release, or it would leak.
  DisplaySC* own = sc ? nullptr : DSP_GetDisplaySC(window, nullptr, nullptr);
  DisplaySC* use = sc ? sc : own;
  if (!use) return;
  if (rec->kind == kFigKindVia) {
    // The flag is the reverse of copy: set gives copy 0, clear gives copy 1. Lines below follow
    // the same rule.
    DDM_PaintVia(window, ctx, use, page, rec, !flag);
  } else if (FigKindIsLineOrArc(rec->kind) && page) {
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    // The level of a line is key 1 of its page, which is why a line or arc without a page is not
    // painted while a via is.
    const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
    (env && env->figFill ? DDM_PaintLine2 : DDM_PaintLine)(window, ctx, use, level, rec, flag ? 0 : 1);
    if (taperPage) {
      DDMLHead* list = DDM_FigTaperPage2ddml(ctx, taperPage);
      if (list) {
        // 0xA50E1 is data code 0xA50E0 with mode 1 in the low four bits, so tapers go out as copy
        // whatever flag says. The list belongs to this function and is freed right after, so the
        // receiver must be done with it when the call returns.
        VPT_SendPaint(window, 0xA50E1, list);
        MemFree(nullptr, list, "DDML");
      }
    }
  }
  if (own) DSP_ReleaseSC(window, own);
}

// The code alone decides what item is cast to, so a caller must pair them correctly. The null
// checks here also serve the list and pin painters, which make none of their own.
int DDM_RealtimePaint(DDMContext* ctx, plat::Hwnd, DisplaySC* sc, int mode, uint32_t code, const void* item) {
  if (!item || !ctx || !sc) return 0;
  switch (code) {
    case 0xA5030:
    case 0xA50D0:
    case 0xA50E0: return PaintList(ctx, sc, mode, static_cast<const DDMLHead*>(item), false);
    case 0xA5020: return PaintList(ctx, sc, mode, static_cast<const DDMLHead*>(item), true);
    case 0xA5040: return PaintViaList(ctx, sc, mode, static_cast<const DDMLHead*>(item));
    case 0x740A0: return PaintPin(ctx, sc, mode, static_cast<const QNFigRec*>(item));
    case 0xF0010: return DDM_PaintMarker(sc, mode, static_cast<const PaintMarker*>(item));
    case 0xF0020: return DDM_PaintAssignName(ctx, sc, mode, item);
    default: return 0;
  }
}

int DDM_RealtimePaintBox(DDMContext* ctx, uint32_t code, const void* item, int32_t box[4]) {
  const bool rats = code == 0xA5020;
  if (!ctx || !item || !box || !(rats || code == 0xA5030 || code == 0xA50D0 || code == 0xA50E0)) return 0;
  const auto* list = static_cast<const DDMLHead*>(item);
  void* lt = DDM_Open_LineLineTable(ctx);
  int any = 0;
  for (int32_t i = 0; i < DDM_GetDDMLDataNum(list); ++i) {
    const QNFigRec& f = DDML_Records(list)[i].fig;
    // One unit is added to the half width, so even a line without a line table gets a margin of 1.
    const int32_t w = (lt ? TLL_Get_ZLinWidth(ctx, lt, f.tableNo) : 0) + 1;
    int32_t x0 = std::min(f.u.ends.x1, f.u.ends.x2), x1 = std::max(f.u.ends.x1, f.u.ends.x2);
    int32_t y0 = std::min(f.u.ends.y1, f.u.ends.y2), y1 = std::max(f.u.ends.y1, f.u.ends.y2);
    // With centre (100, 100), radius 50 and half width 4, w is 5 and the box runs from 45 to 155
    // on both axes, however short the arc. Rats skip this because PaintList draws them straight.
    if (!rats && FigKindIsLineOrArc(f.kind) && f.kind != kFigKindLine) {  // an arc: its whole circle
      x0 = std::min(x0, f.p.centre.x - f.length), x1 = std::max(x1, f.p.centre.x + f.length);
      y0 = std::min(y0, f.p.centre.y - f.length), y1 = std::max(y1, f.p.centre.y + f.length);
    }
    x0 -= w, y0 -= w, x1 += w, y1 += w;
    // The first entry overwrites the box, so the caller need not initialise it; with an empty list
    // it stays untouched. Entries on hidden levels count as well.
    if (!any) box[0] = x0, box[1] = y0, box[2] = x1, box[3] = y1;
    else box[0] = std::min(box[0], x0), box[1] = std::min(box[1], y0), box[2] = std::max(box[2], x1),
    box[3] = std::max(box[3], y1);
    any = 1;
  }
  return any;
}
