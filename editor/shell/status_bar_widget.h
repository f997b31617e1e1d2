// The status bar window ("Sbar_CLASS", object name its control id 114).
#pragma once
#include "platform/msgbox.h"

plat::Hwnd SBAR_CreateWindow(plat::Hwnd parent);
