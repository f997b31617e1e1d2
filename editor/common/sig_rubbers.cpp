// The selection rubber bands (see sig_rubbers.h). The polyline's vertices
// are the points of every step but the last, which follows the cursor.
#include "editor/common/sig_rubbers.h"

#include "core/base/heap/heap.h"
#include "core/base/rubber/rubber_steps.h"
#include "core/nets/sel_data_fields.h"

namespace {

void Step(RubberStep* s, uint16_t kind, int32_t x, int32_t y) {
  *s = RubberStep{};
  s->kind = kind;
  s->x = x;
  s->y = y;
}

// The step count is set before any step is written, so the caller must fill all of them.
RubberList* Fresh(int32_t steps, const char* caption) {
  RubberList* list = RubberListNew(steps, caption);
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  list->stepCount = steps;
  return list;
}

}  // namespace

RubberList* SigDeleteRubber(DDMContext* ctx, const SelectObj* sel) {
  FmtXY a{}, b{};
  // The points are fetched before the block is taken, so a failure here has nothing to free.
  if (!DDM_GetSelDataPoint(ctx, sel, 0, 0, &a, &b)) return nullptr;
  RubberList* list = Fresh(2, "SigDelete");
  if (!list) return nullptr;
  RubberStep* s = RubberListSteps(list);
  // The middle is in whole units, the division dropping any half: x of 100 and 305 gives 202.
  Step(&s[0], RUBBER_MOVE, (a.x + b.x) / 2, (a.y + b.y) / 2);
  Step(&s[1], RUBBER_REL_LINE, 0, 0);
  return list;
}

RubberList* SigPolylineRubberAdd(plat::Hwnd owner, RubberList* list, int32_t x, int32_t y) {
  if (!list) {
    RubberList* fresh = Fresh(2, "");
    if (!fresh) return nullptr;
    RubberStep* s = RubberListSteps(fresh);
    Step(&s[0], RUBBER_MOVE, x, y);
    Step(&s[1], RUBBER_REL_LINE, 0, 0);
    return fresh;
  }
  const int32_t n = list->stepCount;
  auto* grown = static_cast<RubberList*>(MemReAlloc(owner, list, RubberListBytes(n + 1), ""));
  if (!grown) return nullptr;
  // The steps are located again from the grown block, since the reallocation may have moved it.
  RubberStep* s = RubberListSteps(grown);
  // Slot n - 1 held the cursor step: with 3 steps, slot 2 becomes the fixed vertex and slot 3 the
  // new cursor step.
  Step(&s[n - 1], RUBBER_LINE, x, y);
  Step(&s[n], RUBBER_REL_LINE, 0, 0);
  grown->stepCount = n + 1;
  return grown;
}

RubberList* SigPolylineRubberBack(RubberList* list) {
  if (!list || list->stepCount < 3) return nullptr;
  const int32_t n = list->stepCount;
  RubberStep* s = RubberListSteps(list);
  // Of 4 steps, slot 2, the last fixed vertex, becomes the cursor step and slot 3 falls away.
  Step(&s[n - 2], RUBBER_REL_LINE, 0, 0);
  // The count is lowered before the block shrinks, so the list is already consistent if the heap
  // refuses and the longer block is returned.
  list->stepCount = n - 1;
  auto* shrunk = static_cast<RubberList*>(MemReAlloc(nullptr, list, RubberListBytes(n - 1), ""));
  return shrunk ? shrunk : list;
}
