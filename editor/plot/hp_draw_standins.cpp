// Stand-ins of the plot drawing steps, the VIA and pin pass and the special
// text parser until they are built: the steps and the VIA pass draw nothing
// and succeed; no text is special.
#include "editor/plot/hp_draw.h"

#include <utility>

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
HP_DRAW_STANDIN(HpTextsFig)
HP_DRAW_STANDIN(HpTextsPart)
HP_DRAW_STANDIN(HpPlanesSingle)
HP_DRAW_STANDIN(HpPlanesPart)
#undef HP_DRAW_STANDIN

namespace {
std::function<int(PlotParam*, PlotCountTbl*)>& ViaHook() {
  static std::function<int(PlotParam*, PlotCountTbl*)> hook;
  return hook;
}
}  // namespace

void HpViaOutStandin_SetHook(std::function<int(PlotParam*, PlotCountTbl*)> hook) { ViaHook() = std::move(hook); }

int HpViaOut(PlotParam* param, PlotCountTbl* countTbl) { return ViaHook() ? ViaHook()(param, countTbl) : 1; }

int HpTextViaParse(const TextRec&) { return -1; }
