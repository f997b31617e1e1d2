// The pair checks of the wiring layer that measure pads against lines and
// fills, and lines against lines and fills (declared with the layer's other
// checks in editor/drc/drc_wiring_checks.h). They follow the clearance scheme
// of the pad pair checks (editor/drc/drc_check_pads.h).
//
// Pads against lines and fills: the check area is set around the second item
// (the line, or the fill piece) and a pad is measured only when its centre
// lies inside it; the margin's allowances (half the widest line, half the
// largest pad and hole) cover the pads' copper.
//
// Lines against lines and fills: the check area is set around the first item
// and the second list is marked against it with DrcArea_MarkItems (mark bit
// 2); only marked items are measured. The marks of the last first item stay
// on the list, as DrcArea_MarkItems leaves them.
//
// Candidates come from a candidate index over the second list, asked in
// ascending order, so pairs reach the recorders in the order of the walk over
// all pairs; the run-wide check area, the hole clearances and the marks end
// as that walk leaves them. DrcIndex_SetLiteral(1) makes that walk.
#pragma once
#include "editor/drc/drc_wiring_checks.h"
