// The netlist file reader of the net input: reads one ".net" or ".inn" file
// and applies it to the design net by net and terminal by terminal, writing
// every finding as a line of the net-input log and into the settings' last
// result code.
//
// Syntax: a sequence of records  NAME [ ASSIGN-PIN , ASSIGN-PIN ... ]  where
// only the bytes 0x21-0x7E count (blanks, line ends and two-byte characters
// vanish where they stand), and the rest of a line after ']' is skipped.
#pragma once
#include <cstdint>

#include "core/db/figures/pds_netin.h"
#include "core/db/store/design_context.h"
#include "core/nets/netin_support.h"
#include "platform/window_class.h"

struct NetInFile;

inline constexpr int kNetInNameChars = 30;     // a net name keeps its first 30 characters
inline constexpr int kNetInMaxChars = 60;      // a longer name or terminal is an error
inline constexpr int kNetInAssignChars = 16;
inline constexpr int kNetInPinChars = 32;

// Result codes in NetInSettings::lastCode.
enum NetInCode : int32_t {
  kNetInLogFailed = -99,
  kNetInOpenFailed = -1,
  kNetInReadError = -2,
  kNetInNotInInnerTable = -3,
  kNetInNoPinName = -4,
  kNetInNoAssign = 2,
  kNetInInnNetMissing = 4,
  kNetInTerminalRepeated = 5,
  kNetInSinglePin = 6,
  kNetInNoDestination = 8,
  kNetInNoViaColumn = 9,
  kNetInNetRepeated = 10,
  kNetInPinMissing = 11,
  kNetInPinInOtherNet = 12,
};

enum class NetInFileKind { kInn = 0, kNet = 1 };

// 1 with the net name (up to 30 characters) read up to '['; 0 at the end of
// the file (a partial name dropped); -1 on a read error, a ',' or ']' before
// '[', or a 61st character.
int NetIn_ReadNetName(plat::Hwnd owner, NetInFile* f, char name[kNetInNameChars + 1]);
// One terminal: 1 when more follow (ended by ','), 2 when it closed the net
// (']', the rest of the line skipped); -1 on a read error, a 61st character
// or a failed log write (lastCode -99); -2 for a terminal ended by ',' without
// '-', -3 for an assign over 16 characters, -4 for one ended by ']' without
// '-' or the end of the file inside the net. A missing '-' is logged.
int NetIn_ReadTerminal(plat::Hwnd owner, NetInSettings* s, NetInFile* log, NetInFile* f,
                       char assign[kNetInAssignChars + 1], char pin[kNetInPinChars + 1]);
// The reader finds nets, pins and pin references through indexes built per
// file; off, it uses the design's own lookups (for comparing the two).
void NetIn_UseIndexes(bool on);
// The saved entry of the net name, or null (also without a table).
const NetinSigLinEntry* NetIn_FindSavedSigLin(NetinSigLinTbl* saved, const char* name);
// Reads the file of that kind and index of the settings into the design; the
// outcome is in s->lastCode. The file is closed on every path.
void NetIn_ReadNetFile(plat::Hwnd owner, DDMContext* ctx, NetInFile* log, NetInSettings* s, NetInFileKind kind,
                       int fileIndex, int32_t* counter, NetinSigLinTbl* saved);
