// The pad pair checks of the wiring layer (VIA against VIA, pin against pin
// of one part and of other parts, pin against VIA) and the clearance scheme
// every pair check of the layer follows: the level's clearance for the pair,
// raised (never lowered) by the net rules of both items when per-net rules
// are on; a negative clearance leaves the pair unchecked; a box test of each
// candidate against the check area set around the first item; a pair record
// handed to a recorder (editor/drc/drc_recorders.h).
//
// Candidates come from a candidate index over the second list
// (editor/drc/drc_index.h), asked in ascending order, so the pairs reach the
// recorders in the order of the walk over all pairs; DrcIndex_SetLiteral(1)
// makes that walk.
#pragma once
#include <cstdint>

#include "editor/drc/drc_records.h"

struct DDMContext;
class ProgressPort;
struct DrcFlashRec;
struct DrcRunState;

// ---- The clearance scheme ---------------------------------------------------------

// The clearance of one pair as a check resolves it for a first item, then
// for each second item.
struct DrcPairClearance {
  int32_t clearance = -1;  // negative: the pair is not checked
  int32_t rule = 0;        // rule number the record carries
};

// The base of a check: the run's current level's clearance between codes a
// and b and the level's rule number. The form without the run is for the
// checks reached through the pair checks' function tables.
DrcPairClearance DrcScheme_Base(const DrcRunState& run, int32_t codeA, int32_t codeB);
DrcPairClearance DrcScheme_Base(int32_t codeA, int32_t codeB);
// Raises c by the rule of an item's net for check number 'check' when per-net
// rules are on and the item has a logical net with a rule: the rule's value
// wins when it is set and not below c (the record then takes that rule).
// Returns the item's rule number that was looked at, 0 when none.
int32_t DrcScheme_RaiseByNet(DrcPairClearance* c, int32_t logicalNet, int32_t rule, int check);
// v raised to the rule's value of check number 'check' when that is larger;
// rule 0 leaves v.
int32_t DrcScheme_RaiseHole(int32_t v, int32_t rule, int check);
// Sends the last check header's short form to the window (before a loop).
void DrcScheme_ProgressText(ProgressPort* window);
// Advances the bar one of 20 steps every count/20 first items (i from 0);
// with fewer than 20 items it never moves.
void DrcScheme_ProgressStep(ProgressPort* window, int32_t i, int32_t count);
// 1 when the pad is a hole without copper or not a shape: no pair check
// measures it.
bool DrcScheme_PadSkipped(const DrcFlashRec& pad);
// The pad's half of a pair record: owner part, kind, the pad, its nets and
// its source.
void DrcScheme_SetPadSide(DrcPairRec* p, int side, DrcFlashRec* pad, int16_t kind);

// ---- Pad pair checks ----------------------------------------------------------------

// VIA pads against the later VIA pads (check 1). 'level' is the level the
// hole clearances are read at (the pad level).
void DrcChk_ViaVia(DrcRunState& run, ProgressPort* window, int16_t level);
// Mode 1: pin pads against the later pin pads of the same part (check 19);
// mode 0: every pin pad against every VIA pad (check 2).
void DrcChk_PinPad(DrcRunState& run, ProgressPort* window, int16_t level, int mode);
// Pin pads against the later pin pads of other parts (check 24).
void DrcChk_PinOtherPartPin(DrcRunState& run, ProgressPort* window, int16_t level);
