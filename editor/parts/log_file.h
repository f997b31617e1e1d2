// Log files the part and text commands and the design load write: lines are
// appended to a file the caller holds open.
#pragma once
#include <cstdio>

#include "platform/msgbox.h"

// Appends text at the end of the open file (nothing without one). 1, or 0
// after a failed write, whose system error is shown (owner).
int LogFile_Append(plat::Hwnd owner, std::FILE* file, const char* text);
