// The command engine: the command thread, the stack of running commands, the
// bracket every command runs in, and the level rules that decide whether a
// new command nests on, replaces or is refused by the running one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/shell/func_table.h"

struct DinRequest;
struct DDMContext;

// ---- Stack of running commands (16 slots; the root stays in slot 0) ----------

// row, or null when 16 commands are stacked (nothing stored).
const FuncTblRec* FUNC_Push(const FuncTblRec* row);
// The row that was on top (the argument is not consulted), or null when empty.
const FuncTblRec* FUNC_Pop(const FuncTblRec* row);
const FuncTblRec* FUNC_GetCurrent();
int FUNC_StackDepth();

// ---- Command bracket ----------------------------------------------------------

// Pushes the row and records the main window and the drawing view as its
// owner windows and 0 as its counted bytes; 1, or 0 when the stack is full.
int FUNC_Begin(const FuncTblRec* row);
// Ends the command on top: flushes the design, reports counted memory it left
// ("この機能の中で、%dバイトのメモリーリークが発生しています．..."), switches the
// coordinate-input modes off (relative input stays on after the
// relative-base-point command), pops it, frees its work buffers, ends its
// run's state (func_run_state.h), resets the
// button bar's data kind, saves the cursor-jump position and, for a level-8
// command, tells the main window (message 1029). 1, or 0 when the stack was empty.
int FUNC_End(const FuncTblRec* row);

// ---- Counted allocation (owner: the row's view; caption: its name) ----------

void* FUNC_Alloc(const FuncTblRec* row, size_t bytes);
// On failure null: the old block stays valid and the count unchanged.
void* FUNC_ReAlloc(const FuncTblRec* row, void* block, size_t bytes);
int FUNC_Free(const FuncTblRec* row, void* block);

// ---- Coordinate-input modes and the pointer ---------------------------------

// Switches off each coordinate-input mode that is on, with its indicator; the
// ZahyouModeBit mask of those that were on.
int FUNC_ResetZahyouModes();
void FUNC_SetAssInZahyou(void* env, int on);
// Puts the pointer at the saved jump position when cursor jump is on; 1.
int FUNC_CursorJump(DDMContext* dc);
// A handler's message box (owner: the view); the pressed button.
int VIEW_MessageBox(plat::Hwnd owner, const std::string& text, const std::string& caption, unsigned style);
void VIEW_CursorToCenter();
void VIEW_ReleaseCursor(plat::Hwnd view);

// ---- Level rules on the UI thread -----------------------------------------------

// 1 when the menu command may be handed to the command thread. A running
// command of the same level (not 15) is closed first (answer kinds 10 and 99
// on this thread); a higher running level refuses (message 1029). running
// gets the running command's menu id (-1 when none was compared).
int FUNC_PrepareStart(int menu_id, int* running);
// Closes the running command (terminates it when terminate is set): 1 when it
// was closed or is a view command, 0 when it refused, is busy or the command
// thread is not waiting.
int FUNC_CloseCurrent(int* running, int terminate);

// ---- Engine rows ------------------------------------------------------------------

int CMD_ResponseWait(const FuncTblRec* row, int flag, DinRequest* req);
int CMD_RootApp(const FuncTblRec* row, int flag, DinRequest* req);
int CMD_MenuSelect(const FuncTblRec* row, int flag, DinRequest* req);

// ---- The command thread -------------------------------------------------------------

// The thread's procedure: waits for the main window's signal, starts the root
// and then calls handlers for ever (until a stop is requested).
void FUNC_CommandThreadProc();
// Starts the thread (once the main window exists); 1, or 0 when it runs already.
int FUNC_StartCommandThread();
// Asks the thread to stop at its next wait and waits up to timeout_ms for it
// to end; 1 when it ended (and was joined), 0 when it did not in time.
int FUNC_StopCommandThread(uint32_t timeout_ms);
