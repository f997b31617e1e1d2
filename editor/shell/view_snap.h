// Point snapping: every clicked point is pulled onto a pin (lead-in), onto an
// element end or centre (edge), turned onto a 0/45/90-degree line from the
// base point (angle lock) or rounded to the input grid.
//
// The element searches the catches walk belong to the core and the editing
// areas: the top of the editor gives them (kSnapSources); tests register
// their own (SNAP_SetSources).
#pragma once
#include <cstdint>

// Snap codes of a point item.
enum SnapCode : int32_t { SNAP_TYPED = 0, SNAP_PIN = 1, SNAP_EDGE = 2, SNAP_LOCK = 3, SNAP_GRID = 4 };

// Farthest an element end or plane vertex may lie from the point: 2 mm.
inline constexpr int64_t kSnapCatchLimit = 200000;

// The searches behind the catches. Each moves the point onto what it finds
// and returns true, or leaves it and returns false; the walkers give
// candidates one by one (false when none is left).
struct SnapSources {
  bool (*pinPad)(int32_t p[2], int skip);  // a pin whose pad holds p (skips highlighted pins when skip)
  bool (*signalEdge)(int32_t p[2], int skip);
  bool (*signalVia)(int32_t p[2], int skip);
  bool (*figureVia)(int32_t p[2], int skip);
  // Figure line and arc candidates under p: start and end points. The walk
  // ends when this gives false or the first candidate comes round again.
  bool (*nextFigureLine)(const int32_t p[2], int skip, int32_t start[2], int32_t end[2], const void** id);
  // Plane outline edges under p, the same way: the two candidate vertices.
  bool (*nextPlaneEdge)(const int32_t p[2], int skip, int32_t a[2], int32_t b[2], const void** id);
  bool (*workHit)(int32_t p[2]);   // the running command's figure work list
  bool (*workEdge)(int32_t p[2]);  // temporary data of the work list
};
// The program's searches (editor/snap_sources.cpp); a null entry is a search
// the program does not have.
extern const SnapSources kSnapSources;
// Registers other sources (null: the program's own again).
void SNAP_SetSources(const SnapSources* sources);

// The snapped point of p (x low, y high 32 bits) and its code; base is the
// request's base point, lock_allowed 1 for requests with one to lock against.
int64_t SnapInputPoint(int* code, int32_t px, int32_t py, int32_t bx, int32_t by, int lock_allowed, int work_catch);
bool LeadInCatch(int32_t p[2]);
bool EdgeCatch(int32_t p[2]);
