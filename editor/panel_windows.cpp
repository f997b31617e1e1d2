// The option-panel windows of every area, registered with the shell here
// above both, so that no shell file depends on an area; and the areas' own
// choosers.
#include "editor/edit/sel_panel_window.h"
#include "editor/edit/taper_panels.h"
#include "editor/edit/update_panels.h"
#include "editor/edit/via_lock.h"
#include "editor/figure/dim_pin_net_panels_window.h"
#include "editor/figure/fig_panels_window.h"
#include "editor/figure/level_choice_dialog.h"
#include "editor/figure/level_design_panel_window.h"
#include "editor/figure/pick_mode_panel_window.h"
#include "editor/figure/taper_arc_panels_window.h"
#include "editor/files/merge_panel_window.h"
#include "editor/common/net_disp_panel.h"
#include "editor/nets/netin_log_dialog.h"
#include "editor/nets/physical_net_cmd.h"
#include "editor/nets/netin_run.h"
#include "editor/nets/text_check_result_dialog.h"
#include "editor/nets/text_check_panel.h"
#include "editor/nets/text_split_dialog.h"
#include "editor/nets/via_net_panel.h"
#include "editor/nets/netlist_edit_dialog.h"
#include "editor/nets/netlist_edit_model.h"
#include "editor/nets/netlist_update.h"
#include "editor/nets/netlist_update_dialog.h"
#include "editor/planes/circle_plane_panel_window.h"
#include "editor/planes/hatch_angle_panel_window.h"
#include "editor/planes/hatch_disp_panel_window.h"
#include "editor/planes/plane_net_name_panel_window.h"
#include "editor/planes/plane_edit_panel_window.h"
#include "editor/planes/auto_void_panel_window.h"
#include "editor/planes/manual_void_panel_window.h"
#include "editor/planes/void_clearance_dialog.h"
#include "editor/planes/void_net_dialog.h"
#include "editor/parts/align_panel.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_panels.h"
#include "editor/info/chi_preview_dialog.h"
#include "editor/parts/part_table_dialog.h"
#include "editor/parts/pick_choice_dialog.h"
#include "editor/parts/text_panels.h"
#include "editor/routing/level_popup_dialog.h"
#include "editor/routing/net_edit_panel.h"
#include "editor/routing/net_name_panel.h"
#include "editor/routing/no_update_panels.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/sig_copy_panel.h"
#include "editor/routing/sig_corner_panels.h"
#include "editor/routing/sig_edit_panels.h"
#include "editor/routing/via_layer_panel.h"
#include "editor/routing/sig_taper_panels.h"
#include "editor/routing/sig_del_panels_window.h"
#include "editor/nets/auto_void_confirm_dialog.h"
#include "editor/exchange/tester_data_dialog.h"
#include "editor/exchange/dsn_error_dialog.h"
#include "editor/exchange/dsn_level_panel_window.h"
#include "editor/exchange/spin_cmd.h"
#include "editor/exchange/spin_error_dialog.h"
#include "editor/exchange/spin_panel_window.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/view_values.h"

// Connects the editor's areas to their windows in one pass. Some calls register option panels;
// others hand a dialog's run function to the code that will need it, which then calls through the
// stored pointer and needs no knowledge of the window. The pass has to come before the commands
// that use these windows: the text split, for one, returns 0 without showing anything while its
// pointer is unset. A new area window needs its own call here to be connected along with the rest.
void PANEL_RegisterAreaWindows() {
  EditPanelWindows_Register();
  FilesPanelWindows_Register();
  ViaLockPanelWindow_Register();
  UpdatePanelWindows_Register();
  TaperPanelWindows_Register();
  PartPanelWindows_Register();
  AlignPanelWindow_Register();
  DimPinNetPanelWindows_Register();
  FigPanelWindows_Register();
  TaperArcPanelWindows_Register();
  TextPanelWindows_Register();
  // Passes the function itself, without calling it, so no dialog opens during registration.
  PdpSymSetPickChooser(PickChoiceDlg_Run);
  LevelDesignPanelWindows_Register();
  PickModePanelWindow_Register();
  HatchAnglePanelWindow_Register();
  CirclePlanePanelWindow_Register();
  PlaneNetNamePanelWindow_Register();
  HatchDispPanelWindow_Register();
  PlaneEditPanelWindow_Register();
  AutoVoidPanelWindow_Register();
  ManualVoidPanelWindow_Register();
  // Two run functions go in one call, the net dialog first and the clearance dialog second; the
  // order has to follow the setter's parameters.
  VoidDialogs_SetWindows(VoidNetDlg_Run, VoidClearanceDlg_Run);
  LevelChoiceSetWindow(LevelChoiceDlg_Run);
  // Here too the position decides the role: the part table's pick function comes first, the file
  // dialog second.
  VIEW_SetPartChoosers(PartTableDlg_Pick, ReadHd_FileDialog);
  RoutePanelWindows_Register();
  SigEditPanelWindows_Register();
  SigCopyPanelWindow_Register();
  SigDelPanelWindows_Register();
  // This and the next three calls hand over run functions in the same way, between panel
  // registrations.
  LevelPopupSetWindow(LevelPopupDlg_Run);
  NetInLog_SetWindow(NetInLogDlg_Run);
  NetListEdit_SetWindow(NetListEditDlg_Run);
  NetListUpdate_SetWindow(NetListUpdateDlg_Run);
  SigCornerPanelWindows_Register();
  ViaLayerPanelWindow_Register();
  NetEditPanelWindow_Register();
  SigTaperPanelWindows_Register();
  SigNoPanelWindows_Register();
  // The split model keeps this pointer in a plain variable with no lock, while TextSplitDialog may
  // read it from another thread, so it is set here before any such command runs. The function must
  // match the TextSplitWindow type, taking the owner and the parameter; its return value is not
  // used by the model, which reads the result from the parameter.
  TextSplit_SetWindow(TextSplitDlg_Run);
  TextCheckPanelWindow_Register();
  // The mismatch dialog goes first and the side dialog second.
  TextCheck_SetWindows(TextCheckMismatchDlg_Run, TextCheckSideDlg_Run);
  NetNamePanelWindow_Register();
  NetDispPanelWindow_Register();
  PhysNetPanelWindow_Register();
  // Registers the template and a factory only; the panel object itself is made when the factory is
  // called.
  ViaNetPanelWindow_Register();
  // Besides the run function, this dialog hands over a second one of its own,
  // AutoVoidConfirmDlg_Centre, so both have to be kept together when the dialog is replaced.
  AutoVoidConfirm_SetWindow(AutoVoidConfirmDlg_Run, AutoVoidConfirmDlg_Centre);
  Tester_SetWindow(TesterDlg_Run);
  SpectraLevelPanelWindow_Register();
  SpectraError_SetWindow(SpectraErrorDlg_Run);
  SpinPanelWindow_Register();
  SpIn_SetErrorWindow(SpInErrorDisplay);
}
