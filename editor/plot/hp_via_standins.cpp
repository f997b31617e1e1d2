// Stand-ins of the VIA and pin pass and the special text parser until they
// are built: the VIA pass draws nothing and succeeds; no text is special.
#include "editor/plot/hp_draw.h"

#include <utility>

namespace {
std::function<int(PlotParam*, PlotCountTbl*)>& ViaHook() {
  static std::function<int(PlotParam*, PlotCountTbl*)> hook;
  return hook;
}
}  // namespace

void HpViaOutStandin_SetHook(std::function<int(PlotParam*, PlotCountTbl*)> hook) { ViaHook() = std::move(hook); }

int HpViaOut(PlotParam* param, PlotCountTbl* countTbl) { return ViaHook() ? ViaHook()(param, countTbl) : 1; }

int HpTextViaParse(const TextRec&) { return -1; }
