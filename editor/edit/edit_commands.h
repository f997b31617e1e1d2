// Generic editing: moving, copying and deleting everything or by kind,
// bundles of lines, via locks, the element updates (vias, pins, lines,
// texts, pin names), fan copies, and the change and information commands
// that pick one element and open its dialog.
//
// Handlers follow the protocol of FuncHandler (editor/shell/func_table.h);
// editor/command_table.cpp gives each its rows.
#pragma once
#include "editor/shell/func_table.h"

// Declares the entry points through which the command table reaches the editing commands. They
// share one signature, so a table row can hold a pointer to any of them, and the numbers beside
// them are the command numbers they serve. The change and information handlers are thin: each
// picks its entry in one definition table and hands row, flag and request to a common step runner,
// so the same function is called again for each event of a run. State kept between those calls
// belongs to the run of the row, not to the function.
int CMD_ViaDetailDisp(const FuncTblRec* row, int flag, DinRequest* req);  // 213
// Catches its pin through a selection condition made at the start and freed when the command
// finishes; without that condition each point just beeps.
int CMD_PinChangeDlg(const FuncTblRec* row, int flag, DinRequest* req);  // 40329, 40208
int CMD_ViaChangeDlg(const FuncTblRec* row, int flag, DinRequest* req);  // 40209
// Moving the line to another level in the dialog replaces it, so the edit batch is given both the
// deleted line and the new one.
int CMD_LineChangeDlg(const FuncTblRec* row, int flag, DinRequest* req);  // 40210
int CMD_TextChangeDlg(const FuncTblRec* row, int flag, DinRequest* req);  // 40211
int CMD_PlaneChangeDlg(const FuncTblRec* row, int flag, DinRequest* req);  // 40217
int CMD_PartChangeDlg(const FuncTblRec* row, int flag, DinRequest* req);  // 40207
int CMD_SigViaChangeDlg(const FuncTblRec* row, int flag, DinRequest* req);  // 40312, 40394
int CMD_SigLineChangeDlg(const FuncTblRec* row, int flag, DinRequest* req);  // 40313, 40395
// Not strictly read-only: the via dialog can change the via from here too, so the via is held in
// an edit batch and committed as in the change command.
int CMD_ViaInfoDisp(const FuncTblRec* row, int flag, DinRequest* req);  // 40196
int CMD_FigLineInfoDisp(const FuncTblRec* row, int flag, DinRequest* req);  // 40198
int CMD_TextInfoDisp(const FuncTblRec* row, int flag, DinRequest* req);  // 40199
int CMD_PlaneInfoDisp(const FuncTblRec* row, int flag, DinRequest* req);  // 40200
int CMD_PartInfoDisp(const FuncTblRec* row, int flag, DinRequest* req);  // 40201
// Searches by point without a selection condition, then builds the two-entry selection the pin
// dialog expects.
int CMD_PinInfoDisp(const FuncTblRec* row, int flag, DinRequest* req);  // 40202
int CMD_ViaUpdateSingle(const FuncTblRec* row, int flag, DinRequest* req);  // 40286
int CMD_ViaUpdateBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40287
int CMD_PinUpdateSingle(const FuncTblRec* row, int flag, DinRequest* req);  // 40288
int CMD_PinUpdateBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40289
int CMD_LineUpdateSingle(const FuncTblRec* row, int flag, DinRequest* req);  // 40299
int CMD_LineUpdateChain(const FuncTblRec* row, int flag, DinRequest* req);  // 40295
int CMD_LineUpdateBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40296
int CMD_TextUpdateSingle(const FuncTblRec* row, int flag, DinRequest* req);  // 40297
int CMD_TextUpdateBox(const FuncTblRec* row, int flag, DinRequest* req);  // 40298
int CMD_PinNameUpdate(const FuncTblRec* row, int flag, DinRequest* req);  // 40300
int CMD_MoveAll(const FuncTblRec* row, int flag, DinRequest* req);  // 40257
int CMD_MoveByKind(const FuncTblRec* row, int flag, DinRequest* req);  // 40258
int CMD_CopyAll(const FuncTblRec* row, int flag, DinRequest* req);  // 40222
int CMD_CopyByKind(const FuncTblRec* row, int flag, DinRequest* req);  // 40221
int CMD_DeleteAll(const FuncTblRec* row, int flag, DinRequest* req);  // 40337
int CMD_DeleteByKind(const FuncTblRec* row, int flag, DinRequest* req);  // 40338
int CMD_BundleMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40369
int CMD_BundleCornerDelete(const FuncTblRec* row, int flag, DinRequest* req);  // 40370
int CMD_ViaLockSet(const FuncTblRec* row, int flag, DinRequest* req);  // 40397
int CMD_ViaLockClear(const FuncTblRec* row, int flag, DinRequest* req);  // 40398
