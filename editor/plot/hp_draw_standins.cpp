// Stand-ins of the plot drawing steps until they are built: each draws
// nothing and succeeds.
#include "editor/plot/hp_draw.h"

#define HP_DRAW_STANDIN(name) \
  int name(OutHandle, plat::Hwnd, PlotParam*, PlotCountTbl*) { return 1; }
HP_DRAW_STANDIN(HpTextsFig)
HP_DRAW_STANDIN(HpTextsPart)
HP_DRAW_STANDIN(HpPlanesSingle)
HP_DRAW_STANDIN(HpPlanesPart)
#undef HP_DRAW_STANDIN
