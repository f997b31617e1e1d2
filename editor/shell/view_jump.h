// The jump of the result lists (the check results, the text check): the view
// centred on a place.
#pragma once
#include <cstdint>

// Centres the view on the rectangle's middle without changing the zoom; the
// area shown before goes on the history.
void ViewCenterOnRect(const int32_t rect[4]);
