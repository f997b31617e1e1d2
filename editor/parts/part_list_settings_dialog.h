// The parts list settings windows: the parameter dialog (170) and the letter
// dialogs (168 sort keys, 169 columns). Modal, on the UI thread; controls
// carry their ids as object names.
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

// The parameter dialog on the design's part class: 1 with the list kind
// (1-6) in *kind, 0 on cancel (kind 0).
int PartListParamDlg_Run(plat::Hwnd owner, int16_t* kind);
// A letter dialog editing the seven letters in place: 1 on OK, 0 on cancel.
int PartListLetterDlg_Run(plat::Hwnd owner, bool columns, char* letters);
