// Figure and signal VIAs as pad records of the design rule check (see
// drc_conv_pads.h), in the four forms of the check groups.
#include <algorithm>

#include "core/db/figures/record_pages.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_conv_pads.h"
#include "editor/drc/drc_conv_pads_internal.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_state.h"

namespace {

using namespace drc_conv;

// Builds the run's via pad table from figure vias and a list of signal vias. Each entry point
// describes its check in a ViaWalk; Convert empties the table and walks both sources, ViaRecord
// fills a record from the figure and its via table row, and Finish adds class and rule and appends
// it. Each conversion replaces the previous one's records and largestVia.
constexpr uint32_t kViaMarkerBit = 0x1000000;
constexpr int32_t kKeepOutViaLayers = 128;  // via layers 0..127

enum class ViaMode { kWiring, kSplit, kKeepOut, kContinuity };

struct ViaWalk {
  DrcRunState& run;
  DDMContext* ctx;
  int32_t viaA, viaB;
  ViaMode mode;
  bool allLayers;   // keep-out check of layer 0: each VIA's widest aperture
  int16_t holeLayer;
};

struct Copper {
  int32_t aperture, outX, outY;
};

// The widest aperture of the row over all via layers, clearance apertures
// passed over, and the greatest outer widths among those looked at.
Copper WidestCopper(DDMContext* ctx, const QNViaTblRec* row) {
  Copper c{0, 0, 0};
  // Starting below zero lets even an aperture of width 0 be chosen; on equal widths the lowest
  // layer wins. The sizes may come from different apertures: 40 by 10 and 30 by 50 give the first
  // aperture with outX 40 and outY 50.
  int32_t widest = -1;
  for (int32_t i = 0; row && i < kKeepOutViaLayers; ++i) {
    const int32_t apt = TVT_Get_AptNo(row, i);
    if (apt <= 0 || ApertureClass(ctx, apt) == kTszClassClear) continue;
    const int32_t x = OuterX(ctx, apt), y = OuterY(ctx, apt);
    if (x > widest) {
      widest = x;
      c.aperture = apt;
    }
    c.outX = std::max(c.outX, x);
    c.outY = std::max(c.outY, y);
  }
  return c;
}

Copper PadCopper(const ViaWalk& w, const QNViaTblRec* row) {
  if (w.allLayers) return WidestCopper(w.ctx, row);
  const int32_t apt = PadAperture(row, w.viaA, w.viaB);
  return Copper{apt, OuterX(w.ctx, apt), OuterY(w.ctx, apt)};
}

// Takes the record by value, so what is added here does not reach the caller's copy, which a split
// via reuses for its hole record.
void Finish(const ViaWalk& w, const Copper& c, bool signal, DrcFlashRec r) {
  DrcShapeTables& t = w.run.shapes;
  if ((r.kindWord & kDrcFlashClassMask) == kDrcFlashHoleRec)
    t.largestVia = std::max({t.largestVia, r.holeX, r.holeY});
  else
    t.largestVia = std::max(t.largestVia, w.mode == ViaMode::kKeepOut ? std::max(c.outX, c.outY) : c.outX);
  AddClass(w.ctx, &r);
  // Figure vias in a wiring check, and all vias in split and keep-out checks, get rule 0.
  const bool netRule = w.mode == ViaMode::kContinuity || (w.mode == ViaMode::kWiring && signal);
  r.rule = netRule ? NetRule(w.ctx, r.logicalNet) : 0;
  t.viaPads.Append() = r;
}

void ViaRecord(const ViaWalk& w, const QNFigRec& rec, bool signal) {
  DrcShapeTables& t = w.run.shapes;
  if (!signal && (rec.status & kViaMarkerBit)) t.viaMarker = 1;
  DrcFlashRec r{};
  r.flags = rec.status;
  r.sourceKind = rec.kind;
  r.x = rec.p.pos.x;
  r.y = rec.p.pos.y;
  r.net = rec.phNet;
  r.pin = rec.pinNo;
  r.kindWord = kDrcFlashVia;
  // Points into the figure data itself, so it is valid only while that figure stays in place.
  r.source = &rec;
  r.logicalNet = rec.lgNet;
  r.layer = static_cast<int16_t>(w.viaA);
  const QNViaTblRec* row = ViaRow(w.ctx, rec.tableNo);
  const Copper c = PadCopper(w, row);
  r.aperture = c.aperture;
  if (w.mode == ViaMode::kContinuity) {
    // A via without an aperture here leaves no record, and hole sizes stay 0.
    if (r.aperture > 0) Finish(w, c, signal, r);
    return;
  }
  Hole(w.ctx, row, w.holeLayer, &r.holeX, &r.holeY);
  // Width must be strictly greater, so a 60 by 60 hole in 60 by 60 copper is not larger, while an
  // 80 by 60 hole in a figure via is.
  const bool larger = r.aperture > 0 && r.holeX > c.outX && (signal ? r.holeX > c.outY : r.holeY >= c.outY);
  if (w.mode == ViaMode::kSplit && larger) {
    Finish(w, c, signal, r);
    r.aperture = 0;
    r.kindWord = static_cast<uint16_t>(r.kindWord + kDrcFlashHoleRec);
    // Replaces the via's status bits rather than adding to them.
    if (!DrillCheck(w.run)) r.flags = kDrcFlashBareHole;
    return Finish(w, c, signal, r);
  }
  DrcFlash_CopperAndHole(&r, 0, c.outX, c.outY, signal ? 0 : 1, DrillCheck(w.run));
  Finish(w, c, signal, r);
}

int16_t Convert(const ViaWalk& w, const DDMLHead* sigVias, bool figureVias) {
  // Lives until the walk ends, spanning each NetRule call made through Finish.
  const DrcNetRulesHeld rules(w.ctx);
  DrcShapeTables& t = w.run.shapes;
  t.largestVia = 0;
  t.viaPads.Clear();
  if (figureVias) {
    for (DataPH* p = dam_PrevPage(nullptr, kKindFigVias, 0, 0); p; p = dam_PrevPage(p, kKindFigVias, 0, 0)) {
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(p));
      for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i)
        if (!FigIsDeleted(recs[i])) ViaRecord(w, recs[i], false);
    }
  }
  const DDMLRec* entries = sigVias ? DDML_Records(sigVias) : nullptr;
  for (int32_t i = 0; sigVias && i < sigVias->count; ++i) ViaRecord(w, entries[i].fig, true);
  t.viaPadTotal = t.viaPads.count;
  return 1;
}

int16_t CurrentLayer(const DrcRunState& run) { return TLV_Get_Layer(TLV_Of(run.ctx), run.conv.currentLevel); }

}  // namespace

int16_t DrcFlashConv_Via(DrcRunState& run, plat::Hwnd, int16_t viaA, int16_t viaB, const DDMLHead* sigVias) {
  return Convert(ViaWalk{run, run.ctx, viaA, viaB, ViaMode::kWiring, false, CurrentLayer(run)}, sigVias, true);
}

int16_t DrcFlashConv_Via2(DrcRunState& run, int16_t viaA, int16_t viaB, const DDMLHead* sigVias) {
  return Convert(ViaWalk{run, run.ctx, viaA, viaB, ViaMode::kSplit, false, CurrentLayer(run)}, sigVias, true);
}

// With layer 0, viaLayer no longer selects the aperture but is still stored as the record's layer.
int16_t DrcViaConv_KeepOut(DrcRunState& run, int16_t layer, int16_t viaLayer, const DDMLHead* sigVias) {
  return Convert(ViaWalk{run, run.ctx, viaLayer, 0, ViaMode::kKeepOut, layer == 0, CurrentLayer(run)}, sigVias, true);
}

// Reads signal vias only, so a null list leaves the table empty. The hole layer of 0 is never
// used, as this mode returns before holes are looked up.
int16_t DrcViaConv_Continuity(DrcRunState& run, plat::Hwnd, int16_t viaA, int16_t viaB, const DDMLHead* sigVias) {
  return Convert(ViaWalk{run, run.ctx, viaA, viaB, ViaMode::kContinuity, false, 0}, sigVias, false);
}
