// The steps of the design rule check that the run calls, gathered for the
// run and its tests: the passes of each check group, the fill, hatching and
// drill checks before the run, the signal-line conversion and the
// floating-pattern check after it, and the report writers.
#pragma once

#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_floating.h"
#include "editor/drc/drc_net_numbers.h"
#include "editor/drc/drc_pass_areas.h"
#include "editor/drc/drc_pass_silk_resist.h"
#include "editor/drc/drc_pass_silk_silk.h"
#include "editor/drc/drc_pass_silk_text.h"
#include "editor/drc/drc_plane_verify.h"
#include "editor/drc/drc_report.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_sig_convert.h"
#include "editor/drc/drc_summary.h"
