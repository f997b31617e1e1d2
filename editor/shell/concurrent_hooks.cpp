// Automatic backup, the snapshot of a joining member and the info file.
//
// NOTES ON THE DESIGN
// (1) The backup never waits on the UI thread for the command thread: a
//     handler may be blocked in a call to the UI thread, so waiting here would
//     stop both. While a command works on the design (or the command thread
//     is not in its wait) the timer is re-armed with a short period instead.
// (2) Rotation moves the generations before the save; a failed save leaves
//     the previous backup as generation 1.
#include "editor/shell/concurrent_hooks.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "core/concurrent/apply/apply_update.h"
#include "core/concurrent/design_carry.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_sync.h"
#include "core/concurrent/table_changes.h"
#include "core/base/view/view_port.h"
#include "core/db/files/design_file.h"
#include "core/db/files/foreign_holds.h"
#include "core/db/files/progress_sink.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_context.h"
#include "core/editops/realtime_check.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/concurrent_carry.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command_port.h"
#include "editor/shell/main_messages.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/tzc_notice_dialog.h"
#include "editor/shell/view_area.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGenerations = 10;
constexpr uint32_t kNoticeWindow = 0xF00C0;
constexpr uint32_t kNoticeBackupState = 0xF00E0;
constexpr int kNoticeTextBytes = 1000;
constexpr int kUpdate = 3;
constexpr size_t kHostNameLimit = 15;
constexpr uintptr_t kRuleTable = 0x20B0;

std::mutex g_info_m;
std::string g_info_path;  // native; empty when none was written

std::string Native(const std::string& windows) { return plat::NativePath(windows); }
bool Exists(const std::string& windows) {
  std::error_code ec;
  return fs::exists(Native(windows), ec);
}
std::string Generation(const std::string& base, int k) {
  return k == 0 ? base + ".TPW" : base + std::to_string(k) + ".TPW";
}

void Notice(uint32_t code, int sub_mode, int level, bool text) {
  char payload[kNoticeTextBytes] = {};
  if (text) std::snprintf(payload, sizeof payload, "%s", plat::ToSjis(EDT_LoadString(EDS_BACKUP_START)).c_str());
  TZMC_UpdateData(TZMC_GetClient(), kUpdate, code, sub_mode, level, 0, 0, 0, 0,
                  code == kNoticeWindow ? kNoticeTextBytes : 0, code == kNoticeWindow ? payload : nullptr);
}

void Arm(plat::Hwnd window, unsigned ms) {
  if (MainCommandPort* p = ROUTE_Port()) p->SetTimer(window, kBackupTimerId, ms);
}

// Saves the design into the record with a progress box titled title.
int SaveWithProgress(plat::Hwnd owner, DDMContext* dc, EnvPathFile* rec, const char* title, const char* caption) {
  ProgressPort* box = DOING_Start(owner, title, 0);
  DdmProgress progress = PROGRESS_AsDdm(box);
  const int ok = DDM_SaveTPW(owner, dc, rec, 0, caption, box ? &progress : nullptr);
  DOING_End();
  return ok;
}

void BackupIn(plat::Hwnd window, DDMContext* dc) {
  EnvPathFile design{};
  if (EnvironTable* env = ENV_Of(DDM_SessionContext()))
    if (EnvPathFile* p = ENV_GetPCBpathfile(env)) design = *p;
  DinRequest* top = DIN_TopRequest();
  if (MainCommandPort* p = ROUTE_Port()) p->KillTimer(window, kBackupTimerId);
  if (!top) {
    Arm(window, kBackupPeriodMs);
    return;
  }
  if (DIN_IsBusy(top) || !DIN_IsWaitArmed()) {
    Arm(window, kBackupBusyRetryMs);
    return;
  }
  if (GetTZCAPLOnOff()) {
    Notice(kNoticeWindow, 0, 1, false);
    Arm(window, kBackupRetryMs);
    return;
  }
  if (SHELL_Port().MessageBox(window, EDT_LoadString(EDS_BACKUP_START), EDT_LoadString(EDS_BACKUP_CAPTION),
                              plat::MB_OKCANCEL | plat::MB_SYSTEMMODAL) != plat::IDOK) {
    Arm(window, kBackupPeriodMs);
    return;
  }
  Notice(kNoticeWindow, 0, 0, true);
  Notice(kNoticeBackupState, 1, 0, false);
  const std::string folder(design.folder, strnlen(design.folder, sizeof design.folder));
  const std::string name(design.file, strnlen(design.file, sizeof design.file));
  Backup_Rotate(folder + name + "-snapshot");
  EnvPathFile rec = design;
  std::snprintf(rec.file, sizeof rec.file, "%s-snapshot.TPW", name.c_str());
  const int saved = SaveWithProgress(window, dc, &rec, EDT_LoadString(EDS_BACKUP_CAPTION), "AutoBackUp");
  Notice(kNoticeWindow, 1, 0, true);
  Notice(kNoticeBackupState, 0, 0, false);
  if (!saved) {
    SHELL_Port().MessageBeep(0);
    char text[1024];
    std::snprintf(text, sizeof text, EDT_LoadString(EDS_BACKUP_FAILED), rec.file);
    SHELL_Port().MessageBox(window, text, EDT_LoadString(EDS_BACKUP_FAILED_CAPTION),
                            plat::MB_OK | plat::MB_ICONERROR);
  }
  Arm(window, kBackupPeriodMs);
}

}  // namespace

void BackupTimer_Set(plat::Hwnd window, DDMContext*, int retry) {
  Arm(window, retry ? kBackupRetryMs : kBackupPeriodMs);
}
void BackupTimer_SetNormal(plat::Hwnd window, DDMContext*, int) { Arm(window, kBackupPeriodMs); }
void BackupTimer_Start(plat::Hwnd window, DDMContext* dc) { BackupTimer_SetNormal(window, dc, 1); }

void AutoBackup(plat::Hwnd window) {
  WPSHandle store = ENGENV_WorkStore();
  DDMContext* dc = store ? DDM_Open(store) : nullptr;
  BackupIn(window, dc);
  if (dc) DDM_Close(dc);
}

int Backup_Rotate(const std::string& base) {
  int k = 0;
  while (k <= kGenerations && Exists(Generation(base, k))) ++k;
  if (k > kGenerations) {
    std::error_code ec;
    fs::remove(Native(Generation(base, kGenerations)), ec);
    k = kGenerations;
  }
  for (int j = k; j >= 1; --j) {
    std::error_code ec;
    fs::rename(Native(Generation(base, j - 1)), Native(Generation(base, j)), ec);
  }
  return k;
}

void SyncDlg_Run(plat::Hwnd dialog, uint16_t number) {
  TZMC_SetDialogWnd(TZMC_GetClient(), dialog);
  WPSHandle store = ENGENV_WorkStore();
  DDMContext* dc = store ? DDM_Open(store) : nullptr;
  EnvPathFile rec{};
  std::snprintf(rec.folder, sizeof rec.folder, "%s", ENV_GetBinPath());
  std::snprintf(rec.file, sizeof rec.file, "_snapshot_.tpw");
  const int saved = dc && SaveWithProgress(dialog, dc, &rec, EDT_LoadString(EDS_SYNC_PROGRESS),
                                           EDT_LoadString(EDS_SYNC_SAVE_CAPTION));
  if (dc) DDM_Close(dc);
  // A member told "ready" would load a snapshot that is not there.
  if (saved) TZMC_SyncREADY(TZMC_GetClient(), number);
  if (MainCommandPort* p = ROUTE_Port()) p->SetTimer(dialog, kSyncTimerId, kSyncTimeoutMs);
}

void SyncDlg_End(plat::Hwnd dialog) {
  if (MainCommandPort* p = ROUTE_Port()) p->KillTimer(dialog, kSyncTimerId);
  TZMC_SetDialogWnd(TZMC_GetClient(), nullptr);
}

int TzmInfo_WriteAs(const char* folder, const char* design_name, const std::string& host) {
  std::lock_guard<std::mutex> g(g_info_m);
  g_info_path.clear();
  if (host.empty() || host.size() >= kHostNameLimit) return 0;
  std::string path = folder;
  if (!plat::SjisEndsWithBackslash(path)) path += '\\';
  const std::string native = Native(path + "info.tzm");
  const std::string content = plat::ToSjis("# 親マシン名") + "\r\nParent=" + host + "\r\n" +
                              plat::ToSjis("# ＰＣＢ名") + "\r\nPcbName=" + design_name + "\r\n";
  if (!plat::os::ReplaceFileContent(native, content)) return 0;
  g_info_path = native;
  return 1;
}

int TzmInfo_Write(const char* folder, const char* design_name) {
  // The name the members join under, so that whoever reads the file finds
  // this computer among them.
  return TzmInfo_WriteAs(folder, design_name, TZMC_ComputerName());
}

void TzmInfo_WriteForStart() {
  char design[600] = {};
  if (kShellEntries.iniGetWpsName) kShellEntries.iniGetWpsName(design, sizeof design);
  TzmInfo_Write(ENV_GetBinPath(), design);
  if (ENGENV_ConcurrentMode() != 1) TzmInfo_Delete();
}

void TzmInfo_Delete() {
  std::lock_guard<std::mutex> g(g_info_m);
  if (g_info_path.empty()) return;
  std::error_code ec;
  fs::remove(g_info_path, ec);
}

namespace {

// The data lock and the reports of a busy command, over the member client.
class LinkedMemberClient : public DinMemberClient {
 public:
  int ReqLock2(int milliseconds, int command_no, int application_no) override {
    return TZMC_ReqLock2(TZMC_GetClient(), milliseconds, command_no, application_no);
  }
  int ReqUnlock2() override { return TZMC_ReqUnlock2(TZMC_GetClient()); }
  int UpdateData(int operation, int data_code, int sub_mode, int mode, int element, int v1, int v2, int v3,
                 int payload_length, const void* payload) override {
    return TZMC_UpdateData(TZMC_GetClient(), operation, static_cast<uint32_t>(data_code), sub_mode, mode, element,
                           v1, v2, v3, payload_length, payload);
  }
};

// The client's notices reach the windows on the UI thread; its threads never
// wait for them.
void OnClientNotice(const TzcNotice& n) {
  if (n.message == kTzcMsgSyncStart) {
    plat::PostToUiThread([w = n.wparam] { MAIN_OnMessage(MAIN_MSG_SYNCHRONISE, w, 0); });
  } else if (n.message == kTzcMsgSyncFinish) {
    // The dialog ends as its time-out would end it, if it is still shown.
    plat::PostToUiThread([w = n.window] {
      if (TZMC_DialogWnd(TZMC_GetClient()) != w) return;
      if (MainCommandPort* p = ROUTE_Port()) p->SetTimer(w, kSyncTimerId, 1);
    });
  } else if (n.message == kTzcMsgSaveNotice) {
    plat::PostToUiThread([w = n.wparam] { MAIN_OnMessage(MAIN_MSG_CURSOR_KIND, w, 0); });
  } else if (n.message == kTzcMsgBackupNotice || n.message == kTzcMsgTextNotice) {
    plat::PostToUiThread([n] {
      const int id = n.message == kTzcMsgBackupNotice ? 112 : 114;
      if (n.wparam == 1) TzcNoticeDlg_Show(id, n.window, n.text);
      else TzcNoticeDlg_Close(id);
    });
  } else if (n.message == kTzcMsgTablesNotice) {
    // Another designer's table edit: what shows the tables here shows it too.
    plat::PostToUiThread([code = n.wparam] {
      if (code == kRuleTable) {
        WPSHandle store = ENGENV_WorkStore();
        if (DDMContext* dc = store ? DDM_Open(store) : nullptr) {
          DDM_drcCheck_SetClearanceMax(dc);
          DDM_Close(dc);
        }
      }
      BTNBAR_FillLineList();
      BTNBAR_FillViaList();
      VIEW_Invalidate(nullptr, 1, 0);
    });
  } else if (n.message == kTzcMsgDesignNotice) {
    // Another designer's design, sent whole, is in place.
    if (n.wparam == 1) CONC_ShowReplacedDesign();
  } else if (n.message != 0) {
    return;
  } else if (n.fromLinkThread) {
    plat::PostToUiThread([n] { plat::MessageBox(n.window, n.text, n.caption, plat::MB_OK | plat::MB_ICONEXCLAMATION); });
  } else {
    plat::MessageBox(n.window, n.text, n.caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
  }
}

// The link to the other members ended by itself (socket thread): holds they
// set can never be let go now, so they go here, under the data lock, and the
// view shows the records free again.
void OnLinkLost(TzcClientRec* client) {
  WPSHandle store = ENGENV_WorkStore();
  if (!store) return;
  TZMC_ReqLock(client, 0);
  DDMContext* dc = DDM_Open(store);
  const int32_t released = dc ? DDM_ClearForeignHolds(dc) : 0;
  if (dc) DDM_Close(dc);
  TZMC_ReqUnlock(client);
  if (released > 0) VPT_Invalidate(VPT_DefaultWindow(), nullptr, true);
}

}  // namespace

void TzcHooks_Install(TzcClientRec* client) {
  static LinkedMemberClient linked;
  TZMC_SetNoticeSink(client, OnClientNotice);
  TZMC_SetLinkLostHook(OnLinkLost);
  TZMC_SetApplySink(client, tzc_ApplyUpdate);
  if (TZMC_Mode(client) == 1) ENGENV_SetMemberClient(&linked);
}
