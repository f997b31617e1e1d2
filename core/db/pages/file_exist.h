// Whether a file can be opened for reading.
#pragma once

#include "core/qnt_api.h"

// 1 when the file named by folder + name + extension (each may be null; each
// loses its trailing blanks; joined without separators, in stored form) is a
// file that can be opened for reading, else 0. The name is looked up without
// regard to case where its exact spelling is absent, as every open is.
QNT_API int FIL_IsFileExist(const char* folder, const char* name, const char* extension);
