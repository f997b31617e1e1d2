// Shared steps of the rubber-band builders.
#include "core/base/rubber/rubber_steps.h"

namespace {

bool IsRelative(uint16_t kind) { return kind >= RUBBER_REL_MOVE; }

bool IsWideKind(uint16_t kind) {
  return kind == RUBBER_WIDE_START || kind == RUBBER_REL_WIDE_START || kind == RUBBER_WIDE_LINE ||
         kind == RUBBER_REL_WIDE_LINE;
}

}  // namespace

RubberList* RubberListNew(int32_t step_count, const char* caption) {
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(step_count), caption));
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  list->stepCount = step_count < 0 ? 0 : step_count;
  return list;
}

void RubberDropRepeatedEndCircles(RubberList* list) {
  if (!list) return;
  RubberStep* steps = RubberListSteps(list);
  const int32_t n = list->stepCount;
  for (int32_t l = 0; l + 1 < n; ++l) {
    const RubberStep a = steps[l];
    if ((a.flags & RUBBER_FLAG_NO_END_CIRCLE) || !IsWideKind(a.kind)) continue;
    for (int32_t m = l + 1; m < n; ++m) {
      RubberStep b = steps[m];
      // A relative and an absolute step name one point only where the cursor
      // puts them together: not the same circle.
      if (!(b.flags & RUBBER_FLAG_NO_END_CIRCLE) && IsWideKind(b.kind) && IsRelative(b.kind) == IsRelative(a.kind) &&
          b.x == a.x && b.y == a.y && b.radius == a.radius) {
        b.flags |= RUBBER_FLAG_NO_END_CIRCLE;
        steps[m] = b;
      }
    }
  }
}
