// The level choice (see level_choice_model.h).
//
// The list is as long as what the fill found: the level table may hold more
// designated levels than the panel last counted, and every one is offered.
// The choice opens its own design context on the work file: the command
// that asked for it waits meanwhile and holds nothing the choice needs.
#include "editor/figure/level_choice_model.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "editor/figure/level_design_panel.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_area.h"
#include "platform/ui_thread.h"

namespace {

LevelChoiceWindow g_window = nullptr;

// fn on the level table of the open design; false without one.
bool WithLevels(const std::function<void(DDMContext*, DataPH*)>& fn) {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  if (!ctx) return false;
  DataPH* levels = DDM_Open_LevelTable(ctx);
  if (levels) fn(ctx, levels);
  DDM_Close(ctx);
  return levels != nullptr;
}

}  // namespace

LevelChoiceList LevelChoiceListFill() {
  LevelChoiceList list;
  WithLevels([&](DDMContext*, DataPH* levels) {
    for (int32_t n = 1; n <= TLV_Get_Level_UseNum(levels); ++n) {
      const auto level = static_cast<int16_t>(n);
      const uint32_t st = TLV_GetLevStatus(levels, level);
      if (!LevelDesignSignalType(TLV_GetLevCode_DatType(levels, level)) || !(st & kLevelListed) ||
          !(st & kLevelListPosition))
        continue;
      char line[64];
      std::snprintf(line, sizeof line, "%3ld %-32s", static_cast<long>(n), TLV_Get_LevelName(levels, level));
      list.lines.push_back(line);
      list.levels.push_back(level);
    }
  });
  return list;
}

int LevelChoiceChoose(const LevelChoiceList& list, int row) {
  if (row < 0 || static_cast<size_t>(row) >= list.levels.size()) return 0;
  return WithLevels([&](DDMContext*, DataPH* levels) { TLV_SetActiveLevel(levels, list.levels[size_t(row)]); })
             ? 1
             : 0;
}

LevelChoiceSize LevelChoiceSizeFor(int itemWidth, int itemHeight, int border, int frame, int count) {
  LevelChoiceSize s{};
  s.listWidth = itemWidth + 2 * border;
  s.listHeight = itemHeight * std::clamp(count, 0, kLevelChoiceMaxRows) + 2 * border;
  s.width = s.listWidth + 2 * frame;
  s.height = s.listHeight + 2 * frame;
  return s;
}

void LevelChoicePlace(const LevelChoiceBounds& b, int x, int y, int w, int h, int* outX, int* outY) {
  if (x < b.left) x = b.left;
  if (x + w > b.right) x = b.right - w;
  if (y < b.top) y = b.top;
  if (y + h > b.bottom) y = b.bottom - h;
  *outX = x;
  *outY = y;
}

void LevelChoiceSetWindow(LevelChoiceWindow window) { g_window = window; }

int LevelChoice_Run(plat::Hwnd view, int32_t x, int32_t y) {
  LevelChoiceWindow window = g_window;
  if (!window) return 0;
  int px = 0, py = 0;
  if (const ViewWndState* st = VIEW_GetState()) VIEW_DesignToPixel(st, x, y, &px, &py);
  int chosen = 0;
  plat::CallOnUiThread([&] { chosen = window(view, px, py); });
  return chosen;
}
