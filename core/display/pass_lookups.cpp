/*
 * Answers repeated table questions from maps held for one pass, going to the tables only on the
 * first request for a key. A one-entry memory in front of the row and level maps skips the search
 * for runs of like elements.
 */
#include "core/display/pass_lookups.h"

#include <memory>

#include "core/db/pages/environ_access.h"
#include "core/display/draw_tools.h"
#include "core/tables/line_table.h"

const PassLookups::Row& PassLookups::LineRow(int32_t row) {
  if (lastRow && lastRowNo == row) return *lastRow;
  auto it = rows.find(row);
  if (it == rows.end()) {
    void* lt = DDM_Open_LineLineTable(ctx);
    void* current = TLL_Of(ctx);
    const Row r{lt ? TLL_Get_ZLinWidth(ctx, lt, row) : 0, lt ? TLL_GetTantenKeijyou(ctx, lt, row) : 0,
                TLL_GetDispMode(ctx, row), current ? TLL_Get_ZLinWidth(ctx, current, row) : 0,
                TLL_GetLineType(ctx, row)};
    it = rows.emplace(row, r).first;
  }
  // The pointer stays good while rows are added, since std::map never moves its nodes.
  lastRow = &it->second;
  lastRowNo = row;
  return it->second;
}

int32_t PassLookups::LineColour(int32_t row, int16_t level, int32_t net) {
  const auto key = std::make_tuple(row, level, net);
  auto it = colours.find(key);
  if (it == colours.end()) {
    void* lt = DDM_Open_LineLineTable(ctx);
    // A 0 from a missing line table is stored too, so it stays the answer for the pass.
    it = colours.emplace(key, lt ? TLL_Get_ZLinTbl_color_withLgnet(ctx, lt, row, level, net) : 0).first;
  }
  return it->second;
}

bool PassLookups::LevelShown(int16_t level) {
  // levelKnown keeps the initial lastLevel of 0 from passing for a real answer about level 0.
  if (levelKnown && level == lastLevel) return lastShown;
  auto it = levels.find(level);
  if (it == levels.end()) it = levels.emplace(level, DDM_IsLevelDisp(ctx, level) != 0).first;
  levelKnown = true;
  lastLevel = level;
  lastShown = it->second;
  return lastShown;
}

int32_t PassLookups::IgnoreMode() {
  if (!ignoreKnown) ignoreMode = ENV_GetDispLevelIgnoreMode(ctx), ignoreKnown = true;
  return ignoreMode;
}

PassLookups& DDM_PassLookups(DDMContext* ctx, DrawState* ds) {
  if (!ds->lookups) ds->lookups = std::make_shared<PassLookups>(ctx);
  return *ds->lookups;
}
