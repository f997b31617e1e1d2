// The command engine's own plumbing, shared by its files and the tests.
#pragma once
#include "editor/shell/func_table.h"

// What a running command keeps between its calls, one set per function number.
struct FuncWork {
  plat::Hwnd owner = nullptr;  // main window, stored by FUNC_Begin
  plat::Hwnd view = nullptr;   // drawing view: owner of the command's boxes and blocks
  int32_t bytes = 0;           // held through FUNC_Alloc / FUNC_ReAlloc
  void* work1 = nullptr;
  void* work2 = nullptr;
  int reqDepth = 0;            // requests stacked when the command began
};

// The working fields of row's function number.
FuncWork& FUNC_WorkOf(const FuncTblRec* row);

// The row in slot i of the command stack (0: the root), or null.
const FuncTblRec* FUNC_StackAt(int i);

// The runs' states (func_run_state.h): FUNC_Begin opens the state list of the
// run it pushed into stack slot 'slot', FUNC_End closes it (the states are
// destroyed once the outermost handler call returns), FUNC_ResetEngine
// destroys them all.
void FUNC_OpenRunState(int slot);
void FUNC_CloseRunState(int slot);
void FUNC_ClearRunStates();

// Every call of a command's handler goes through here: the states of the runs
// that ended during the call are destroyed when the outermost call returns.
int FUNC_CallHandler(const FuncTblRec* row, int flag, DinRequest* req);

// Runs the engine on another table (ended by menu id -1; null: FuncTbl). Only
// while the command thread is stopped; clears the working fields.
void FUNC_UseTable(const FuncTblRec* table);

// Frees the work buffers of every function number and clears all working fields.
void FUNC_ClearWork();

// Empties the command stack and frees and clears all working fields (after
// the command thread has stopped).
void FUNC_ResetEngine();

// The command thread's stop request: set, the thread leaves its loop at its
// next wait or between two handler calls.
bool FUNC_StopRequested();
void FUNC_ClearStop();

// Asks the running command cur to close with answer kind 10 on req; when it
// agrees (reply above 0, request not busy) and terminate is set, ends it with
// answer kind 99. 1 when it agreed.
int FUNC_AskToClose(const FuncTblRec* cur, DinRequest* req, bool terminate);

// True for the three engine rows (function numbers 0, 1 and 2).
bool FUNC_IsEngineRow(const FuncTblRec* row);

// Shows that the command thread was sent to func_no, which has no row or no
// handler (caption: the running command's name).
void FUNC_ReportNoHandler(int func_no);
