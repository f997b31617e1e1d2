// The library section of the routing-tool design file: one image per shape
// the placed parts use, with its pins (each naming its padstack) and its
// keepouts. Opens "(library"; the padstack section follows and the driver
// closes it.
#pragma once
#include <cstdint>

#include "editor/exchange/dsn_pads.h"
#include "editor/exchange/dsn_text.h"

// Variant 0 the router's export, 1 the board simulator's. pinlessPlanes:
// also write images of the shapes without pins that carry keepout planes
// (the placement section finds them). Fills lists->pinPadstacks. 0 done
// (variant 1 without pins writes nothing); 3 a write to the design file
// failed.
int DsnLibraryWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, DsnPadLists* lists, const DsnLevelList& list,
                    int variant, int pinlessPlanes);
