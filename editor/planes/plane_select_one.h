// One plane put in use or released by the change and information commands.
#pragma once
#include "core/db/store/page_store.h"

// Selected bit as select, highlighted bit as highlight; with redraw the
// plane's area is repainted; then a lock (highlighted) or an unlock is
// reported and the batch closed. 1.
int PzbSetSelect(DataPH* plane, int select, int highlight, int redraw);
