// Figure-line editing: single and continuous figure lines, their corners,
// fillets and chamfers, figure vias, rectangles and the chain delete.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"

// Declares the figure-editing command handlers as free functions with one common signature, so
// that rows of a single function table can point at any of them. Each gets its table row, a flag
// and an input request, and answers with an int. Because the table needs one function type, a
// change of parameters has to reach all these declarations, their definitions and the table
// together.
int CMD_FigLinePlace(const FuncTblRec* row, int flag, DinRequest* req);  // 40060
int CMD_FigLineMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40157
int CMD_FigLineDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40158
int CMD_FigLineCopy(const FuncTblRec* row, int flag, DinRequest* req);  // 40162
int CMD_FigContinuousLine(const FuncTblRec* row, int flag, DinRequest* req);  // 40061
// Defined by TOLVA_PENDING_COMMAND in figure_pending.cpp, like the other corner, chamfer and
// fillet handlers down to CMD_FigFilletRemove. Giving one a body of its own means taking out its
// macro line in the same change, or the function is defined twice.
int CMD_FigCornerAdd(const FuncTblRec* row, int flag, DinRequest* req);  // 40164
int CMD_FigCornerMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40163
int CMD_FigCornerDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40165
int CMD_FigChamfer(const FuncTblRec* row, int flag, DinRequest* req);  // 40166
int CMD_FigFillet(const FuncTblRec* row, int flag, DinRequest* req);  // 40167
int CMD_FigChamferRemove(const FuncTblRec* row, int flag, DinRequest* req);  // 40347
int CMD_FigFilletRemove(const FuncTblRec* row, int flag, DinRequest* req);  // 40345
int CMD_FigLineMakeup(const FuncTblRec* row, int flag, DinRequest* req);  // 40059
int CMD_FigViaPlace(const FuncTblRec* row, int flag, DinRequest* req);  // 40065
int CMD_FigViaMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40173
int CMD_FigViaDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40174
int CMD_FigViaCopy(const FuncTblRec* row, int flag, DinRequest* req);  // 40175
int CMD_FigRectangle(const FuncTblRec* row, int flag, DinRequest* req);  // 40067
// Also defined by the pending macro, as is CMD_FigCOffset further down.
int CMD_FigLayerChange(const FuncTblRec* row, int flag, DinRequest* req);  // 40064
int CMD_FigChainDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40063
int CMD_FigCirclePlace(const FuncTblRec* row, int flag, DinRequest* req);  // 40159
int CMD_FigArc2Point(const FuncTblRec* row, int flag, DinRequest* req);  // 40160
int CMD_FigArc3Point(const FuncTblRec* row, int flag, DinRequest* req);  // 40161
int CMD_FigOval(const FuncTblRec* row, int flag, DinRequest* req);  // 40073
int CMD_FigCOffset(const FuncTblRec* row, int flag, DinRequest* req);  // 40077
int CMD_DrcErrorCheck(const FuncTblRec* row, int flag, DinRequest* req);  // 40119
