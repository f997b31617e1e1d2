// The header window's painting, apart from any window (tests draw it into a
// recording context).
#pragma once
#include <string_view>

#include "platform/dc.h"

// Paints a header of the given client rectangle showing 'text' (UTF-8).
void DDM_PaintHeader(plat::Dc& dc, std::string_view text, const plat::Rect& client);

// The window text as the header shows it: at most 255 characters.
std::string_view DDM_HeaderText(std::string_view text);
