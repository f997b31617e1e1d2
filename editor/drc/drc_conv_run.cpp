// Values of the run the element conversions read (see the header).
#include "editor/drc/drc_conv_run.h"

#include "editor/drc/drc_state.h"

DrcConvRun& DrcConv_Run() { return DrcRun_State().conv; }
