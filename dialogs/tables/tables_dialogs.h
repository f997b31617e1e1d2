// Table editors of the open design's tables (levels, sizes, line, plane and
// text-line settings, defined and board vias, holes, the palette, the layer
// structure): the entry points the editor calls.
//
// Each dialog is a Qt-free model (<name>_model.h) beside its Qt window
// (<name>_dialog.h); this header declares only the entry points, Qt-free.
#pragma once

#include "core/nets/sig_lin_dialog_model.h"
#include "platform/msgbox.h"

namespace zev {

// Shows the signal-line settings table over the model, modal (on the UI
// thread); 1 for OK, else 0. The window of the core's settings-table port.
int RunSigLinDialog(sln::SigLinDialogModel& model, plat::Hwnd owner);
// Shows one of its value lists; the chosen item or -1. The window of the
// core's value-list port.
int RunSigLinChoice(const sln::Choice& choice, plat::Hwnd owner);

}  // namespace zev
