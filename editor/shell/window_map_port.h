// The editor's side of the window map: the map shows areas, reads the view's
// area and asks to be closed through the main window's messages; its close
// is carried out later, on the UI thread, so the map never destroys itself
// inside its own click.
#pragma once
#include "core/db/store/design_context.h"
#include "platform/msgbox.h"

// The shell's entry for menu 175: installs the port, then opens the map (or
// asks the open one to close: null). The second-row switch comes from the
// environment when the caller passes 0.
plat::Hwnd WMAP_ButtonClick(plat::Hwnd owner, DDMContext* dc, void* view_state, int width, int height,
                            int second_row);
