// Artwork construction and tapers: corner offsets, intersections, line
// joins, mirror copies, analog offsets and fillets, and the arc and straight
// tapers of figures and signals.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"

// Declares the entry points of the artwork commands, all with one signature so that table rows can
// refer to them alike. The row passed in tells a handler which function number it runs for, which
// lets one handler serve several numbers. For the arc tapers, ArcTaperCommandOf turns that number
// into the partner, data and panel of the command.
int CMD_SigArcTaperViaBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40308
int CMD_SigArcTaperPinBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40311
int CMD_SigArcTaperSmdLine(const FuncTblRec* row, int flag, DinRequest* req);  // 215
int CMD_SigArcTaperSmdPlane(const FuncTblRec* row, int flag, DinRequest* req);  // 217
// Serves figure data (329) and signal data (357); the row's funcNo decides, and only 357 also
// collects tapered signal segments. The step description is a static built on the first call and
// shared by later runs, so nothing belonging to one run may be stored in it; corners, held records
// and segments live in the run state reached through the row. Ending the command while the
// confirmation waits counts as no, which releases the marks.
int CMD_ArcTaperDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40339, 40469, 40193, 40471
int CMD_FigIntersectionCreate(const FuncTblRec* row, int flag, DinRequest* req);  // 40079
int CMD_FigLineJoin(const FuncTblRec* row, int flag, DinRequest* req);  // 40075
int CMD_MirrorCopy(const FuncTblRec* row, int flag, DinRequest* req);  // 40439
int CMD_AnalogOffset(const FuncTblRec* row, int flag, DinRequest* req);  // 40083
int CMD_FigArcTaperVia(const FuncTblRec* row, int flag, DinRequest* req);  // 40189
int CMD_FigArcTaperViaBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40190
int CMD_FigArcTaperPin(const FuncTblRec* row, int flag, DinRequest* req);  // 40192
int CMD_FigArcTaperPinBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40191
int CMD_AnalogFillet(const FuncTblRec* row, int flag, DinRequest* req);  // 40082
int CMD_FigTaperViaCreate(const FuncTblRec* row, int flag, DinRequest* req);  // 40381
int CMD_FigTaperPinCreate(const FuncTblRec* row, int flag, DinRequest* req);  // 40382
int CMD_FigTaperLineCreate(const FuncTblRec* row, int flag, DinRequest* req);  // 40383
int CMD_FigArcTaperSmdLine(const FuncTblRec* row, int flag, DinRequest* req);  // 40468
int CMD_FigArcTaperSmdPlane(const FuncTblRec* row, int flag, DinRequest* req);  // 216
int CMD_FigTaperDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40380
int CMD_DimensionLine(const FuncTblRec* row, int flag, DinRequest* req);  // 40110
int CMD_LeaderLineVia(const FuncTblRec* row, int flag, DinRequest* req);  // 40203
int CMD_LeaderLineArc(const FuncTblRec* row, int flag, DinRequest* req);  // 40348
int CMD_LeaderLineArrow(const FuncTblRec* row, int flag, DinRequest* req);  // 40349
int CMD_FanCopyAll(const FuncTblRec* row, int flag, DinRequest* req);  // 40332
int CMD_FanCopyByKind(const FuncTblRec* row, int flag, DinRequest* req);  // 40333
