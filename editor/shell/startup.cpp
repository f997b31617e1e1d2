// The opening loop and the check for other running instances.
//
// NOTES ON THE DESIGN
// (1) Until the work file is open there is no design to hold the chosen
//     file, so the loop leaves it in the router's design path record; the
//     open command posted by the main window's creation reads it there.
// (2) Other instances come from a platform service that tests replace; an
//     instance's program folder is found as the instance itself finds it.
//     One whose folder cannot be read is passed over: nothing shows that it
//     shares anything with this one.
#include "editor/shell/startup.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "core/concurrent/member_session.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/work_file.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/opening_dialog.h"
#include "editor/shell/opening_model.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/shell_port.h"
#include "platform/instances.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWorkFileName = "qntolva.wps";
constexpr const char* kProgramName = "Tolva";

InstanceLister g_lister = nullptr;
OpeningRunner g_runner = nullptr;

std::vector<EditorInstance> PlatformInstances() {
  std::vector<EditorInstance> out;
  for (const plat::RunningInstance& i : plat::OtherInstances(kProgramName))
    out.push_back({i.pid, i.programFolder.empty() ? std::string() : plat::WindowsPath(i.programFolder)});
  return out;
}

int Box(const std::string& text, int caption, unsigned style, plat::Hwnd owner = nullptr) {
  return SHELL_Port().MessageBox(owner, text, EDT_LoadString(caption), style);
}

std::string LastDesign(const std::string& folder) {
  char buf[600] = {};
  if (!kShellEntries.iniGetLastDesignPath || !kShellEntries.iniGetLastDesignPath(folder.c_str(), buf, sizeof buf))
    return {};
  return std::string(buf) + ".tpw";
}

bool ModifiedTime(const std::string& windows_path, std::time_t* t) {
  std::error_code ec;
  const auto ft = fs::last_write_time(plat::ResolveExisting(plat::NativePath(windows_path)), ec);
  if (ec) return false;
  *t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(ft));
  return true;
}

// Continue: the work file must exist; a design file written after it is
// warned about. 1 go on, 0 quit.
int CheckContinue() {
  const std::string folder = ENV_GetBinPath();
  const std::string work = folder + kWorkFileName;
  const std::string design = LastDesign(folder);
  std::time_t work_time = 0;
  if (!ModifiedTime(work, &work_time)) {
    Box(EDT_LoadString(EDS_START_NO_WORK_FILE), EDS_START_CAPTION, plat::MB_OK);
    return 0;
  }
  std::time_t design_time = 0;
  if (!design.empty() && ModifiedTime(design, &design_time) && design_time > work_time) {
    std::tm w {}, d {};
    localtime_r(&work_time, &w);
    localtime_r(&design_time, &d);
    char text[2048];
    std::snprintf(text, sizeof text, EDT_LoadString(EDS_START_NEWER_DESIGN), w.tm_year + 1900, w.tm_mon + 1,
                  w.tm_mday, w.tm_hour, w.tm_min, design.c_str(), d.tm_year + 1900, d.tm_mon + 1, d.tm_mday,
                  d.tm_hour, d.tm_min);
    if (Box(text, EDS_START_CAPTION, plat::MB_OKCANCEL | plat::MB_ICONWARNING) == plat::IDCANCEL) return 0;
  }
  const int other = CheckOtherInstance(design.c_str());
  return other == 0 || other == -2 ? 0 : 1;
}

void DeleteWorkFile() { WPS_Delete(ENV_GetBinPath(), kWorkFileName); }

// New: the template prompt and the template's file dialog; false when either
// was cancelled.
bool ChooseTemplate() {
  const ShellEntries& e = kShellEntries;
  if (!e.templatePrompt || !e.templatePrompt(nullptr)) return false;
  EnvPathFile* rec = ROUTE_TemplatePath();
  if (EnvironTable* env = ENV_Of(DDM_SessionContext()))
    if (EnvPathFile* t = ENV_GetTQPpathfile(env)) *rec = *t;
  if (!e.templateOpenDialog || !e.templateOpenDialog(nullptr, rec)) return false;
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetTQPpathfile(env, rec);
  DeleteWorkFile();
  EnvPathFile none {};
  ENV_SetRecentFile(&none);
  if (e.iniSetWpsName) e.iniSetWpsName(" no name");
  return true;
}

// Open: the file-kind dialog, again while the file dialog is cancelled.
bool ChooseDesign() {
  const ShellEntries& e = kShellEntries;
  EnvPathFile* rec = ROUTE_DesignPath();
  if (EnvironTable* env = ENV_Of(DDM_SessionContext()))
    if (EnvPathFile* p = ENV_GetPCBpathfile(env)) *rec = *p;
  RouteOpenParams* open = ROUTE_OpenParams();
  for (;;) {
    open->oldDesignFile = open->sharedApertures = 0;
    const int kind = e.fileKindDialog ? e.fileKindDialog(nullptr) : 0;
    if (kind == 0) return false;
    int chosen = 0;
    if (kind == 2 || kind == 4) {
      open->sharedApertures = kind == 4;
      chosen = e.pcbOpenDialog2 ? e.pcbOpenDialog2(nullptr, rec) : 0;
    } else {
      open->oldDesignFile = kind == 3;
      chosen = e.designOpenDialogCheck ? e.designOpenDialogCheck(nullptr, rec) : 0;
    }
    if (chosen) break;
  }
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetPCBpathfile(env, rec);
  DeleteWorkFile();
  return true;
}

}  // namespace

int IsTpwFileName(const char* path) {
  const size_t n = path ? std::strlen(path) : 0;
  if (n < 3) return 0;
  return std::strcmp(path + n - 3, "TPW") == 0 || std::strcmp(path + n - 3, "tpw") == 0;
}

void PathSplitFolderName(const char* path, EnvPathFile* rec) {
  std::memset(rec, 0, sizeof *rec);
  const char* slash = std::strrchr(path, '\\');
  const size_t folder = slash ? static_cast<size_t>(slash - path) + 1 : 0;
  std::snprintf(rec->folder, sizeof rec->folder, "%.*s", static_cast<int>(folder), path);
  std::snprintf(rec->file, sizeof rec->file, "%s", path + folder);
}

void START_SetInstanceLister(InstanceLister lister) { g_lister = lister; }
void START_SetOpeningRunner(OpeningRunner runner) { g_runner = runner; }

int CheckOtherInstance(const char* file_name) {
  for (const EditorInstance& other : (g_lister ? g_lister : PlatformInstances)()) {
    if (other.programFolder.empty()) continue;
    // Without a name the question is whether another instance shares this
    // one's program folder (and so its work file); one that runs on another
    // folder is no obstacle. Each call looks again, so the design opens once
    // the other has ended.
    if (!file_name) {
      if (other.programFolder != ENV_GetBinPath()) continue;
      char text[2048];
      std::snprintf(text, sizeof text, EDT_LoadString(EDS_START_OTHER_RUNNING), other.pid,
                    plat::DisplayPath(other.programFolder).c_str());
      Box(text, EDS_START_CHECK_CAPTION, plat::MB_OK | plat::MB_ICONWARNING, SHELL_Port().ViewWindow());
      return -1;
    }
    if (kShellEntries.iniGetQvMode && kShellEntries.iniGetQvMode(other.programFolder.c_str()) != 0) return -2;
    if (LastDesign(other.programFolder) == file_name &&
        Box(EDT_LoadString(EDS_START_SAME_DESIGN), EDS_START_SAME_DESIGN_CAPTION,
            plat::MB_OKCANCEL | plat::MB_ICONWARNING) == plat::IDCANCEL)
      return 0;
  }
  return 1;
}

int StartupLoop(const char* command_line, OpeningDlgParam* param) {
  std::string selected;
  if (command_line && *command_line) {
    selected = command_line;
    if (selected.size() >= 2 && selected.front() == '"' && selected.back() == '"')
      selected = selected.substr(1, selected.size() - 2);
    // A path typed in a shell is native; the design's path is kept in stored form.
    if (selected.front() == '/') selected = plat::WindowsPath(selected);
    if (!IsTpwFileName(selected.c_str())) return 0;
  }
  for (;;) {
    ROUTE_OpenParams()->oldDesignFile = ROUTE_OpenParams()->sharedApertures = 0;
    if (!selected.empty()) {
      param->selected = 1;
      std::snprintf(param->selectedFile, sizeof param->selectedFile, "%s", selected.c_str());
      if (CheckOtherInstance(selected.c_str()) == 0) return 0;
    }
    // A dialog closed without a choice leaves, whatever the block held before.
    if (!(g_runner ? g_runner : OpenDlg_Run)(param)) return 0;
    // Every choice takes up this folder's work file: while another editor
    // holds it, one box names that editor and the opening dialog comes back.
    if (param->choice != START_EXIT && CheckOtherInstance(nullptr) != 1) continue;
    ENGENV_SetConcurrentMode(param->concurrent ? 1 : 0);
    switch (param->choice) {
      case START_CONTINUE:
        if (!param->concurrent && !CheckContinue()) return 0;
        return 1;
      case START_NEW:
        // A second designer takes the running design as it is: a template
        // chosen now would be thrown away, the work file for nothing.
        if (param->concurrent && TZM_SessionRunning()) return 1;
        if (ChooseTemplate()) return 1;
        break;
      case START_OPEN:
        if (ChooseDesign()) return 1;
        break;
      case START_OPEN_SELECTED: {
        PathSplitFolderName(selected.c_str(), ROUTE_DesignPath());
        if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetPCBpathfile(env, ROUTE_DesignPath());
        DeleteWorkFile();
        return 1;
      }
      default: return 0;
    }
  }
}
