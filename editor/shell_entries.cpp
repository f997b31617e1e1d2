// The areas' functions the shell calls, filled in here above both.
#include "core/db/pages/inner_dialog.h"
#include "core/display/display_context.h"
#include "core/nets/sig_lin_dialog.h"
#include "dialogs/footprint/footprint_dialogs.h"
#include "dialogs/options/rule_table_model.h"
#include "dialogs/tables/palette_model.h"
#include "dialogs/tools/param_compare_model.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/edit/work_data.h"
#include "editor/drc/drc_net_numbers.h"
#include "editor/drc/drc_result_dialog.h"
#include "editor/exchange/group_length_list_window.h"
#include "editor/exchange/spin_cmd.h"
#include "editor/files/design_dialogs.h"
#include "editor/files/folder_dialog.h"
#include "editor/files/folder_model.h"
#include "editor/files/footprint_make.h"
#include "editor/files/ini_file.h"
#include "editor/files/open_kind_dialog.h"
#include "editor/files/print_command.h"
#include "editor/files/print_layout.h"
#include "editor/info/chi_print_model.h"
#include "editor/info/via_list_dialog.h"
#include "editor/nets/check_launchers.h"
#include "editor/parts/part_list_out.h"
#include "editor/parts/part_list_settings_dialog.h"
#include "editor/parts/part_table_dialog.h"
#include "editor/shell/notice_dialog.h"
#include "editor/shell/notice_model.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/window_map_port.h"
#include "dialogs/tables/line_table_model.h"
#include "dialogs/tables/size_table_model.h"
#include "dialogs/tables/hole_table_model.h"
#include "dialogs/tables/defvia_table_model.h"
#include "dialogs/tables/level_table_model.h"
#include "dialogs/tables/via_table_model.h"
#include "dialogs/tables/level_env_model.h"
#include "dialogs/tables/layer_struct_model.h"

namespace {

// The folder dialog as the save under another name shows it: mode 1 on the
// chosen design.
int FolderForSavedDesign(plat::Hwnd owner, EnvPathFile* rec) {
  // param is a local, so the pointer handed to FolderDlg_Run is good only until that call returns.
  // The dialog's int goes back to the shell unchanged.
  FolderDlgParam param{1, rec};
  return FolderDlg_Run(owner, &param);
}

// A notice dialog as an entry: its answer.
template <int Id>
int Notice(plat::Hwnd owner) {
  // The id is a template argument, so each instantiation is a separate function taking just the
  // owner window. A slot of that shape has no room for an id.
  return NoticeDlg_Run(owner, Id);
}

// Builds the whole table as a constant expression, which the constinit definition below depends
// on. A step that needs run-time work would stop the build.
constexpr ShellEntries Entries() {
  ShellEntries e{};
  // A function named directly must fit its slot's signature, so a changed area function fails to
  // compile here rather than at the call.
  e.iniGetLastDesignPath = Ini_GetLastDesignPath;
  e.iniGetZoomMax = Ini_GetZoomMax;
  e.iniGetDisplay = Ini_GetDisplay;
  e.iniGetMainGrid = Ini_GetMainGrid;
  e.iniGetSubGrid = Ini_GetSubGrid;
  e.iniGetWpsName = Ini_GetWpsName;
  e.iniGetQvMode = Ini_GetQvMode;
  // The four setters are wrapped in lambdas without captures, which still convert to plain
  // function pointers. The statement body discards whatever a setter may return.
  e.iniSetWpsName = [](const char* name) { Ini_SetWpsName(name); };
  e.iniSetPcbPath = [](const char* folder) { Ini_SetPcbPath(folder); };
  e.iniSetMainGrid = [](double limit) { Ini_SetMainGrid(limit); };
  e.iniSetSubGrid = [](double limit) { Ini_SetSubGrid(limit); };
  e.designOpenDialog = DesignOpenDialog;
  e.designOpenDialogCheck = DesignOpenDialogCheck;
  e.pcbOpenDialog2 = PcbOpenDialog2;
  e.designSaveDialog = DesignSaveDialog;
  e.templateOpenDialog = TemplateOpenDialog;
  e.templateSaveDialog = TemplateSaveDialog;
  e.fileKindDialog = OpenKindDlg_Run;
  e.folderDialog = FolderForSavedDesign;
  // These four entries share one template and differ only in the notice id.
  e.templatePrompt = Notice<NOTICE_TEMPLATE>;
  e.templateOutDialog = Notice<NOTICE_TEMPLATE_OUT>;
  e.mergeConfirm = Notice<NOTICE_TPW_MERGE>;
  e.patternMergeConfirm = Notice<NOTICE_PATTERN_MERGE>;
  e.innModifyDlg = INN_ModifayDlg;
  e.slnModifyDlg = SLN_ModifayDlg;
  e.dlgPalette = DLG_Palette;
  e.aplParamCp = APL_PARAMCP;
  // The index selects the generator: 0 QFP, 1 SOP, 2 chip, 3 BGA. Reordering these lines would
  // make an index start a different one.
  e.chiMake[0] = ChiMakeQfp;
  e.chiMake[1] = ChiMakeSop;
  e.chiMake[2] = ChiMakeChip;
  e.chiMake[3] = ChiMakeBga;
  e.printMain = PrintMain;
  e.partTableDlgOpen = PartTableDlg_Open;
  e.partListParamDialog = PartListParamDlg_Run;
  e.partListOutFileDialog = PartListOut_FileDialog;
  e.partListOutWrite = PartListOut_Write;
  // Part registration and part update.
  e.groupLengthListOpen = GroupLengthListOpen;
  e.groupLengthListKeepPosition = GroupLengthListKeepPosition;
  // Two holders are let go together: the print command's printer and the dc in the footprint print
  // record. The record itself stays, only its dc is reset.
  e.releasePrinters = [] {
    PRINT_ReleasePrinter();
    ChiPrint_Record().dc.reset();
  };
  e.spInSelectSpwFile = SpIn_SelectSpwFile;
  e.dlgRule = DLG_Rule;
  // The check menu's result list and correct-net output.
  e.displayWorkData = [](void* ctx, void* sc) {
    // The slot passes untyped pointers, so the caller must hand over a real DisplaySC and
    // DDMContext. A null sc is allowed: the window is then null as well, and s is passed on as
    // null.
    auto* s = static_cast<DisplaySC*>(sc);
    return DisplayWorkData(static_cast<DDMContext*>(ctx), s ? s->window : nullptr, s);
  };
  e.dlgSize = DLG_Size;
  e.dlgLineLine = DLG_LineLine;
  e.dlgPlaneLine = DLG_PlaneLine;
  e.dlgTextLine = DLG_TextLine;
  e.dlgHole = DLG_Hole;
  e.dlgDFVia = DLG_DFVia;
  e.dlgQNVia = DLG_QNVia;
  e.dlgLevel = DLG_Level;
  e.dlgEdtLevel = DLG_Edtlevel;
  e.levStructInfo = LevStructInfoDLG;
  // The data lists of the element dialogs.
  e.viaDataInfoDlgOpen = ViaDataInfoDlg_Open;
  e.aplTpwInfo = APL_TPWINFO;
  e.mapButtonClick = WMAP_ButtonClick;
  return e;
}

}  // namespace

// constinit has the table filled before any dynamic initializer runs, so start-up code in other
// source files can already read it. It is not const, so it remains writable at run time.
constinit ShellEntries kShellEntries = Entries();

namespace {

// The check menu's launchers reach the design rule check's windows through
// their ports, installed once as the program starts.
[[maybe_unused]] const bool kCheckPortsInstalled = [] {
  CheckLauncherPorts ports;
  ports.resultDialog = DrcResultDlg_Run;
  ports.setPinTable = DrcNet_SetPinTable;
  ports.outNetFile = DrcNet_OutNetFile;
  // Runs during this file's dynamic initialization. The order against initializers in other source
  // files is not fixed, so start-up code there must not count on the ports being set.
  CheckLaunchers_SetPorts(ports);
  // The value carries no information; the constant exists so that the lambda runs once.
  return true;
}();

}  // namespace

namespace {

// The footprint generators' dialogs find their design through the token the
// footprint command puts in the record.
[[maybe_unused]] const bool kChiContextInstalled = [] {
  // Initializers within one file run in order of definition, so this follows the check ports.
  DLG_CHISetContextSource(ChiGenContext);
  return true;
}();

}  // namespace
