// The frame of the figure commands (see fig_command.h).
//
// NOTES ON THE DESIGN
// (1) A command counts the requests it pushed (its depth), so that its end
//     closes exactly its own requests whatever step it is in.
// (2) Rubber lists and the request's points are written under the stack's
//     lock: the view reads the top request's rubber while it waits.
#include "editor/figure/fig_command.h"

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/common/cmd_requests.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_panels.h"
#include "editor/figure/fig_work_list.h"
#include "editor/figure/level_design_panel.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/view_area.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

bool FigCmd::Push(int type, int prompt, int step, int value, RubberList* rubber, const FmtXY* at, void* items) {
  DinRequest* r = DIN_PushStepRequest(row->funcNo, type, value, prompt, 0, items, step);
  if (!r) {
    RubberListFree(nullptr, rubber, "FigCmd");
    if (items) MemFree(nullptr, items, "FigCmd");
    return false;
  }
  DIN_LockStack();
  r->rubber = rubber;
  if (at) {
    r->rubberBaseX = r->rubberCursorX = r->baseX = at->x;
    r->rubberBaseY = r->rubberCursorY = r->baseY = at->y;
  }
  DIN_UnlockStack();
  ++depth;
  return true;
}

void FigCmd::CloseTop() { CmdRequests{row, depth}.CloseTop(); }

void FigCmd::CloseAll() {
  if (depth > 0) DIN_CloseRequestsPrompt(depth, nullptr);
  depth = 0;
}

int FigCmd::End(bool panel) {
  CloseAll();
  if (panel) FigPanelHide();
  FUNC_End(row);
  return 0;
}

void FigCmd::Beep(unsigned kind) const { SHELL_Port().MessageBeep(kind); }

void FigCmd::SetRubber(DinRequest* req, RubberList* list) {
  if (!req) {
    RubberListFree(nullptr, list, "FigCmd");
    return;
  }
  DIN_LockStack();
  RubberList* old = req->rubber;
  req->rubber = list;
  DIN_UnlockStack();
  if (old != list) RubberListFree(nullptr, old, "FigCmd");
}

void FigCmd::SetRubberPoint(DinRequest* req, FmtXY at) {
  if (!req) return;
  DIN_LockStack();
  req->rubberBaseX = req->rubberCursorX = req->baseX = at.x;
  req->rubberBaseY = req->rubberCursorY = req->baseY = at.y;
  DIN_UnlockStack();
}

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
  DIN_DropLastItem(req);
  *page = nullptr;
  QNFigRec* rec = PdlCatchLine(c.ctx, 0, kPdlKindBoth, *at, 0, page);
  if (!rec) c.Beep(plat::MB_ICONINFORMATION);
  return rec;
}

bool FigModesWereOn() { return FUNC_ResetZahyouModes() != 0; }

void FigPanelShow(DDMContext* ctx, int n) {
  if (n == kMakeupLevelPanelNo || n == kChainLevelPanelNo)
    LevelDesignPanel_Show(ctx, n);
  else
    FigPanel_Show(ctx, n);
}

void FigPanelHide() {
  plat::CallOnUiThread([] { PANEL_Hide(); });
}

void FigEdgeLeadin(int32_t v) {
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetEdgeLeadinInvalid(env, v);
}

void FigRedrawNotice() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }

namespace {

// The requests a command keeps its count of in its run (the frame without a
// depth of the command's own).
struct OpenRequests {
  int n = 0;
};

int Call(const FuncTblRec* row, int flag, DinRequest* req, const std::function<int&()>& depthOf,
         const std::function<int(FigCmd&)>& start, const std::function<int(FigCmd&, DinRequest*)>& answer,
         int dataKind) {
  return CmdCall(
      flag, req,
      [&](DDMContext* ctx) {
        if (!FUNC_Begin(row)) return 0;
        int& depth = depthOf();
        depth = 0;
        FigCmd cmd{row, depth, ctx, SHELL_Port().ViewWindow()};
        SHELL_Port().SetButtonBarDataKind(dataKind);
        const int next = start(cmd);
        if (FUNC_GetCurrent() == row) FUNC_CursorJump(ctx);
        return next;
      },
      [&](DDMContext* ctx) {
        FigCmd cmd{row, depthOf(), ctx, SHELL_Port().ViewWindow()};
        return answer(cmd, req);
      });
}

}  // namespace

int FigCommandCall(const FuncTblRec* row, int flag, DinRequest* req, int& depth,
                   const std::function<int(FigCmd&)>& start, const std::function<int(FigCmd&, DinRequest*)>& answer,
                   int dataKind) {
  return Call(row, flag, req, [&]() -> int& { return depth; }, start, answer, dataKind);
}

int FigCommandCall(const FuncTblRec* row, int flag, DinRequest* req, const std::function<int(FigCmd&)>& start,
                   const std::function<int(FigCmd&, DinRequest*)>& answer, int dataKind) {
  return Call(row, flag, req, [row]() -> int& { return FUNC_RunState<OpenRequests>(row).n; }, start, answer,
              dataKind);
}

void FigWorkCommit(const FigCmd& c) {
  if (!PdlWorkCommit()) c.Beep(plat::MB_ICONERROR);
}

void FigWorkErase() {
  PdlWorkErase();
  FigRepaintView();
}

void FigWorkRollbackAll() {
  for (FmtXY at{}; PdlWorkRollback(&at) >= 0;) {
  }
  FigRepaintView();
}

void FigRepaintView() {
  plat::CallOnUiThread([] { VIEW_Invalidate(nullptr, 1, 1); });
}
