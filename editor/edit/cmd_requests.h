// The requests one command pushed, counted, so that it can close back to its
// first request or close all of them when it ends.
#pragma once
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
