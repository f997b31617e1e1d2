// One step back for the plane edit work: PzbEditUndo reverses the last edit
// its undo record names (vertex and corner edits, void delete and shift,
// plane shift, mark deleted, repeated copies) and clears the record.
#pragma once
#include <cstdint>

struct PzbEditWork;

// Undo codes the commands pass to the whole-plane operations themselves.
inline constexpr int32_t kPzbUndoShift = 1;
inline constexpr int32_t kPzbUndoMarkDeleted = 3;
inline constexpr int32_t kPzbUndoRepeatCopy = 5;
inline constexpr int32_t kPzbUndoVoidShift = 23;
// The make-up mode's vertex: every step back deletes the vertex before.
inline constexpr int32_t kPzbUndoMakeUp = 49;

// Reverses the work's last edit. With no plane held (page -1) the record's page
// stands in while the edit is reversed. Returns the page number used: 0 or
// below when there was nothing to step back to.
int32_t PzbEditUndo(PzbEditWork& w);
