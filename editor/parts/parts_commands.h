// Part placement and editing: placing, moving, copying and deleting parts,
// alignment, silk and part expansion, and the part library (pin creation,
// registration, reading parts from files and designs).
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"

int CMD_PartPlace(const FuncTblRec* row, int flag, DinRequest* req);  // 40096
int CMD_TogglePinNames(const FuncTblRec* row, int flag, DinRequest* req);  // 155
int CMD_PartMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40097
int CMD_PartBoxMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40364
int CMD_PartDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40176
int CMD_PartCopy(const FuncTblRec* row, int flag, DinRequest* req);  // 40177
int CMD_PartAlignPlace(const FuncTblRec* row, int flag, DinRequest* req);  // 40302
int CMD_AlignTargetSet(const FuncTblRec* row, int flag, DinRequest* req);  // 40303
int CMD_AlignTargetRelease(const FuncTblRec* row, int flag, DinRequest* req);  // 40301
int CMD_SilkExpandAll(const FuncTblRec* row, int flag, DinRequest* req);  // 40212
int CMD_SilkExpandBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40213
int CMD_SilkExpandSingle(const FuncTblRec* row, int flag, DinRequest* req);  // 40435
int CMD_PartExpandAll(const FuncTblRec* row, int flag, DinRequest* req);  // 40463
int CMD_PartExpandBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40464
int CMD_PartExpandSingle(const FuncTblRec* row, int flag, DinRequest* req);  // 40465
int CMD_PartPinCreate(const FuncTblRec* row, int flag, DinRequest* req);  // 40112
int CMD_AutoPinCreate(const FuncTblRec* row, int flag, DinRequest* req);  // 40113
int CMD_SmdPinCreate(const FuncTblRec* row, int flag, DinRequest* req);  // 40114
int CMD_ReadHd(const FuncTblRec* row, int flag, DinRequest* req);  // 40116
int CMD_ReadPcbPick(const FuncTblRec* row, int flag, DinRequest* req);  // 40179
int CMD_ReadPcbBySymbol(const FuncTblRec* row, int flag, DinRequest* req);  // 40391
