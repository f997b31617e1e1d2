// What the edit operations keep between calls on the command thread: the
// assign entry's current part and pin name, and the cursors of the figure
// taper pad and line searches. One object; tests reset it.
#pragma once
#include <cstdint>

#include "core/db/store/page_followers.h"

inline constexpr int32_t kPanAssPinNameBytes = 128;

struct EditOpsState {
  PagePointer currentPart;  // the part record page the assign entry found
  char pinName[kPanAssPinNameBytes] = {};
};

// The library's one state object (command thread only).
EditOpsState& EditOpsStateOf();
// Forgets everything it holds.
void EditOpsStateReset();
