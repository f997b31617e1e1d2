// RS-274X file assembly: the body written as for RS-274D is wrapped at the
// file's end. A temporary file beside the Gerber file receives the parameter
// header and the aperture definitions of every D-code the body used, then the
// body, and replaces the Gerber file.
#pragma once
#include <string>

#include "dialogs/options/gb_out_param.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/out_run_state.h"

int GbRs274xJoin(OutRunState& run, GbOutParam* param, GbDcodeUse* use);
// The steps, each on the temporary file named by tmpPath (native path).
int GbRs274xHeader(OutRunState& run, const GbOutParam* param, const std::string& tmpPath);
int GbRs274xApertures(OutRunState& run, const GbApertureTbl* tbl, int16_t unit, GbDcodeUse* use,
                      const std::string& tmpPath);
int GbRs274xAppendBody(OutRunState& run, const std::string& tmpPath);
// The "%IN" name: the file's GB name, else the board name, without the
// characters that end a parameter ("*" and "%").
std::string GbRs274xName(const OutRunState& run, const GbOutParam* param);
