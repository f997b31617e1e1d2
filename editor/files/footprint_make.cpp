// Placing a generated footprint once, and the generators' dialog step.
//
// NOTES ON THE DESIGN
// (1) The generator writes a part file; the command reads it as the temporary
//     shape "********", expands it at the clicked point, removes the shape
//     and deletes the file. The file is deleted and the record's part name
//     emptied on every end of the command, placed or not.
// (2) The file is named by the one part-file name builder of the loaders, so
//     the file deleted is the file read.
// (3) The point's rubber band is the whole part when the real-shape switch of
//     the part panels is on, else its outline box.
// States: dialog confirmed -> waiting for the point (rubber band, note 3)
//   -> placed (CMD_FootprintMake, answer 0) -> ended;
//   waiting -> ended (finish or back, CMD_FootprintMake).
#include "editor/files/footprint_make.h"

#include <cstring>
#include <string>

#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_box_rubber.h"
#include "core/db/parts/part_rubber_build.h"
#include "core/db/parts/shape_delete.h"
#include "core/db/store/design_context.h"
#include "core/base/view/view_port.h"
#include "core/editops/design_run_kind.h"
#include "core/editops/shape_expand.h"
#include "dialogs/footprint/footprint_dialogs.h"
#include "editor/common/cmd_requests.h"
#include "editor/files/files_commands.h"
#include "editor/parts/part_panels.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_input.h"
#include "platform/os_file.h"
#include "platform/paths.h"

namespace {

constexpr const char* kTempShape = "********";

constexpr ChiGenDialogFn kLibraryDialogs[4] = {DLG_CHIQFP, DLG_CHISOP, DLG_CHIPCHI, DLG_CHIBGA};
ChiGenDialogFn g_dialogs[4] = {DLG_CHIQFP, DLG_CHISOP, DLG_CHIPCHI, DLG_CHIBGA};
DDMContext* g_contexts[4] = {};

// The command's work record, in its run's state from the start to the end.
struct FootprintWork {
  ChiGenParam* param;
  DataPH* shape;
  FmtXY point;
  int32_t rotation;  // always 0
  MinMaxRect rect;
  char folder[kChiGenFolderBytes];
  char name[kChiGenFolderBytes];
};

int RunGenerator(int index, plat::Hwnd owner, DDMContext* dc, void* record) {
  auto* param = static_cast<ChiGenParam*>(record);
  if (!param) return 0;
  g_contexts[index] = dc;
  param->contextToken = uint32_t(index + 1);
  const int r = g_dialogs[index](owner, param);
  g_contexts[index] = nullptr;
  return r ? 1 : 0;
}

// Deletes the generated file and forgets its name.
void DeletePartFile(ChiGenParam* param) {
  if (!param) return;
  char name[kChiGenNameBytes + 1] = {};
  std::memcpy(name, param->partName, kChiGenNameBytes);
  char folder[kChiGenFolderBytes + 1] = {};
  std::memcpy(folder, param->folder, kChiGenFolderBytes);
  const std::string file = ChiPartFileName(folder, name);
  if (!file.empty()) plat::os::Unlink(plat::ResolveExisting(plat::NativePath(file)));
  std::memset(param->partName, 0, sizeof param->partName);
}

int End(const FuncTblRec* row, DinRequest* req) {
  const FootprintWork* work = FUNC_FindRunState<FootprintWork>(row);
  ChiGenParam* param = work ? work->param : nullptr;
  DIN_CloseRequestsPrompt(1, req);
  FUNC_End(row);
  DeletePartFile(param);
  return 0;
}

int Start(const FuncTblRec* row, DinRequest* req, DDMContext* ctx) {
  auto* param = static_cast<ChiGenParam*>(DIN_GetAnswerData(req));
  if (!FUNC_Begin(row)) {
    DeletePartFile(param);
    return 0;
  }
  FigDataClearWorkFlag();
  if (!param || !ctx) {
    FUNC_End(row);
    DeletePartFile(param);
    return 0;
  }
  FootprintWork& work = FUNC_RunState<FootprintWork>(row);
  work.param = param;
  std::memcpy(work.folder, param->folder, sizeof param->folder);
  std::memcpy(work.name, param->partName, sizeof param->partName);
  work.folder[kChiGenFolderBytes - 1] = work.name[kChiGenNameBytes] = '\0';
  ChiShapeLoadAs(ctx, work.folder, work.name, kTempShape, 0, &work.rect);
  work.point = {0, 0};
  DinRequest* ask = CreateRequest(row->funcNo, DIN_REQ_POINT, 0, PROMPT_PLACE_AT, 1, nullptr, 0);
  if (ask) {
    const MinMaxRect& r = work.rect;
    const ViewWndState* view = VIEW_GetState();
    ask->rubber = PART_Settings().realShape.load(std::memory_order_relaxed)
                      ? PdpMakeRubber(ctx, view ? view->viewMode : 0, work.folder, work.name, 0)
                      : PdpMakeBoxRubber(r.minx, r.miny, r.maxx, r.maxy, FmtXY{0, 0}, 0);
  }
  if (!ask || !DIN_PushRequest(ask)) {
    if (ask) CloseRequest(ask);
    FUNC_End(row);
    DeletePartFile(param);
    return 0;
  }
  return 0;
}

}  // namespace

void CHI_SetGeneratorDialog(int index, ChiGenDialogFn dialog) {
  if (index >= 0 && index < 4) g_dialogs[index] = dialog ? dialog : kLibraryDialogs[index];
}

int ChiMakeQfp(plat::Hwnd owner, DDMContext* dc, void* param) { return RunGenerator(0, owner, dc, param); }
int ChiMakeSop(plat::Hwnd owner, DDMContext* dc, void* param) { return RunGenerator(1, owner, dc, param); }
int ChiMakeChip(plat::Hwnd owner, DDMContext* dc, void* param) { return RunGenerator(2, owner, dc, param); }
int ChiMakeBga(plat::Hwnd owner, DDMContext* dc, void* param) { return RunGenerator(3, owner, dc, param); }

DDMContext* ChiGenContext(uint32_t token) { return token >= 1 && token <= 4 ? g_contexts[token - 1] : nullptr; }

int ViewReleaseAndUpdate(plat::Hwnd) {
  VIEW_ReleaseInput();
  if (ViewWndState* st = VIEW_GetState()) st->pointerHeld = 0;
  VIEW_Invalidate(nullptr, 1, 1);
  return 1;
}

int CMD_FootprintMake(const FuncTblRec* row, int flag, DinRequest* req) {
  if (flag == 0) {
    DIN_SetBusy(req, 1);
    const int r = CmdWithDesign([&](DDMContext* ctx) { return Start(row, req, ctx); });
    DIN_SetBusy(req, 0);
    return r;
  }
  const int kind = DIN_GetAnswerKind(req);
  if (kind == DIN_ANS_CLOSE || kind == DIN_ANS_TERMINATE) return 0;
  if (kind != DIN_ANS_INPUT && kind != DIN_ANS_FINISH && kind != DIN_ANS_BACK) return 2;
  DIN_SetBusy(req, 1);
  bool reset = false;
  const int r = CmdWithDesign([&](DDMContext* ctx) {
    FootprintWork* work = FUNC_FindRunState<FootprintWork>(row);
    if (kind == DIN_ANS_INPUT && work) {
      int32_t x = 0, y = 0;
      DIN_GetItemSnapPoint(req, 1, &x, &y);
      DIN_DropLastItem(req);
      work->point = {x, y};
      work->shape = ChiShapeLoadAs(ctx, work->folder, work->name, kTempShape, 1, nullptr);
      if (work->shape) {
        // The expansion registers each record as it stores it; the run ends
        // with the members' redraw request and the whole view drawn again.
        ChildShapeExpand(ctx, EditSink_Members(), work->shape, x, y, 0, 0);
        ChiShapeDelete(ctx, work->shape);
        DesignRun_End(ctx, VPT_DefaultWindow(), true);
      }
      return End(row, req);
    }
    if (FUNC_ResetZahyouModes()) {
      reset = true;
      return 0;
    }
    return End(row, req);
  });
  // Back to the point request: it waits again once the design is let go.
  if (reset) DIN_SetBusy(req, 0);
  return r;
}
