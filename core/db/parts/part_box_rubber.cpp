// The rubber band of a part as its outline box.
#include "core/db/parts/part_box_rubber.h"

#include <cstring>

#include "core/base/geometry/rotation.h"

// Builds a closed box as one heap block that passes to the caller. The flags turn or mirror each
// corner about the origin, while the base offset is stored as given. The first corner is repeated
// as the fifth step to close the outline.
RubberList* PdpMakeBoxRubber(int32_t minx, int32_t miny, int32_t maxx, int32_t maxy, FmtXY base, PlaceFlags flags) {
  constexpr int kSteps = 5;
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(kSteps), "PdpMakeRubber"));
  if (!list) return nullptr;
  std::memset(static_cast<void*>(list), 0, RubberListBytes(kSteps));
  list->colour = RUBBER_COLOUR_WHITE;
  list->baseDx = base.x;
  list->baseDy = base.y;
  list->stepCount = kSteps;
  const FmtXY corners[kSteps] = {{minx, miny}, {maxx, miny}, {maxx, maxy}, {minx, maxy}, {minx, miny}};
  RubberStep* steps = RubberListSteps(list);
  for (int i = 0; i < kSteps; ++i) {
    const FmtXY p = MrrAndRotAtGenten(corners[i].x, corners[i].y, flags);
    RubberStep s{};
    // The first step only moves, so five steps draw four sides.
    s.kind = i == 0 ? RUBBER_REL_MOVE : RUBBER_REL_LINE;
    s.x = p.x;
    s.y = p.y;
    std::memcpy(&steps[i], &s, sizeof s);
  }
  return list;
}
