// Artwork construction and tapers: corner offsets, intersections, line
// joins, mirror copies, analog offsets and fillets, and the arc and straight
// tapers of figures and signals.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"
