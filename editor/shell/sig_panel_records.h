// The records of the VIA layer panel (direct connect) and of the net edit
// panel (the direct netlist edits), kept in the panel part of the main
// window's record. The panels write them on the UI thread and the commands
// read them on theirs: every word is a relaxed atomic (SigLoad, SigStore);
// the net name, longer than a word, is written under the panel part's small
// lock and read as a copy. Zero-filled is a valid state of both, as the
// panel part is cleared as a whole.
#pragma once
#include <cstdint>

struct ViaLayerPanelRec {
  int32_t viaLayer;    // table number of the chosen VIA layer, 0 none
  int32_t connection;  // 1 connected (thermal land), 0 not connected (clearance)
  int32_t placement;   // 1 forced, 0 automatic
};

struct NetEditPanelRec {
  char netName[64];  // CP932, zero-terminated unless all 64 bytes are used
  int16_t ratsLevel;
  int32_t ratsLineNo;
  int32_t tszIndex;  // aperture-size index of the rats lines
  int32_t log;       // add to the log
  int32_t pickMode;  // 0 pins, 1 parts
};

// The panel part's small lock: a word, 0 free, taken by spinning (it guards
// a copy of a few dozen bytes).
class PanelPartLock {
 public:
  explicit PanelPartLock(int32_t& word);
  ~PanelPartLock();
  PanelPartLock(const PanelPartLock&) = delete;
  PanelPartLock& operator=(const PanelPartLock&) = delete;

 private:
  int32_t& word_;
};
