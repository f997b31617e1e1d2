// The static data of the design rule check, in one object: one run at a
// time, on the command thread. Parts of it live for one layer (the shape
// tables), for one run (the check area, the options, the progress window) or
// as long as the program (the hole clearances and same-net flags).
//
// DrcState_ResetRun is what a run clears before it starts; DrcState_Reset
// gives the state the program starts with, for tests. Modules of the check
// that keep run data of their own register a reset hook, so that one
// DrcState_Reset also clears them.
#pragma once
#include <cstdint>

#include "editor/drc/drc_area.h"
#include "editor/drc/drc_params.h"
#include "editor/drc/drc_shapes.h"

class ProgressPort;

// Bytes of DrcProgressText, the short form of the last check header.
inline constexpr int kDrcProgressTextBytes = 128;

struct DrcState {
  // Check shapes of the layer under check, and the values the conversions
  // leave for the passes. Per layer.
  DrcShapeTables shapes;

  // The check area (DrcCheckArea): overwritten by every set operation, kept
  // across layers. Per run.
  DrcCheckArea area;
  // The option words (DrcOpt_Flags, DrcPairTolerance, ...). Set per run.
  DrcCheckOptions opt;

  // The run's progress window (DrcProgressWnd); null sends nothing.
  ProgressPort* progress = nullptr;
  // DrcProgressText: CP932, zero-terminated.
  char progressText[kDrcProgressTextBytes] = {};

  // 1: candidate queries answer every index (the plain walk over all pairs).
  int indexLiteral = 0;

  // Kept across runs: hole clearances and the same-net flags.
  DrcParams params;
};

// The one state object.
DrcState& DrcState_Get();

// Scope handed to reset hooks.
enum DrcResetScope : int {
  kDrcResetRun,  // a run starts: per-run and per-layer data
  kDrcResetAll,  // back to the program's start (tests), kept values included
};
using DrcResetHook = void (*)(DrcResetScope scope);
// Adds a hook that DrcState_ResetRun and DrcState_Reset call after their own
// reset; adding one twice adds it once. Returns 1 (so a module can register
// from a static initialiser).
int DrcState_AddResetHook(DrcResetHook hook);

// Before a run: shape tables dropped, run-wide values (largest pad and VIA,
// VIA marker) zero, check area, options and progress text cleared, no window.
// Kept: hole clearances, same-net flags, the index switch.
void DrcState_ResetRun();
// Everything to the program's start state.
void DrcState_Reset();
