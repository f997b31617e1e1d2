// What the edit operations keep between calls on the command thread: the
// assign entry's current part and pin name, and the cursors of the figure
// taper pad and line searches. One object; tests reset it.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"

inline constexpr int32_t kPanAssPinNameBytes = 128;

// A record remembered by its page and index; page 0: none.
struct EditOpsRecordAt {
  DAMPageNo page = 0;
  int32_t index = 0;
};

// The part record page the assign entry found, by its place in its design:
// the page is found again on each ask, so it may move, and it answers only
// while that design is the session's and the page still holds that part.
struct EditOpsPartAt {
  WPSHandle store = nullptr;
  DAMPageNo page = 0;
  uint32_t pageCode = 0;
  int32_t elementNo = 0;
};

struct EditOpsState {
  EditOpsPartAt currentPart;
  char pinName[kPanAssPinNameBytes] = {};
  EditOpsRecordAt firstPinHit;  // the figure taper pad searches' first hits
  EditOpsRecordAt firstViaHit;
  // Where the figure taper box line search goes on: level page, data page
  // within it, record.
  int32_t boxLevelPage = 0, boxDataPage = 0, boxRecord = 0;
};

// The library's one state object (command thread only).
EditOpsState& EditOpsStateOf();
// Forgets everything it holds.
void EditOpsStateReset();
