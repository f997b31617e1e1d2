// What the silk cut keeps of the marks it shows on the design, for as long
// as they are shown: it spans the steps of a box or single run, the single
// pick and confirmation made without requests, and the cut of the marked
// records. Read and written on the thread that runs the silk cut (the
// command thread, or a test's or benchmark's own); no window reads it.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/figures/line_list.h"
#include "editor/planes/silk_cut_pin_mark.h"

// The marked records of each kind a pick or a box found.
struct SilkCutMarks {
  int32_t lines = 0, vias = 0, pins = 0, sigVias = 0, texts = 0, padLines = 0, padPlanes = 0;
  bool Obstacles() const { return vias + pins + sigVias + texts + padLines + padPlanes > 0; }
};

struct SilkCutKept {
  struct SigVias {
    bool kept = false;
    std::vector<DDMLRec> recs;
  };
  struct Pins {
    bool kept = false;
    std::vector<SilkCutPinAt> pins;
  };
  // The marked signal vias found when their highlight went on, kept for the
  // cut and for taking the highlight off: finding the few marked ones means
  // walking every net's vias. Nothing moves or marks a signal via while the
  // marks are shown (the cut changes silk records only).
  SigVias markedSigVias;
  // The marked signal vias as the box catch listed them, for the highlight
  // that follows it (fresh until then).
  SigVias caughtSigVias;
  // The pins the box mark marked, kept while their marks are shown: the cut
  // changes no pin.
  Pins markedPins;
  // The single pick made without requests (SilkCut_SinglePick) until its
  // confirmation.
  SilkCutMarks single;
};

SilkCutKept& SILKCUT_Kept();
