// The via list of the routing-tool export's structure section: the relay
// vias (and defined vias) the router may use, or for the board simulator the
// vias the design uses.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "editor/exchange/dsn_levels.h"
#include "editor/exchange/dsn_text.h"

struct QNViaTblRec;

// Whether the via row is a dummy via (its set mode is one of the dummy
// kinds): the board simulator's export never offers it as a via.
bool DsnDummyVia(const QNViaTblRec& row);

// Variant 0. 0; 6 after the error line of a relay via without a land on an
// output layer (or of relay via 0 when there is none at all); 1 when a relay
// via number is also a defined via's DB-conversion number (after its
// warning); 3 after a failed write.
int DsnViaListWrite(DDMContext* ctx, plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list);
// Variant 1: the rows the design uses with a land on an output layer. 0 or 3.
int DsnViaListWriteBoardSim(DDMContext* ctx, plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list);
// The names of the defined vias with a DB-conversion number ("VIA", "VIA%d"),
// written as "  %s" when write is set; their count in *count. 0, or 3 after
// the message of a repeated or missing number or a failed write.
int DsnViaNameList(DDMContext* ctx, plat::Hwnd owner, DsnFile* dsn, int write, int16_t* count);
