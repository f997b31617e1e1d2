// The head and the structure section of the routing-tool design file: the
// board and wiring boundaries, the vias, grids and rule, the layers, the
// keepouts and the planes; the layer table goes to the summary work file
// and complaints to the run's summary file.
#pragma once

#include "core/db/figures/outline_trace.h"
#include "editor/exchange/dsn_levels.h"
#include "editor/exchange/dsn_text.h"

// Variant 0 the router's export, 1 the board simulator's. 0 done; 3 a write
// failed; 6 a relay via lacks a land; 15 / 16 no closed wiring / board
// outline. The "(PCB" opened here stays open for the later sections.
int DsnStructureWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list, int variant);
int DsnPcbHeaderWrite(DsnFile* dsn, int variant);
// kind 5 wiring, 6 board: 0, 3, 15 or 16.
int DsnBoundaryWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list, int kind);
// Writes the closed path and frees the list: 0 or 3.
int DsnBoundaryPathWrite(DsnFile* dsn, OutlinePointList* points, int kind);
// 0, 3 or 6; opens and closes its own design context on the work store.
int DsnStructureBodyWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list, int variant);
