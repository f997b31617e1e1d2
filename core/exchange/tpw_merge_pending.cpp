// Transfers of the merge that come with the figure and signal merge, the
// flattening of parts for a merge as one part and the defined-via
// reconciliation. Until they land each takes nothing and answers "page
// merged", so the passes run over every page and take over parts, shapes
// and nets only.
#include "core/exchange/merge_frame_internal.h"

int DDM_TPWMarge_SigTaper() { return 1; }
int DDM_TPWMarge_FigTaper() { return 1; }
int DDM_TPWMarge_FigVia() { return 1; }
int DDM_TPWMarge_FigLine() { return 1; }
int DDM_TPWMarge_Text() { return 1; }
int DDM_TPWMarge_Plane() { return 1; }
int DDM_TPWMarge_PinRef() { return 1; }
int DDM_TPWMarge_SigVia() { return 1; }
int DDM_TPWMarge_SigString() { return 1; }
int DDM_TPWMarge_Rats() { return 1; }
int DDM_TPWMarge_PartCountSym() { return 1; }
int DDM_TPWMarge_PartSymShape() { return 1; }
int DDM_TPWMarge_PartSymPin() { return 1; }
int DDM_TPWMarge_DefViaCheck() { return 1; }
