// One item of the routing buffer and of the temporary signal displays: a
// line, rats or via of a route under construction, 68 bytes, packed. The
// line and via variants overlay each other after the level.
#pragma once
#include <cstddef>
#include <cstdint>

// Item types.
inline constexpr uint16_t kPlaceItemRats = 3;
inline constexpr uint16_t kPlaceItemVia = 4;
inline constexpr uint16_t kPlaceItemLine = 5;

inline constexpr uint32_t kPlaceItemErased = 0x2;  // painted one last time to erase it

#pragma pack(push, 1)
struct SigPlaceTmpItem {
  uint16_t type;
  uint32_t flags;
  int32_t step;      // lines: the segment's place in its append step
  int32_t number;    // lines and rats: line-table row; vias: via-table row
  int32_t net;
  int32_t physNet;   // vias: 0
  int32_t reserved22;
  uint32_t sourceString;
  uint32_t sourcePoint;
  int16_t level;     // vias: 0
  union {
    struct {
      int32_t x1, y1, x2, y2;
      char reserved[16];
    } line;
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
