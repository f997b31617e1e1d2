// The padstack section of the routing-tool design file: the vias and
// defined vias the images' pins use, the line-drawn and plane-drawn pads,
// and the relay vias the router may place ("VIA", "VIA%d").
#pragma once
#include <cstdint>

#include "editor/exchange/dsn_pads.h"
#include "editor/exchange/dsn_text.h"

// Written after the library images, before the driver's closing ")".
// Variant 0 the router's export, 1 the board simulator's. 0 done; 3 a write
// failed or the defined-via padstacks stopped (the relay vias are still
// written then).
int DsnPadstackWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnPadLists& lists,
                     const DsnLevelList& list, int variant);
