// The log files the netlist update remembers between its runs: a new design
// starts without them, so the update names them after that design again.
#pragma once

struct NetListUpdateNames {
  char logFolder[260];
  char logName[260];
  char errorLogFolder[260];
  char errorLogName[260];
};

// The one record (UI and command thread; no two commands run at once).
NetListUpdateNames* NetListUpdate_Names();
// Empties all four names. 1.
int NetListUpdate_ResetNames();
