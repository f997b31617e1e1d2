// The IDF library file ".emp": one .ELECTRICAL section per distinct part name
// of the board, the outline traced from the figure lines of its shape on the
// chosen part outline levels, in the shape's own coordinates.
#pragma once
#include "dialogs/options/options_dialogs.h"
#include "editor/drc/drc_file.h"
#include "platform/msgbox.h"

// ".HEADER" with the run's date and ".END_HEADER"; 1, or 0 when a write failed.
int IdfLibraryHeaderWrite(plat::Hwnd owner, DrcHandle library, DrcHandle log, IdfOutParam* p);

// The sections of the parts: 1 when every part was handled (a part without a
// closed outline is reported, logged and left out), 0 when a write to the
// library file or the log failed.
int IdfElectricalWrite(plat::Hwnd owner, DrcHandle library, DrcHandle log, IdfOutParam* p);
