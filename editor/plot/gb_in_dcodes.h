// The Gerber input's D-code mapping: an aperture selection finds the line
// number and via number whose aperture carries the D-code, and the use table
// of the file counts the elements made with each number for the summary.
// Also the run of an input, which the reader, the interpreter and the run
// share.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/options/gb_in_param.h"
#include "editor/plot/out_run_state.h"

struct GbInDcodeEntry {
  int32_t number;  // line number (kind 1) or via number (kind 2); 0 unassigned
  int16_t dcode;
  int32_t count;
  int16_t kind;  // 1 lines and arcs, 2 vias
};

// The use table of the file being read; it grows as a file needs.
struct GbInDcodeUse {
  int32_t last = -1;  // index of the last entry in use
  std::vector<GbInDcodeEntry> entries;
  void Clear() {
    last = -1;
    entries.clear();
  }
};

// The state of one file read, reset for each pass of each file.
struct GbInState {
  int32_t curLine = -1, curVia = -1;  // -1 until the file's first selection
  int32_t lineCount = 0, viaCount = 0;
  int32_t lineMaxX = 0, lineMaxY = 0, lineMinX = 0, lineMinY = 0;
  int32_t viaMaxX = 0, viaMaxY = 0, viaMinX = 0, viaMinY = 0;
  int32_t gridOriginX = 0, gridOriginY = 0;
  char filePath[260] = {};
  // The D-codes whose default line or via number the summary has named.
  std::vector<int16_t> toldLine, toldVia;
  // The block that ended the file with an error, for the summary.
  std::string lastBlock;
};

// The run of the Gerber input: the output words it shares with the writers
// (the summary, the D-code selected, the error and warning bits) and the
// state of the file being read. The run makes it and hands it to every step.
struct GbInRun {
  OutRunState out;
  GbInState file;
};

// The aperture selection of D-code d: 2.
int GbInSelectDcode(GbInRun& run, GbInParam* param, GbInDcodeUse* use, int16_t dcode);
// Before a line or via is made while nothing was selected in the file: the
// number becomes 0 ("not registered") with its use entry, as for a D-code
// no table knows.
void GbInNoSelection(GbInRun& run, GbInParam* param, GbInDcodeUse* use, int kind);
// The pending counts go into the table (before the summary of a file).
void GbInFlushCounts(GbInRun& run, GbInParam* param, GbInDcodeUse* use);

// The line number of the last line-table row in use (0 without one).
int32_t GbInDefaultLine();
// The via number of the last via row, 1023 when that is larger.
int32_t GbInDefaultVia(const GbInParam* param);
