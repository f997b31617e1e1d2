// Rule, check and output option dialogs: the entry points the editor calls.
//
// Each dialog is a Qt-free model (<name>_model.h) beside its Qt window
// (<name>_dialog.h); this header declares only the entry points, Qt-free.
#pragma once
