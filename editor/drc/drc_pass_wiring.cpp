// The wiring-layer pass: the order of the pair checks of one layer, the
// phase line before each pair of kinds, and the cancel polls between steps.
#include "editor/drc/drc_pass_wiring.h"

#include <vector>

#include "core/base/progress/progress.h"
#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_pass_wiring_internal.h"
#include "editor/drc/drc_state.h"
#include "editor/drc/drc_wiring_checks.h"

namespace {

// Phase-line kinds.
enum : int16_t {
  kVia = 1, kLine = 2, kFill = 3, kPartLine = 4, kPin = 5, kPartFill = 6,
};

// The braces that build a Pass give no value for t: it binds to run.shapes by its default, so it
// must stay declared after run. The struct owns nothing and lives within one DrcPass_Wiring call.
struct Pass {
  DDMContext* ctx;
  ProgressPort* window;
  int16_t layer, viaLayer, padLevel;
  const char* report;
  DrcRunState& run;
  DrcShapeTables& t = run.shapes;

  void Phase(int16_t a, int16_t b, int16_t na, int16_t nb) const { DrcLog_ConnectCheck(a, b, na, nb, 0, 0, report); }
  // Any nonzero answer counts as a cancel. This just asks; the caller has to return 0 itself.
  bool Cancelled() const { return PROGRESS_Send(window, WM_DOING_ISCANCEL, 0, 0) != 0; }

  // Runs fn(set) after a phase line (a, b, first number, the set's level)
  // for every fill set of the layer that has pieces.
  template <typename Fn>
  void FillLoop(int16_t a, int16_t b, int16_t first, Fn fn) {
    for (DrcFillSet& s : t.layerFills) {
      if (s.Last() < 0) continue;
      Phase(a, b, first, static_cast<int16_t>(s.level));
      fn(&s);
    }
  }

  // Each fill set of a checked level of the layer against itself and every
  // later set of the list, when its level comes up.
  void FillPairs() {
    DataPH* levels = TLV_Of(ctx);
    // Without a level table n is 0 and no fill pair is checked.
    const int32_t n = levels ? TLV_Get_Level_UseNum(levels) : 0;
    std::vector<DrcFillSet>& sets = t.layerFills;
    for (int16_t i = 1; i <= n; ++i) {
      if (TLV_Get_DrcMode(levels, i) != 0 || TLV_Get_Layer(levels, i) != layer) continue;
      // k starts after s, so a pair is taken once, from its earlier set. With filled sets on
      // checked levels 3, 5 and 3, level 3 takes set 0 alone, then with sets 1 and 2, then set 2
      // alone; level 5 takes set 1 alone and with set 2.
      for (size_t s = 0; s < sets.size(); ++s) {
        if (sets[s].level != i || sets[s].Last() < 0) continue;
        Phase(kFill, kFill, i, i);
        DrcChk_FillGroup(run, window, &sets[s]);
        for (size_t k = s + 1; k < sets.size(); ++k) {
          if (sets[k].Last() < 0) continue;
          Phase(kFill, kFill, static_cast<int16_t>(sets[s].level), static_cast<int16_t>(sets[k].level));
          DrcChk_FillFill(run, window, &sets[s], &sets[k]);
        }
      }
    }
  }
};

// The level the via layer's row records; 0 for a row that does not exist.
int16_t PadLevel(DDMContext* ctx, int16_t viaLayer) {
  void* vt = TVT_Of(ctx);
  const ViaLayerRec* r = vt ? TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(vt), viaLayer) : nullptr;
  return r ? r->level : int16_t{0};
}

}  // namespace

int DrcPass_Wiring(DrcRunState& run, ProgressPort* window, int, int16_t layer, int16_t viaLayer,
                   const char* reportPath) {
  DDMContext* ctx = run.ctx;
  Pass p{ctx, window, layer, viaLayer, PadLevel(ctx, viaLayer), reportPath, run};
  DrcShapeTables& t = p.t;
  // Numbers for the phase lines: pads and part shapes are reported under the via layer v, line
  // items under the layer y, and the layer's fills under their own level. pl goes to the checks
  // and never into a phase line.
  const int16_t v = viaLayer, y = layer, pl = p.padLevel;
  const bool pins = t.pinPads.count > 0, vias = t.viaPads.count > 0;
  const bool partLines = t.partLines.count > 0, lines = t.lineItems.count > 0;
  const bool partFills = t.partFillSet.Last() >= 0;

  if (pins) {
    p.Phase(kPin, kPin, v, v);
    // The last argument goes with the partner: 1 here under the pin-to-pin line, 0 further down
    // under the pin-to-VIA line.
    DrcChk_PinPad(run, window, pl, 1);
    DrcChk_PinOtherPartPin(run, window, pl);
    if (p.Cancelled()) return 0;
  }
  p.FillPairs();
  if (p.Cancelled()) return 0;
  if (pins && partLines) {
    p.Phase(kPin, kPartLine, v, v);
    DrcChk_PinLine(ctx, window, pl, 1);
    DrcChk_PinOtherPartLine(ctx, window, pl);
    if (p.Cancelled()) return 0;
  }
  // No poll follows this step or the part-fill step after it, so a cancel made here has to wait
  // for the poll of a later step.
  if (pins && partFills) {
    p.Phase(kPin, kPartFill, v, v);
    DrcChk_PinPartFill(ctx, window, pl, 0);
    DrcChk_PinPartFill(ctx, window, pl, 1);
  }
  // The part-fill count is never negative: this step always writes its line.
  p.Phase(kPartFill, kPartFill, v, v);
  // 1 goes with the part-fill set itself; the later loop over the layer's fills passes 0, and the
  // level of each set instead of pl.
  DrcChk_PartFillFill(run, window, pl, &t.partFillSet, 1);
  DrcChk_PartFillOtherPartFill(run, window, pl, &t.partFillSet);
  if (partLines) {
    p.Phase(kPartLine, kPartLine, v, v);
    DrcChk_PartLineLine(ctx, window, pl, 1);
    DrcChk_PartLineOtherPartLine(ctx, window, pl);
    if (p.Cancelled()) return 0;
  }
  if (partLines && partFills) {
    p.Phase(kPartLine, kPartFill, v, v);
    DrcChk_PartLineFill(ctx, window, pl, &t.partFillSet, 1);
    DrcChk_PartLineOtherPartFill(ctx, window, pl, &t.partFillSet);
    if (p.Cancelled()) return 0;
  }
  if (pins && vias) {
    p.Phase(kPin, kVia, v, v);
    DrcChk_PinPad(run, window, pl, 0);
    if (p.Cancelled()) return 0;
  }
  // The presence of VIAs is not asked here, so a layer with part fills but no VIAs still gets this
  // phase line.
  if (partFills) {
    p.Phase(kVia, kPartFill, v, v);
    DrcChk_ViaFill(ctx, window, pl, &t.partFillSet, 1);
    if (p.Cancelled()) return 0;
  }
  if (vias && partLines) {
    p.Phase(kVia, kPartLine, v, v);
    DrcChk_ViaLine(ctx, window, pl, 1);
    if (p.Cancelled()) return 0;
  }
  if (pins) {
    // Against the layer's fills the check takes the level of the fill set, not the pad level,
    // since the sets of one layer can lie on different levels.
    p.FillLoop(kPin, kFill, v, [&](DrcFillSet* s) { DrcChk_PinFill(ctx, window, static_cast<int16_t>(s->level), s); });
    if (p.Cancelled()) return 0;
  }
  if (partLines) {
    p.FillLoop(kPartLine, kFill, v,
               [&](DrcFillSet* s) { DrcChk_PartLineFill(ctx, window, static_cast<int16_t>(s->level), s, 0); });
    if (p.Cancelled()) return 0;
  }
  if (partFills) {
    p.FillLoop(kPartFill, kFill, v,
               [&](DrcFillSet* s) { DrcChk_PartFillFill(run, window, static_cast<int16_t>(s->level), s, 0); });
    if (p.Cancelled()) return 0;
  }
  if (pins && lines) {
    p.Phase(kPin, kLine, v, y);
    DrcChk_PinLine(ctx, window, pl, 0);
    if (p.Cancelled()) return 0;
  }
  if (partLines && lines) {
    p.Phase(kPartLine, kLine, v, y);
    DrcChk_PartLineLine(ctx, window, pl, 0);
    if (p.Cancelled()) return 0;
  }
  if (partFills && lines) {
    p.Phase(kPartFill, kLine, v, y);
    DrcChk_PartFillLine(ctx, window);
    if (p.Cancelled()) return 0;
  }
  if (lines) {
    p.FillLoop(kLine, kFill, y, [&](DrcFillSet* s) { DrcChk_LineFill(ctx, window, static_cast<int16_t>(s->level), s); });
    if (p.Cancelled()) return 0;
    p.Phase(kLine, kLine, y, y);
    DrcChk_LineLine(ctx, window, pl);
    if (p.Cancelled()) return 0;
  }
  if (vias) {
    p.FillLoop(kVia, kFill, v,
               [&](DrcFillSet* s) { DrcChk_ViaFill(ctx, window, static_cast<int16_t>(s->level), s, 0); });
    if (p.Cancelled()) return 0;
  }
  if (vias && lines) {
    p.Phase(kVia, kLine, v, y);
    DrcChk_ViaLine(ctx, window, pl, 0);
    if (p.Cancelled()) return 0;
  }
  // No kind flag guards this step: its phase line is written even when the layer has no VIAs.
  p.Phase(kVia, kVia, v, v);
  DrcChk_ViaVia(run, window, pl);
  if (p.Cancelled()) return 0;
  // The text steps return 1 on every path, so once this line is reached the pass reports that it
  // ran through; a cancel pressed during the texts does not turn into 0.
  return DrcPass_WiringTexts(run, window, layer, viaLayer, reportPath);
}
