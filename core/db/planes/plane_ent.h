// The edge-list form of a plane: one self-contained entry per straight side
// or arc, contour after contour, in absolute double-precision coordinates.
// Walks over the edges of a plane (the hatching above all) read this form.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

// Entry flags.
enum : uint16_t {
  kPEntArc = 0x0001,
  kPEntReversed = 0x0002,  // side: points exchanged to run left to right (or up); arc: the contour runs clockwise
  kPEntIsland = 0x0004,
  kPEntContourEnd = 0x0008,
  kPEntEndRaised = 0x0020,  // the end angle was raised by 360 degrees
  kPEntListEnd = 0x0400,
  kPEntSkip = 0x4000,  // a flag word this large or larger takes no records
};

#pragma pack(push, 1)
// A side holds x1, y1, x2, y2 and its length; an arc its centre, radius and
// a counterclockwise range in radians (start < end, the end possibly above
// 2 pi; a full circle is 0 to 2 pi).
struct PEnt {
  uint16_t flags;
  double first;   // x1, or centre x
  double second;  // y1, or centre y
  double third;   // x2, or radius
  double fourth;  // y2, or start angle
  double fifth;   // length, or end angle
};
// A heap block: the count, then the entries without gaps, with room for one
// entry more.
struct PEntList {
  int32_t count;
  PEnt ent[1];
};
#pragma pack(pop)
static_assert(sizeof(PEnt) == 42);

// Every contour of the plane page as an entry list (the caller frees it with
// MemFree), or null when memory is short or a contour's N runs past the
// page's record count.
QNT_API PEntList* PZB_ConvertPZBtoP_ENT(const DataPH* page);

// A plane page image (a 112-byte header copied from the template, then the
// records) built from the entries up to the one flagged as the list's end;
// the caller owns the block (MemFree). Sides are read in contour order
// (first point the start). The outline head's plane-line, pin, hatching
// angle and net are the template's. Null when memory is short. The entries
// are not changed.
QNT_API DataPH* PZB_ConvertP_ENTtoPZB(const DataPH* templ, const PEnt* first);
