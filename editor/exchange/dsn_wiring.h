// The wiring section of the routing-tool export: the signal lines of the
// chosen Signal levels as wires, the signal vias with their names and power
// contacts, and the Signal levels' fills with nets as protected polygons.
// The router's export (variant 0) writes it into the wiring file in 1/10000
// mm with every element protected; the board simulator's (variant 1)
// appends it to the design file in millimetres.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "editor/exchange/dsn_levels.h"
#include "editor/exchange/dsn_text.h"

struct DDMLHead;

// Variant 0: 0; 3 a write failed; 5 a relay via without a via name (written
// as VIA0, noted in the summary work file); -1 stopped after the warning of a
// zero-width line or of a signal via without DB-conversion number.
int DsnWiringWrite(plat::Hwnd owner, DsnFile* wiring, DsnFile* tmp, const DsnLevelList& list);
// Variant 1 into the design file: 0, 3 or -1. The section is closed also
// after -1, so the command's closing line leaves the file balanced.
int DsnWiringWriteBoardSim(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list);

// The wires of every chosen Signal level, grouped by net per level: 0, 3, or
// -1 after the zero-width warning.
int DsnWiresWrite(plat::Hwnd owner, DsnFile* file, DsnFile* tmp, const DsnLevelList& list, int variant);
// One net's lines of one level ('entries' index 'lines' in order): 0 or 3.
int DsnNetWiresWrite(DDMContext* ctx, DsnFile* file, int32_t net, const DDMLHead* lines,
                     const int32_t* entries, int32_t count, int16_t layer, int variant);
// The signal vias, grouped by net, in a design without defined vias: 0, 3 or 5.
int DsnViasWrite(plat::Hwnd owner, DsnFile* file, DsnFile* tmp, const DsnLevelList& list, int variant);
// The same in a design with defined vias: 0, 3, or -1 after the warning.
int DsnDefViasWrite(plat::Hwnd owner, DsnFile* file, DsnFile* tmp, const DsnLevelList& list, int variant);
// The fills with a net of the chosen Signal levels with a layer: 0 or 3.
int DsnProtectPlanesWrite(DDMContext* ctx, plat::Hwnd owner, DsnFile* file, DsnFile* tmp, const DsnLevelList& list,
                          int variant);
// "%ld  %ld " in 1/10000 mm (divided toward zero), and in millimetres
// "%.3lf  %.3lf ": 0 or 3.
int DsnPointWrite(DsnFile* file, int32_t x, int32_t y);
int DsnPointWriteMm(DsnFile* file, int32_t x, int32_t y);
