// Exchange formats: routing-tool output and input, IDF and DXF, text lists,
// table output and tester data.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"

int CMD_SpectraOut(const FuncTblRec* row, int flag, DinRequest* req);  // 40250
int CMD_SpectraOutBoardSim(const FuncTblRec* row, int flag, DinRequest* req);  // 40396
int CMD_SpectraIn(const FuncTblRec* row, int flag, DinRequest* req);  // 40129
int CMD_TesterData(const FuncTblRec* row, int flag, DinRequest* req);  // 40385
