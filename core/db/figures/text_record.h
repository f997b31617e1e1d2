// The text record: the 200-byte record of board texts, bulletin-board lines
// (texts on level 0) and shape texts. Stored as it is in pages and design
// files, so every offset is fixed.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int16_t kTextKind = 0x3300;
constexpr int32_t kTextMaxCodes = 62;
constexpr uint32_t kPageCodeTextPage = 0x34020;       // key 1 = level
constexpr uint32_t kPageCodeShapeTextPage = 0x54070;  // key 4 = shape key

enum : uint32_t {
  kTextDeleted = 0x80000000u,
  kTextInUse = 0x40000000u,
  kTextHeld = 0x20000000u,
  kTextHeldByOther = 0x00010000u,  // held by another designer (with kTextDeleted)
};

#pragma pack(push, 1)
struct TextCorner {
  int32_t x;
  int32_t y;
};

struct TextRec {
  uint32_t status;
  int16_t kind;         // 0x3300
  int32_t textLineNo;   // row of the text-line table
  uint32_t flags;       // placement word: mirror bits, angle in 1/1000 degree from bit 8
  int32_t x;            // origin
  int32_t y;
  int32_t width;        // in the stroke font
  int32_t height;
  TextCorner corner[4];  // (0, h), (0, 0), (w, h), (w, 0) placed
  int16_t count;         // characters, at most 62
  int16_t bbsLine;       // bulletin-board line of a text on level 0
  int16_t bbsField;      // bulletin-board field code of a text on level 0
  uint16_t codes[kTextMaxCodes];  // one byte, or Shift-JIS lead * 256 + trail
  int32_t work;
  int32_t elementNo;  // given at insertion
};
#pragma pack(pop)

static_assert(sizeof(TextRec) == 200);
static_assert(offsetof(TextRec, kind) == 4);
static_assert(offsetof(TextRec, textLineNo) == 6);
static_assert(offsetof(TextRec, flags) == 10);
static_assert(offsetof(TextRec, x) == 14);
static_assert(offsetof(TextRec, y) == 18);
static_assert(offsetof(TextRec, width) == 22);
static_assert(offsetof(TextRec, height) == 26);
static_assert(offsetof(TextRec, corner) == 30);
static_assert(offsetof(TextRec, count) == 62);
static_assert(offsetof(TextRec, bbsLine) == 64);
static_assert(offsetof(TextRec, bbsField) == 66);
static_assert(offsetof(TextRec, codes) == 68);
static_assert(offsetof(TextRec, work) == 192);
static_assert(offsetof(TextRec, elementNo) == 196);
