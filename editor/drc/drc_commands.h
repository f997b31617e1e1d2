// Design rule check: the checks and their settings, distance and angle
// measures, net checks and the physical net display.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"

int CMD_DrcSetting(const FuncTblRec* row, int flag, DinRequest* req);  // 40246
