// The requests one command pushed, counted, so that it can close back to its
// first request or close all of them when it ends.
#pragma once
#include <functional>

#include "core/db/store/design_context.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_table.h"

struct CmdRequests {
  const FuncTblRec* row;
  int& depth;  // kept by the command between its calls

  // A request of the type with the step, its value word (1: angle lock), an
  // optional rubber list (taken over; freed when the push fails) and rubber
  // points at 'at'. False when it could not be pushed.
  bool Push(int type, int prompt, int step, int value = 0, RubberList* rubber = nullptr,
            const FmtXY* at = nullptr);
  void CloseTop();
  // Closes while more than the first request is open.
  void CloseDownToFirst();
  // Closes every request of the command and ends it.
  void End();
};

// The count of the requests the command has open, kept in its run
// (editor/shell/func_run_state.h): ask once the run has begun.
int& CmdOpenRequests(const FuncTblRec* row);

// A command's body with a design context of the work file open around it
// (null without a design), for handlers that keep their own request
// handling: the one place a command finds its design. The body's result.
int CmdWithDesign(const std::function<int(DDMContext* ctx)>& body);
