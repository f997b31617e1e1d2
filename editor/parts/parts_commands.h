// Part placement and editing: placing, moving, copying and deleting parts,
// alignment, silk and part expansion, and the part library (pin creation,
// registration, reading parts from files and designs).
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"
