// The command table's row, its lookups and the working fields of the running
// commands. The rows themselves are made outside the shell, in
// editor/command_table.cpp, from the editor's command definitions
// (editor/shell/command_def.h).
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

struct DinRequest;
struct FuncTblRec;

// A command handler: flag 0 starts the command, flag 1 hands it the answered
// top request. Returns the function number the command thread calls next
// (0 the response wait, 2 the menu selection).
using FuncHandler = int (*)(const FuncTblRec* row, int flag, DinRequest* req);

// Levels: who may interrupt or replace whom.
enum FuncLevel : int32_t {
  FUNC_LEVEL_ENGINE = 0,
  FUNC_LEVEL_TOP = 1,     // opening, new design, side-menu selection
  FUNC_LEVEL_EDIT = 8,    // editing, file, output and information commands
  FUNC_LEVEL_TABLE = 10,  // display toggles, most table editors
  FUNC_LEVEL_VIEW = 15,   // zoom, pan, scroll, grid, coordinate modes
};

// Function numbers the engine knows.
enum FuncNo : int32_t {
  FUNC_NO_RESPONSE_WAIT = 0,
  FUNC_NO_ROOT = 1,
  FUNC_NO_MENU_SELECT = 2,
  FUNC_NO_RELATIVE_BASE = 3,  // keeps relative coordinate input on at its end
  FUNC_NO_SHARED = 4,         // commands that finish within their start call or run on the UI thread
};

// One row. The rows are constant program data; what a running command keeps
// (windows, counted bytes, work buffers) lives beside the table, one set per
// function number (FUNC_GetWork and friends).
struct FuncTblRec {
  int32_t menuId;       // negative ends the table; 0 for the engine rows
  int32_t funcNo;
  FuncHandler handler;  // null for rows the UI thread runs itself
  int32_t level;        // FuncLevel
  const char* name;     // UTF-8: message-box and allocation caption
};

// The editor's table, ended by a row with menu id -1 (editor/command_table.cpp).
extern const FuncTblRec* const FuncTbl;

// How the main window's router treats a row's menu id.
enum FuncRoute : char {
  FUNC_ROUTE_E = 'E',  // engine row, never routed
  FUNC_ROUTE_T = 'T',  // handed to the command thread as it is
  FUNC_ROUTE_P = 'P',  // prepared on the UI thread, then handed over
  FUNC_ROUTE_D = 'D',  // run on the UI thread as a dialog command
  FUNC_ROUTE_U = 'U',  // completed on the UI thread by the router
  FUNC_ROUTE_R = 'R',  // sent again under another menu id
  FUNC_ROUTE_S = 'S',  // answered as a scroll or auto-scale
  FUNC_ROUTE_N = 'N',  // nothing after the level rules
};
// The route of each row of FuncTbl, in table order (no entry for the end row).
extern const FuncRoute* const FuncTblRoute;
// The route of the first row of FuncTbl with the menu id; 0 when none has it.
// Always the editor's own table, whatever table the engine runs on.
int FUNC_GetRouteById(int menu_id);

// Lookups: linear, in table order, first match wins; any thread.
int FUNC_GetLevelById(int menu_id);        // 0 when no row has the id
const FuncTblRec* FUNC_FindByNo(int func_no);
const FuncTblRec* FUNC_FindById(int menu_id);

// Row accessors (no lock, no null check).
const char* FUNC_GetName(const FuncTblRec* row);
int FUNC_GetNo(const FuncTblRec* row);
int FUNC_GetLevel(const FuncTblRec* row);
int FUNC_GetId(const FuncTblRec* row);

// The running command's work buffers: heap blocks (MemAlloc, not counted)
// that FUNC_End frees. Rows sharing a function number share them, so a
// command reached through either of its rows finds its own.
void* FUNC_GetWork(const FuncTblRec* row);
void* FUNC_SetWork(const FuncTblRec* row, void* block);
void* FUNC_GetWork2(const FuncTblRec* row);
void* FUNC_SetWork2(const FuncTblRec* row, void* block);

// Windows stored by FUNC_Begin and the bytes the command holds through the
// counted allocations.
plat::Hwnd FUNC_GetOwnerWindow(const FuncTblRec* row);
plat::Hwnd FUNC_GetViewWindow(const FuncTblRec* row);
int FUNC_GetAllocBytes(const FuncTblRec* row);
