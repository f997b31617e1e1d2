// The plane page and its 40-byte records. A plane (a copper fill) lives in a
// page of its own: contours one after another, first the outline, then the
// islands; each contour is a head record followed by N records of its own.
// Stored as it is in design files, so every offset is fixed.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t kPageCodePlanePage = 0x44030;       // key 1 level, key 3 net
constexpr uint32_t kPageCodeShapePlanePage = 0x54080;  // planes of a part's shape
constexpr uint32_t kPlanePageDeleted = 0x8000;         // page status
constexpr uint32_t kPlanePageHeldByOther = 0x0400;
constexpr uint32_t kPlanePageHeld = 0x2000;   // held by the running command
constexpr uint32_t kPlanePageInUse = 0x4000;  // being changed by the running command

// Record kinds.
enum : uint16_t {
  kPzbOutlineHead = 0x2100,
  kPzbIslandHead = 0x2200,
  kPzbStartPoint = 273,
  kPzbPoint = 274,
  kPzbArcCw = 305,   // clockwise arc centre
  kPzbArcCcw = 306,  // counterclockwise arc centre
};

#pragma pack(push, 1)
struct PzbHead {
  uint16_t kind;
  int32_t lineNo;  // plane-line row; the outline head's is the plane's
  int16_t pinNo;   // pin of a part's shape plane, -1 for a board plane
  int32_t n;       // records of this contour after the head
  int32_t n2;      // the same value again
  int32_t ox;      // origin
  int32_t oy;
  int32_t hatchAngle;  // tenths of a degree: 0 along x, otherwise along y
  int32_t phNet;       // -1 none
  int32_t work;
  int32_t elementNo;  // on the outline head
};

// A fresh contour head: n records on plane line lineNo, hatched at
// hatchAngle, no pin and no net; origin, work word and element number 0.
inline PzbHead MakePzbHead(uint16_t kind, int32_t lineNo, int32_t n, int32_t hatchAngle) {
  PzbHead head{};
  head.kind = kind;
  head.lineNo = lineNo;
  head.pinNo = -1;
  head.n = head.n2 = n;
  head.hatchAngle = hatchAngle;
  head.phNet = -1;
  return head;
}

struct PzbPoint {
  uint16_t kind;
  int32_t lineNo;
  int32_t length;  // point: distance to the following record's point; centre: radius
  int32_t x;       // relative to the contour's origin
  int32_t y;
  int16_t reserved18;
  int32_t reserved20;
  int16_t reserved24;
  char reserved26[14];
};

union PzbRec {
  PzbHead head;
  PzbPoint pt;
};
#pragma pack(pop)

static_assert(sizeof(PzbHead) == 40);
static_assert(sizeof(PzbPoint) == 40);
static_assert(sizeof(PzbRec) == 40);
static_assert(offsetof(PzbHead, lineNo) == 2);
static_assert(offsetof(PzbHead, pinNo) == 6);
static_assert(offsetof(PzbHead, n) == 8);
static_assert(offsetof(PzbHead, n2) == 12);
static_assert(offsetof(PzbHead, ox) == 16);
static_assert(offsetof(PzbHead, oy) == 20);
static_assert(offsetof(PzbHead, hatchAngle) == 24);
static_assert(offsetof(PzbHead, phNet) == 28);
static_assert(offsetof(PzbHead, work) == 32);
static_assert(offsetof(PzbHead, elementNo) == 36);
static_assert(offsetof(PzbPoint, lineNo) == 2);
static_assert(offsetof(PzbPoint, length) == 6);
static_assert(offsetof(PzbPoint, x) == 10);
static_assert(offsetof(PzbPoint, y) == 14);
static_assert(offsetof(PzbPoint, reserved18) == 18);
static_assert(offsetof(PzbPoint, reserved20) == 20);
static_assert(offsetof(PzbPoint, reserved24) == 24);
static_assert(offsetof(PzbPoint, reserved26) == 26);

inline bool PzbIsHead(uint16_t kind) { return kind == kPzbOutlineHead || kind == kPzbIslandHead; }
inline bool PzbIsPoint(uint16_t kind) { return kind == kPzbStartPoint || kind == kPzbPoint; }
inline bool PzbIsCentre(uint16_t kind) { return kind == kPzbArcCw || kind == kPzbArcCcw; }
