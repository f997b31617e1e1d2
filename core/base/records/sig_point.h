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

// The point is reached straight, or begins the string.
inline bool SigPointIsStraight(uint16_t kind) { return kind == kSigPointFirst || kind == kSigPointLine; }
// The point is the centre of an arc, of either kind.
inline bool SigPointIsArcCentre(uint16_t kind) { return kind == kSigPointArcCentre1 || kind == kSigPointArcCentre2; }

// Marks (offset 2) of a point and of the segment that begins at it.
inline constexpr uint16_t kSigPtMarkSkipDisp = 0x1;   // the display-mark walk skips the point
inline constexpr uint16_t kSigPtMarkHidden = 0x2;     // hidden segment; repaint mark; net display mark
inline constexpr uint16_t kSigPtMarkInUse = 0x4;      // in use and taken by a drag; selected section
inline constexpr uint16_t kSigPtMarkJoin = 0x80;      // segment mark of the joins; chamfer mark
inline constexpr uint16_t kSigPtMarkNetDisp = 0x400;  // net display mark
inline constexpr uint16_t kSigPtMarkVisited = 0x1000; // visited by the route check
inline constexpr uint16_t kSigPtMarkMoveOmit = 0x1000; // multi-part move: the point stays on a pin of a part that stays
inline constexpr uint16_t kSigPtMarkPending = 0x4000; // held by another designer
inline constexpr uint16_t kSigPtMarkWork = 0x8000;    // followed by the rats rebuild; net edits

// Further marks (offset 4).
inline constexpr uint16_t kSigPtTaperOnEndingSeg = 0x200;    // a taper on the segment that ends here
inline constexpr uint16_t kSigPtTaperOnStartingSeg = 0x400;  // a taper on the segment that starts here
inline constexpr uint16_t kSigPtJoinMark = 0x4000;           // mark of the string joins

#pragma pack(push, 1)
struct SigPoint {
  uint16_t kind;           // point kind above; 0 in a slot beyond the used points
  uint16_t marks;          // marks of the point and of the segment that begins at it
  uint16_t furtherMarks;  // bit 14: string-join mark; 0x200, 0x400: taper marks
  int32_t value;           // segment length to the next point, fillet radius or chamfer size
  int32_t x;               // the point (the sharp corner for fillet and chamfer corners)
  int32_t y;
  uint32_t taperPage;     // DAMPageNo of the taper page at this point, 0 when none
  int32_t elementNo;      // concurrent-design element number of the point's segment
};
#pragma pack(pop)

static_assert(sizeof(SigPoint) == 26);
static_assert(offsetof(SigPoint, kind) == 0);
static_assert(offsetof(SigPoint, marks) == 2);
static_assert(offsetof(SigPoint, furtherMarks) == 4);
static_assert(offsetof(SigPoint, value) == 6);
static_assert(offsetof(SigPoint, x) == 10);
static_assert(offsetof(SigPoint, y) == 14);
static_assert(offsetof(SigPoint, taperPage) == 18);
static_assert(offsetof(SigPoint, elementNo) == 22);
