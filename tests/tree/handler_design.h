// A command handler is given its design: the command thread's handlers and
// the helpers in their files use the context of the call (CmdCall,
// StepFrameCall and its StepCmd) and never find the design themselves
// through the session's context or the engine's work store, which follow the
// UI thread's idea of the store opened last.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tests/tree/include_rules.h"

namespace tree {

struct HandlerDesignLookups {
  std::vector<std::string> handlerFiles;  // relative to the root, sorted
  std::vector<Violation> calls;           // "file:line" of each call
};

// The files under editor/ that define a handler named by a command definition of a
// command-thread route (FUNC_ROUTE_T, FUNC_ROUTE_P), and each call of
// DDM_SessionContext() or ENGENV_WorkStore() in them; comments and string
// literals count for nothing.
HandlerDesignLookups FindHandlerDesignLookups(const std::filesystem::path& root);

// The files under editor/ that hold command code: those that define a
// function of the handlers' protocol, whichever thread runs it and whether a
// command definition names it or not, and those named as a command's file
// (*_cmd, *_cmds, *_command, *_commands); each call of DDM_SessionContext()
// or ENGENV_WorkStore() in them.
HandlerDesignLookups FindCommandFileLookups(const std::filesystem::path& root);

// The calls of both in every source of editor/, for the closing figures.
int CountDesignLookups(const std::filesystem::path& root);

}  // namespace tree
