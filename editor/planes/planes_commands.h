// Planes, voids and silk cut: creating, moving, copying and editing
// planes, figures to planes and back, automatic and manual voids, hatching
// and cutting silk at pads.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"
