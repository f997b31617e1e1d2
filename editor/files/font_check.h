// After a design was read: texts with codes the stroke font lacks are listed
// in the design folder's load log, and the user is told once.
#pragma once

// Appends a line per such text to "read_err.log" in the design folder (an
// existing log only; one that cannot be opened is reported and the check
// goes on without it) and warns when any was found. Returns 1.
int PdtFontCheckLog();
