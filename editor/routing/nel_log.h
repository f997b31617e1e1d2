// The log of the direct netlist edits (".NEL"): beside the design file and
// named after it, CP932 text with CR LF, in the line format of the netlist
// editor's log, so the edits can be replayed on the netlist.
#pragma once
#include <string>

#include "platform/window_class.h"

// One command run's state of the log: the header is written once per run,
// and without "append" the file is emptied once per run, by its first edit.
struct NelRun {
  bool headerDue = true;
  bool emptied = false;
};

// An open log for one edit.
struct NelFile {
  int fd = -1;
  long long end = 0;  // where the next line goes
  bool ok = true;     // every line so far written whole
};

enum class NelOpen { Opened, Declined, Failed };

// "<folder><design name>.NEL" of the design file the editor opened or saved
// last (stored form); "" while the design has no file.
std::string NelLogPath();
// That design file's name as the editor recorded it (the header's second
// line).
std::string NelDesignName();

// Opens the log at storedPath for one edit. A missing file is created only
// after the question (Cancel: Declined); an existing one is appended to,
// or emptied first when append is off and this run has not emptied it yet.
// A file that cannot be opened shows the system's error (Failed). With
// Opened the header follows when due.
NelOpen NelOpenLog(plat::Hwnd owner, const std::string& storedPath, bool append, NelRun* run, NelFile* file);
// Closes the log; false when a line could not be written.
bool NelCloseLog(NelFile* file);

// The lines (texts CP932); each ends in CR LF.
void NelWriteLine(NelFile* file, const std::string& text);
// "#ダイレクト編集", "#<design file name>", "#<local time>".
void NelWriteHeader(NelFile* file, const std::string& designName);
// "ADDTRM: net[pin]" (kind 1) or "DELTRM: net[pin]" (kind 2).
void NelWriteTerm(NelFile* file, int kind, const std::string& net, const std::string& pin);
// "DELTRM: net[pin] [partner] " and "DELNET: net".
void NelWriteNetDelete(NelFile* file, const std::string& net, const std::string& pin, const std::string& partner);
