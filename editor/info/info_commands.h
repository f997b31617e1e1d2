// Element information and change dialogs opened from the menus: the data
// information of vias, lines, rats, texts, planes and parts, part heights
// and the part-file preview.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"
