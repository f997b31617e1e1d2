// What the recorder files of the design rule check share.
#pragma once
#include <cstdint>

#include "editor/drc/drc_params.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_state.h"

inline bool DrcRec_Option(uint16_t bit) { return (DrcRun_State().opt.flags & bit) != 0; }
// The design under check: the recorders and the pad shapes they measure are
// reached through the pair checks' function tables, which hand over no run.
inline DDMContext* DrcRec_Design() { return DrcRun_State().ctx; }

// The copper append: the same-net form where the recorder allows it and the
// same-net PIN/VIA check is on.
inline int DrcRec_CopperAppend(DrcPairRec* p, bool sameNetAllowed) {
  return sameNetAllowed && DrcOpt_SameNetPinVia() ? DrcErr_AddOrMergeSameNet(p) : DrcErr_AddOrMerge(p);
}
