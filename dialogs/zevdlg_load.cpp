// The dialog library's load-time set-up: the one place where it hands the
// core library the windows the core asks for.
//
// The core library shows no widgets. A dialog it must open keeps its model and
// a port (a function pointer the core calls) in the core, and its window in an
// area folder here, whose <area>_dialogs.h declares the entry point Qt-free.
// Each port is set below, one line per dialog; nothing else in the library
// sets a core port. Setting one only stores a function address: safe before
// the application object exists.
#include "core/db/pages/inner_dialog.h"
#include "core/editops/realtime_check.h"
#include "core/nets/sig_lin_dialog.h"
#include "dialogs/tables/tables_dialogs.h"
#include "dialogs/tools/tools_dialogs.h"

// External (C) linkage so the static twin of the library can be linked with
// this member forced in (see dialogs/CMakeLists.txt): its tests get the same
// set-up as the shared library.
extern "C" __attribute__((constructor)) void zev_library_load() {
  INN_SetDialogPort(&zev::RunInnerLayerDialog);  // tools: the inner-layer conduction table
  DDM_drcCheck_SetNoticePort(&zev::RunRealTimeNotice);  // tools: the real-time check's notice
  SLN_SetDialogPort(&zev::RunSigLinDialog);             // tables: the signal-line settings table
  sln::SLN_SetChoicePort(&zev::RunSigLinChoice);        // tables: its value lists
}
