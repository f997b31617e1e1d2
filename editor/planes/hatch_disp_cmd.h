// The hatching display: the planes of one level shown hatched or as
// outlines over the view, until the command ends.
#pragma once
#include <cstdint>

#include "core/display/hatch_display.h"

// Repaints the part of the view the hatching covers: the count and
// rectangle given, else the display's own; nothing below one line.
void PzbHatchRepaint(const HatchiDispRec* display, const int32_t* count, const LtrbRect* rect);
// The hatching display the running command has up (null when none).
const HatchiDispRec* PzbHatchShown();
