// What the rubber-band builders of every area share: a new list with the
// white pen, a step writer that also serves to count, and the clean-up of
// end circles that XOR would draw twice.
#pragma once
#include <cstdint>

#include "core/base/rubber/rubber_list.h"
#include "core/qnt_api.h"

// A new list of step_count zeroed steps (kind 0 draws nothing), the white
// pen, no half width and no base offset, taken under the caption; null when
// memory is short (the heap has shown its message).
QNT_API RubberList* RubberListNew(int32_t step_count, const char* caption);

// Writes steps one after the other into a list, or only counts them when it
// has none: one walk measures a list and a second one fills it.
struct RubberStepWriter {
  RubberList* list = nullptr;
  int32_t n = 0;

  void Put(uint16_t kind, int32_t radius, int32_t x, int32_t y) {
    if (list) {
      RubberStep s{};
      s.kind = kind, s.radius = radius, s.x = x, s.y = y;
      RubberListSteps(list)[n] = s;
    }
    ++n;
  }
  // Steps left empty (kind 0), as the list's format reserves them.
  void Empty(int32_t count) { n += count; }
};

// A wide step (275, 276, 403, 404) whose end circle is drawn keeps it; every
// later wide step with the same point and radius, both absolute or both
// relative to the cursor, leaves its own out, so XOR does not draw one circle
// twice and cancel it.
QNT_API void RubberDropRepeatedEndCircles(RubberList* list);
