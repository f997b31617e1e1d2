// Figure-line editing: single and continuous figure lines, their corners,
// fillets and chamfers, figure vias, rectangles and the chain delete.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"
