// The primary screen's size (see screen_size_seam.h).
#include "core/db/pages/screen_size_seam.h"

ScreenSize PagesPrimaryScreenSize() { return {1024, 768}; }
