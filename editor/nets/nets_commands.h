// Nets, assigns and texts: net input, net-list editing and updates,
// logical nets, chain lengths, pin inner connections, assign edits, and
// placing, moving, changing and splitting texts, assign and part texts.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"

// Its body comes from an entry in nets_pending.cpp. A real definition has to replace that entry,
// because a function with external linkage may be defined only once in the program.
int CMD_LogicalNetDisp(const FuncTblRec* row, int flag, DinRequest* req);  // 192, 40387, 40373
int CMD_PinInnerConnect(const FuncTblRec* row, int flag, DinRequest* req);  // 40335
int CMD_NetListEdit(const FuncTblRec* row, int flag, DinRequest* req);  // 40341
// In netlist_update_cmd.cpp the parameters are prepared whenever a design context exists, but the
// window opens only for flag 0 and after FUNC_Begin succeeds. The request stays marked busy until
// the dialog has closed, and the result is 0 in either case.
int CMD_NetListUpdate(const FuncTblRec* row, int flag, DinRequest* req);  // 40342
int CMD_ChainLengthDisp(const FuncTblRec* row, int flag, DinRequest* req);  // 40449
int CMD_TextPlace(const FuncTblRec* row, int flag, DinRequest* req);  // 40090
int CMD_TextMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40091
int CMD_TextDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40092
int CMD_TextBoxMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40171
int CMD_TextBoxDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40172
int CMD_TextChange(const FuncTblRec* row, int flag, DinRequest* req);  // 40155
int CMD_TextToFigLine(const FuncTblRec* row, int flag, DinRequest* req);  // 205
int CMD_TextSplit(const FuncTblRec* row, int flag, DinRequest* req);  // 40334
int CMD_AssignTxBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40093
int CMD_PartTxBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40094
int CMD_AssignTxSingle(const FuncTblRec* row, int flag, DinRequest* req);  // 40360
int CMD_PartTxSingle(const FuncTblRec* row, int flag, DinRequest* req);  // 40362
int CMD_PinNoTxSingle(const FuncTblRec* row, int flag, DinRequest* req);  // 40388
// The step table is built on the first call and shared by later ones, so it must hold no data of a
// single run. The picked part, the flags and the list of placed copies live in the run state
// looked up by row.
int CMD_PartPlaceNoAssign(const FuncTblRec* row, int flag, DinRequest* req);  // 40374
int CMD_AssignEdit(const FuncTblRec* row, int flag, DinRequest* req);  // 40319
int CMD_AssignCcl(const FuncTblRec* row, int flag, DinRequest* req);  // 40384
int CMD_PartRegist(const FuncTblRec* row, int flag, DinRequest* req);  // 40115
int CMD_MeasureDistance(const FuncTblRec* row, int flag, DinRequest* req);  // 40122
int CMD_MeasureAngle(const FuncTblRec* row, int flag, DinRequest* req);  // 40236
int CMD_NetCheck(const FuncTblRec* row, int flag, DinRequest* req);  // 40343
int CMD_PhysicalNetDisp(const FuncTblRec* row, int flag, DinRequest* req);  // 40344
int CMD_TextCheck(const FuncTblRec* row, int flag, DinRequest* req);  // 40390
int CMD_NetIn(const FuncTblRec* row, int flag, DinRequest* req);  // 40126
