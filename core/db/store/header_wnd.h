// The header window class "QNWheader": the strips that title the columns of
// the information lists (a light-grey face with a black line along its bottom
// and right edges, the window text centred on one line).
//
// Create a header with plat::CreateClassWindow(QNT_LoadString(10), text, ...).
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// Registers the class with the platform (once per process): the class atom
// when this call registers it, 1 when it was registered before, 0 when the
// class name cannot be loaded or the class cannot be registered. The library
// calls it when it is loaded; registering makes no window, so it is safe
// before the application object exists.
QNT_API uint16_t DDM_RegisterHeaderWndClass(void* instance);
