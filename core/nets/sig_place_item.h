// One item of the routing buffer and of the temporary signal displays: a
// line, arc, rats or via of a route under construction or of strings under
// edit, 68 bytes, packed. The line, arc and via variants overlay each other
// after the level. The source string is named by its page number and its
// record index (sourceString 0: none), never by address, since the string's
// page may move while the item is shown.
#pragma once
#include <cstddef>
#include <cstdint>

// Item types.
inline constexpr uint16_t kPlaceItemRats = 3;
inline constexpr uint16_t kPlaceItemVia = 4;
inline constexpr uint16_t kPlaceItemLine = 5;
inline constexpr uint16_t kPlaceItemArcCcw = 6;  // figure kind 1314
inline constexpr uint16_t kPlaceItemArcCw = 7;   // figure kind 1313

// Display flags.
inline constexpr uint32_t kPlaceItemPassed = 0x80000000u;   // handed on to the paint as its bit 0
inline constexpr uint32_t kPlaceItemHidden = 0x40000000u;
inline constexpr uint32_t kPlaceItemSelected = 0x20000000u;

inline constexpr uint32_t kPlaceItemErased = 0x2;  // painted one last time to erase it

#pragma pack(push, 1)
struct SigPlaceTmpItem {
  uint16_t type;
  uint32_t flags;
  int32_t step;      // lines: the segment's place in its append step
  int32_t number;    // lines and rats: line-table row; vias: via-table row
  int32_t net;
  int32_t physNet;   // vias: 0; items of converted strings: the link word of the line list
  int32_t sourceIndex;      // record index of the source string in its page
  uint32_t sourceString;    // page number of the source string, 0 for none
  uint32_t sourcePoint;     // index of the segment's first point in the string
  int16_t level;     // vias: 0
  union {
    struct {
      int32_t x1, y1, x2, y2;
      int32_t lastWord;  // the element word of the source line-list entry
      char reserved[12];
    } line;
    struct {
      int32_t x1, y1, x2, y2;
      int32_t cx, cy, radius;
      int32_t lastWord;
    } arc;
    struct {
      int16_t reserved;
      int32_t x, y;
      char reserved2[22];
    } via;
  } u;
};
#pragma pack(pop)

static_assert(sizeof(SigPlaceTmpItem) == 68);
static_assert(offsetof(SigPlaceTmpItem, number) == 10);
static_assert(offsetof(SigPlaceTmpItem, level) == 34);
static_assert(offsetof(SigPlaceTmpItem, u) == 36);
static_assert(offsetof(SigPlaceTmpItem, u.via.x) == 38);
static_assert(offsetof(SigPlaceTmpItem, sourceString) == 26);
static_assert(offsetof(SigPlaceTmpItem, sourcePoint) == 30);
static_assert(offsetof(SigPlaceTmpItem, u.line.x2) == 44);
static_assert(offsetof(SigPlaceTmpItem, u.line.lastWord) == 52);
static_assert(offsetof(SigPlaceTmpItem, u.arc.cx) == 52);
static_assert(offsetof(SigPlaceTmpItem, u.arc.radius) == 60);
static_assert(offsetof(SigPlaceTmpItem, u.arc.lastWord) == 64);
