// The local time as the file headers and lists write it.
#pragma once

#include "core/qnt_api.h"

// Writes the current local time into buffer (size bytes, terminated) as
// "%Y/%m/%d" (mode 0), "%Y/%m/%d   %H:%M" (mode 1) or "%Y/%m/%d   %H:%M:%S"
// (mode 2). The number of characters written; 0 (and an empty buffer when it
// has room) for another mode or a buffer too small for the whole text.
QNT_API int GetSystemTime_String(int mode, int size, char* buffer);
