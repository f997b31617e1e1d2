// Commands whose work is not built yet. Each area defines its pending
// handlers with TOLVA_PENDING_COMMAND in its own folder; the handler tells the
// user that the command cannot be used yet and ends at once, so a menu choice
// never seems to succeed without doing anything.
#pragma once
#include "editor/shell/func_table.h"

// Shows "not available yet" with the command's name (owner: the view), sends
// the main window 1029 so that the side menu drops the entry, and returns to
// the response wait. Called with flag 1 it only returns.
int FUNC_NotAvailableYet(const FuncTblRec* row, int flag, DinRequest* req);

#define TOLVA_PENDING_COMMAND(name) \
  int name(const FuncTblRec* row, int flag, DinRequest* req) { return FUNC_NotAvailableYet(row, flag, req); }
