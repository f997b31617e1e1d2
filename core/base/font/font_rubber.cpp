// The text rubber: a string's strokes as steps of a rubber-band list, for the
// XOR feedback while a text or a part with texts is being placed.
#include "core/base/font/font.h"
#include "core/base/font/font_internal.h"
#include "core/base/geometry/rotation.h"

namespace {

// The text's word turned by the placement: angles add (24-bit field), the
// mirror bits combine by exclusive-or, the other low bits are the text's.
PlaceFlags CombinedFlags(PlaceFlags text, PlaceFlags place) {
  uint32_t angle = ((text >> 8) + (place >> 8)) & 0xFFFFFFu;
  return (angle << 8) | ((text ^ place) & 0x3u) | (text & 0xFCu);
}

// Appends one step; false (list unchanged) when the heap fails.
bool AppendStep(RubberList** list, uint16_t kind, FmtXY p) {
  int32_t n = (*list)->stepCount;
  auto* grown = static_cast<RubberList*>(MemReAlloc(nullptr, *list, RubberListBytes(n + 1), "FNT_TextRubber"));
  if (!grown) return false;
  RubberStep* step = RubberListSteps(grown) + n;
  step->kind = kind;
  step->flags = 0;
  step->radius = 0;
  step->x = p.x;
  step->y = p.y;
  step->spare = 0;
  grown->stepCount = n + 1;
  *list = grown;
  return true;
}

}  // namespace

RubberList* FNT_TextRubber(RubberList* list, const uint16_t* codes, int32_t /*str_width*/, int32_t height,
                           double width_scale, int count, int32_t x, int32_t y, PlaceFlags text_flags, int font_gap,
                           PlaceFlags place_flags, int32_t place_x, int32_t place_y) {
  if (!list) {
    list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(0), "FNT_TextRubber"));
    if (!list) return nullptr;
    list->colour = RUBBER_COLOUR_WHITE;
  }
  FmtXY origin = MrrAndRotAtGenten(x, y, place_flags);
  origin = {origin.x + place_x, origin.y + place_y};
  bool ok = true;
  FntWalkStrokes(codes, count, height, width_scale, CombinedFlags(text_flags, place_flags), font_gap, origin,
                 [&](bool move, FmtXY p) {
                   if (ok) ok = AppendStep(&list, move ? RUBBER_REL_MOVE : RUBBER_REL_LINE, p);
                 });
  return list;
}
