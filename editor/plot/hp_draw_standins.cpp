// Stand-ins of the plot drawing steps until they are built: each draws
// nothing and succeeds.
#include "editor/plot/hp_draw.h"

#define HP_DRAW_STANDIN(name) \
  int name(OutHandle, plat::Hwnd, PlotParam*, PlotCountTbl*) { return 1; }
HP_DRAW_STANDIN(HpLineTapersFig)
HP_DRAW_STANDIN(HpLinesFig)
HP_DRAW_STANDIN(HpLineTapersSig)
HP_DRAW_STANDIN(HpLinesSig)
HP_DRAW_STANDIN(HpLinesPart)
HP_DRAW_STANDIN(HpArcTapersFig)
HP_DRAW_STANDIN(HpArcsFig)
HP_DRAW_STANDIN(HpArcTapersSig)
HP_DRAW_STANDIN(HpArcsSig)
HP_DRAW_STANDIN(HpArcsPart)
#undef HP_DRAW_STANDIN
