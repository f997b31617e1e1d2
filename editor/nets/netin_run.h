// One net-input run: clears the logical nets (or only their net-input
// marks), reads the ".net" files, makes the ratsnest, applies the ".inn"
// files of inner-layer connection and shows the log when anything was
// reported. The log lines and result codes are those of the reader.
#pragma once
#include <string>
#include <vector>

#include "core/db/figures/pds_netin.h"
#include "core/db/store/design_context.h"
#include "platform/window_class.h"

struct NetInFile;

// The run on the open design in the drawing view 'owner', which owns its
// boxes and is repainted whole once the nets are cleared and when the run
// ends. Settings that are not sound are told in a box and nothing is read.
void NetInMain(plat::Hwnd owner, DDMContext* ctx);
// The file counts within their rows and the path texts of the counted rows
// ended within their fields.
bool NetInSettings_Sound(const NetInSettings& s);
// The ratsnest of the nets that received pins from the netlist files.
void NetIn_MakeRats(plat::Hwnd owner, DDMContext* ctx, NetInFile* log, NetInSettings* s);

// The log's lines as the log view lists them: read from the start, a CR
// before the LF dropped, a line cut at 255 bytes (the rest of it starts the
// next line), the bytes as stored (CP932).
std::vector<std::string> NetInLog_Lines(plat::Hwnd owner, NetInFile* log);
// Shows the log in the log view (modal); the run repaints the drawing view
// when it ends.
void NetInLog_Show(plat::Hwnd owner, NetInFile* log);
// The window of the log view: the lines (UTF-8), modal until "閉じる".
using NetInLogWindow = void (*)(plat::Hwnd owner, const std::vector<std::string>& lines);
void NetInLog_SetWindow(NetInLogWindow window);
