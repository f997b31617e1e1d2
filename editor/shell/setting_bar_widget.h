// The settings bar window ("Setting_Class") and the attribute bar window
// ("Atr_CLASS").
#pragma once
#include "platform/msgbox.h"

// width: the bar's width as the main window's layout gives it.
plat::Hwnd SETBAR_CreateWindow(plat::Hwnd parent, int width);
plat::Hwnd ATRBAR_CreateWindow(plat::Hwnd parent);
