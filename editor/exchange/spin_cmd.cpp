// The routed-result import command.
//
// NOTES ON THE DESIGN
// (1) States: file chosen (UI thread) -> start call: click request with
//     prompt 8 under panel 28 -> click: the import runs inside that call,
//     under the "処理中です " request -> ended. Any other answer ends the
//     command and hands the answer on (result 2).
// (2) The file is read once into memory: the net check and the reading go
//     over the same bytes, so nothing can change between them.
// (3) The summary is created before anything is read; when it cannot be,
//     the import stops there.
#include "editor/exchange/spin_cmd.h"

#include <cstring>

#include "core/base/grid/grid.h"
#include "core/base/view/view_port.h"
#include "core/editops/design_run_kind.h"
#include "core/tables/defvia_table.h"
#include "core/tables/system_table.h"
#include "editor/common/cmd_requests.h"
#include "editor/exchange/exchange_commands.h"
#include "editor/exchange/exchange_design_paths.h"
#include "editor/exchange/spin_panel_model.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/file_dialog.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/text_file.h"
#include "platform/ui_thread.h"

namespace {


SpinErrorWindow g_errorWindow = nullptr;

// What a run keeps between its steps: its run's (FUNC_RunState).
struct SpinState {
  std::string path;  // the chosen file, kept from the start call
  SpinRun run;
};

std::string Str(int id) { return EDT_LoadString(id); }

void Beep() { SHELL_Port().MessageBeep(0xFFFFFFFFu); }

void Error(plat::Hwnd owner, int text) {
  VIEW_MessageBox(owner, Str(text), "", plat::MB_OK | plat::MB_ICONERROR);
}

void Status(const std::string& utf8) { SHELL_Port().SetStatusText(plat::ToSjis(utf8).c_str()); }

template <typename A>
std::string Format(int id, A arg) {
  const std::string f = Str(id);
  char buf[600];
  std::snprintf(buf, sizeof buf, f.c_str(), arg);
  return buf;
}

// The folder of a stored path, up to and including its last backslash (a
// trail byte 0x5C is no separator).
std::string FolderOf(const std::string& path) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (plat::SjisIsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (path[i] == '\\') cut = i + 1;
  }
  return path.substr(0, cut);
}

// Closes the command's top request (busy cleared first), hides the panel and
// ends the command.
int EndCommand(const FuncTblRec* row, int result) {
  DinRequest* top = DIN_TopRequest();
  DIN_SetBusy(top, 0);
  DIN_CloseRequestsPrompt(1, top);
  plat::CallOnUiThread([] { PANEL_Hide(); });
  FUNC_End(row);
  if (DinRequest* now = DIN_TopRequest()) DIN_SetBusy(now, 0);
  return result;
}

}  // namespace

void SpIn_SetErrorWindow(SpinErrorWindow window) { g_errorWindow = window; }

int SpIn_SelectSpwFile(plat::Hwnd owner, void* rec) {
  auto* out = static_cast<SpinFileRecord*>(rec);
  if (!out) return 0;
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Open;
  call.owner = owner;
  call.title = Str(EDS_SPIN_SELECT_TITLE);
  call.filters = {{Str(EDS_SPIN_FILTER_SPW), "*.SPW"}, {Str(EDS_SPIN_FILTER_ALL), "*.*"}};
  call.defaultExt = "SPW";
  call.name = "*.spw";
  if (WPSHandle store = ENGENV_WorkStore()) {
    if (DDMContext* ctx = DDM_Open(store)) {
      call.folder = Exchange_DesignFolder(ctx);
      DDM_Close(ctx);
    }
  }
  const std::string chosen = plat::RunFileDialog(call);
  if (chosen.empty() || chosen.size() >= size_t(kSpinPathBytes)) return 0;
  std::memset(out, 0, sizeof *out);
  std::memcpy(out->path, chosen.data(), chosen.size());
  const std::string title = chosen.substr(FolderOf(chosen).size());
  std::memcpy(out->title, title.data(), std::min(title.size(), size_t(kSpinPathBytes - 1)));
  return 1;
}

void SpIn_Import(DDMContext* ctx, plat::Hwnd owner, const std::string& path, SpinRun* run) {
  SpinRunReset(run);
  std::string text;
  if (!plat::os::ReadWholeFile(plat::ResolveExisting(plat::NativePath(path)), &text)) {
    Beep();
    Error(owner, EDS_SPIN_OPEN_ERROR);
    return;
  }
  const std::string summaryPath = FolderOf(path) + "SpIn.sum";
  plat::TextWriter summary;
  if (summary.Open(plat::NativePath(summaryPath)) != 0) {
    Beep();
    Error(owner, EDS_SPIN_OPEN_ERROR);
    return;
  }
  run->origin = GRD_GetGenten(SYS_GetGridBlock(ctx), 0);
  SpIn_CollectDuplicates(ctx, run);
  Status(Str(EDS_SPIN_INIT));
  if (!SpIn_CheckNets(ctx, owner, text)) return;
  const std::string shown = plat::FromSjis(path);
  Status(Format(EDS_SPIN_READING, shown.c_str()));
  if (!SpIn_BuildTables(ctx, owner, run)) return;
  Status(Format(EDS_SPIN_READING, shown.c_str()));
  // The counter is shown every 1,000 lines: a status text for each of the
  // hundreds of thousands of lines of a large file would cost more than the
  // reading.
  if (!run->progress)
    run->progress = [](int32_t line) {
      if (line == 1 || line % 1000 == 0) Status(Format(EDS_SPIN_LINE, int(line)));
    };
  if (!run->status) run->status = [](const char* t) { Status(t); };
  SpIn_Read(ctx, owner, text, run);
  SpIn_Register(ctx, owner, run);
  Status(Str(EDS_SPIN_DRAWING));
  // The records read in were reported registered as they were stored: the
  // members are asked to redraw, as after any edit that adds records.
  DesignRun_End(ctx, VPT_DefaultWindow(), true);
  SpIn_WriteResult(run);
  summary.Write(run->summary);
  if (summary.Close() != 0) {
    Beep();
    Error(owner, EDS_SPIN_CLOSE_ERROR);
    return;
  }
  if (run->errorFlag &&
      VIEW_MessageBox(owner, Str(EDS_SPIN_SHOW_ERRORS), Str(EDS_SPIN_CAPTION), plat::MB_OKCANCEL) != plat::IDCANCEL) {
    if (SpinErrorWindow window = g_errorWindow)
      plat::CallOnUiThread([&] { window(owner, summaryPath.c_str()); });
  }
}

namespace {

// One call of the command on the design of the call.
int SpectraIn(const FuncTblRec* row, int flag, DinRequest* req, DDMContext* ctx) {
  DIN_SetBusy(req, 1);
  if (flag == 0) {
    const auto* rec = static_cast<const SpinFileRecord*>(DIN_GetAnswerData(req));
    if (!ctx || !FUNC_Begin(row)) {
      DIN_SetBusy(req, 0);
      return 0;
    }
    SHELL_Port().SetButtonBarDataKind(BAR_DATA_LINES);
    FUNC_RunState<SpinState>(row).path =
        rec ? std::string(rec->path, strnlen(rec->path, sizeof rec->path)) : std::string();
    DinRequest* ask = CreateRequest(row->funcNo, DIN_REQ_CLICK, 0, PROMPT_CONFIRM, 0, nullptr, 0);
    if (!ask || !DIN_PushRequest(ask)) {
      if (ask) CloseRequest(ask);
      FUNC_End(row);
      DIN_SetBusy(req, 0);
      return 0;
    }
    plat::CallOnUiThread([] { PANEL_Show(kSpinPanelNo); });
    DIN_SetBusy(req, 0);
    return 0;
  }
  const int kind = DIN_GetAnswerKind(req);
  if (kind == DIN_ANS_CLOSE) {
    DIN_SetCloseReply(req, 1);
    DIN_SetBusy(req, 0);
    return 0;
  }
  if (kind == DIN_ANS_PANEL) {
    DIN_SetBusy(req, 0);
    return 0;
  }
  if (kind != DIN_ANS_CLICK || !ctx) return EndCommand(row, kind == DIN_ANS_TERMINATE ? 0 : 2);
  DIN_SetBusy(req, 0);
  CloseRequest(req);
  DinRequest* working = CreateRequest(row->funcNo, DIN_REQ_NONE, 0, PROMPT_WORKING, 0, nullptr, 0);
  if (working) working->cursorKind = 2;
  if (working && !DIN_PushRequest(working)) {
    CloseRequest(working);
    working = nullptr;
  }
  if (working) DIN_SetBusy(working, 1);
  const int cursor = MAIN_SetCursorKind(2);
  SpinState& st = FUNC_RunState<SpinState>(row);
  const SpinSettings settings = SpinPanel_Settings(SpinPanel_Record());
  st.run.mapping = settings.mapping;
  st.run.readProtected = settings.readProtected;
  st.run.definedVias = DDM_GetDefViaUse(ctx) != 0;
  SpIn_Import(ctx, SHELL_Port().ViewWindow(), st.path, &st.run);
  MAIN_SetCursorKind(cursor);
  return EndCommand(row, 0);
}

}  // namespace

int CMD_SpectraIn(const FuncTblRec* row, int flag, DinRequest* req) {
  return CmdWithDesign([&](DDMContext* ctx) { return SpectraIn(row, flag, req, ctx); });
}
