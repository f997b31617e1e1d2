// Moving, deleting and copying one whole plane picked in the view: the plane
// is loaded into the plane edit work, changed there and registered again;
// back at the plane prompt takes the last change back. Handlers in
// planes_commands.h.
#pragma once
#include <cstdint>

struct PzbEditWork;

// 1 when the plane under edit in the work, moved by (dx, dy), keeps the four
// corners of its area and every vertex inside the work area, else 0 (also
// without a plane under edit).
int PzbEditShiftFits(const PzbEditWork& w, int32_t dx, int32_t dy);
