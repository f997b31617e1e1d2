// The log of the load fix-ups ("read_err.log" beside the design file): CP932
// text, lines ending in CR LF, each appended at the end.
#pragma once
#include <string>

#include "platform/msgbox.h"

struct RepairLog {
  int fd = -1;
};

// Opens the log (a stored path), emptied first when 'fresh'. On failure the
// system's message is shown, captioned "ファイルオープン", and false returned.
bool RepairLogOpen(RepairLog* log, const char* storedPath, bool fresh, plat::Hwnd owner);
// Appends one line (UTF-8, written as CP932). Without an open log nothing is
// written and the line counts as done. A failed or short write beeps, shows
// "Log Write Error." and gives false.
bool RepairLogWrite(RepairLog* log, const std::string& line, plat::Hwnd owner);
// Closes the log; a failing close shows the system's message, captioned
// "ファイルクローズ", and gives false.
bool RepairLogClose(RepairLog* log, plat::Hwnd owner);
// The text of a string resource with its arguments put in (printf style).
std::string RepairLogFormat(int stringId, ...);
