// One plane put in use or released by the change and information commands.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

// Selected and highlighted bits of the plane; a lock when highlighted, else
// an unlock; with redraw the view repaints the plane's area.
void PzbSetSelect(plat::Hwnd view, DataPH* plane, int select, int highlight, int redraw);
