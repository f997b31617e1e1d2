// Moving the eight drawing origins "Ａ" to "Ｈ": the origin dialog's logic
// and the command that asks the new position.
#pragma once
#include <cstdint>

#include "editor/shell/func_table.h"

// The origin dialog (UI thread): the chosen origin in *index (0-7); 1 when
// "座標選択" was pressed, 0 for "閉じる". Null: the Qt dialog.
using OriginDialogFn = int (*)(int16_t* index);
void ORIGIN_SetDialog(OriginDialogFn dialog);
int ORIGIN_RunDialog(int16_t* index);
// "初期化": after the question, every origin back to (0, 0); 1 when done.
int ORIGIN_ResetAll();

int CMD_OriginMove(const FuncTblRec* row, int flag, DinRequest* req);  // 40318
