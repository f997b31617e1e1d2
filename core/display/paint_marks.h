// The marker and assign-name painters of the view's paint message.
#pragma once
#include "core/display/display_context.h"
#include "core/display/paint.h"

struct DDMContext;

// Mode 0 erases (palette colour 0, copy raster operation for the call). 1;
// 0 for a null marker.
int DDM_PaintMarker(DisplaySC* sc, int mode, const PaintMarker* marker);
// The assign name of the part whose part page (data) is given, read from the
// part record page the part page names. Mode 0 erases it.
int DDM_PaintAssignName(DDMContext* ctx, DisplaySC* sc, int mode, const void* partPage);
