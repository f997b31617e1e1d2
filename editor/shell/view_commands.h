// The view commands: zoom, pan, area history, redraw, input grid, the grid
// and origin displays, the relative base point and the redraws after the
// display switches. Handlers follow FuncHandler (editor/shell/func_table.h);
// the view's own work runs on the UI thread through blocking calls.
#pragma once
#include <cstdint>

#include "editor/shell/func_table.h"

int CMD_ZoomArea(const FuncTblRec* row, int flag, DinRequest* req);       // 137
int CMD_ZoomDown(const FuncTblRec* row, int flag, DinRequest* req);       // 134
int CMD_ZoomUp(const FuncTblRec* row, int flag, DinRequest* req);         // 117
int CMD_Pan(const FuncTblRec* row, int flag, DinRequest* req);            // 132
int CMD_ZoomByFactor(const FuncTblRec* row, int flag, DinRequest* req);   // 131
int CMD_Redraw(const FuncTblRec* row, int flag, DinRequest* req);         // 130
int CMD_InputGridNext(const FuncTblRec* row, int flag, DinRequest* req);  // 138
int CMD_InputGridPrev(const FuncTblRec* row, int flag, DinRequest* req);  // 193
int CMD_FitAll(const FuncTblRec* row, int flag, DinRequest* req);        // 127
int CMD_PrevArea(const FuncTblRec* row, int flag, DinRequest* req);   // 126
int CMD_AreaHistoryBack(const FuncTblRec* row, int flag, DinRequest* req);       // 203
int CMD_AreaHistoryForward(const FuncTblRec* row, int flag, DinRequest* req);    // 204
int CMD_RelativeBasePoint(const FuncTblRec* row, int flag, DinRequest* req);   // 157
int CMD_ToggleGrid(const FuncTblRec* row, int flag, DinRequest* req);    // 158
int CMD_ToggleOrigin(const FuncTblRec* row, int flag, DinRequest* req);  // 159
int CMD_ToggleAssignNames(const FuncTblRec* row, int flag, DinRequest* req);    // 154
int CMD_ToggleRats(const FuncTblRec* row, int flag, DinRequest* req);       // 190

// The next (up) or previous input grid of the current grid group: 1 when
// another grid became current, 0 when the group has no other.
int VIEW_StepInputGrid(bool next);
// Assign zoom (196, UI thread): the assign-pin jump, then the area pushed.
void CMD_AssignZoom();
