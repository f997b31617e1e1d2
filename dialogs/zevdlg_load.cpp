// The dialog library's load-time set-up: it registers the windows that the
// core library shows through its ports, so the core never needs a widget.
// Registering only stores a function address: safe before the application
// object exists.
#include "core/db/pages/inner_dialog.h"
#include "dialogs/tools/inner_layer_dialog.h"

// External (C) linkage so the static twin of the library can be linked with
// this member forced in (see dialogs/CMakeLists.txt): its tests get the same
// set-up as the shared library.
extern "C" __attribute__((constructor)) void zev_library_load() { INN_SetDialogPort(&zev::RunInnerLayerDialog); }
