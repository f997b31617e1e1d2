// The run's error array of the design rule check and the move of one
// layer's findings into it.
//
// When the passes of a layer are done, the driver moves the layer's conflict
// list (DrcErr_LevelList) here. The wiring and the silk and resist groups
// filter: two objects that ended in one physical net touch by design, unless
// the user asked for same-net checks. The area and continuity groups move
// every record. Either move ends the run once the array holds more than its
// capacity.
#pragma once
#include <cstdint>
#include <vector>

#include "editor/drc/drc_records.h"
#include "platform/msgbox.h"

// Findings a run keeps; the array has room for one more, whose arrival ends
// the run.
inline constexpr int32_t kDrcErrCapacity = 100000;

// DrcErrArray, DrcErrCount (recs.size()) and DrcErrCapacity.
struct DrcErrArray {
  std::vector<DrcErrRec> recs;
  int32_t capacity = kDrcErrCapacity;

  int32_t Count() const { return static_cast<int32_t>(recs.size()); }
};

// The run's array (DrcRun_State().errors).
DrcErrArray& DrcErr_Array();
// Empties it and gives its memory back.
void DrcErr_ResetArray();

// Takes each side's physical net afresh from the object behind it (merges
// later on the layer may have changed it), then DrcErr_CopyFiltered.
int16_t DrcErr_CollectLevel(plat::Hwnd owner);
// Copies the level list's records that are findings: duplicates and hole
// contacts always, records of two nets (or an unset net) always, records
// inside one net only as the same-net options ask. 1 when the array became
// full (after the "エラー配列不足" box; the records after that one are not
// copied), else 0. The level list stays for the caller to empty.
int16_t DrcErr_CopyFiltered(plat::Hwnd owner);
// Copies every record, then empties the level list; 1 when the array became
// full, else 0.
int16_t DrcErr_CopyAll(plat::Hwnd owner);
// Class 0, gap and nearest points 0, and the clearance and connection
// allowance stored; 1.
int DrcErr_InitRecordTail(int32_t clearance, int32_t allowance, DrcPairRec* pair);
