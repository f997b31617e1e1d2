// Rubber-band lists: the XOR feedback a command hangs on its input request.
//
// A list is one heap block (MemAlloc): a 20-byte head followed directly by
// packed 22-byte steps. Builders of every editing area write this format, the
// view's XOR painter reads it, and the display-area lists of the figure data
// reuse the step record. Once a command stores a list on its request, the
// request owns it and closing the request frees it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/heap/heap.h"

// Step kinds. The relative forms take the cursor point plus the head's base
// offset as their origin; 449 and 450 occur only in display lists.
enum RubberStepKind : uint16_t {
  RUBBER_MOVE = 273,       // move to the point
  RUBBER_LINE = 274,       // line from the current point
  RUBBER_WIDE_START = 275, // start of a wide line (dotted), radius = half width
  RUBBER_WIDE_LINE = 276,  // wide segment to the point
  RUBBER_ARC_CW = 305,     // arc about (x, y), clockwise, to the next step's point
  RUBBER_ARC_CCW = 306,    // the same counter-clockwise
  RUBBER_REL_MOVE = 401,
  RUBBER_REL_LINE = 402,
  RUBBER_REL_WIDE_START = 403,
  RUBBER_REL_WIDE_LINE = 404,
  RUBBER_REL_ARC_CW = 433,
  RUBBER_REL_ARC_CCW = 434,
  RUBBER_RECT = 449,       // display lists: left = radius, top = x, right = y, bottom = spare
  RUBBER_CIRCLE = 450,     // display lists: circle of radius about (x, y)
};

// Flag bit 0 of a wide step: leave out its end circle (so XOR does not draw
// one circle twice and cancel it).
constexpr uint32_t RUBBER_FLAG_NO_END_CIRCLE = 0x1;

// The white pen every builder uses: it XOR-inverts the background.
constexpr uint32_t RUBBER_COLOUR_WHITE = 0x00FFFFFF;

#pragma pack(push, 1)
struct RubberStep {
  uint16_t kind;   // RubberStepKind
  uint32_t flags;  // RUBBER_FLAG_NO_END_CIRCLE, other bits 0
  int32_t radius;  // arc/circle radius, half width of a wide step (449: left x)
  int32_t x;       // design units (449: top y)
  int32_t y;       // (449: right x)
  int32_t spare;   // 0 (449: bottom y)
};

struct RubberList {
  uint32_t colour;      // Windows colour value of the pen
  int32_t halfWidth;   // wide rubber of a type-3 request; 0 = none
  int32_t baseDx;      // added to the cursor point for the relative kinds
  int32_t baseDy;
  int32_t stepCount;   // steps that follow the head
  // RubberStep steps[step_count] follow directly.
};
#pragma pack(pop)

static_assert(sizeof(RubberStep) == 22);
static_assert(offsetof(RubberStep, kind) == 0);
static_assert(offsetof(RubberStep, flags) == 2);
static_assert(offsetof(RubberStep, radius) == 6);
static_assert(offsetof(RubberStep, x) == 10);
static_assert(offsetof(RubberStep, y) == 14);
static_assert(offsetof(RubberStep, spare) == 18);
static_assert(sizeof(RubberList) == 20);
static_assert(offsetof(RubberList, colour) == 0);
static_assert(offsetof(RubberList, halfWidth) == 4);
static_assert(offsetof(RubberList, baseDx) == 8);
static_assert(offsetof(RubberList, baseDy) == 12);
static_assert(offsetof(RubberList, stepCount) == 16);

// Bytes of a list block holding step_count steps.
constexpr size_t RubberListBytes(int32_t step_count) {
  return sizeof(RubberList) + static_cast<size_t>(step_count < 0 ? 0 : step_count) * sizeof(RubberStep);
}

// The first step of a list (the steps are packed: read and write them through
// this pointer, never through an aligned copy of the head).
inline RubberStep* RubberListSteps(RubberList* list) {
  return reinterpret_cast<RubberStep*>(reinterpret_cast<char*>(list) + sizeof(RubberList));
}
inline const RubberStep* RubberListSteps(const RubberList* list) {
  return reinterpret_cast<const RubberStep*>(reinterpret_cast<const char*>(list) + sizeof(RubberList));
}

// Frees a list and everything it holds (the steps are part of the block);
// null is fine. Returns MemFree's result.
inline int RubberListFree(plat::Hwnd owner, RubberList* list, const char* caption) {
  return MemFree(owner, list, caption);
}
