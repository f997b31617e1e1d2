// The netlist update's record, kept for the program's run: the files it
// reads and writes, its rats and append choices, and the lists one run of
// its OK makes. A new design starts without the log names, so the update
// names them after that design again.
#pragma once
#include <cstdint>

struct NetListRename;
struct NetEditList;
struct NetFileIndex;

struct NetListUpdateNames {
  char logFolder[260];
  char logName[260];
  char errorLogFolder[260];
  char errorLogName[260];
};

struct NetListUpdateParam {
  char inputFolder[260];  // the netlist file, the folder ending with "\"
  char inputName[260];
  NetListUpdateNames names;
  int32_t append;        // 1: the edit log is appended to
  int32_t routesToRats;  // 1: a pin deletion clears its net's routes back to rats
  int16_t ratsLevel;     // -1 when none is chosen
  int32_t ratsLine;
  int32_t routeLine;  // given to nets that have no settings yet
  int32_t rule;
  NetListRename* renames;   // from OK of the update dialog until that OK ends
  NetEditList* edits;
  NetFileIndex* fileIndex;
};

// The one record (UI and command thread; no two commands run at once).
NetListUpdateParam* NetListUpdate_Param();
NetListUpdateNames* NetListUpdate_Names();
// Empties all four log names. 1.
int NetListUpdate_ResetNames();
