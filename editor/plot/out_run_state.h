// The run words of the photoplot and plot outputs: the Gerber output, the
// plot output and the Gerber input share them. Each run makes its own record
// when it starts and hands it down to every step that reads or writes it;
// nothing of one run is left for the next.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/plot/out_files.h"

struct DDMLHead;

struct OutRunState {
  uint16_t gbError = 0;     // step code 1-8 and error bits
  uint16_t gbWarn = 0;      // warning bits of the current file
  int16_t gbFileIndex = 0;  // the file being written
  int16_t gbCurDcode = 0;   // the D-code whose elements are written
  char outSummaryPath[260] = {};
  const char* outEol = "\r\n";
  // Coordinate state of the current Gerber file.
  int32_t gbLastX = 0, gbLastY = 0;
  int gbWritten = 0;
  int32_t gbRecordFill = 0;
  int32_t gbRepeatOriginX = 0, gbRepeatOriginY = 0;
  int32_t gbGridOriginX = 0, gbGridOriginY = 0;
  int32_t gbOffsetX = 0, gbOffsetY = 0;
  uint8_t panelColumn = 0, panelRow = 0;
  int walkBack = 0;  // 1: the columns of this row run right to left
  char gbFilePath[264] = {};
  int32_t gbFigPlaneOffset = 0;
  // The D-codes of the Gerber pass under way (gb_pass.h).
  std::vector<int16_t> gbDcodes;
  // The file whose writes gather in buffer (OutBufferBegin), or none.
  OutHandle buffered = kOutNoFile;
  std::string buffer;
  // What the Gerber passes make once a run and free when it ends
  // (GbPassesRunEnd): the signal lines of every file's output levels, the
  // signal vias of every net.
  bool gbSignalListsMade = false;
  std::vector<std::pair<int16_t, DDMLHead*>> gbSignalLists;
  bool gbSignalViasMade = false;
  DDMLHead* gbSignalVias = nullptr;
};

// The Gerber warning bit of a plane piece the plane line cannot draw, left
// out of the file and named in the summary.
constexpr uint16_t kGbWarnPlaneSkipped = 0x2000;
