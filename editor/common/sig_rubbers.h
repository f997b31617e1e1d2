// The rubber bands of the signal commands that pick by chain or polygon: the
// line from a picked segment to the cursor, and the polyline in which a
// polygon is entered vertex by vertex.
#pragma once
#include <cstdint>

#include "core/base/rubber/rubber_list.h"
#include "platform/msgbox.h"

struct DDMContext;
struct SelectObj;

// A move to the middle of the first selected entry's two points and a line
// to the cursor; null without an entry or a block.
RubberList* SigDeleteRubber(DDMContext* ctx, const SelectObj* sel);
// With no list: a move to the point and a line to the cursor. With a list:
// the cursor step becomes a line to the point and a new cursor step
// follows. Null when the block cannot be had (the list passed in is then
// still the caller's).
RubberList* SigPolylineRubberAdd(plat::Hwnd owner, RubberList* list, int32_t x, int32_t y);
// Takes the last fixed vertex back (its step becomes the cursor step); null,
// the list unchanged, with fewer than three steps.
RubberList* SigPolylineRubberBack(RubberList* list);
