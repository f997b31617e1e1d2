// The part-library file (.chi): one shape in a flat little-endian file with no
// padding: a 30-byte header, then the via records (pads), the line records,
// the text records and the plane records. Coordinates are design units
// relative to the part origin. Every writer of these files follows this
// header; the reader is chi_reader.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/figures/file_records.h"

inline constexpr uint16_t kChiVersion = 200;         // what writers write
inline constexpr uint16_t kChiRefusedVersion = 300;  // refused silently by the reader
inline constexpr int32_t kChiTextCodes = 16;         // characters of one text piece
inline constexpr int32_t kChiPinNameBytes = 12;

// Flags of a plane point record.
enum : uint16_t {
  kChiArc = 0x80,
  kChiContourEnd = 0x200,
  kChiOrientEnd = 0x400,  // ends a contour for the orientation only
  kChiReversed = 0x1000,  // the side runs from its end to its start
  kChiSkipped = 0xC000,
};

#pragma pack(push, 1)
struct ChiHeader {
  uint16_t version;
  int16_t viaCount;
  int16_t lineCount;
  int16_t textCount;
  int16_t planeCount;
  int32_t body[4];  // min x, min y, max x, max y
  int32_t height;   // -1 none
};

struct ChiViaRec {
  uint16_t flags;  // low four bits 1: pad of a pin
  int16_t unused2;
  int32_t x, y;
  uint16_t viaNo;
  int16_t zero14;
  int16_t defViaNo;  // below 1: none
  int16_t pinNo;     // below 1: no pin
  char pinName[kChiPinNameBytes];
};

// A line or arc, and the point record of a plane (one side of a contour).
struct ChiLinRec {
  uint16_t flags;  // 0x80 arc; low four bits 1: element of a pin pad
  int16_t zero2;
  int32_t x1, y1, x2, y2;
  int32_t a, b;    // line: dx, dy; arc: centre
  int32_t length;  // line: length; arc: radius
  int16_t level;
  uint16_t lineNo;
  int16_t minus1;
  int16_t pinNo;
};

struct ChiTxtRec {
  FilTextRec text;  // corners, origin, height, level, text-line, mirror, angle, count, codes
  int16_t minus1;
  int16_t zero92;
  int16_t zero94;
};

struct ChiPlnHead {
  uint16_t flags;  // low four bits 1: pad plane of a pin
  int16_t zero2;
  int16_t hatch;   // non-zero: hatching along y (900)
  uint16_t first;  // index of the first point record
  uint16_t last;   // index of the last point record
  int16_t zero10;
  int16_t level;
  uint16_t planeLineNo;
  int16_t net;     // -1 none
  int16_t pinNo;   // -1 none
  int16_t holes;
};
#pragma pack(pop)

static_assert(sizeof(ChiHeader) == 30);
static_assert(offsetof(ChiHeader, viaCount) == 2);
static_assert(offsetof(ChiHeader, planeCount) == 8);
static_assert(offsetof(ChiHeader, body) == 10);
static_assert(offsetof(ChiHeader, height) == 26);
static_assert(sizeof(ChiViaRec) == 32);
static_assert(offsetof(ChiViaRec, x) == 4);
static_assert(offsetof(ChiViaRec, viaNo) == 12);
static_assert(offsetof(ChiViaRec, defViaNo) == 16);
static_assert(offsetof(ChiViaRec, pinNo) == 18);
static_assert(offsetof(ChiViaRec, pinName) == 20);
static_assert(sizeof(ChiLinRec) == 40);
static_assert(offsetof(ChiLinRec, a) == 20);
static_assert(offsetof(ChiLinRec, length) == 28);
static_assert(offsetof(ChiLinRec, level) == 32);
static_assert(offsetof(ChiLinRec, lineNo) == 34);
static_assert(offsetof(ChiLinRec, minus1) == 36);
static_assert(offsetof(ChiLinRec, pinNo) == 38);
static_assert(sizeof(FilTextRec) == 90);
static_assert(sizeof(ChiTxtRec) == 96);
static_assert(offsetof(ChiTxtRec, minus1) == 90);
static_assert(sizeof(ChiPlnHead) == 22);
static_assert(offsetof(ChiPlnHead, hatch) == 4);
static_assert(offsetof(ChiPlnHead, first) == 6);
static_assert(offsetof(ChiPlnHead, last) == 8);
static_assert(offsetof(ChiPlnHead, level) == 12);
static_assert(offsetof(ChiPlnHead, planeLineNo) == 14);
static_assert(offsetof(ChiPlnHead, net) == 16);
static_assert(offsetof(ChiPlnHead, pinNo) == 18);
static_assert(offsetof(ChiPlnHead, holes) == 20);
