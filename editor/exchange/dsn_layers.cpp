// Layer lines of the routing-tool export.
//
// NOTES ON THE DESIGN
// (1) Entries are ordered by layer number with the exchange sort the layer
//     table has always had (equal numbers may change places), and the first
//     of equal numbers stands for the layer.
// (2) Every fill of a power level with a net (not -1, not 0) adds that net,
//     whatever its shape, as often as it occurs.
#include "editor/exchange/dsn_layers.h"

#include <utility>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/nets/sig_lin_nets.h"
#include "core/tables/level_table.h"
#include "core/tables/rule_table.h"
#include "editor/exchange/dsn_planes.h"

namespace {

// A chosen level with the layer number it is written under; several levels may share one number.
struct LayerEntry {
  DsnLevelEntry entry;
  int16_t layer;
};

// Gives the level's wiring direction, or 0 without a rule. The rule is a heap block to be freed
// here, so the value is copied out first.
int32_t Direction(DDMContext* ctx, int16_t level) {
  RuleHaisen* rule = TRL_GetHaisenRule(ctx, level);
  const int32_t direction = rule ? rule->direction : 0;
  MemFree(nullptr, rule, "DsnLayersWrite");
  return direction;
}

// Writes one signal layer to the design file and its summary line to tmp. Variant 1 leaves the
// direction out and looks up no rule.
int SignalLayer(DDMContext* ctx, plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const LayerEntry& e, int variant) {
  const int layer = e.layer, level = e.entry.level;
  if (variant == 1) {
    if (!DsnPut(dsn, DsnFmt(" (layer L%d (type signal) ) \r\n", layer))) return kDsnWriteFailed;
    DsnPut(tmp, DsnFmt("SIGNAL          L%d             %d \r\n", layer, level));
    return 0;
  }
  const int32_t direction = Direction(ctx, e.entry.level);
  // Any other direction, including the 0 of a missing rule, is exported as hori and noted in the
  // error list. Returning 0 lets the remaining layers follow.
  if (direction != 1 && direction != 2) {
    DsnPut(tmp, DsnFmt("SIGNAL          L%d             %d \r\n", layer, level));
    if (!DsnPut(dsn, DsnFmt(" (layer L%d (type signal)(direction hori) ) \r\n", layer))) return kDsnWriteFailed;
    DsnErrorLine(DsnFmt(DsnSjis("L%d 配線方向が水平、垂直以外です\r\n").c_str(), layer));
    return 0;
  }
  const char* dir = direction == 1 ? "hori" : "vert";
  if (!DsnPut(dsn, DsnFmt(" (layer L%d (type signal)(direction %s) ) \r\n", layer, dir))) return kDsnWriteFailed;
  if (!DsnPut(tmp, DsnFmt("SIGNAL          L%d             %d             %s\r\n", layer, level, dir)))
    return DsnSummaryWriteFailed(owner);
  return 0;
}

// Writes one power layer. Nets 3 and 7 give a use_net part with both names, each padded to at
// least five characters; an empty list leaves that part out.
int PowerLayer(DDMContext* ctx, DsnFile* dsn, DsnFile* tmp, const LayerEntry& e, const std::vector<int32_t>& nets) {
  const int layer = e.layer, level = e.entry.level;
  const std::string power = DsnFmt("POWER           L%d             %d   \r\n", layer, level);
  if (nets.empty()) {
    if (!DsnPut(dsn, DsnFmt(" (layer L%d (type power) )\r\n", layer))) return kDsnWriteFailed;
    DsnPut(tmp, power);
    return 0;
  }
  // One buffer serves all the names, so each is formatted into the output before the next lookup.
  char name[256] = {};
  if (!DsnPut(dsn, DsnFmt(" (layer L%d (type power)(use_net %5s ", layer, SigLin_GetNetNo2NetName(ctx, nets[0], name))))
    return kDsnWriteFailed;
  DsnPut(tmp, power);
  for (size_t i = 1; i < nets.size(); ++i)
    if (!DsnPut(dsn, DsnFmt("%5s ", SigLin_GetNetNo2NetName(ctx, nets[i], name)))) return kDsnWriteFailed;
  return DsnPut(dsn, "))\r\n") ? 0 : kDsnWriteFailed;
}

}  // namespace

// Collects the chosen signal and power levels, sorts them and writes one layer per number. The
// first nonzero result stops the loop and is returned.
int DsnLayersWrite(DDMContext* ctx, plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list,
                   int variant) {
  std::vector<LayerEntry> layers;
  for (const DsnLevelEntry& e : list.entries)
    if (e.chosen() && (e.kind == kDsnSignal || e.kind == kDsnPower)) layers.push_back({e, DsnLayerNo(e.level, list)});
  // Numbers 3, 1, 2 become 1, 3, 2 after the first pass and 1, 2, 3 after the second. Writing the
  // bound as i + 1 keeps an empty list from wrapping below zero.
  for (size_t i = 0; i + 1 < layers.size(); ++i)
    for (size_t j = i + 1; j < layers.size(); ++j)
      if (layers[j].layer < layers[i].layer) std::swap(layers[i], layers[j]);

  for (size_t i = 0; i < layers.size(); ++i) {
    const LayerEntry& e = layers[i];
    // Equal numbers now lie side by side, so a look at the previous entry is enough. The nets of a
    // skipped level are not gathered.
    if (i > 0 && layers[i - 1].layer == e.layer) continue;
    std::vector<int32_t> nets;
    if (e.entry.kind == kDsnPower) {
      // The walk starts from -1, and the same variable carries each net into the next call.
      int32_t net = -1;
      while (DsnPlaneNetNext(e.entry.level, &net))
        if (net != -1 && net != 0) nets.push_back(net);
    }
    // Layer number 0 is reported unless a power level brings nets; a signal level's list is empty
    // here. The layer is still written, as L0.
    if (e.layer == 0 && nets.empty()) {
      const char* name = TLV_Get_LevelName(TLV_Of(ctx), e.entry.level);
      DsnErrorLine(DsnFmt(DsnSjis("レイヤの指定が誤りです[%s]\r\n").c_str(), name ? name : ""));
    }
    const int r = e.entry.kind == kDsnSignal ? SignalLayer(ctx, owner, dsn, tmp, e, variant)
                                             : PowerLayer(ctx, dsn, tmp, e, nets);
    if (r) return r;
  }
  return 0;
}
