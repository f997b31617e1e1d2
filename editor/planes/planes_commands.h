// Planes, voids and silk cut: creating, moving, copying and editing
// planes, figures to planes and back, automatic and manual voids, hatching
// and cutting silk at pads.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"

// The button bar's data kind while a plane command runs.
inline constexpr int kPlaneDataKind = 3;

int CMD_PlaneCreate(const FuncTblRec* row, int flag, DinRequest* req);  // 40074
int CMD_PlaneCircleCreate(const FuncTblRec* row, int flag, DinRequest* req);  // 40452
int CMD_PlaneMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40139
int CMD_PlaneDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40141
int CMD_PlaneCopy(const FuncTblRec* row, int flag, DinRequest* req);  // 40142
int CMD_PlaneEdit(const FuncTblRec* row, int flag, DinRequest* req);  // 40371
int CMD_PlaneNetNameEdit(const FuncTblRec* row, int flag, DinRequest* req);  // 40400
int CMD_FigureToPlane(const FuncTblRec* row, int flag, DinRequest* req);  // 40186
int CMD_AutoVoid(const FuncTblRec* row, int flag, DinRequest* req);  // 40238
int CMD_ManualVoid(const FuncTblRec* row, int flag, DinRequest* req);  // 40438
int CMD_PlaneToFigure(const FuncTblRec* row, int flag, DinRequest* req);  // 40187
int CMD_PlaneToFigureBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40436
int CMD_HatchingDisplay(const FuncTblRec* row, int flag, DinRequest* req);  // 40254
int CMD_SilkCutAll(const FuncTblRec* row, int flag, DinRequest* req);  // 40214
int CMD_SilkCutAllSmd(const FuncTblRec* row, int flag, DinRequest* req);  // 40244
int CMD_SilkCutBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40215
int CMD_SilkCutSingle(const FuncTblRec* row, int flag, DinRequest* req);  // 40433
int CMD_SilkCutBoxSmd(const FuncTblRec* row, int flag, DinRequest* req);  // 40245
int CMD_SilkCutSingleSmd(const FuncTblRec* row, int flag, DinRequest* req);  // 40434
