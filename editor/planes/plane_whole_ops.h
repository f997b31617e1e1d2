// Operations on the whole plane held in the plane edit work or on one of its
// voids: shift, mark deleted, repeated copies as new design pages, shift and
// delete a void; and marking any plane page deleted. Each leaves its undo
// record (the shift codes are the caller's).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"

struct PzbEditWork;

inline constexpr int32_t kPzbUndoVoidDelete = 22;

// Shifts the area and every figure's origin by delta. Returns 1. Nothing is
// repainted: the command's edit batch repaints the plane where it was and
// where it went.
int PzbEditShift(PzbEditWork& w, int32_t code, FmtXY delta);
// A non-zero code sets the copy's deleted bit, 0 clears it. Returns 1.
int PzbEditMarkDeleted(PzbEditWork& w, int32_t code);
// How many copies, 1 up to count, each a further step (x2 - x1, y2 - y1)
// away, keep the copy's area inside the work area (0: not even the first).
int PzbEditRepeatCheck(const PzbEditWork& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t count);
// count new plane pages, copy i shifted by i * delta, each with its own
// element number; nobody is told of them (the command's edit batch
// announces them). 1 (also for a count
// below 1), 0 when a page cannot be appended (the copies made stay and the
// undo record names them).
int PzbEditRepeatCopy(PzbEditWork& w, int32_t code, FmtXY delta, int32_t count);
// Shifts the current figure, a void, by delta; 0 when it is no void.
int PzbEditShiftVoid(PzbEditWork& w, int32_t code, FmtXY delta);
// Deletes the current figure, a void; 0 when it is no void.
int PzbEditDeleteVoid(PzbEditWork& w);
// Sets the deleted bit of a plane page. Reports and repaints nothing.
// Returns 1.
int PzbMarkPageDeleted(DataPH* page);
