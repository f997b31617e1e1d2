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
#include "editor/shell/shell_entries.h"

namespace {

constexpr int kNormalOnly[] = {
    40096, 40112, 40113, 40114, 40115, 40117, 40126, 40127, 40128, 40129, 40132, 40212, 40214, 40233,
    40234, 40235, 40244, 40246, 40248, 40250, 40255, 40281, 40291, 40301, 40302, 40303, 40305, 40306,
    40328, 40335, 40341, 40342, 40366, 40372, 40374, 40384, 40385, 40390, 40396, 40425, 40426,
    40427, 40440, 40441, 40442, 40443, 40444, 40445, 40448, 40450, 40455, 40456, 40461, 40463};
constexpr int kParentOnly[] = {40215, 40245, 40459};
constexpr int kOthersWorking[] = {199, 40178, 40238, 40304, 40318, 40319, 40340, 40438, 40459};
constexpr int kBeepOnly[] = {
    205,   215,   216,   217,   40063, 40064, 40067, 40073, 40075, 40077, 40079, 40082, 40083,
    40093, 40094, 40110, 40119, 40130, 40159, 40160, 40161, 40166, 40167, 40172, 40173, 40174,
    40175, 40190, 40191, 40203, 40238, 40247, 40254, 40282, 40283, 40284, 40304, 40319, 40333,
    40339, 40343, 40344, 40345, 40347, 40348, 40349, 40369, 40370, 40380, 40381, 40382, 40383,
    40397, 40398, 40436, 40438, 40439, 40452, 40457, 40468, 40469};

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
    case 162: case 40133: return Missing(e.dlgLevel);
    case 40256: return Missing(e.dlgEdtLevel);
    case 40401: return Missing(e.levStructInfo);
    case 40135: return Missing(e.dlgPlaneLine);
    case 40138: return Missing(e.dlgLineLine);
    case 40153: return Missing(e.dlgTextLine);
    case 40169: return Missing(e.dlgQNVia);
    case 40243: return Missing(e.dlgDFVia);
    case 40237: return Missing(e.dlgHole);
    case 40042: return Missing(e.dlgSize);
    case 40044: return Missing(e.innModifyDlg);
    case 40185: return Missing(e.slnModifyDlg);
    case 40242: return Missing(e.dlgRule);
    case 40081: return Missing(e.dlgPalette);
    case 40363: return Missing(e.mergeConfirm);
    case 40460: return Missing(e.patternMergeConfirm);
    case 40248: return Missing(e.templateOutDialog);
    case 40126: return Missing(e.netInParamDialog);
    case 40129: return Missing(e.spInSelectSpwFile);
    case 40440: case 40441: case 40442: case 40443:
      return Missing(e.chiMake[id - 40440]);
    case 40127: return Missing(e.partListParamDialog);
    case 40099: return Missing(e.partTableDlgOpen);
    case 40450: return Missing(e.chiPreviewOpen);
    case 40180: return Missing(e.viaDataInfoDlgOpen);
    case 40181: return Missing(e.lineDataInfoDlgOpen);
    case 40317: return Missing(e.ratsDataInfoDlgOpen);
    case 40182: return Missing(e.textDataInfoDlgOpen);
    case 40183: return Missing(e.planeDataInfoDlgOpen);
    case 40184: return Missing(e.partDataInfoDlgOpen);
    case 40455: return Missing(e.partHeightDlgOpen);
    case 40306: return Missing(e.tablePrintDialog);
    case 40305: return Missing(e.partUpdateOpen);
    case 40233: return Missing(e.gbOutMain);
    case 40234: return Missing(e.hpOutMain);
    case 40291: return Missing(e.gbInMain);
    case 40235: return Missing(e.drillDataMain);
    case 40247: return Missing(e.drcResultDisp);
    case 40366: return Missing(e.correctNetOut);
    case 40132: return Missing(e.textListOut);
    case 40255: return Missing(e.textCheckLog);
    case 40128: return Missing(e.partIn);
    case 40117: return Missing(e.chiOutDlgOpen);
    case 191: return Missing(e.symbolListSelect);
    case 40328: return Missing(e.dlgChildConv);
    case 40456: return Missing(e.idfOutMain);
    case 40425: return Missing(e.dxfOutMain);
    case 40426: return Missing(e.dxfInMain);
    case 40427: return Missing(e.aplParamCp);
    case 40445: return Missing(e.aplTpwInfo);
    case 199: return Missing(e.groupLengthListOpen);
    case 40130: return Missing(e.printMain);
    case 175: return Missing(e.mapButtonClick);
    case 40050: return 1;  // the development control has nothing behind it
    case 40458: return 1;  // IDF input: there is no reader, the item stays greyed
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
