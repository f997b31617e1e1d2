// The pens and brushes a drawing pass owns, shared by the tool selectors.
#pragma once
#include <cstdint>

#include "core/display/display_context.h"
#include "core/display/draw_state.h"

namespace dsp_tools {

// Put the saved object back and delete the created one.
void ReleaseBrush(DisplaySC* sc, DrawState* ds);
void ReleasePen(DisplaySC* sc, DrawState* ds);
void ReleaseFill(DrawState* ds);
void ReleaseAll(DisplaySC* sc, DrawState* ds);
// Selects a brush the state owns (created) or a stock one.
void UseBrush(DisplaySC* sc, DrawState* ds, plat::GdiObject brush, bool created);
void UsePen(DisplaySC* sc, DrawState* ds, plat::GdiObject pen);
// The brush description fields: solid in the colour; as a LogBrush.
void SetBrushDesc(DrawState* ds, uint32_t colour);
plat::LogBrush BrushDesc(const DrawState* ds);

}  // namespace dsp_tools
