// The menu ids that concurrent design refuses, list by list, and which
// commands are there at all.
//
// NOTES ON THE DESIGN
// (1) The lists are consulted in order and the first that holds the id
//     decides; the other-members list decides only while two or more members
//     are joined, so its ids that are also beep-only beep when the designer
//     is alone and the others run.
#include <algorithm>
#include <iterator>

#include "editor/shell/func_table.h"
#include "editor/shell/main_command.h"
#include "editor/shell/menu_ids.h"
#include "editor/shell/shell_entries.h"

namespace {

constexpr int kNormalOnly[] = {
    MENU_PART_PLACE, MENU_PART_PIN_CREATE, MENU_AUTO_PIN_CREATE, MENU_SMD_PIN_CREATE, MENU_PART_REGIST, MENU_CHI_OUT,
    MENU_NET_IN, MENU_PART_LIST, MENU_PART_IN, MENU_SPECTRA_IN, MENU_TEXT_LIST, MENU_SILK_EXPAND_ALL, MENU_SILK_CUT_ALL,
    MENU_GERBER_OUT, MENU_PLOT_OUT, MENU_DRILL_OUT, MENU_SILK_CUT_ALL_SMD, MENU_DRC_SETTING, MENU_TEMPLATE_OUT,
    MENU_SPECTRA_OUT, MENU_TEXT_CHECK_LOG, MENU_SIG_TO_FIG_LINE, MENU_GERBER_IN, MENU_ALIGN_TARGET_RELEASE,
    MENU_PART_ALIGN_PLACE, MENU_ALIGN_TARGET_SET, MENU_PART_UPDATE, MENU_TABLE_PRINT, MENU_OLD_PART_CONVERT,
    MENU_PIN_INNER_CONNECT, MENU_NET_LIST_EDIT, MENU_NET_LIST_UPDATE, MENU_NET_OUT, MENU_RATS_GENERATE,
    MENU_PART_PLACE_NO_ASSIGN, MENU_ASSIGN_CCL, MENU_TESTER_DATA, MENU_TEXT_CHECK, MENU_SPECTRA_OUT_BOARD_SIM,
    MENU_DXF_OUT, MENU_DXF_IN, MENU_PARAM_COMPARE, MENU_FOOTPRINT_QFP, MENU_FOOTPRINT_SOP, MENU_FOOTPRINT_CHIP,
    MENU_FOOTPRINT_BGA, MENU_SIG_PART_TO_FIG_LINE, MENU_FILE_INFO, MENU_SIG_PAIR_ROUTE, MENU_PART_DISPLAY_CHECK,
    MENU_PART_HEIGHT_INFO, MENU_IDF_OUT, MENU_SIG_LINE_VIA_NET_CHANGE, MENU_PART_EXPAND_ALL};
constexpr int kParentOnly[] = {MENU_SILK_CUT_BOX, MENU_SILK_CUT_BOX_SMD, MENU_SIG_DEF_VIA_PLACE};
constexpr int kOthersWorking[] = {
    MENU_GROUP_LENGTH_DISP, MENU_PCB_SAVE_AS, MENU_AUTO_VOID, MENU_COMPRESS, MENU_ORIGIN_MOVE, MENU_ASSIGN_EDIT,
    MENU_FOLDER_CHANGE, MENU_MANUAL_VOID, MENU_SIG_DEF_VIA_PLACE};
constexpr int kBeepOnly[] = {
    MENU_TEXT_TO_FIG_LINE, MENU_SIG_ARC_TAPER_SMD_LINE, MENU_FIG_ARC_TAPER_SMD_PLANE, MENU_SIG_ARC_TAPER_SMD_PLANE,
    MENU_FIG_CHAIN_DELETE, MENU_FIG_LAYER_CHANGE, MENU_FIG_RECTANGLE, MENU_FIG_OVAL, MENU_FIG_LINE_JOIN,
    MENU_FIG_C_OFFSET, MENU_FIG_INTERSECTION_CREATE, MENU_ANALOG_FILLET, MENU_ANALOG_OFFSET, MENU_ASSIGN_TX_BOX,
    MENU_PART_TX_BOX, MENU_DIMENSION_LINE, MENU_DRC_ERROR_CHECK, MENU_PRINT, MENU_FIG_CIRCLE_PLACE, MENU_FIG_ARC2_POINT,
    MENU_FIG_ARC3_POINT, MENU_FIG_CHAMFER, MENU_FIG_FILLET, MENU_TEXT_BOX_DELETE, MENU_FIG_VIA_MOVE,
    MENU_FIG_VIA_DELETE, MENU_FIG_VIA_COPY, MENU_FIG_ARC_TAPER_VIA_BOX, MENU_FIG_ARC_TAPER_PIN_BOX,
    MENU_LEADER_LINE_VIA, MENU_AUTO_VOID, MENU_DRC_RESULT_DISP, MENU_HATCHING_DISPLAY, MENU_DIRECT_EDIT_CHANGE,
    MENU_DIRECT_EDIT_DELETE, MENU_DIRECT_EDIT_SWAP, MENU_COMPRESS, MENU_ASSIGN_EDIT, MENU_FAN_COPY_BY_KIND,
    MENU_SIG_ARC_TAPER_DELETE, MENU_NET_CHECK, MENU_PHYSICAL_NET_DISP, MENU_FIG_FILLET_REMOVE, MENU_FIG_CHAMFER_REMOVE,
    MENU_LEADER_LINE_ARC, MENU_LEADER_LINE_ARROW, MENU_BUNDLE_MOVE, MENU_BUNDLE_CORNER_DELETE, MENU_FIG_TAPER_DELETE,
    MENU_FIG_TAPER_VIA_CREATE, MENU_FIG_TAPER_PIN_CREATE, MENU_FIG_TAPER_LINE_CREATE, MENU_VIA_LOCK_SET,
    MENU_VIA_LOCK_CLEAR, MENU_PLANE_TO_FIGURE_BOX, MENU_MANUAL_VOID, MENU_MIRROR_COPY, MENU_PLANE_CIRCLE_CREATE,
    MENU_SIG_FILLET_PAIR, MENU_FIG_ARC_TAPER_SMD_LINE, MENU_SIG_SMD_TAPER_DELETE};

template <size_t N>
bool Holds(const int (&list)[N], int id) {
  return std::find(std::begin(list), std::end(list), id) != std::end(list);
}

template <class F>
int Missing(F f) {
  return f ? 0 : 1;
}

}  // namespace

int ROUTE_ModeList(int id, int members) {
  if (Holds(kNormalOnly, id)) return 1;
  if (Holds(kParentOnly, id)) return 2;
  if (members >= 2 && Holds(kOthersWorking, id)) return 3;
  if (Holds(kBeepOnly, id)) return 4;
  return 0;
}

int ROUTE_IsUnavailable(int id) {
  const ShellEntries& e = kShellEntries;
  switch (id) {
    // Dialog commands and UI-thread completions: their functions.
    case MENU_LEVEL_TABLE_BUTTON: case MENU_LEVEL_TABLE: return Missing(e.dlgLevel);
    case MENU_LEVEL_ENV_CHANGE: return Missing(e.dlgEdtLevel);
    case MENU_LAYER_STRUCTURE: return Missing(e.levStructInfo);
    case MENU_PLANE_LINE_TABLE: return Missing(e.dlgPlaneLine);
    case MENU_LINE_TABLE: return Missing(e.dlgLineLine);
    case MENU_TEXT_LINE_TABLE: return Missing(e.dlgTextLine);
    case MENU_VIA_TABLE: return Missing(e.dlgQNVia);
    case MENU_DEF_VIA_TABLE: return Missing(e.dlgDFVia);
    case MENU_HOLE_TABLE: return Missing(e.dlgHole);
    case MENU_SIZE_TABLE: return Missing(e.dlgSize);
    case MENU_INNER_LAYER_TABLE: return Missing(e.innModifyDlg);
    case MENU_SIG_LINE_TABLE: return Missing(e.slnModifyDlg);
    case MENU_RULE_TABLE: return Missing(e.dlgRule);
    case MENU_PALETTE: return Missing(e.dlgPalette);
    case MENU_TPW_MERGE: return Missing(e.mergeConfirm);
    case MENU_SIG_LINE_MERGE: return Missing(e.patternMergeConfirm);
    case MENU_TEMPLATE_OUT: return Missing(e.templateOutDialog);
    case MENU_NET_IN: return Missing(e.netInParamDialog);
    case MENU_SPECTRA_IN: return Missing(e.spInSelectSpwFile);
    case MENU_FOOTPRINT_QFP: case MENU_FOOTPRINT_SOP: case MENU_FOOTPRINT_CHIP: case MENU_FOOTPRINT_BGA:
      return Missing(e.chiMake[id - MENU_FOOTPRINT_QFP]);
    case MENU_PART_LIST: return Missing(e.partListParamDialog);
    case MENU_PART_TABLE: return Missing(e.partTableDlgOpen);
    case MENU_PART_DISPLAY_CHECK: return Missing(e.chiPreviewOpen);
    case MENU_VIA_DATA_INFO: return Missing(e.viaDataInfoDlgOpen);
    case MENU_LINE_DATA_INFO: return Missing(e.lineDataInfoDlgOpen);
    case MENU_RATS_DATA_INFO: return Missing(e.ratsDataInfoDlgOpen);
    case MENU_TEXT_DATA_INFO: return Missing(e.textDataInfoDlgOpen);
    case MENU_PLANE_DATA_INFO: return Missing(e.planeDataInfoDlgOpen);
    case MENU_PART_DATA_INFO: return Missing(e.partDataInfoDlgOpen);
    case MENU_PART_HEIGHT_INFO: return Missing(e.partHeightDlgOpen);
    case MENU_TABLE_PRINT: return Missing(e.tablePrintDialog);
    case MENU_PART_UPDATE: return Missing(e.partUpdateOpen);
    case MENU_GERBER_OUT: return Missing(e.gbOutMain);
    case MENU_PLOT_OUT: return Missing(e.hpOutMain);
    case MENU_GERBER_IN: return Missing(e.gbInMain);
    case MENU_DRILL_OUT: return Missing(e.drillDataMain);
    case MENU_DRC_RESULT_DISP: return Missing(e.drcResultDisp);
    case MENU_NET_OUT: return Missing(e.correctNetOut);
    case MENU_TEXT_LIST: return Missing(e.textListOut);
    case MENU_TEXT_CHECK_LOG: return Missing(e.textCheckLog);
    case MENU_PART_IN: return Missing(e.partIn);
    case MENU_CHI_OUT: return Missing(e.chiOutDlgOpen);
    case MENU_PART_LIST_SELECT: return Missing(e.symbolListSelect);
    case MENU_OLD_PART_CONVERT: return Missing(e.dlgChildConv);
    case MENU_IDF_OUT: return Missing(e.idfOutMain);
    case MENU_DXF_OUT: return Missing(e.dxfOutMain);
    case MENU_DXF_IN: return Missing(e.dxfInMain);
    case MENU_PARAM_COMPARE: return Missing(e.aplParamCp);
    case MENU_FILE_INFO: return Missing(e.aplTpwInfo);
    case MENU_GROUP_LENGTH_DISP: return Missing(e.groupLengthListOpen);
    case MENU_PRINT: return Missing(e.printMain);
    case MENU_MAP_WINDOW: return Missing(e.mapButtonClick);
    case MENU_DEV_CONTROL: return 1;  // the development control has nothing behind it
    case MENU_IDF_IN: return 1;  // IDF input: there is no reader, the item stays greyed
    default: break;
  }
  // Rows the command thread runs: their handler.
  const int route = FUNC_GetRouteById(id);
  if (route != FUNC_ROUTE_T && route != FUNC_ROUTE_P) return 0;
  const FuncTblRec* row = nullptr;
  for (const FuncTblRec* r = FuncTbl; r->menuId >= 0 && !row; ++r)
    if (r->menuId == id) row = r;
  return row && row->handler ? 0 : 1;
}
