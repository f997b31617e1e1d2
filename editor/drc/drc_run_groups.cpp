// The check groups of the run: wiring and parts, silk and resist, area
// levels and plane continuity, each layer by layer.
#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/parts/part_records.h"
#include "core/nets/sig_check_shapes.h"
#include "core/tables/aperture_table.h"
#include "core/tables/check_clearance.h"
#include "core/tables/check_levels.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/rule_table.h"
#include "editor/drc/drc_area.h"
#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_conv_pads.h"
#include "editor/drc/drc_conv_pads_internal.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_line_widths.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_pass_wiring.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_run_internal.h"
#include "editor/drc/drc_silk_levels.h"
#include "editor/drc/drc_run_parts.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace drc_run {
namespace {

// Checks the run's levels group by group. The wiring, silk and continuity groups go through
// ForEachLayer, which finds a layer's first unmarked level, gathers the layer's levels and calls
// the group's body; the area group walks single levels instead. A body converts the design into
// the tables of r.Shapes(), runs its passes, collects the errors and frees the tables. The level
// marks, the current level in DrcConv_Run() and the shape tables are shared by these steps, so
// their order matters. A GroupEnd other than kDone ends the group at once and is handed to the
// caller.
constexpr int kTypeRouting = 2, kTypeResist = 3, kTypeSilk = 5, kTypeArea = 8, kTypeRouting2 = 15;
// Caps only the layer count told to the progress window; the loop that checks the layers has no
// such limit.
constexpr size_t kProgressLayers = 256;
constexpr uint32_t kItemNoArcReport = 0x20000 | 0x100000;

using Filter = bool (*)(const Run&, int16_t);


bool SilkOrResist(const Run& r, int16_t k) {
  const int t = DataType(r, k);
  return t == kTypeResist || t == kTypeSilk;
}

const LevelRec* Rows(const Run& r) {
  return reinterpret_cast<const LevelRec*>(static_cast<const char*>(DAM_GetPageData(r.levels)) + kLevelRowsOffset);
}

int16_t ViaIndex(const Run& r, int16_t k) { return static_cast<int16_t>(TLV_GetViaLayerIdx(r.levels, k)); }

// A level beyond the end of the marks counts as unmarked, so marks that were never sized hold no
// level back.
bool Marked(int16_t k) {
  const std::vector<uint16_t>& m = DrcRun_LevelMarks();
  return static_cast<size_t>(k) < m.size() && m[static_cast<size_t>(k)] != 0;
}

bool Takes(const Run& r, int16_t k, Filter f) { return DrcOn(r, k) && f(r, k); }

// The levels the group checks on the layer, from 'first' on.
std::vector<int16_t> LayerLevels(const Run& r, int16_t first, Filter f) {
  // The marks are not consulted here: with levels 2, 5 and 7 on one layer and 'first' 2, the
  // result is 2, 5, 7, and the body has to handle all of them in its one call.
  std::vector<int16_t> out;
  const int16_t layer = LayerOf(r, first);
  for (int32_t k = first; k <= r.n; ++k) {
    const auto lv = static_cast<int16_t>(k);
    if (Takes(r, lv, f) && LayerOf(r, lv) == layer) out.push_back(lv);
  }
  return out;
}

// Runs 'body' once for each layer the group checks, with the layer's first
// level as the current level; the window hears of every layer.
template <typename Body>
GroupEnd ForEachLayer(Run& r, Filter f, int group, Body body) {
  // A counting walk, so that the window knows the number of layers before the work starts. Levels
  // 1, 2 and 4 on layer 1 and level 3 on layer 2 give a count of 2.
  std::set<int16_t> layers;
  for (int32_t k = 1; k <= r.n && layers.size() < kProgressLayers; ++k) {
    const auto lv = static_cast<int16_t>(k);
    if (Takes(r, lv, f) && !Marked(lv) && LayerOf(r, lv) != 0) layers.insert(LayerOf(r, lv));
  }
  const auto count = static_cast<intptr_t>(layers.size());
  DrcProgress_Send(r.Window(), 5, group, r.groups);
  for (int32_t k = 1; k <= r.n; ++k) {
    const auto lv = static_cast<int16_t>(k);
    // This test is what limits the body to one call a layer: once level 1 has been handled, levels
    // 2 and 4 of the same layer are marked and passed over. Levels on layer 0 belong to no
    // physical layer here and are skipped.
    if (!Takes(r, lv, f) || Marked(lv) || LayerOf(r, lv) == 0) continue;
    DrcConv_Run().currentLevel = lv;
    DrcProgress_Send(r.Window(), 4, lv, count);
    const GroupEnd end = body(lv, LayerOf(r, lv), LayerLevels(r, lv, f));
    // DrcRun_MarkLayerDone goes by the current level, which the body may have changed, so it is
    // set again first. The layer is marked even when the body skipped it for want of a via layer;
    // otherwise its next level would bring up the same box again.
    DrcConv_Run().currentLevel = lv;
    DrcRun_MarkLayerDone(r.levels);
    if (end != GroupEnd::kDone) return end;
  }
  return GroupEnd::kDone;
}

// Via layers A and B of a wiring layer; false (after the box) when the
// level has none.
bool WiringVias(const Run& r, int16_t level, int16_t layer, int16_t* a, int16_t* b) {
  int32_t other = 0;
  // The level's own via layer goes to B for this type and to A for the others; the other one comes
  // from drcGetSignalViaLevNo. With own 5 and found 7 this type gives A 7 and B 5, the others A 5
  // and B 7. When nothing is found, this type uses its own for both, while the others leave B at
  // 0.
  if (DataType(r, level) == kTypeRouting2) {
    *b = ViaIndex(r, level);
    // The comma shows the box and then yields false, so the caller skips this layer and the run
    // goes on.
    if (*b == 0) return ViaLayerBox(), false;
    *a = drcGetSignalViaLevNo(1, layer, level, r.n, Rows(r), &other) ? static_cast<int16_t>(other) : *b;
    return true;
  }
  *a = ViaIndex(r, level);
  *b = 0;
  if (*a == 0) return ViaLayerBox(), false;
  if (drcGetSignalViaLevNo(0, layer, level, r.n, Rows(r), &other)) *b = static_cast<int16_t>(other);
  return true;
}

// The result of writing the phase line is ignored, since the group ends as kFatal either way.
GroupEnd Stop(const Run& r, DrcPhase phase) {
  Phase(r, phase);
  return GroupEnd::kFatal;
}

// The planes of the levels into the layer's plane list, one fill set a
// level; false on a failure.
bool Planes(const Run& r, const std::vector<int16_t>& levels, int clearNet) {
  DrcShapeTables& t = r.Shapes();
  for (int16_t lv : levels) {
    if (!DrcPZbConv_DrcPln(r.ctx, lv, clearNet)) return false;
    t.layerFills.push_back(std::move(t.levelFills));
    // A moved-from set has no promised content, so the next level is given a newly built one.
    t.levelFills = DrcFillSet{};
  }
  return true;
}

// Every line item's width and shape code from its line row, its net none;
// DrcMaxLineWidth the widest item or part line ('none' when all are 0).
void LineWidths(const Run& r, int32_t none) { DrcShapes_SetLineWidths(r.ctx, r.Shapes(), none, true); }

// Figure lines (with tapers) then signal lines of the levels; false when the
// figure-line conversion stopped.
bool WiringLines(const Run& r, const std::vector<int16_t>& levels) {
  // Two loops rather than one, because the figure lines of all levels must stand before the first
  // signal line: figureLineCount is the border between them. With 40 figure lines and 25 signal
  // lines, items 0 to 39 are figure lines and 40 to 64 signal lines.
  DrcShapeTables& t = r.Shapes();
  t.lineItems.Clear();
  t.taperShapes.Clear();
  for (int16_t lv : levels)
    if (!DrcZLinConv_Lin2(r.ctx, r.view, r.figureLineWarning, lv, &t.lineItems, r.Report())) return false;
  t.figureLineCount = t.lineItems.count;
  for (int16_t lv : levels) DrcSLinConv_Lin(r.ctx, lv, &t.lineItems);
  return true;
}

// Appends one formatted line (UTF-8 format, CP932 arguments) to the report.
template <typename... Args>
bool ReportLine(const Run& r, int format, Args... args) {
  // The format is brought to CP932 before the arguments go in, so that the line has a single
  // encoding. The arguments must match the conversions of the loaded string in number and type,
  // which the compiler cannot check here; text beyond 511 bytes is cut.
  const std::string fmt = plat::ToSjis(EDT_LoadString(format));
  char line[512];
  std::snprintf(line, sizeof line, fmt.c_str(), args...);
  DrcHandle h = DrcFile_Open(r.view, r.Report(), false);
  const int ok = h ? DrcFile_Write(r.view, h, line) : 0;
  DrcFile_Close(r.view, h);
  return ok != 0;
}

// The arcs of wired lines that ended in a net cannot become signal lines.
bool ArcReport(Run& r) {
  const DrcShapeTables& t = r.Shapes();
  for (int32_t i = 0; i < t.lineItems.count; ++i) {
    const DRCLA& it = t.lineItems[i];
    // Only arcs that have a net and carry neither exclusion flag are reported. The loop goes on
    // after a hit, so each such arc gets its own line, while sigState is set to 1 before the write
    // and keeps that value even if the write fails.
    if (!(it.flags & kDrclaFlagArc) || (it.flags & kItemNoArcReport) || it.net == -1) continue;
    r.sigState = 1;
    if (!ReportLine(r, EDS_DRC_ARC_LINE, it.x1 / kUnitsPerMm, it.y1 / kUnitsPerMm, it.x2 / kUnitsPerMm,
                    it.y2 / kUnitsPerMm))
      return false;
  }
  return true;
}

// Fills the shape tables with planes, pins, VIAs and lines, in that order, before the wiring pass
// compares them. A layer without a via layer returns kDone and is skipped; a failed conversion or
// a cancelled pass ends the group as kFatal.
GroupEnd WiringLayer(Run& r, int16_t level, int16_t layer, const std::vector<int16_t>& levels) {
  int16_t a = 0, b = 0;
  if (!WiringVias(r, level, layer, &a, &b)) return GroupEnd::kDone;
  DrcShapeTables& t = r.Shapes();
  Phase(r, kDrcPhaseFills, layer);
  if (!Planes(r, levels, 1)) return Stop(r, kDrcPhaseBadFill);
  Phase(r, kDrcPhaseParts, layer);
  if (!DrcFlashConv_Pin(*r.state, r.view, a, b, layer, 0, 0)) return Stop(r, kDrcPhaseBadFill);
  Phase(r, kDrcPhaseVias, layer);
  DrcFlashConv_Via(*r.state, r.view, a, b, r.sigVias);
  if (!WiringLines(r, levels)) return Stop(r, kDrcPhaseBadFill);
  LineWidths(r, 100000);
  // Has to come before the pass, so that DrcErr_CollectLevel afterwards gathers the findings of
  // this layer alone.
  DrcErr_ResetLevelList();
  if (!DrcPass_Wiring(*r.state, r.Window(), 0, layer, a, r.Report())) return Stop(r, kDrcPhaseCancelled);
  DrcRun_MarkLayerDone(r.levels);
  Phase(r, kDrcPhaseLevelErrors, layer);
  // A full error array is only remembered here: the arc report, the hand-over of the signal lines
  // and the freeing of the tables still have to happen for this layer before the group ends.
  const bool full = DrcErr_CollectLevel(r.view) != 0;
  if (r.NetCompare() && !ArcReport(r)) return GroupEnd::kFailed;
  // The last argument is an index, not a count: 40 figure lines among 65 items pass the range 40
  // to 64. Without signal lines the range would start behind its end, so the call is left out.
  if (t.figureLineCount < t.lineItems.count)
    DDM_DrcRefrectToSigLine(r.ctx, t.lineItems.data(), t.figureLineCount, t.lineItems.count - 1);
  FreeLayer(*r.state);
  return full ? GroupEnd::kAbort : GroupEnd::kDone;
}

GroupEnd SilkLayer(Run& r, int16_t level, int16_t layer, const std::vector<int16_t>& levels) {
  // A resist level supplies its own via layer, while a silk level borrows that of a later resist
  // level on the same layer. With silk on level 3 and resist on level 6, level 6 decides; with no
  // such level the layer is skipped after the box.
  const int16_t a = DataType(r, level) == kTypeResist ? ViaIndex(r, level)
                                                       : static_cast<int16_t>(DrcRun_FindResistViaLayer(r.levels, layer, level));
  if (a == 0) return ViaLayerBox(), GroupEnd::kDone;
  DrcShapeTables& t = r.Shapes();
  std::vector<int16_t> silk, resist;
  for (int16_t lv : levels) (DataType(r, lv) == kTypeSilk ? silk : resist).push_back(lv);
  DrcSilk_SetLevels(std::move(silk), std::move(resist));
  Phase(r, kDrcPhaseFills, layer);
  for (int16_t lv : levels) {
    // Only silk levels have their texts converted; planes are converted for both kinds. Passing
    // one level at a time still adds one fill set a level, in the order of 'levels'.
    if (DataType(r, lv) == kTypeSilk) {
      DrcTextConv_Pln(*r.state, lv, layer);
      DrcSymTextConv_Pln(*r.state, lv);
      DrcPartText_ToLines(r.ctx, lv, &t.partTextStrokes);
    }
    if (!Planes(r, {lv}, 1)) return Stop(r, kDrcPhaseBadFill);
  }
  Phase(r, kDrcPhaseParts, layer);
  if (!DrcFlashConv_Pin(*r.state, r.view, a, 0, layer, 1, 0)) return Stop(r, kDrcPhaseBadFill);
  Phase(r, kDrcPhaseVias, layer);
  DrcFlashConv_Via2(*r.state, a, 0, r.sigVias);
  t.lineItems.Clear();
  t.taperShapes.Clear();
  for (int16_t lv : levels)
    if (!DrcZLinConv_Lin(r.ctx, lv, &t.lineItems, 0, 0)) return Stop(r, kDrcPhaseBadFill);
  // Silk and resist levels have no signal lines: every item is a figure line.
  t.figureLineCount = t.lineItems.count;
  LineWidths(r, 50000);
  DrcErr_ResetLevelList();
  // The passes run in this order and the first one to return 0 keeps the later ones from starting,
  // so a cancel takes effect without further comparing.
  if (!DrcPass_SilkResist(r.ctx, r.Window(), 0, layer, a, r.Report()) ||
      !DrcPass_SilkText(r.ctx, r.Window(), 0, layer, a, r.Report()) ||
      !DrcPass_SilkSilk(r.ctx, r.Window(), 0, layer, a, r.Report()))
    return Stop(r, kDrcPhaseCancelled);
  DrcRun_MarkLayerDone(r.levels);
  Phase(r, kDrcPhaseLevelErrors, layer);
  const bool full = DrcErr_CollectLevel(r.view) != 0;
  FreeLayer(*r.state);
  return full ? GroupEnd::kAbort : GroupEnd::kDone;
}

// ---- Area levels ------------------------------------------------------------------

int32_t Clearance(DDMContext* ctx, int32_t rule, int32_t a, int32_t b) {
  // The value -1 means that the rule gives no clearance for the pair: it stays when the lookup
  // stores nothing, and the callers test for a negative result.
  int32_t v = -1;
  drcClearanceGetRule(ctx, rule, a, b, &v);
  return v;
}

// An area level: DRC-on, of the area type, with a rule row that is not an
// ordinary clearance rule.
bool AreaLevel(const Run& r, int16_t k) {
  if (!DrcOn(r, k) || DataType(r, k) != kTypeArea) return false;
  void* rules = DDM_Open_RuleTable(r.ctx);
  const int32_t rule = TLV_Get_DrcRule(r.levels, k);
  // Must come before the row pointer is formed, as the rule number indexes the rows directly. Row
  // 0 and the row numbered like the used count are both accepted: with 5 in use, rules 0 to 5
  // pass.
  if (!rules || rule < 0 || rule > TRL_Get_RuleTbl_UseNum(rules)) return false;
  const auto* row = reinterpret_cast<const RuleRec*>(static_cast<const char*>(rules) + kRuleRowsOffset) + rule;
  return row->kind != 1;
}

// The layer's part outlines; kFailed when a report line could not be written.
GroupEnd PartOutlines(Run& r, int16_t layer) {
  DrcShapeTables& t = r.Shapes();
  bool failed = false;
  drc_conv::ForEachPart([&](DataPH* page, const SymbolRec& part) {
    const int32_t index = DrcShapes_PartIndex(&t, page->pageNo);
    const int res = DrcPart_OutlineShape(r.ctx, layer, part.shapeKey, part.x, part.y, part.placement, &t.areaShapes,
                                         page, index);
    // Result 2 is an outline that is not closed. The part is reported and left out of
    // convertedParts, but it does not end the check: the callback returns false only when the
    // report line could not be written.
    if (res == 2) {
      *r.outlineError = 1;
      failed = !ReportLine(r, EDS_DRC_OUTLINE_ERROR, part.assignName);
      return !failed;
    }
    ++t.convertedParts;
    return true;
  });
  return failed ? GroupEnd::kFailed : GroupEnd::kDone;
}

GroupEnd HeightLevel(Run& r, int16_t level) {
  const int32_t rule = TLV_Get_DrcRule(r.levels, level);
  const int32_t clearance = Clearance(r.ctx, rule, 97, 144);
  // Without this clearance the level has nothing to compare, so it is left before any conversion
  // is done.
  if (clearance == -1) return GroupEnd::kDone;
  DrcErr_ResetLevelList();
  DrcConv_Run().currentLevel = level;
  DrcShapeTables& t = r.Shapes();
  if (!DrcPZbConv_DrcPln(r.ctx, level, 0)) return Stop(r, kDrcPhaseBadFill);
  const GroupEnd outlines = PartOutlines(r, LayerOf(r, level));
  if (outlines != GroupEnd::kDone) return outlines;
  // No part has an outline on this layer, so the pass is skipped; the planes converted above still
  // have to be freed, or they would remain for the next level.
  if (t.areaShapes.empty()) {
    FreeLayer(*r.state);
    return GroupEnd::kDone;
  }
  // Wraps the outlines of all parts as one fill set, so that the pass gets them in the same form
  // as the level's own planes. The level number comes from the first shape, which is why the empty
  // case must have returned before this point.
  DrcFillSet areas;
  areas.level = t.areaShapes.front().level;
  areas.pieces = t.areaShapes;
  DrcPass_Height(*r.state, r.Window(), 0, LayerOf(r, level), r.Report(), &t.levelFills, &areas, clearance);
  FreeLayer(*r.state);
  return DrcErr_CopyAll(r.view) ? GroupEnd::kAbort : GroupEnd::kDone;
}

// The via layer of the last DRC-on wiring level on the layer; 0 none.
int16_t KeepOutVia(const Run& r, int16_t layer) {
  int16_t via = 0;
  for (int32_t k = 1; k <= r.n; ++k) {
    const auto lv = static_cast<int16_t>(k);
    const int t = DataType(r, lv);
    if (DrcOn(r, lv) && (t == kTypeRouting || t == kTypeRouting2) && LayerOf(r, lv) == layer) via = ViaIndex(r, lv);
  }
  return via;
}

GroupEnd KeepOutLevel(Run& r, int16_t level) {
  const int32_t rule = TLV_Get_DrcRule(r.levels, level);
  const int32_t pad = Clearance(r.ctx, rule, 18, 128), line = Clearance(r.ctx, rule, 32, 128),
                fill = Clearance(r.ctx, rule, 48, 128);
  if (pad < 0 && line < 0 && fill < 0) return GroupEnd::kDone;
  DrcErr_ResetLevelList();
  const int16_t layer = LayerOf(r, level);
  // An area level on layer 0 applies to every layer: no via layer is looked up for it, and the
  // loop below takes the conductor levels of all layers.
  const int16_t via = layer != 0 ? KeepOutVia(r, layer) : 0;
  DrcConv_Run().currentLevel = level;
  DrcShapeTables& t = r.Shapes();
  // A failed conversion leaves no keep-out set to test: it stops the run as
  // every other conversion failure does.
  if (!DrcKeepOutConv_Pln(r.ctx, level)) return Stop(r, kDrcPhaseBadFill);
  if (t.keepOutFills.Last() < 0) {
    FreeLayer(*r.state);
    return GroupEnd::kDone;
  }
  std::vector<int16_t> conductors;
  for (int32_t k = 1; k <= r.n; ++k) {
    const auto lv = static_cast<int16_t>(k);
    if (DrcOn(r, lv) && Conductor(r, lv) && (layer == 0 || LayerOf(r, lv) == layer)) conductors.push_back(lv);
  }
  if (!Planes(r, conductors, 0)) return Stop(r, kDrcPhaseBadFill);
  DrcViaConv_KeepOut(*r.state, layer, via, r.sigVias);
  if (!WiringLines(r, conductors)) return Stop(r, kDrcPhaseBadFill);
  LineWidths(r, 100000);
  // The conversions of the conductor levels may have changed the current level, so the keep-out
  // level is set again before the pass runs.
  DrcConv_Run().currentLevel = level;
  DrcPass_KeepOut(*r.state, r.Window(), 0, layer, r.Report(), &t.keepOutFills, pad, line, fill, rule);
  FreeLayer(*r.state);
  return DrcErr_CopyAll(r.view) ? GroupEnd::kAbort : GroupEnd::kDone;
}

// Compares planes with pins and signal VIAs only, so no lines are converted. The planes are
// converted with clearNet 0, where the wiring check passes 1.
GroupEnd ContinuityLayer(Run& r, int16_t level, int16_t layer, const std::vector<int16_t>& levels) {
  int16_t a = 0, b = 0;
  if (!WiringVias(r, level, layer, &a, &b)) return GroupEnd::kDone;
  Phase(r, kDrcPhaseFills, layer);
  if (!Planes(r, levels, 0)) return Stop(r, kDrcPhaseBadFill);
  Phase(r, kDrcPhasePartPins);
  if (!DrcPinConv_Continuity(*r.state, r.view, a, b, layer)) return Stop(r, kDrcPhaseBadFill);
  Phase(r, kDrcPhaseSignalVias);
  DrcViaConv_Continuity(*r.state, r.view, a, b, r.sigVias);
  DrcErr_ResetLevelList();
  if (!DrcPass_PlaneContinuity(*r.state, r.Window(), 0, layer, a, r.Report())) return Stop(r, kDrcPhaseCancelled);
  DrcRun_MarkLayerDone(r.levels);
  // The tables are freed before DrcErr_CopyAll runs, so the findings it copies must not point into
  // them.
  FreeLayer(*r.state);
  Phase(r, kDrcPhaseLevelErrors, layer);
  return DrcErr_CopyAll(r.view) ? GroupEnd::kAbort : GroupEnd::kDone;
}

}  // namespace

// Only the low four bits of the code are the type: a code of 0x25 gives 5, a silk level.
int DataType(const Run& r, int16_t k) { return static_cast<int>(TLV_GetLevCode_DatType(r.levels, k) & 0xF); }
int16_t LayerOf(const Run& r, int16_t k) { return TLV_Get_Layer(r.levels, k); }
// Mode 0 is the one that switches the check on; any other value takes the level out of every
// group.
bool DrcOn(const Run& r, int16_t k) { return TLV_Get_DrcMode(r.levels, k) == 0; }
// Lists the types that are not conductors, so an unlisted one counts as a conductor: 2 and 15, but
// also 0, 4, 9 and 11 to 14.
bool Conductor(const Run& r, int16_t k) {
  switch (DataType(r, k)) {
    case 1: case 3: case 5: case 6: case 7: case 8: case 10: return false;
    default: return true;
  }
}

// Does not clear the level marks itself, unlike the silk and continuity groups. They must be clear
// when it is called, since ForEachLayer passes over marked levels.
GroupEnd Group_Wiring(Run& r) {
  DRC_FIG_AllDataPhnetClr(r.ctx);
  return ForEachLayer(r, &Conductor, 0, [&r](int16_t lv, int16_t layer, const std::vector<int16_t>& levels) {
    return WiringLayer(r, lv, layer, levels);
  });
}

GroupEnd Group_SilkResist(Run& r) {
  // The wiring group marks every level of a finished layer, silk and resist included. Without
  // fresh marks ForEachLayer would skip those layers here.
  DrcRun_InitLevelMarks(r.n);
  return ForEachLayer(r, &SilkOrResist, 1, [&r](int16_t lv, int16_t layer, const std::vector<int16_t>& levels) {
    return SilkLayer(r, lv, layer, levels);
  });
}

GroupEnd Group_Areas(Run& r) {
  *r.outlineError = 0;
  DrcProgress_Send(r.Window(), 5, 3, r.groups);
  // Two full walks, so all height checks come before the first keep-out check. Each area level is
  // offered to both; a check whose clearances are missing from the level's rule returns kDone at
  // once.
  for (GroupEnd (*loop)(Run&, int16_t) : {&HeightLevel, &KeepOutLevel}) {
    for (int32_t k = 1; k <= r.n; ++k) {
      const auto lv = static_cast<int16_t>(k);
      if (!AreaLevel(r, lv)) continue;
      const GroupEnd end = loop(r, lv);
      if (end != GroupEnd::kDone) return end;
    }
  }
  return GroupEnd::kDone;
}

GroupEnd Group_Continuity(Run& r) {
  // This group visits the same conductor levels as the wiring group, so marks left from earlier
  // groups would make it skip them.
  DrcRun_InitLevelMarks(r.n);
  return ForEachLayer(r, &Conductor, 4, [&r](int16_t lv, int16_t layer, const std::vector<int16_t>& levels) {
    return ContinuityLayer(r, lv, layer, levels);
  });
}

}  // namespace drc_run
