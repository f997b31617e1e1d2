// Nets, assigns and texts: net input, net-list editing and updates,
// logical nets, chain lengths, pin inner connections, assign edits, and
// placing, moving, changing and splitting texts, assign and part texts.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"
