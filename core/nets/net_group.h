// The net group: one page per logical net, listing the net's data pages.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/page_store.h"
#include "core/nets/sig_status.h"

// Status bits of a net group.
inline constexpr uint32_t kNetGrpDeleted = 0x1;         // with kNetGrpHeld read by the element check
inline constexpr uint32_t kNetGrpDragInUse = 0x2000;    // the net's rats are being dragged
inline constexpr uint32_t kNetGrpMoveHeld = 0x2000;     // multi-part move: data of the net is carried
inline constexpr uint32_t kNetGrpHeld = 0x4000;         // element check; the catches skip the net
inline constexpr uint32_t kNetGrpEditMark = 0x8000;     // edit mark of the ratsnest tidying
inline constexpr uint32_t kNetGrpLocked = 0x80000;      // the net is locked; the catches skip it
inline constexpr uint32_t kNetGrpJoinMark = 0x80000000; // work mark of the string joins

inline constexpr int32_t kNetGrpDefaultCapacity = 64;
inline constexpr int32_t kNetNameBytes = 32;

#pragma pack(push, 1)
struct NetGrpData {
  uint32_t status;
  int32_t filterNo;      // compared with the number filter of the corner catches
  int32_t reserved8;
  int32_t netNo;         // the key of the net group
  char netName[kNetNameBytes];
  char secondName[kNetNameBytes];
  char reserved80[12];
  int16_t ratsLevel;
  int32_t ratsLineNo;    // line-table row of the rats
  int32_t routeLineNo;   // line-table row used when routing
  int32_t ruleNo;        // rule-table row
  int32_t capacity;      // slots of the data-page list
  int32_t count;         // slots in use
  uint32_t reserved114;
  uint16_t colour;       // 0: none
  // DAMPageNo pages[capacity] follow
};
#pragma pack(pop)

static_assert(sizeof(NetGrpData) == 120);
static_assert(offsetof(NetGrpData, filterNo) == 4);
static_assert(offsetof(NetGrpData, netNo) == 12);
static_assert(offsetof(NetGrpData, netName) == 16);
static_assert(offsetof(NetGrpData, secondName) == 48);
static_assert(offsetof(NetGrpData, ratsLevel) == 92);
static_assert(offsetof(NetGrpData, ratsLineNo) == 94);
static_assert(offsetof(NetGrpData, routeLineNo) == 98);
static_assert(offsetof(NetGrpData, ruleNo) == 102);
static_assert(offsetof(NetGrpData, capacity) == 106);
static_assert(offsetof(NetGrpData, count) == 110);
static_assert(offsetof(NetGrpData, reserved114) == 114);
static_assert(offsetof(NetGrpData, colour) == 118);

inline constexpr size_t kNetGrpListOffset = sizeof(NetGrpData);
