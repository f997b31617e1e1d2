// Design save with its backups, template output and compress.
#include "editor/files/design_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/files/design_file.h"
#include "core/db/files/pack.h"
#include "core/db/files/progress_sink.h"
#include "core/db/files/template_file.h"
#include "core/db/pages/env_paths.h"
#include "core/tables/via_table.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/common/cmd_requests.h"
#include "editor/files/design_names.h"
#include "editor/files/files_commands.h"
#include "editor/files/ini_file.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/shell_settings.h"
#include "editor/shell/startup.h"
#include "editor/shell/view_area.h"
#include "platform/backup_files.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kWaitCursor = 2;
// The control update that shows the other designers a save under way.
constexpr uint32_t kSaveBusyCode = 0xF00E0;
constexpr int kMenuOverwriteSave = 40035;

std::string Native(const std::string& stored) { return plat::ResolveExisting(plat::NativePath(stored)); }

void (*g_stepHook)(int step) = nullptr;

void Step(int step) {
  if (g_stepHook) g_stepHook(step);
}

// The design file and its two older versions, native paths.
struct Generations {
  std::string design, first, second;
};

// Makes 'to' name the file 'from' names (a link beside it, renamed over it),
// so 'to' names a whole file at every moment. False when it could not.
bool LinkOver(const std::string& from, const std::string& to, int step) {
  std::string tmp;
  if (!plat::os::LinkBeside(from, to, &tmp)) return false;
  Step(step);
  const bool moved = plat::os::RenameOver(tmp, to);
  const int err = errno;
  // A rename between two names of one file leaves both (a save stopped after
  // a link leaves two versions on one file): the link goes in any case.
  plat::os::Unlink(tmp);
  errno = err;
  return moved;
}

// Puts the written file in place. The older versions move on by one first:
// ".TP$2" becomes what ".TP$1" is, ".TP$1" what the design file is, each by a
// link renamed over the older name, and last the new file is renamed over the
// design file. Whenever the save stops, every name that held a version still
// names a whole one, and the design's name the old design or the new one. A
// version that cannot move fails the save before the design file is touched,
// so the design it would replace is never lost. The design file is the one
// the folder holds, whatever the case of its name.
bool Commit(void* user, const char* written, const char*) {
  const auto& g = *static_cast<const Generations*>(user);
  Step(kDesignSaveWritten);
  if (plat::os::IsRegularFile(g.design)) {
    if (plat::os::IsRegularFile(g.first) && !LinkOver(g.first, g.second, kDesignSaveSecondLinked)) return false;
    Step(kDesignSaveSecondMoved);
    if (!LinkOver(g.design, g.first, kDesignSaveFirstLinked)) return false;
    Step(kDesignSaveFirstMoved);
  }
  if (!plat::os::RenameOver(written, g.design)) return false;
  Step(kDesignSaveRenamed);
  return true;
}

void ReportSave(int subMode) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kSaveBusyCode, subMode, 0, 0, 0, 0, 0, 0, nullptr);
}

// Puts the pointer where the compress question's buttons come: 20 pixels
// left of and 45 below the view's centre.
void PointerBesideQuestion() {
  int x = 0, y = 0;
  bool placed = false;
  plat::CallOnUiThread([&] {
    const ViewWndState* v = VIEW_GetState();
    MainScreenOps* screen = MAIN_ScreenOps();
    if (!v || !screen || !screen->ViewScreenTopLeft(&x, &y)) return;
    x += v->clientWidth / 2 - 20;
    y += v->clientHeight / 2 + 45;
    placed = true;
  });
  if (placed) SHELL_Port().SetPointerPos(x, y);
}

}  // namespace

void DesignSave_TestStepHook(void (*hook)(int step)) { g_stepHook = hook; }

int DesignSave_Write(plat::Hwnd owner, DDMContext* ctx, const EnvPathFile& block, const char* caption,
                     DdmProgress* progress) {
  const std::string base = std::string(block.folder, strnlen(block.folder, sizeof block.folder)) +
                           DesignName_Base(block.file);
  const std::string asNamed = plat::NativePath(DesignPath_Full(block));
  Generations g{plat::ResolveExisting(asNamed), Native(base + ".TP$1"), Native(base + ".TP$2")};
  // What earlier saves that were killed half-way left beside these files.
  for (const std::string& name : {asNamed, g.design, g.first, g.second}) plat::os::RemoveStaleTempsBeside(name);
  EnvPathFile path = block;
  if (!DDM_SaveTPWCommit(owner, ctx, &path, 0, caption, progress, Commit, &g)) return 0;
  EnvPathFile stored = block;
  DesignName_CutExtension(&stored);
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &stored);
  return 1;
}

int CMD_PcbSave(const FuncTblRec* row, int, DinRequest* req) {
  if (!FUNC_Begin(row)) return 0;
  const int cursor = MAIN_SetCursorKind(kWaitCursor);
  DIN_SetBusy(req, 1);
  const auto* block = static_cast<const EnvPathFile*>(DIN_GetAnswerData(req));
  int ok = 0;
  if (block) ok = CmdWithDesign([&](DDMContext* ctx) {
    if (!ctx) return 0;
    ReportSave(1);
    plat::Hwnd view = SHELL_Port().ViewWindow();
    DdmProgress progress = PROGRESS_AsDdm(DOING_Start(view, EDT_LoadString(EDS_SAVE_PROGRESS), 1));
    const int written = DesignSave_Write(view, ctx, *block, row->name, &progress);
    ReportSave(0);
    DOING_End();
    return written;
  });
  // A failed save names nothing new: the last good file stays the recent one.
  if (ok) {
    ENV_SetRecentFile(block);
    Ini_SetWpsName(block->file);
    Ini_SetPcbPath(block->folder);
  }
  plat::CallOnUiThread([] { MAIN_SetTitle(); });
  FUNC_End(row);
  DIN_SetBusy(req, 0);
  MAIN_SetCursorKind(cursor);
  if (ok) MAIN_NoteSaved();
  return 0;
}

int CMD_TemplateOut(const FuncTblRec* row, int, DinRequest* req) {
  DIN_SetBusy(req, 1);
  if (!FUNC_Begin(row)) {
    DIN_SetBusy(req, 0);
    return 0;
  }
  const int cursor = MAIN_SetCursorKind(kWaitCursor);
  const auto* block = static_cast<const EnvPathFile*>(DIN_GetAnswerData(req));
  if (block) CmdWithDesign([&](DDMContext* ctx) {
    if (!ctx) return 0;
    DDM_SaveTQP(SHELL_Port().ViewWindow(), ctx, block, row->name);
    VIEW_CursorToCenter();
    return 0;
  });
  FUNC_End(row);
  MAIN_SetCursorKind(cursor);
  DIN_SetBusy(req, 0);
  return 0;
}

int CMD_Compress(const FuncTblRec* row, int, DinRequest* req) {
  if (!FUNC_Begin(row)) return 0;
  DIN_SetBusy(req, 1);
  const int cursor = MAIN_SetCursorKind(kWaitCursor);
  // The save the question may start outlives this command.
  static EnvPathFile saveBlock;
  CmdWithDesign([](DDMContext* ctx) {
    if (!ctx) return 0;
    plat::Hwnd view = SHELL_Port().ViewWindow();
    DdmProgress progress = PROGRESS_AsDdm(DOING_Start(view, EDT_LoadString(EDS_COMPRESS_PROGRESS), 1));
    DDM_pack(view, ctx, &progress);
    DOING_End();
    DDM_TVT_ViaUseCheck(ctx);
    saveBlock = *ENV_GetPCBpathfile(DDM_Open_EnvironTable(ctx));
    return 0;
  });
  MAIN_SetCursorKind(cursor);
  plat::PostToUiThread([] { ATRBAR_ShowToggles(); });
  const size_t n = strnlen(saveBlock.file, sizeof saveBlock.file);
  if (n + 4 < sizeof saveBlock.file) std::memcpy(saveBlock.file + n, ".tpw", 5);
  PointerBesideQuestion();
  if (SHELL_Port().ViewMessageBox(SHELL_Port().MainWindow(), EDT_LoadString(EDS_COMPRESS_QUESTION),
                                  EDT_LoadString(EDS_COMPRESS_CAPTION),
                                  plat::MB_OKCANCEL | plat::MB_ICONQUESTION) == plat::IDOK)
    DIN_Answer(DIN_ANS_MENU, kMenuOverwriteSave, &saveBlock);
  plat::PostToUiThread([] { VIEW_Invalidate(nullptr, 1, 1); });
  FUNC_End(row);
  DIN_SetBusy(req, 0);
  return 0;
}
