// The button bar window ("BtnFunc_CLASS").
#pragma once
#include "platform/msgbox.h"

// bar_height: the bar's height as the main window's layout gives it.
plat::Hwnd BTNBAR_CreateWindow(plat::Hwnd parent, int bar_height);
