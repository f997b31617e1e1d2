// The repaint of one plane's area, which the plane, pin pattern and void
// commands share.
#pragma once

#include "core/db/store/page_store.h"

// Invalidates the plane's area grown by half its plane-line width plus one
// unit (erase and now passed to the view).
void PzbRedraw(const DataPH* plane, int erase, int now);
