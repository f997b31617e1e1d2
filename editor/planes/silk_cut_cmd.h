// The silk-cut commands' shared work: running the passes and the question
// naming the cut-target VIA layer.
#pragma once
#include <cstdint>
#include <string>

#include "core/base/geometry/geometry_types.h"

struct DDMContext;

// Every silk record against every obstacle the settings choose (mode 0), or
// only the marked ones (mode 1, with the obstacle kinds given): the pads of
// parts on the active level in the SMD mode, else VIAs, pins, signal vias and
// texts. The number of silk records cut.
struct SilkCutKinds {
  bool vias = true, pins = true, sigVias = true, texts = true;
  bool padLines = true, padPlanes = true;  // the SMD mode's pads
};
int32_t SilkCutRunAll(DDMContext* ctx, int mode, const SilkCutKinds& kinds = {});
// The question's text for the VIA layer level (UTF-8).
std::string SilkCut_ViaLayerQuestion(DDMContext* ctx, int16_t level);
// SINGLE's two steps without their requests: the pick marks the silk line
// at the point and the obstacles near it and shows them (false, after a beep
// where the command beeps, when there is nothing to cut); the confirmation
// cuts the marked silk and takes the marks away.
bool SilkCut_SinglePick(DDMContext* ctx, FmtXY at);
void SilkCut_SingleConfirm(DDMContext* ctx);
// Highlights (on) the drawn copy of every live signal via with mark 4, or
// takes the highlight and the mark away; their number.
int32_t SilkCut_SigViaMarkDisp(DDMContext* ctx, int on);
