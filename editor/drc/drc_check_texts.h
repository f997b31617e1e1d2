// The text checks of the wiring layer (declared in
// editor/drc/drc_wiring_checks.h): the strokes of one text against the
// layer's VIA pads, lines, fills, pin pads, part lines and part fills. The
// clearance of each pair is the level's, or the rule of the copper object's
// net when per-net rules are on and that rule asks for more (for pads: more
// than the level; for lines and fills: not less). Every finding goes to the
// plain recorders (editor/drc/drc_recorders.h); nothing merges.
//
// The text steps of the wiring pass call the six checks once per text over
// copper that does not change meanwhile. While a DrcTextCheckScope is open
// the checks keep candidate indexes over that copper (and the boxes of the
// fill pieces) from one text to the next and ask them instead of walking
// whole lists; the pairs, records, line marks, check area and hole clearance
// they leave are those of the walk. Without a scope, or with
// DrcIndex_SetLiteral(1), every check walks its whole list.
#pragma once

#include "editor/drc/drc_wiring_checks.h"

// Keeps the text checks' indexes while it lives. The copper lists the checks
// are given must stay as they are (positions, counts, fill pieces) until it
// closes. A scope opened inside another keeps nothing of its own.
struct DrcTextCheckScope {
  DrcTextCheckScope();
  ~DrcTextCheckScope();
  DrcTextCheckScope(const DrcTextCheckScope&) = delete;
  DrcTextCheckScope& operator=(const DrcTextCheckScope&) = delete;

 private:
  bool owner_;
};
