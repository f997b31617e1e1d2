// The core library's string resources: texts the other modules load by id
// (the ids other parts of the system and the tests refer to). Texts are UTF-8.
#pragma once
#include "core/qnt_api.h"

// Ids the modules name.
inline constexpr int kStrWorkFileTooSmall = 2120;  // a design file larger than the work file

// The text of string resource id, or "" when the library has none.
QNT_API const char* QNT_LoadString(int id);
