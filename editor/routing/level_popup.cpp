// The routing level choice (see level_popup.h). The rows come from the same
// designated levels as the figure commands' level choice; the choice opens
// its own design context while the command waits.
#include "editor/routing/level_popup.h"

#include "core/db/store/design_context.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "editor/figure/level_choice_model.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_area.h"
#include "platform/ui_thread.h"

namespace {

LevelPopupWindow g_window = nullptr;

constexpr const char* kThermalRow = "  [\x83\x54\x81\x5b\x83\x7d\x83\x8b]";  // "  [サーマル]"

}  // namespace

// Without a work store, or when it does not open, the rows stay as the figure choice gave them,
// with no thermal row.
LevelPopupRows LevelPopupRowsFill() {
  LevelChoiceList choice = LevelChoiceListFill();
  LevelPopupRows rows{choice.levels, choice.lines};
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  if (!ctx) return rows;
  DataPH* levels = DDM_Open_LevelTable(ctx);
  bool plane = false;
  for (int16_t l : rows.levels) plane = plane || (levels && TLV_GetPosiNega(levels, l) != 0);
  if (plane && DDM_GetDefViaUse(ctx)) {
    // Level 0 marks the thermal row for LevelPopupChoose; both vectors grow together because one
    // row number indexes both.
    rows.levels.push_back(0);
    rows.lines.push_back(kThermalRow);
  }
  DDM_Close(ctx);
  return rows;
}

int LevelPopupChoose(const LevelPopupRows& rows, int row) {
  if (row < 0 || static_cast<size_t>(row) >= rows.levels.size()) return 0;
  if (rows.levels[size_t(row)] == 0) return 2;
  // The picked row goes on as a list of its own, hence index 0: row 2 of levels {1, 3, 4} passes
  // {4}.
  LevelChoiceList one{{rows.levels[size_t(row)]}, {rows.lines[size_t(row)]}};
  return LevelChoiceChoose(one, 0);
}

void LevelPopupSetWindow(LevelPopupWindow window) { g_window = window; }

// With no window set the answer is 0, the same as a cancel.
int LevelPopup(plat::Hwnd view, int32_t x, int32_t y) {
  LevelPopupWindow window = g_window;
  if (!window) return 0;
  int px = 0, py = 0;
  if (const ViewWndState* st = VIEW_GetState()) VIEW_DesignToPixel(st, x, y, &px, &py);
  int chosen = 0;
  // The lambda writes to this frame's locals, so the call has to block until the window has
  // closed.
  plat::CallOnUiThread([&] { chosen = window(view, px, py); });
  return chosen;
}
