// The silk cut's box mark of part pins: the marks and the pin search position
// of PdpPinBoxMark (clearing first), found in one walk that tests only the
// pins whose largest pad can reach the box, instead of a search series that
// tests every pin's pads on every shown via level.
//
// The pins it marked are listed, so that their highlight can be put on and
// taken off without walking every pin for the mask twice each time.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "platform/msgbox.h"

struct DDMContext;

// A pin by its page's serial and its index there.
struct SilkCutPinAt {
  int16_t serial;
  int32_t index;
};

// As PdpPinBoxMark(ctx, 1, box, mask): the mask off every pin, then on every
// pin not deleted, in use or held whose pad on a shown via level (or, while
// some via layer is real, whose shown land) meets the box; the environment's
// pin search position is left on the pin the search series would have found
// last. Their number; *marked (when given) lists them in the order the walks
// over the pins holding a mask take them (oldest page first).
int32_t SilkCut_PinBoxMark(DDMContext* ctx, const MinMaxRect& box, uint32_t mask,
                           std::vector<SilkCutPinAt>* marked = nullptr);
// PdpPinSetEditFlags(mask, on, on) then PdpPinPaintMarked(ctx, view, mask)
// for the listed pins, when they are the pins holding the mask (those the
// box mark listed, nothing marked or unmarked since): the same bits, reports
// and painting in the same order.
void SilkCut_PinShowMarked(DDMContext* ctx, plat::Hwnd view, const std::vector<SilkCutPinAt>& pins, uint32_t mask,
                           int on);
