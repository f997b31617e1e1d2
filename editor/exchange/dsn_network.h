// The network section of the routing-tool design file: every net of the
// board with the part pins on it, read from the pin-record file that the
// design rule check's net comparison writes. The ordinary export closes the
// "(PCB" there; the board simulator's adds a class of every net and leaves
// it open for the wiring.
#pragma once
#include <cstdint>

#include "editor/exchange/dsn_text.h"

// Writes the pin-record file for the board's parts (sorted by name, logical
// nets), appends the section to the design file at dsnPath (a stored CP932
// path) and removes the pin-record file again. 0 done; 2 the pin-record
// file or the design file could not be opened; 3 a write failed, or the
// failure could not be noted in the run's summary file.
int DsnNetTmpPrepare(plat::Hwnd owner, DsnFile* tmp, const char* dsnPath, int variant);
// The section itself over 'count' records of the pin-record file.
int DsnNetworkWrite(plat::Hwnd owner, DsnFile* tmp, int32_t count, const char* dsnPath, int variant);
