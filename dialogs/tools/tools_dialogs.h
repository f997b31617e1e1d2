// Tool dialogs of the design: the entry points of their windows, the editor's
// and those registered for the core library's ports (dialogs/zevdlg_load.cpp).
//
// Each dialog is a Qt-free model beside its Qt window (<name>_dialog.h); this
// header declares only the entry points, Qt-free. The inner-layer conduction
// table's model sits in the core library, which opens the dialog itself.
#pragma once
#include "core/db/pages/inner_dialog_model.h"
#include "platform/msgbox.h"

namespace zev {

// Shows the inner-layer conduction dialog modally over owner (on the UI
// thread); 1 for OK, else 0. The window of the core's inner-layer port.
int RunInnerLayerDialog(inn::InnerDialogModel& model, plat::Hwnd owner);

}  // namespace zev
