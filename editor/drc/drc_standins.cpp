// Stand-ins for the design rule check's parts that come later: each answers
// as a design with nothing to find, so the run can be driven end to end.
#include "editor/drc/drc_standins.h"


int DrcPlane_HatchCheck(DDMContext*, plat::Hwnd, const DRCParam*, int32_t*) { return 0; }
int DrcPlane_FillCheck(DDMContext*, plat::Hwnd, const DRCParam*, int32_t*) { return 0; }
void DrcVia_DrillCheck(DDMContext*, DrcDrillMsgList* list) {
  if (list) list->lines.clear();
}
