// What the figure commands share around their frame (see fig_command.h).
#include "editor/figure/fig_command.h"

#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_panels.h"
#include "editor/figure/fig_work_list.h"
#include "editor/figure/level_design_panel.h"
#include "editor/shell/view_area.h"
#include "platform/ui_thread.h"

// Helpers the figure commands call around their steps: they read a request's points, catch the
// line under the cursor, show panels and close the placement work list. Erasing the list and
// rolling it back both end in the same whole-view repaint, whereas a commit only beeps when it
// fails.
FmtXY FigSnapPoint(const DinRequest* req, int item) {
  FmtXY p{};
  DIN_GetItemSnapPoint(req, item, &p.x, &p.y);
  return p;
}

FmtXY FigCursorPoint(const DinRequest* req, int item) {
  FmtXY p{};
  DIN_GetItemPoint(req, item, &p.x, &p.y);
  return p;
}

QNFigRec* FigCatchAtCursor(const FigCmd& c, DinRequest* req, FmtXY* at, DataPH** page) {
  *at = FigCursorPoint(req);
  // The point has to be read before this; the item is dropped even when nothing is caught.
  DIN_DropLastItem(req);
  *page = nullptr;
  QNFigRec* rec = PdlCatchLine(c.ctx, 0, kPdlKindBoth, *at, 0, page);
  if (!rec) c.Beep(plat::MB_ICONINFORMATION);
  return rec;
}

void FigPanelShow(DDMContext* ctx, int n) {
  if (n == kMakeupLevelPanelNo || n == kChainLevelPanelNo)
    LevelDesignPanel_Show(ctx, n);
  else
    FigPanel_Show(ctx, n);
}

void FigEdgeLeadin(DDMContext* ctx, int32_t v) {
  if (EnvironTable* env = ENV_Of(ctx)) ENV_SetEdgeLeadinInvalid(env, v);
}

void FigRedrawNotice() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }

void FigWorkCommit(const FigCmd& c) {
  if (!PdlWorkCommit()) c.Beep(plat::MB_ICONERROR);
}

void FigWorkErase() {
  PdlWorkErase();
  FigRepaintView();
}

void FigWorkRollbackAll() {
  // Each call rolls back a step until a negative result says none is left; the view is repainted
  // once, afterwards.
  for (FmtXY at{}; PdlWorkRollback(&at) >= 0;) {
  }
  FigRepaintView();
}

void FigRepaintView() {
  plat::CallOnUiThread([] { VIEW_Invalidate(nullptr, 1, 1); });
}
