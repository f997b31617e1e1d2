// Whole designs sent to the other designers and design copies put back as
// written.
#include "editor/shell/concurrent_carry.h"

#include <filesystem>

#include "core/concurrent/design_carry.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/table_changes.h"
#include "core/concurrent/tables_hold.h"
#include "core/db/files/design_file.h"
#include "core/db/files/foreign_holds.h"
#include "core/db/store/design_context.h"
#include "core/editops/realtime_check.h"
#include "dialogs/tools/map_init.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/menu_ids.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/temp_file.h"
#include "platform/ui_thread.h"

namespace {

// Level table (both menus), via table, hole table, inner-layer table,
// signal-line table.
constexpr int kWholeDesignEditors[] = {
    MENU_LEVEL_TABLE_BUTTON, MENU_LEVEL_TABLE, MENU_VIA_TABLE, MENU_HOLE_TABLE, MENU_INNER_LAYER_TABLE,
    MENU_SIG_LINE_TABLE};

// Splits a native path into the folder and file fields of a design file record, both in Windows
// form and cut to their field sizes. The folder must end in a backslash; the test is Shift-JIS
// aware because the second byte of a double-byte character can have the backslash's value.
EnvPathFile PathRecord(const std::string& native) {
  const std::filesystem::path p(native);
  std::string folder = plat::WindowsPath(p.parent_path().string());
  if (!plat::SjisEndsWithBackslash(folder)) folder += '\\';
  EnvPathFile rec{};
  std::snprintf(rec.folder, sizeof rec.folder, "%s", folder.c_str());
  std::snprintf(rec.file, sizeof rec.file, "%s", plat::WindowsPath(p.filename().string()).c_str());
  return rec;
}

}  // namespace

bool CONC_OthersJoined() { return ENGENV_ConcurrentMode() == 1 && TZMC_OthersJoined() == 1; }

// A linear search through kWholeDesignEditors; an id missing there makes ConcWholeDesignEdit do
// nothing.
bool CONC_IsWholeDesignEditor(int menuId) {
  for (int id : kWholeDesignEditors)
    if (id == menuId) return true;
  return false;
}

// Leaves one of three states: neither flag set when the guard returns, locked_ alone when the
// design may not be edited now, or both flags when the tables were taken. Only the last makes Sent
// carry the design.
ConcWholeDesignEdit::ConcWholeDesignEdit(int menuId, DDMContext* ctx, bool idle) {
  if (!ctx || !CONC_IsWholeDesignEditor(menuId) || !CONC_OthersJoined()) return;
  TzcClientRec* client = TZMC_GetClient();
  // Under the data lock from the check to the send: no update of the others
  // changes the design between.
  TZMC_ReqLock(client, 0);
  // Set before the next checks can return, so the destructor lets the lock go even when the editor
  // never became active.
  locked_ = true;
  // The order matters: taking the tables comes last, so the others' tables are not held when this
  // designer is busy or another one is at work.
  if (!idle || CONC_OthersAtWork(ctx) || TZMC_TakeTables(client) != 1) return;
  active_ = true;
  TZMC_SetDesignWriter(1);
}

// Undoes the constructor in reverse: writer mark, tables, then the data lock. The lock goes last
// so that the others' updates stay out until the tables are released.
ConcWholeDesignEdit::~ConcWholeDesignEdit() {
  TzcClientRec* client = TZMC_GetClient();
  if (active_) {
    TZMC_SetDesignWriter(0);
    TZMC_HoldTables(client, 0);
  }
  if (locked_) TZMC_ReqUnlock(client);
}

// Call this while the object still lives, since its destructor gives up the lock and tables the
// send relies on. A zero result from the editor sends nothing.
void ConcWholeDesignEdit::Sent(int written, DDMContext* ctx, const char* caption) {
  if (active_ && written) CONC_CarryDesign(ctx, caption);
}

bool CONC_OthersAtWork(DDMContext* ctx) { return TZMC_TablesHeldByOther() || DDM_CountForeignHolds(ctx) > 0; }

// The design goes through a temporary file: saved there, read back into memory, then sent as
// bytes.
bool CONC_CarryDesign(DDMContext* ctx, const char* caption) {
  const std::string native = plat::os::CreateTempFile("dsg", ".tpw");
  if (native.empty()) return false;
  EnvPathFile rec = PathRecord(native);
  std::string bytes;
  // The file is read only after a save that returned 1; either failure leaves written false and
  // skips the send.
  const bool written = DDM_SaveTPW(SHELL_Port().MainWindow(), ctx, &rec, 0, caption, nullptr) == 1 &&
                       plat::os::ReadWholeFile(native, &bytes);
  // Removed before the send and on failure too, as the bytes are already in memory by then.
  plat::os::Unlink(native);
  return written && TZMC_SendDesignBytes(TZMC_GetClient(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                         bytes.size()) > 0;
}

bool CONC_LoadDesignAsWritten(DDMContext* ctx, const std::string& native, const char* caption) {
  EnvPathFile rec = PathRecord(native);
  int32_t version = 0;
  const int loaded = DDM_LoadTPW(SHELL_Port().MainWindow(), ctx, &rec, 0, &version, caption, nullptr, 1, 0);
  return loaded == 1;
}

// Only posts the work and returns, so callers need not be on the UI thread and must not expect the
// windows to be refreshed on return.
void CONC_ShowReplacedDesign() {
  plat::PostToUiThread([] {
    // The store is looked up when the posted work runs, not when it was posted. Without a store or
    // context the clearance step is skipped, but the lists, bars and view are still refreshed.
    WPSHandle store = ENGENV_WorkStore();
    if (DDMContext* dc = store ? DDM_Open(store) : nullptr) {
      DDM_drcCheck_SetClearanceMax(dc);
      DDM_Close(dc);
    }
    MAP_DlgInitialize(nullptr, store);
    BTNBAR_FillLevelList();
    BTNBAR_FillLineList();
    BTNBAR_FillViaList();
    ATRBAR_ShowToggles();
    SETBAR_Refresh();
    VIEW_Invalidate(nullptr, 1, 1);
  });
}
