// Exchange formats: routing-tool output and input, IDF and DXF, text lists,
// table output and tester data.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"
