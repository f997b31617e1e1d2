// Drawing a plane's outline or a void vertex by vertex, closing it, and the
// single-vertex edits of the plane held in the plane edit work: insert, move
// and delete a vertex, take an arc out of a corner, delete a run of
// vertices, and turn a ring so that another vertex comes first. Each works
// on the work's current figure and vertex, keeps counts, links and side
// lengths, and leaves its undo record; none touches the design.
//
// Results are 1 done, 0 refused; a refusal changes nothing.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

// Undo codes of these edits.
inline constexpr int32_t kPzbUndoAddPoint = 41;
inline constexpr int32_t kPzbUndoInsert = 42;
inline constexpr int32_t kPzbUndoDelete = 43;
inline constexpr int32_t kPzbUndoDeleteRun = 44;
inline constexpr int32_t kPzbUndoMove = 45;
inline constexpr int32_t kPzbUndoRemoveArc = 48;

// 1 when the two points lie at least the design's minimum line length apart.
int PzbEditSideLongEnough(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Appends a vertex (absolute point) to the figure being drawn; refused at
// the record limit and when it repeats the previous vertex.
int PzbEditAddPoint(FmtXY point);
// Takes the last drawn vertex away; *out gets the vertex now last (0, 0 when
// the figure became empty).
int PzbEditRemoveLastPoint(FmtXY* out);
// Closes the figure being drawn (3 vertices at least); a last vertex on the
// first one is dropped.
int PzbEditCloseFigure();

// Inserts a vertex after the current one.
int PzbEditInsertVertex(FmtXY point);
// Moves the current vertex; a first vertex is first turned to the ring's end.
int PzbEditMoveVertex(FmtXY point);
// Deletes the current vertex (the figure keeps 3 vertices at least).
int PzbEditDeleteVertex();
// Deletes the current record, an arc centre: its tangent points are joined
// by a straight side.
int PzbEditRemoveArc();
// Deletes the vertices after first up to and including last of the figure;
// records counts first to last inclusive.
int PzbEditDeleteRun(int32_t figure, int32_t first, int32_t last, int32_t records);

// Moves the record contents of the current figure's ring one place back,
// so the outline starts one vertex later; the former first vertex becomes
// the last and the current vertex.
int PzbEditRotateRing();
// Rotates until the run after *first up to *last no longer passes the ring's
// start and the first vertex is no arc centre, following where the contents
// of *first and *last go. 0 when no rotation gets there.
int PzbEditRotateRingKeep(int32_t* first, int32_t* last);

// Ring helpers the other edits share (records of the work's copy).
// The closing record and the first vertex of a figure.
inline int32_t PzbEditClosing(int32_t figure) { return figure + 1; }
inline int32_t PzbEditFirst(int32_t figure) { return figure + 2; }
// A vertex's predecessor in the ring (the last vertex for the first one).
int32_t PzbEditRingPrev(int32_t figure, int32_t vertex);
// 1 when the record has been taken out of the ring.
bool PzbEditDead(int32_t index);
// Turns the ring (once more when an arc centre comes first), following
// where the content of *track goes; 0 when the figure is too short.
int PzbEditRotateKeeping(int32_t* track);
