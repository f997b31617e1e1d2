// Included once by a test program: every routing step of the program is
// audited, a string record written inside a step's reading being a test
// failure (probe_step.h).
#pragma once
#include <gtest/gtest.h>

#include "core/editops/probe_step.h"

namespace probe_step_audit {

inline void Failure(const char* what) { ADD_FAILURE() << what; }
inline const bool kOn = (ProbeStepSetAudit(&Failure), true);

}  // namespace probe_step_audit
