// The child member's start: join, synchronisation, the snapshot as design.
#include "editor/shell/concurrent_join.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_session.h"
#include "core/concurrent/member_sync.h"
#include "core/concurrent/tzm_manager.h"
#include "core/db/files/design_file.h"
#include "core/db/files/tpw_format.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "dialogs/tools/map_init.h"
#include "editor/shell/concurrent_hooks.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/shell_settings.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr const char* kSnapshotName = "_snapshot_.tpw";

int Refuse(const char* why) {
  TZMC_Release();
  std::string text = EDT_LoadString(EDS_MAIN_NO_JOIN);
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, why ? why : "");
  plat::MessageBox(nullptr, text, EDT_LoadString(EDS_MAIN_CAPTION), plat::MB_OK | plat::MB_ICONERROR);
  return 0;
}

// The members other than this one that must answer ready.
int OtherMembers(TzcClientRec* client) {
  TzcMemberEntry list[8];
  const int n = TZMC_ReqMemberList(client, list, 8);
  int others = -1;
  for (int i = 0; i < std::min(n, 8); ++i) others += list[i].type != 0 ? 1 : 0;
  return others;
}

// Waits for the others' ready answers, which the client's link thread counts
// (the wait takes as long as their snapshots take to write; this window is
// not shown yet): the count, or the manager's refusal.
int WaitReady(TzcClientRec* client, int others) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSyncTimeoutMs);
  int ready = TZMC_SyncReadyCount(client);
  while (ready >= 0 && ready < others && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ready = TZMC_SyncReadyCount(client);
  }
  return ready;
}

// The serving editor's snapshot into the work design, under the data lock:
// updates that arrive meanwhile are applied to the loaded design after it.
bool TakeSnapshot(plat::Hwnd window, TzcClientRec* client, const std::string& folder) {
  EnvPathFile path{};
  std::string windows = plat::WindowsPath(folder);
  if (!plat::SjisEndsWithBackslash(windows)) windows += '\\';
  std::snprintf(path.folder, sizeof path.folder, "%s", windows.c_str());
  std::snprintf(path.file, sizeof path.file, "%s", kSnapshotName);
  int32_t version = 0;
  TZMC_ReqLock(client, 0);
  int loaded = 0;
  if (DDMContext* ctx = DDM_Open(ENGENV_WorkStore())) {
    loaded = DDM_LoadTPW(window, ctx, &path, 0, &version, EDT_LoadString(EDS_SYNC_PROGRESS), nullptr, 1, 0);
    DDM_Close(ctx);
  }
  TZMC_ReqUnlock(client);
  return loaded == 1;
}

}  // namespace

int MAIN_JoinRunningDesign(plat::Hwnd window) {
  if (ENGENV_ConcurrentMode() != 1 || TZM_GetBoundPort(TZM_GetManager()) != 0) return -1;
  TzcClientRec* client = TZMC_GetClient();
  std::string folder;
  const int permit = TZMC_ReqJoinRunning(client, kTzmProductKey, &folder);
  if (permit < 0) return Refuse(TZMC_ErrorMsg(permit));
  if (TZMC_SyncSTART(client) != 0) return Refuse(TZMC_ErrorMsg(kTzmErrSend));
  const int others = OtherMembers(client);
  const int ready = WaitReady(client, others);
  if (ready < 0) return Refuse(TZMC_ErrorMsg(ready));
  // Without every ready answer the snapshot may be older than the others'
  // designs, or not there at all.
  const bool taken = ready >= others && TakeSnapshot(window, client, folder);
  TZMC_SyncFINISH(client);
  if (!taken) return Refuse(EDT_LoadString(EDS_MAIN_NO_SNAPSHOT));
  MAP_DlgInitialize(nullptr, ENGENV_WorkStore());
  // The title names the design joined, as the serving editor saves it.
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) {
    const char* folder = ENV_GetPCBpathname(env);
    const char* name = ENV_GetPCBfilename(env);
    if (name && *name) MAIN_SetJoinedDesign(std::string(folder ? folder : "") + name + ".tpw");
  }
  return 1;
}
