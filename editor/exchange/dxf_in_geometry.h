// DXF input: LINE, SOLID, ARC, CIRCLE, POLYLINE and LWPOLYLINE into figure
// lines and arcs on the file's level. Each converter reads its entity's
// groups from the source and serves the top level and blocks alike (the
// source says which); 1, or 0 when a record could not be added.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "editor/exchange/dxf_in_state.h"

int DxfConvLine(DxfSource& s);
int DxfConvSolid(DxfSource& s);
int DxfConvArc(DxfSource& s);
int DxfConvCircle(DxfSource& s);
int DxfConvPolyline(DxfSource& s);
int DxfConvLwPolyline(DxfSource& s);

// The centre of the arc of radius r on the chord p1 → p2, on the chord's
// left (right with 'right'): 0, 1 when p1 equals p2 (no centre), 2 when the
// radius is shorter than half the chord (no centre).
int16_t DxfArcCentre(int right, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t r, DxfPt* centre);

// The line-table row of the width: the first row of that width, else an empty
// row given a base size of that width (found or made); 0 when no row is empty.
int32_t DxfWidthToLineNo(DDMContext* ctx, int32_t width, std::string* log);

// Reads groups until 'on' says the entity is complete: a code in 'skip' is
// a pair whose value is dropped; any other line goes to on(), which reads
// the values it needs and answers kDxfOther (a line ignored by itself),
// kDxfUsed or kDxfDone. False when the file ended first.
enum DxfGroupAnswer { kDxfOther, kDxfUsed, kDxfDone };
template <class On>
bool DxfGroups(DxfSource& s, std::initializer_list<const char*> skip, On on) {
  while (s.Next()) {
    if (DxfCodeIn(s.code, skip)) {
      if (!s.Next()) return false;
      continue;
    }
    if (on() == kDxfDone) return true;
  }
  return false;
}
// Reads the value line of the group just read as a number; false at the end.
inline bool DxfValue(DxfSource& s, double* v) {
  if (!s.Next()) return false;
  *v = s.Number();
  return true;
}
