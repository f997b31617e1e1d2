// Signal routing and editing: make-up, pair and continuous routing, route
// changes, corners, fillets and chamfers of signal lines, signal vias,
// direct edits, rats, parallel moves, layer swaps and signal tapers.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"
