// SMD arc tapers on plane pads: pads that are planes of a placed part's
// shape, the outline edge a trace leaves such a pad by, the pairs of strokes
// from an apex on the trace to points on both sides of the crossing, and the
// BOX runs (the contact test of a segment against the quadrilateral they use
// is editor/common/quad_contact.h).
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/check/drc_records.h"
#include "core/base/geometry/geometry_types.h"
#include "editor/artwork/smd_taper_line.h"
#include "editor/common/quad_contact.h"

// A plane pad's outline in design coordinates (a live plane of the shape
// that belongs to a pin: pin number 0 or more).
struct SmdPlanePad {
  std::vector<FmtXY> poly;   // the outline's points, closed back to the first
  std::vector<DRCLA> edges;  // the check edges of the whole fill
  int32_t last = -1;         // their last index
  int32_t outlineWidth = 0;  // the plane line's drawn width PW
  int16_t level = 0;
  int16_t pinNo = -1;
  int16_t partSerial = 0;
  int32_t partKey = 0;
  bool Inside(FmtXY p) const;
};
// The plane pads of the live parts, parts in page order and their pads in
// page order; a pad whose outline cannot be converted ends its part's pads.
// markedOnly: only parts carrying the part mark and pads whose pin carries
// the pin mark.
std::vector<SmdPlanePad> SmdPlanePads(bool markedOnly);

// The first edge of the polygon (point i to i + 1) that the trace crosses:
// its index with the crossing and the edge's length, or -1.
int SmdPolygonEdgeCross(const SmdTrace& t, const std::vector<FmtXY>& poly, FmtXY* cross, int32_t* edgeLength);

// What the SINGLE pick found: the pad, the crossed edge and the trace end in it.
struct SmdPlaneHit {
  SmdPlanePad pad;
  int edge = -1;
  FmtXY cross{};
  int end = 0;
  int32_t sideLength = 0;
};
// The first plane pad on the level holding the point; true when the trace
// crosses its outline with an end inside that carries no arc taper (its pin
// and part are then marked). redraw: old marks taken off first.
bool SmdPlanePadAtPoint(int redraw, int16_t level, FmtXY point, const SmdTrace& t, SmdPlaneHit* hit);
// Marks every rectangular plane pad (any level) with a corner in the box:
// its pin gets the pin mark and its part the part mark. Their number.
int32_t SmdPlanePadsInBox(FmtXY corner1, FmtXY corner2);

// The strokes of a plane-pad taper (half width d, taper length L) of the
// trace at the hit, registered on the level. 0, or -2 with *code 4 when an
// insertion failed.
int SmdPlaneStrokeFan(const SmdTrace& t, const SmdPlaneHit& hit, int32_t d, int32_t taperLength, int16_t level,
                      int signalMark, int* code);
// The BOX step of one trace over the marked plane pads of its level.
int SmdPlaneTaperAtPads(const SmdTaperSettings& s, const std::vector<SmdPlanePad>& pads, const SmdTrace& t,
                        int signalMark, int32_t* made, int32_t* errors);
// The BOX run onto the marked plane pads (traces as SmdForEachBoxTrace
// gives them). 1.
int SmdPlaneTaperRun(DDMContext* ctx, bool signal, const SmdTaperSettings& s, int32_t* made, int32_t* errors);
