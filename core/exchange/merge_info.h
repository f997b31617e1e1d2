// The records the design merge passes between its commands and the merge
// services: what is known of the other design, the merge options the panel
// sets, and the list of assign names the merge had to change.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

inline constexpr int kMergeWorkBytes = 12016;
inline constexpr int kMergeNameBytes = 66;
inline constexpr int kMergeAssignBytes = 18;

// One changed assign name; the list is a count followed by its entries.
struct MergeRenameEntry {
  char oldName[kMergeAssignBytes];
  char newName[kMergeAssignBytes];
};
struct MergeRenameList {
  int32_t count;
  // MergeRenameEntry entries[count] follow.
};
inline MergeRenameEntry* MergeRenameEntries(MergeRenameList* list) {
  return reinterpret_cast<MergeRenameEntry*>(reinterpret_cast<char*>(list) + sizeof(MergeRenameList));
}
static_assert(sizeof(MergeRenameEntry) == 36);

// The merge options, written by the panel on the UI thread and read by the
// commands: each word on its own, so relaxed atomics.
struct TpwMergeOptions {
  std::atomic<int32_t> angleMirror{0};  // angle in 1/1000 degree from bit 8, mirror in bit 0
  std::atomic<int32_t> figureLine{0};   // merge as figure lines
  std::atomic<int32_t> part{0};         // merge as one part
  std::atomic<int32_t> addAssign{0};    // put the assign text before merged assign names
  std::atomic<uint32_t> assignText{0};  // at most three characters and a zero, as one word
};

// What the merge services know of the other design. The commands set it up
// (MergeInfo_Init), the information read fills it, the merge reads it, and
// the buffers are freed after each merge and at the end.
//
// What the information read leaves here: version, definedVias, origin, the
// extent, bulletinData (the largest bulletin-board number of the other
// design's texts, 5000 never counted) and, from the part-name prompt, text
// (the new shape's name) and partName.
struct TpwMergeInfo {
  int32_t version;      // the other design's file version
  int32_t definedVias;  // non-zero: the other design's defined-via table holds defined vias
  FmtXY origin;         // the other design's grid origin 0; its coordinates count from here
  FmtXY extentMin;      // the rectangle its data covers: starts (INT32_MAX, INT32_MAX,
  FmtXY extentMax;      // INT32_MIN, INT32_MIN) and is widened page by page
  void* buffers[9];  // the merge's lists: generated via rows, (unused), nets, shape keys, shapes,
                     // part types, parts, signal tapers, figure tapers (merge_frame_internal.h)
  int32_t scale;      // 1000: the next net number the merge hands out
  int32_t unitCount;  // 1: the next numeric part name
  int32_t counts[3];
  FmtXY point;
  uint32_t flags;  // bits 2-7 outlive a new start
  int32_t reserved;
  void* moreBuffers[2];  // merge as one part: the other design's shapes and shape pages
  unsigned char work[kMergeWorkBytes];  // merge as one part: vias, and lines, texts, planes per level
  void* lastBuffer;  // merge as one part: the pages the new shape is filled into
  int32_t pass;  // 1: merge as one part: the new shape's key
  char text[kMergeNameBytes];      // the new shape's name (trailing blanks cut), from the prompt
  char partName[kMergeNameBytes];  // the new part's name as typed
  int32_t step;  // 1: merge as one part: 1 when the merge made the new shape, so the passes run
  int32_t bulletinRowMax;  // the open design's largest level-0 bulletin-board number
  int32_t bulletinData;    // the other design's largest bulletin-board number; 0: not merged
  void* bulletinBuffer;  // names of shapes whose parts' page lists the merge enlarged
  MergeRenameList* renames;
};
