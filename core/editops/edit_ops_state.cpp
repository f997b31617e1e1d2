/*
 * Holds the one state object, built on first use, and puts each of its fields back to its starting
 * value.
 */
#include "core/editops/edit_ops_state.h"

#include <cstring>

EditOpsState& EditOpsStateOf() {
  static EditOpsState state;
  return state;
}

void EditOpsStateReset() {
  EditOpsState& s = EditOpsStateOf();
  s.currentPart = EditOpsPartAt{};
  std::memset(s.pinName, 0, sizeof s.pinName);
  s.firstPinHit = s.firstViaHit = EditOpsRecordAt{};
  s.boxLevelPage = s.boxDataPage = s.boxRecord = 0;
}
