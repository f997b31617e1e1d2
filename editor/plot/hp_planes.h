// The plane steps of the plot output: for the pen now selected, the copper
// fills of the output levels and then those of the placed parts' shapes,
// each as its outline traced with the width of its plane line's base size,
// side by side, and, unless outlines only are asked for, hatched (moved
// inwards by half that width first when the design's figure-plane method
// asks for it). HpPlanesSingle and HpPlanesPart are declared with the other
// drawing steps in editor/plot/hp_draw.h.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "dialogs/options/plot_param.h"
#include "editor/plot/gb_pass.h"
#include "editor/plot/hp_commands.h"

// Draws one plane page on the output level: a board plane (part null) or a
// shape plane moved through the part's placement. 1; 0 after a failed write
// or for a plane that cannot be drawn (its lines and "処理中止" are in the
// summary). Either way the file is closed on 0.
int HpPlaneDraw(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl,
                DDMContext* ctx, DataPH* page, int16_t level, const GbPart* part);
