// The design load pipeline.
#include "editor/files/design_load.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/grid/grid.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/fig_page_cleanup.h"
#include "core/db/figures/fig_taper_links.h"
#include "core/db/figures/table_no_check.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/files/held_release.h"
#include "core/db/files/progress_sink.h"
#include "core/db/files/template_file.h"
#include "core/db/pages/common_settings.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_load_fixups.h"
#include "core/db/parts/part_lookup.h"
#include "core/nets/element_renumber.h"
#include "core/nets/merged_strings.h"
#include "core/nets/net_maintenance.h"
#include "core/nets/net_load_fixups.h"
#include "core/nets/pin_load_fixups.h"
#include "core/nets/signal_table.h"
#include "core/nets/sym_pages.h"
#include "core/tables/level_table.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/rule_table_convert.h"
#include "core/tables/system_table.h"
#include "core/tables/via_table.h"
#include "core/tables/via_table_fixup.h"
#include "dialogs/tools/map_init.h"
#include "editor/figure/fig_marks_reset.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/files/design_names.h"
#include "editor/files/pcb_import.h"
#include "editor/common/netlist_update_names.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_messages.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/shell_settings.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

// Versions below which a repair runs.
constexpr int32_t kVersionPinRepairs = 2050021;
constexpr int32_t kVersionPinDefNets = 2060008;
constexpr int32_t kVersionTaperLinks = 2080027;
// Guards two steps of AfterLoad, one ahead of the pin repairs and one after the table conversion,
// so a change here moves both.
constexpr int32_t kVersionLibraryChecks = 2080030;

constexpr const char* kBoardTemplate = "ｵﾙﾆｸｽPCB.tqp";
constexpr const char* kLoadLog = "read_err.log";

// Size limits the load sets: {index, maximum (0 keeps it), minimum}.
struct SizeLimit {
  int index;
  int32_t max;
  int32_t min;
};
// Index 5 gets the maximum 150000000 and the minimum 1000, while index 4 keeps the maximum the
// design holds and only has its minimum set to 1000.
constexpr SizeLimit kSizeLimits[] = {{4, 0, 1000},         {5, 150000000, 1000}, {6, 200000000, 1000},
                                     {7, 0, 1000},         {8, 0, 1000},         {9, 0, 100}};
constexpr FmtXY kCursorJumpStart{900, 100};
// An import widens its extent from the far corners of the work area.
constexpr int32_t kImportExtentStart = 150000000;

// Null without a work store or when the open fails. Callers close what they get with DDM_Close on
// each way out, and no context is handed from one load stage to the next.
DDMContext* OpenDesign() {
  WPSHandle store = ENGENV_WorkStore();
  return store ? DDM_Open(store) : nullptr;
}

int Box(int text, int caption, unsigned style) {
  return SHELL_Port().MessageBox(SHELL_Port().MainWindow(), EDT_LoadString(text), EDT_LoadString(caption), style);
}

void Status(int text) { SHELL_Port().SetStatusText(plat::ToSjis(EDT_LoadString(text)).c_str()); }

void CopyText(char* to, size_t room, const std::string& text) {
  std::snprintf(to, room, "%s", text.c_str());
}

// The template of a board import: the one the user picks, else the default.
EnvPathFile BoardTemplate() {
  // The default is filled in before the dialog, whose result is ignored, so a dialog that leaves
  // the record alone yields the default template.
  EnvPathFile t{};
  CopyText(t.folder, sizeof t.folder, ENV_GetBinPathEnvClass());
  CopyText(t.file, sizeof t.file, plat::ToSjis(kBoardTemplate));
  Status(EDS_LOAD_CHOOSE_TEMPLATE);
  const ShellEntries& e = kShellEntries;
  // The lambda writes to the local t by reference, so the call has to have finished before t is
  // returned.
  plat::CallOnUiThread([&] {
    if (e.templatePrompt) e.templatePrompt(SHELL_Port().MainWindow());
    if (e.templateOpenDialog) e.templateOpenDialog(SHELL_Port().MainWindow(), &t);
  });
  Status(EDS_LOAD_CHOOSE_MENU);
  return t;
}

int ImportBoard(EnvPathFile* path, int sharedApertures, MinMaxRect* extent, const char* caption) {
  const EnvPathFile tqp = BoardTemplate();
  DDMContext* ctx = OpenDesign();
  if (!ctx) return 0;
  if (!DDM_LoadTQP(SHELL_Port().MainWindow(), ctx, &tqp, caption)) {
    DDM_Close(ctx);
    Box(EDS_LOAD_TEMPLATE_FAILED, EDS_LOAD_WARNING_CAPTION, plat::MB_OK);
    return 0;
  }
  SYS_SetPlaneDrc_OnOff(ctx, 1);
  SYS_SetPlaneDrc_ShortLineCheck(ctx, 1);
  GRD_SetCurrentGridGroupNo(SYS_GetGridBlock(ctx), 0);
  DDM_Initialize(ctx, nullptr);
  DDM_InitTZMData(ctx);
  MAP_DlgInitialize(nullptr, ENGENV_WorkStore());
  CCC_Initialize(ctx);
  const int r = PcbImportFile(ctx, path, extent, caption, sharedApertures);
  if (r)
    if (EnvironTable* env = DDM_Open_EnvironTable(ctx)) env->savedVersion = kBoardImportVersion;
  if (!r) {
    // A board read half-way is no design: what the import left is dropped.
    DDM_ClearContext(ctx);
    DDM_Initialize(ctx, nullptr);
  }
  DDM_Close(ctx);
  return r;
}

// The repairs of a design file by its version and the old-design flag, in
// the context the file was read with.
void RepairLoaded(DDMContext* ctx, int32_t version, int oldDesign) {
  if (oldDesign) {
    DDM_DataVerify(ctx);
    if (DDM_RepairMargeStringData(ctx)) Box(EDS_LOAD_BAD_TAPERS, EDS_LOAD_CAPTION, plat::MB_OK);
  }
  RuleTableOldConvert(ctx, version);
  FilLoad_SymRotCorrect(ctx, version);
  FilLoad_SigLineACTaperFlgCorrect(ctx);
  NetListUpdate_ResetNames();
  FigLinePageCleanup(ctx);
  // Either page may be missing, and then the size check is skipped. With a capacity of 8 and 10
  // levels in use the page is resized; with 10 and 10 it stays.
  const DRCParam* drc = DDM_Open_DRCParam(ctx);
  const DataPH* levels = DDM_Open_LevelTable(ctx);
  // Only a page without room for every level is made again: the entries in
  // use are those of the checked levels, which are fewer.
  if (drc && levels && drc->capacity < TLV_Get_Level_UseNum(levels)) DDM_ReSize_FmtDrcTable(ctx);
}

int LoadDesignFile(EnvPathFile* path, int oldDesign, int allowImport, int storeFolder, const char* caption,
                   int32_t* version) {
  // Rewrites path->file in place, so the caller's record names the file asked for below: with the
  // import allowed "a.txt" becomes "a.TPW".
  if (!DesignName_ForLoad(path, allowImport)) return 0;
  DDMContext* ctx = OpenDesign();
  if (!ctx) return 0;
  ProgressPort* port = DOING_Start(SHELL_Port().MainWindow(), EDT_LoadString(EDS_LOAD_CAPTION), 1);
  DdmProgress progress = PROGRESS_AsDdm(port);
  const int r = DDM_LoadTPW(SHELL_Port().MainWindow(), ctx, path, allowImport, version, caption, &progress, 0, 0);
  // The repairs need the version DDM_LoadTPW stores, so they run only after a good read, and
  // before DOING_End so that the progress display covers them too.
  if (r) {
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    if (storeFolder && env) ENV_SetPCBpathname(env, path->folder);
    if (env) env->savedVersion = *version;
    RepairLoaded(ctx, *version, oldDesign);
    FigResetMarks();
  }
  DOING_End();
  if (r) MAP_DlgInitialize(nullptr, ENGENV_WorkStore());
  DDM_Close(ctx);
  return r;
}

// The string of 'text' serves as the printf format and takes the log's path as its one argument. A
// message beyond 1023 bytes is cut.
void Warn(int text, const std::string& log) {
  SHELL_Port().MessageBeep(plat::MB_ICONASTERISK);
  char msg[1024];
  std::snprintf(msg, sizeof msg, EDT_LoadString(text), plat::DisplayPath(log).c_str());
  SHELL_Port().MessageBox(SHELL_Port().MainWindow(), msg, EDT_LoadString(EDS_LOAD_WARNING_CAPTION), plat::MB_OK);
}

// The passes every loaded design goes through; the load's result.
int AfterLoad(const EnvPathFile& path, int32_t version, int oldDesign, int recreatePanels) {
  // Both loaders have closed their context by now, so the passes open their own. The warnings
  // below don't change the outcome: the return value is that of DDM_SlinTblDataConv, so a file
  // that was read can still end as a failed load.
  DDMContext* ctx = OpenDesign();
  if (!ctx) return 0;
  plat::Hwnd owner = SHELL_Port().MainWindow();
  if (version < kVersionLibraryChecks) DDM_Load_SLIBCheck(ctx);
  TLV_ViaLayerNoInit(ctx);
  // The tests are strict: version 2050020 gets these repairs, 2050021 does not. The taper link and
  // library limits are higher, so a file that enters here goes through those steps as well.
  if (version < kVersionPinRepairs) {
    DDM_TVT_AptNo0_Clear(ctx);
    DDM_PinRefDupDataPack(ctx);
    DDM_NotPinNoPinDef_Delete(ctx, owner);
    DDM_PinLgnetUpdate_PinRef(ctx);
    DDM_UpdateAllSymPinPnt_QnPin(ctx);
    DDM_AllShpPinNameCheck(ctx, owner);
    DDM_PinName_SpaceCut(ctx);
    // An old design gets this update further down, after its pin definition nets were brought up
    // to date, so it runs once and not twice.
    if (!oldDesign) DDM_AllSymInfDataUpdate(ctx, owner);
  }
  if (version < kVersionTaperLinks) DDM_ErrFigTDLinkClear(ctx);
  if (oldDesign) {
    if (version < kVersionPinDefNets) DDM_PinDefNetPageUpdate(ctx);
    DDM_AllSymInfDataUpdate(ctx, owner);
  }
  // The name is appended directly, so the folder has to end in its backslash: "C:\work\" gives
  // "C:\work\read_err.log". strnlen bounds the read should the folder fill its field without a
  // terminator.
  const std::string log = std::string(path.folder, strnlen(path.folder, sizeof path.folder)) + kLoadLog;
  if (!DDM_TabalNoCheck(ctx, owner, log.c_str())) Warn(EDS_LOAD_OUT_OF_RANGE, log);
  if (!DDM_SignalTD_HiddenFlagClear(ctx, owner, log.c_str())) Warn(EDS_LOAD_TAPERS_DELETED, log);
  ElementNoRenumberAll(ctx);
  if (EnvironTable* env = DDM_Open_EnvironTable(ctx))
    for (const SizeLimit& s : kSizeLimits) {
      // A zero in the table means no new maximum; the current one is read back because
      // ENV_SetSizeLimit takes both ends at once.
      const int32_t max = s.max ? s.max : ENV_GetSizeLimit(env, s.index).max;
      ENV_SetSizeLimit(env, s.index, max, s.min);
    }
  DDM_ViaTbl_AptNoCheck(ctx, owner);
  if (recreatePanels) SHELL_Port().SendMainMessage(MAIN_MSG_RECREATE_PANELS, 0, 0);
  if (MainWndState* st = MAIN_GetState()) CTSETUP_Load(st);
  // The result is kept, not returned at once, because the remaining checks and the closing of the
  // context still have to follow.
  const int result = DDM_SlinTblDataConv(ctx);
  if (version < kVersionLibraryChecks) {
    DDM_Load_0LgnetCheck(ctx);
    // Repeats the update done above for files below 2050021, now after DDM_Load_0LgnetCheck;
    // versions 2050021 to 2080029 get it here for the first time.
    DDM_PinLgnetUpdate_PinRef(ctx);
  }
  // Only (0, 0) counts as unset and is replaced by (900, 100); a jump such as (0, 50) stays.
  const FmtXY jump = ENV_GetCsrJmpXY(ctx);
  if (jump.x == 0 && jump.y == 0) ENV_SetCsrJmpXY(ctx, &kCursorJumpStart);
  DDM_Close(ctx);
  return result;
}

}  // namespace

int PcbImportFile(DDMContext* ctx, const EnvPathFile* path, MinMaxRect* extent, const char*,
                  int sharedApertures) {
  MinMaxRect ext{kImportExtentStart, kImportExtentStart, -kImportExtentStart, -kImportExtentStart};
  const int fd = plat::os::OpenRead(plat::ResolveExisting(plat::NativePath(DesignPath_Full(*path))));
  if (fd < 0) {
    ErrMsgFormat(nullptr, errno, EDT_LoadString(EDS_LOAD_OPEN_CAPTION));
    return 0;
  }
  const int r = sharedApertures ? PcbImportAptCommon(ctx, nullptr, fd, &ext) : PcbImport(ctx, nullptr, fd, &ext);
  // Closed before the result is looked at, so a failed import leaves no descriptor open; the
  // caller's extent is written on success alone.
  plat::os::CloseFile(fd);
  if (r && extent) *extent = ext;
  return r ? 1 : 0;
}

int DesignFileLoad(EnvPathFile* path, int oldDesign, int sharedApertures, int allowImport, MinMaxRect* extent,
                   const char* caption, int recreatePanels, int storeFolder) {
  int32_t version = 0;
  int r = 0;
  // With allowImport 0 a name such as "x.pcb" goes to the design file branch and is read under
  // that name.
  if (allowImport && DesignName_HasExtension(path->file, "pcb")) {
    r = ImportBoard(path, sharedApertures, extent, caption);
    // 16000008 lies above all the repair limits, so AfterLoad runs none of its version repairs on
    // an imported board; the step tied to oldDesign alone still runs.
    version = kBoardImportVersion;
  } else {
    r = LoadDesignFile(path, oldDesign, allowImport, storeFolder, caption, &version);
  }
  return r ? AfterLoad(*path, version, oldDesign, recreatePanels) : 0;
}
