// Merge records and the merge rubber band.
#include "editor/files/merge_info_ops.h"

#include <cstring>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"

namespace {
// Prepares and releases the record that describes the other design, and builds the outline drawn
// while it is being placed. The record's buffers belong to the record: a merge starts it blank,
// the reading fills it, and the free empties it again.
constexpr uint32_t kInfoFlagsKept = 0xFCu;  // bits 2-7
constexpr const char* kRubberTag = "TPWMargeRubber";
}  // namespace

void MergeInfo_Init(TpwMergeInfo* info) {
  const uint32_t kept = info->flags & kInfoFlagsKept;
  // This wipes the buffer pointers without freeing them, so a filled record has to go through
  // MergeInfoFree first. The flags were read above because they would be lost here.
  std::memset(static_cast<void*>(info), 0, sizeof *info);
  info->scale = 1000;
  info->unitCount = 1;
  info->flags = kept;
  info->pass = 1;
  info->step = 1;
}

int MergeInfoFree(plat::Hwnd owner, TpwMergeInfo* info) {
  int ok = 1;
  auto release = [&](void*& p) {
    if (p && !MemFree(owner, p, nullptr)) ok = 0;
    // Emptied even when the free failed, so a second call on the same record finds nothing to
    // release.
    p = nullptr;
  };
  for (void*& p : info->buffers) release(p);
  for (void*& p : info->moreBuffers) release(p);
  release(info->lastBuffer);
  release(info->bulletinBuffer);
  return ok;
}

RubberList* TPWMargeRubber(const int32_t extent[4], int32_t x, int32_t y, int32_t originX, int32_t originY,
                           uint32_t angleMirror) {
  constexpr int kSteps = 5;
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(kSteps), kRubberTag));
  if (!list) return nullptr;
  std::memset(static_cast<void*>(list), 0, RubberListBytes(kSteps));
  list->colour = RUBBER_COLOUR_WHITE;
  list->stepCount = kSteps;
  const FmtXY corners[kSteps] = {{extent[0], extent[1]},
                                 {extent[2], extent[1]},
                                 {extent[2], extent[3]},
                                 {extent[0], extent[3]},
                                 {extent[0], extent[1]}};
  RubberStep* steps = RubberListSteps(list);
  for (int i = 0; i < kSteps; ++i) {
    // The turn is about the design's origin, so the origin comes off first and the picked point is
    // added last. Unturned, a corner at x 100 with origin 40 and point 500 lands at 560.
    const FmtXY turned = MrrAndRotAtGenten(corners[i].x - originX, corners[i].y - originY, angleMirror);
    const FmtXY p = PointOffset(turned.x, turned.y, x, y);
    RubberStep s{};
    s.kind = i == 0 ? RUBBER_MOVE : RUBBER_LINE;
    s.x = p.x;
    s.y = p.y;
    std::memcpy(&steps[i], &s, sizeof s);
  }
  return list;
}
