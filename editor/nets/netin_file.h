// The files of the net input: the netlist files it reads and the log it
// writes, the log's place beside the design, the splitting of a stored path
// into folder and name, and the time stamp of the log lines. Every failure is
// shown to the user here, so callers only count it.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "platform/window_class.h"

struct NetInFile;

enum class NetInOpen {
  kReadExisting,  // a netlist: read, the file must exist
  kLogCreate,     // the log: read and write, created anew (old content gone)
};

// Opens folder and name joined (stored form, mapped to the native path). Null
// after showing the system's error text under "ファイルオープン".
NetInFile* NetIn_OpenFile(plat::Hwnd owner, const EnvPathFile& file, NetInOpen how);
// Up to n bytes into buf: the count, 0 at the end of the file, -1 after
// showing the system's error text under "ネットイン".
long long NetIn_ReadFile(plat::Hwnd owner, NetInFile* f, void* buf, size_t n);
// True, also for null; false after showing the error under "ファイルクローズ".
bool NetIn_CloseFile(plat::Hwnd owner, NetInFile* f);
// Reads up to and including the next LF: 0 at an LF, 2 at an '&', 1 at the
// end of the file, -1 on a read error.
int NetIn_SkipLine(plat::Hwnd owner, NetInFile* f);
// The descriptor the log lines are written to (-1 for null).
int NetIn_FileFd(const NetInFile* f);
// Starts reading again from the first byte (the log is read back after a run).
void NetIn_Rewind(NetInFile* f);
// The position of the next byte read, and reading on from a position (the
// netlist update reads each net again where the first pass found it).
unsigned long long NetIn_Tell(const NetInFile* f);
void NetIn_Seek(NetInFile* f, unsigned long long position);

// The log of the design's net input: in the design's folder, named after the
// design file without its extension, with ".NIL"; "NETIN.NIL" when the design
// has no name yet. Trailing blanks of folder and name are cut.
EnvPathFile NetIn_LogPath(DDMContext* ctx);
// Splits at the last '\' or ':': the folder keeps the separator, the rest is
// the name; without one the folder is empty. Both fields end within 260 bytes.
void PathSplit(EnvPathFile* out, const char* path);
// The local time as "%Y/%m/%d   %H:%M", cut to the buffer as strftime would
// (an empty text when it does not fit).
void TimeStampString(char* buf, size_t size);

// Fills a log line from its CP932 format. A format given no values is taken
// as the line itself: the formats of the net-input logs that take none have
// no '%'.
template <typename... A>
void NetIn_FormatLine(char* out, size_t bytes, const std::string& format, A... args) {
  if constexpr (sizeof...(A) == 0)
    std::snprintf(out, bytes, "%s", format.c_str());
  else
    std::snprintf(out, bytes, format.c_str(), args...);
}
