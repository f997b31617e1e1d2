// Commands on design files: reading and saving the design, changing its
// folder, merging another design or its signal lines, compressing, new
// designs from a template and the footprint generators' runs.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"

int CMD_PcbRead(const FuncTblRec* row, int flag, DinRequest* req);  // 40140
int CMD_PcbSave(const FuncTblRec* row, int flag, DinRequest* req);  // 40035, 40178
int CMD_FolderChange(const FuncTblRec* row, int flag, DinRequest* req);  // 40340
int CMD_TpwMerge(const FuncTblRec* row, int flag, DinRequest* req);  // 40363
int CMD_SigLineMerge(const FuncTblRec* row, int flag, DinRequest* req);  // 40460
int CMD_Compress(const FuncTblRec* row, int flag, DinRequest* req);  // 40304
int CMD_FootprintMake(const FuncTblRec* row, int flag, DinRequest* req);  // 40440, 40441, 40442, 40443
int CMD_TemplateOut(const FuncTblRec* row, int flag, DinRequest* req);  // 40248
