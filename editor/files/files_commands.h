// Commands on design files: reading and saving the design, changing its
// folder, merging another design or its signal lines, compressing, new
// designs from a template and the footprint generators' runs.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"
