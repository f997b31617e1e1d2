// The shortcut panel's window (object name its template id 395): a modeless
// tool window over the drawing view at the remembered screen position.
#pragma once
#include "platform/msgbox.h"

plat::Hwnd SHORTCUT_CreateWindow(plat::Hwnd view);
