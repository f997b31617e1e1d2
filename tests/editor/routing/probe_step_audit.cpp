// Every routing step of the editor's command tests is audited.
#include "tests/core/editops/probe_step_audit.h"
