// Test access to the pin-name table.
#pragma once

#include "core/base/check/pin_name_table.h"

// The entry at 'index', or null outside 0 .. count - 1.
const PinNameEntry* PinNameTBL_Entry(int index);
