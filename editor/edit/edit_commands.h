// Generic editing: moving, copying and deleting everything or by kind,
// bundles of lines, via locks, the element updates (vias, pins, lines,
// texts, pin names), fan copies, and the change and information commands
// that pick one element and open its dialog.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"
