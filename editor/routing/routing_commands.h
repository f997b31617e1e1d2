// Signal routing and editing: make-up, pair and continuous routing, route
// changes, corners, fillets and chamfers of signal lines, signal vias,
// direct edits, rats, parallel moves, layer swaps and signal tapers.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"

// Declares the entry points of the routing commands, all with one signature, so that a single
// table type can hold any of them. A handler gets its own table row, a flag and the input request,
// and answers with an int. Nothing here keeps state or fixes an order of calls. The number after
// each declaration is only a comment that the compiler does not check, so it has to be kept in
// step with the command table by hand.
int CMD_SigMakeup(const FuncTblRec* row, int flag, DinRequest* req);  // 40051
int CMD_SigPairRoute(const FuncTblRec* row, int flag, DinRequest* req);  // 40448
int CMD_SigContinuousRoute(const FuncTblRec* row, int flag, DinRequest* req);  // 40053
int CMD_SigRouteChange(const FuncTblRec* row, int flag, DinRequest* req);  // 40447
int CMD_SigLineViaNetChange(const FuncTblRec* row, int flag, DinRequest* req);  // 40461
int CMD_SigCornerAdd(const FuncTblRec* row, int flag, DinRequest* req);  // 40054
int CMD_SigCornerMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40239
int CMD_SigCornerDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40240
int CMD_SigFillet(const FuncTblRec* row, int flag, DinRequest* req);  // 40314
int CMD_SigChamfer(const FuncTblRec* row, int flag, DinRequest* req);  // 40315
int CMD_SigFilletRemove(const FuncTblRec* row, int flag, DinRequest* req);  // 40316
int CMD_SigFilletPair(const FuncTblRec* row, int flag, DinRequest* req);  // 40457
int CMD_SigChamferRemove(const FuncTblRec* row, int flag, DinRequest* req);  // 40386
int CMD_SigToFigLine(const FuncTblRec* row, int flag, DinRequest* req);  // 40281
int CMD_DirectEditChange(const FuncTblRec* row, int flag, DinRequest* req);  // 40282
int CMD_DirectEditDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40283
int CMD_DirectEditSwap(const FuncTblRec* row, int flag, DinRequest* req);  // 40284
int CMD_SigDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40241
int CMD_RatsDisplay(const FuncTblRec* row, int flag, DinRequest* req);  // 40058
int CMD_RatsMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40290
int CMD_SigParallelMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40365
int CMD_SigLayerSwap(const FuncTblRec* row, int flag, DinRequest* req);  // 40055
int CMD_SigViaDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40336
int CMD_SigViaMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40428
int CMD_SigViaPlace(const FuncTblRec* row, int flag, DinRequest* req);  // 40429
int CMD_SigDefViaPlace(const FuncTblRec* row, int flag, DinRequest* req);  // 40459
int CMD_ViaNoUpdateVia(const FuncTblRec* row, int flag, DinRequest* req);  // 40354
int CMD_ViaNoUpdatePin(const FuncTblRec* row, int flag, DinRequest* req);  // 40355
int CMD_LineNoUpdate(const FuncTblRec* row, int flag, DinRequest* req);  // 40356
int CMD_DefViaNoUpdateVia(const FuncTblRec* row, int flag, DinRequest* req);  // 40357
int CMD_DefViaNoUpdatePin(const FuncTblRec* row, int flag, DinRequest* req);  // 40358
int CMD_DefViaNoUpdateFigVia(const FuncTblRec* row, int flag, DinRequest* req);  // 40359
int CMD_DirectConnect(const FuncTblRec* row, int flag, DinRequest* req);  // 40361
int CMD_RatsGenerate(const FuncTblRec* row, int flag, DinRequest* req);  // 40372
// Builds its step description once, on the first call, and shares it between runs, so whatever
// belongs to one run must stay in the run state and out of that description. The sub-mode comes
// from the panel, except in concurrent design, where it is always the chain. The offset of a copy
// is target pin minus base pin; for a box source a difference of at most 2 on an axis becomes 0.
// With the base at (100, 50) and the target at (101, 250), the offset (1, 200) is made (0, 200)
// and the copy stays straight.
int CMD_SigCopy(const FuncTblRec* row, int flag, DinRequest* req);  // 40375
int CMD_SigTaperViaCreate(const FuncTblRec* row, int flag, DinRequest* req);  // 40376
int CMD_SigTaperPinCreate(const FuncTblRec* row, int flag, DinRequest* req);  // 40377
int CMD_SigTaperLineCreate(const FuncTblRec* row, int flag, DinRequest* req);  // 40378
int CMD_SigTaperDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40379
int CMD_SigPartToFigLine(const FuncTblRec* row, int flag, DinRequest* req);  // 40444
