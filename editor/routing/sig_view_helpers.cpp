// The routing view helpers (see sig_view_helpers.h).
#include "editor/routing/sig_view_helpers.h"

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_steps.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_lengths.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/common/group_length_report.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/main_state.h"
#include "editor/shell/setting_bar.h"
#include "platform/ui_thread.h"

namespace {

// Writes every field of the step, spare included, so the callers below need not rely on what a new
// list's steps contain.
void Step(RubberStep* s, uint16_t kind, int32_t radius, int32_t x, int32_t y, uint32_t flags = 0) {
  s->kind = kind;
  s->flags = flags;
  s->radius = radius;
  s->x = x;
  s->y = y;
  s->spare = 0;
}

// Sets up the list's header only; the caller must fill as many steps as it asked for, since
// stepCount already counts them.
RubberList* Head(RubberList* old, int32_t steps, int32_t halfWidth, const char* caption) {
  // The old band goes before the new one is allocated, so even when null comes back the caller
  // must drop its old pointer.
  RubberListFree(nullptr, old, caption);
  RubberList* list = RubberListNew(steps, caption);
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  list->halfWidth = halfWidth;
  list->baseDx = list->baseDy = 0;
  list->stepCount = steps;
  return list;
}

}  // namespace

int32_t SigRouteShowNetLength(DDMContext* ctx, int panelNo, int32_t net) {
  // Without a context the length is 0, and that 0 is still written to the panel, replacing the
  // earlier reading.
  const int32_t length = ctx ? DDM_GetNetLength(ctx, net) : 0;
  if (panelNo) SigPanel_ShowLength(panelNo, length);
  return length;
}

int32_t SigRouteShowSelNetLength(DDMContext* ctx, int panelNo, int32_t base, const SelectObj* sel, int addSel,
                                 int32_t extra, int addExtra) {
  // A missing context or selection counts as length 0. With base 1000, a selection of 200
  // subtracted and an extra of 50 added, the sum is 850.
  const int32_t sl = ctx && sel ? DDM_GetSelObjNetLength2(ctx, sel) : 0;
  int32_t sum = addSel ? base + sl : base - sl;
  sum = addExtra ? sum + extra : sum - extra;
  if (panelNo) SigPanel_ShowLength(panelNo, sum);
  return sum;
}

int32_t SigReportNetLength(int32_t net, int32_t length) {
  GroupLengthList_PostReport(net, length);
  return length;
}

int SigEnableViaButton(int enable) {
  // The lambda holds enable by reference, so it has to run before this function returns.
  plat::CallOnUiThread([&] { BTNBAR_EnableViaBtn(enable); });
  return 1;
}

int32_t SigRubberHalfWidth(DDMContext* ctx, int32_t lineNo, int32_t clearanceOn, double clearanceMm) {
  if (!clearanceOn) return 0;
  void* lines = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
  const int32_t w = lines ? TLL_Get_ZLinWidth(lines, lineNo) : 0;
  // Without a line table only the clearance counts. The integer division drops an odd unit: a
  // width of 5 gives 2 before the clearance is added.
  return w / 2 + dtol(clearanceMm * kUnitsPerMm);
}

RubberList* SigMakeupRubber(DDMContext* ctx, RubberList* old, int32_t clearanceOn, double clearanceMm, int32_t farX,
                            int32_t farY) {
  void* lines = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
  const int32_t active = lines ? TLL_GetActiveLTblNo(lines) : 0;
  RubberList* list = Head(old, 2, SigRubberHalfWidth(ctx, active, clearanceOn, clearanceMm), "SigMakeupRubber");
  if (!list) return nullptr;
  RubberStep* s = RubberListSteps(list);
  // The zero offset keeps this end at the cursor, while the next step's end is fixed at the far
  // point.
  Step(&s[0], RUBBER_REL_LINE, 0, 0, 0);
  Step(&s[1], RUBBER_LINE, 0, farX, farY);
  return list;
}

RubberList* SigMakeCAddRubber(DDMContext* ctx, RubberList* old, int32_t clearanceOn, double clearanceMm,
                              int32_t lineNo, int32_t prevX, int32_t prevY, int32_t nextX, int32_t nextY) {
  const int32_t hw = SigRubberHalfWidth(ctx, lineNo, clearanceOn, clearanceMm);
  RubberList* list = Head(old, 3, hw, "PdlMakeMakeUpRubber");
  if (!list) return nullptr;
  RubberStep* s = RubberListSteps(list);
  // The width decides, not the clearance switch: a line of width 1 with zero clearance halves to 0
  // and is drawn thin. Both branches fill all three steps in the same order, with the cursor in
  // the middle.
  if (hw > 0) {
    Step(&s[0], RUBBER_WIDE_START, hw, prevX, prevY);
    Step(&s[1], RUBBER_REL_WIDE_LINE, hw, 0, 0);
    Step(&s[2], RUBBER_WIDE_LINE, hw, nextX, nextY);
  } else {
    Step(&s[0], RUBBER_MOVE, 0, prevX, prevY);
    Step(&s[1], RUBBER_REL_LINE, 0, 0, 0);
    Step(&s[2], RUBBER_LINE, 0, nextX, nextY);
  }
  return list;
}

