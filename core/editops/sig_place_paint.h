// Painting one item of a routing buffer at once: the item as a one-entry
// line list sent to the view (message 1124) with a data code.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/sig_place_item.h"
#include "platform/msgbox.h"

// The data code of an item's kind: rats, via, else line.
uint32_t SigPlaceTmpPaintCode(uint16_t type);
void SigPlaceTmpPaint(DDMContext* ctx, plat::Hwnd view, const SigPlaceTmpItem& item, uint32_t code);
