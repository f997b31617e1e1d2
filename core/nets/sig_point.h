// The point of a signal string: one 26-byte record in the string's point
// array, stored in signal-data pages and design files, and also the element of
// the stroke lists the font hands to the plot and photoplot writers.
#pragma once
#include <cstddef>
#include <cstdint>

// Point kinds.
inline constexpr uint16_t kSigPointFirst = 0x111;         // 273: first point (the font: move to)
inline constexpr uint16_t kSigPointLine = 0x112;          // 274: reached by a straight segment (draw to)
inline constexpr uint16_t kSigPointArcCentre1 = 0x131;    // 305: arc centre, figure arc kind 1313
inline constexpr uint16_t kSigPointArcCentre2 = 0x132;    // 306: arc centre, figure arc kind 1314
inline constexpr uint16_t kSigPointChamfer = 0x141;       // 321: chamfer corner
inline constexpr uint16_t kSigPointFillet = 0x142;        // 322: fillet corner

#pragma pack(push, 1)
struct SigPoint {
  uint16_t kind;           // point kind above; 0 in a slot beyond the used points
  uint16_t marks;          // marks of the point and of the segment that begins at it
  uint16_t further_marks;  // bit 14: string-join mark; 0x200, 0x400: taper marks
  int32_t value;           // segment length to the next point, fillet radius or chamfer size
  int32_t x;               // the point (the sharp corner for fillet and chamfer corners)
  int32_t y;
  uint32_t taper_page;     // DAMPageNo of the taper page at this point, 0 when none
  int32_t element_no;      // concurrent-design element number of the point's segment
};
#pragma pack(pop)

static_assert(sizeof(SigPoint) == 26);
static_assert(offsetof(SigPoint, kind) == 0);
static_assert(offsetof(SigPoint, marks) == 2);
static_assert(offsetof(SigPoint, further_marks) == 4);
static_assert(offsetof(SigPoint, value) == 6);
static_assert(offsetof(SigPoint, x) == 10);
static_assert(offsetof(SigPoint, y) == 14);
static_assert(offsetof(SigPoint, taper_page) == 18);
static_assert(offsetof(SigPoint, element_no) == 22);
