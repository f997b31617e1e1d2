// The grid object: a design's grid settings, stored inside its system table
// page and so part of the design file. Eight grid groups 'A'-'H', each with its
// origin, the group that gives its absolute-value origin, and up to five of
// the sixteen input grids (one active); each input grid names the display grid
// shown while it is active. Little-endian, packed, byte for byte as stored.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int kGrdGroups = 8;
inline constexpr int kGrdSlots = 5;
inline constexpr int kGrdInpGrids = 16;
inline constexpr int kGrdDspGrids = 16;
inline constexpr int kGrdSubPoints = 8;
inline constexpr int16_t kGrdEmptySlot = -1;
inline constexpr uint16_t kGrdObjectSize = 1878;
inline constexpr uint16_t kGrdObjectVersion = 11;

#pragma pack(push, 1)
struct GrdGroup {
  int16_t letter;        // 0-7, shown as 'A' + letter
  int32_t originX;      // design units
  int32_t originY;
  int16_t reserved;      // 1 at creation
  int16_t absGroup;     // the group whose origin is this group's absolute-value origin
  int16_t activeSlot;   // 0-4
  int16_t slots[kGrdSlots];  // input grid numbers 0-15, kGrdEmptySlot when empty
};

struct GrdInpGrid {
  int16_t number;    // 0-15
  int32_t pitchX;   // design units
  int32_t pitchY;
  int16_t reserved;  // 1 at creation
  int16_t dspGrid;  // display grid 0-15 shown while this grid is active
};

struct GrdSubPoint {
  int32_t x;  // offset from the lower-left main grid point; (0, 0) is an empty entry
  int32_t y;
};

struct GrdDspGrid {
  int32_t pitchX;  // main pitch, design units
  int32_t pitchY;
  int16_t style;    // tens digit: automatic sub-grid (11 with, 1 without)
  GrdSubPoint sub[kGrdSubPoints];
  char name[16];    // Shift-JIS, zero-terminated
};

struct GrdObject {
  uint16_t size;           // kGrdObjectSize
  uint16_t version;        // kGrdObjectVersion
  int16_t currentGroup;   // 0-7
  GrdGroup groups[kGrdGroups];
  GrdInpGrid inp[kGrdInpGrids];
  GrdDspGrid dsp[kGrdDspGrids];
};
#pragma pack(pop)

static_assert(sizeof(GrdGroup) == 26);
static_assert(offsetof(GrdGroup, originX) == 2 && offsetof(GrdGroup, originY) == 6);
static_assert(offsetof(GrdGroup, reserved) == 10 && offsetof(GrdGroup, absGroup) == 12);
static_assert(offsetof(GrdGroup, activeSlot) == 14 && offsetof(GrdGroup, slots) == 16);
static_assert(sizeof(GrdInpGrid) == 14);
static_assert(offsetof(GrdInpGrid, pitchX) == 2 && offsetof(GrdInpGrid, pitchY) == 6);
static_assert(offsetof(GrdInpGrid, reserved) == 10 && offsetof(GrdInpGrid, dspGrid) == 12);
static_assert(sizeof(GrdDspGrid) == 90);
static_assert(offsetof(GrdDspGrid, pitchY) == 4 && offsetof(GrdDspGrid, style) == 8);
static_assert(offsetof(GrdDspGrid, sub) == 10 && offsetof(GrdDspGrid, name) == 74);
static_assert(sizeof(GrdObject) == kGrdObjectSize);
static_assert(offsetof(GrdObject, version) == 2 && offsetof(GrdObject, currentGroup) == 4);
static_assert(offsetof(GrdObject, groups) == 6 && offsetof(GrdObject, inp) == 214 && offsetof(GrdObject, dsp) == 438);
