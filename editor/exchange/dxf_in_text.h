// DXF input: TEXT and MTEXT into figure texts on the file's level, cut into
// pieces of at most 60 bytes placed one after the other. The converters
// serve the top level and blocks alike (the source says which); 1, or 0 when
// the origin lies outside the work area or a record could not be added.
#pragma once
#include <string>

#include "editor/exchange/dxf_in_state.h"

int DxfConvText(DxfSource& s);
int DxfConvMText(DxfSource& s);

// A value beginning with "\A" keeps only what follows its first ";".
int DxfMTextStripPrefix(std::string& text);
