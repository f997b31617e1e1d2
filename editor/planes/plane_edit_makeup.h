// The make-up mode of the plane edit command: one straight side rerouted
// through new corners, clicked one after the other, each registered at once
// and taken back one by one; and the operations on the plane edit work that
// serve it alone.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"

struct PzbEditWork;

// The side catch of PzbEditCatchVertex that also gives the absolute ends of
// the side (A its first vertex, B the next; for an arc its tangent points).
// 1 found (the work's current figure and vertex set), 0 none.
int PzbEditCatchSide(int figureMode, int sideMode, FmtXY p, int32_t* figure, int32_t* vertex, FmtXY* a, FmtXY* b);

// The make-up band: from start to the cursor and on to end.
RubberList* PzbMakeUpRubber(FmtXY start, FmtXY end);

// Direction 1: corners run from A toward B, each after the one before;
// 0: from B toward A, each further one (inserted set) before the one
// inserted last. The new corner becomes the current vertex and the undo
// record names it. 1 inserted, 0 refused (on the current vertex or the
// neighbour it attaches to, the record limit).
int PzbMakeUpInsert(PzbEditWork& w, FmtXY point, int direction, int inserted);
// Deletes the current vertex; its neighbour in drawing order (the successor
// for direction 0 with inserted set, else the predecessor) becomes current
// and recorded. 1, or 0 when the figure would drop below 3 vertices.
int PzbMakeUpDeleteCurrent(PzbEditWork& w, int direction, int inserted);
// Deletes the recorded corner when the undo record is the make-up's; the
// record then names the corner before it. The page as PzbEditUndo gives it.
int32_t PzbMakeUpUndo(PzbEditWork& w, int direction, int inserted);
// Marks the side the next corner goes into and repaints its box (grown by
// half the plane-line width plus one unit), which is also the result.
MinMaxRect PzbMakeUpMarkSide(PzbEditWork& w, int direction, int inserted);
