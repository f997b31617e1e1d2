// Every routing step of the program tests is audited.
#include "tests/core/editops/probe_step_audit.h"
