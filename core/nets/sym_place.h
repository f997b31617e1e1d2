// The part page (one per placed part) and its pin records.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/page_store.h"

inline constexpr uint32_t kPageCodeSymPlace = 0x3000;
inline constexpr uint32_t kPageCodeSymPin = 0xA5000;
inline constexpr uint32_t kPageCodePinFigure = 0x740A0;  // pin figure records (SymPinRec)
inline constexpr uint32_t kPageCodePartRecord = 0x64090;

// Flags of a part page.
inline constexpr uint32_t kSymPlaceDeleted = 0x1;
inline constexpr uint32_t kSymPlaceHeld = 0x4000;  // read by the element check

inline constexpr int32_t kSymPlaceDefaultCapacity = 64;
inline constexpr int32_t kSymCorners = 8;
inline constexpr int32_t kSymNoCoord = static_cast<int32_t>(0x80000000u);

#pragma pack(push, 1)
struct SymPlace {
  uint32_t flags;
  uint32_t reserved4;
  char assignName[32];  // reference designator
  int16_t symbolNo;     // key 4 of the part's record page
  char reserved42[48];
  int32_t corners[kSymCorners][2];  // x, y; 0x80000000 = no point
  DAMPageNo shapeInfoPage;
  DAMPageNo shapeIndexPage;
  uint32_t reservedBits;
  int16_t reserved166;
  uint32_t placement;   // bit 0 mirror x, bit 1 mirror y, bits 8-31 rotation
  int32_t originX, originY;
  DAMPageNo partRecordPage;
  int32_t capacity;
  int32_t count;
  int32_t elementNo;
  // DAMPageNo pages[capacity] follow
};
#pragma pack(pop)

static_assert(sizeof(SymPlace) == 196);
static_assert(offsetof(SymPlace, reserved4) == 4);
static_assert(offsetof(SymPlace, assignName) == 8);
static_assert(offsetof(SymPlace, symbolNo) == 40);
static_assert(offsetof(SymPlace, reserved42) == 42);
static_assert(offsetof(SymPlace, corners) == 90);
static_assert(offsetof(SymPlace, shapeInfoPage) == 154);
static_assert(offsetof(SymPlace, shapeIndexPage) == 158);
static_assert(offsetof(SymPlace, reservedBits) == 162);
static_assert(offsetof(SymPlace, reserved166) == 166);
static_assert(offsetof(SymPlace, placement) == 168);
static_assert(offsetof(SymPlace, originX) == 172);
static_assert(offsetof(SymPlace, originY) == 176);
static_assert(offsetof(SymPlace, partRecordPage) == 180);
static_assert(offsetof(SymPlace, capacity) == 184);
static_assert(offsetof(SymPlace, count) == 188);
static_assert(offsetof(SymPlace, elementNo) == 192);

inline constexpr size_t kSymPlaceListOffset = sizeof(SymPlace);

// Status bits of a part pin.
inline constexpr uint32_t kSymPinSwapped = 0x10;        // the pin's levels are swapped
inline constexpr uint32_t kSymPinReadCheck = 0x20000;   // read-check mark
inline constexpr uint32_t kSymPinNetinMarks = 0xC0000;  // net-input marks
inline constexpr uint32_t kSymPinNamed = 0x10000000;    // already named by the netlist being read

inline constexpr int32_t kSymPinBytes = 78;
inline constexpr uint16_t kSymPinKind = 1;
inline constexpr int32_t kSymPinNetSlots = 4;

#pragma pack(push, 1)
struct SymPin {
  uint16_t length;  // 78
  uint16_t kind;    // 1
  uint32_t status;
  int32_t viaNo;
  int16_t pinNo;
  char pinName[32];
  int32_t physNet;
  DAMPageNo netPages[kSymPinNetSlots];  // logical nets; empty in a free slot
  int32_t elementNo;
  int32_t x, y;
};
#pragma pack(pop)

static_assert(sizeof(SymPin) == kSymPinBytes);
static_assert(offsetof(SymPin, status) == 4);
static_assert(offsetof(SymPin, viaNo) == 8);
static_assert(offsetof(SymPin, pinNo) == 12);
static_assert(offsetof(SymPin, pinName) == 14);
static_assert(offsetof(SymPin, physNet) == 46);
static_assert(offsetof(SymPin, netPages) == 50);
static_assert(offsetof(SymPin, elementNo) == 66);
static_assert(offsetof(SymPin, x) == 70);
static_assert(offsetof(SymPin, y) == 74);

// Fields of a 60-byte pin figure record (records from page data offset 0).
inline constexpr int32_t kPinRecBytes = 60;
inline constexpr size_t kPinRecStatus = 0;    // u32: bit 31 deleted, bit 15 levels swapped
inline constexpr size_t kPinRecViaNo = 6;
inline constexpr size_t kPinRecX = 14;
inline constexpr size_t kPinRecY = 18;
inline constexpr size_t kPinRecName = 24;     // NUL-terminated, 14 bytes
inline constexpr size_t kPinRecPhysNet = 38;
inline constexpr size_t kPinRecLogNet = 42;
inline constexpr size_t kPinRecPinNo = 46;    // i16
inline constexpr size_t kPinRecWork = 52;
inline constexpr uint32_t kPinRecDeleted = 0x80000000u;
inline constexpr uint32_t kPinRecSwapped = 0x8000;
inline constexpr uint32_t kPinRecNetinMarks = 0xC0000;
