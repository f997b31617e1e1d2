// Part-in: placing a whole set of parts from a parts list file, the text
// file the parts list output writes. Each line names a part, its shape (a
// part-library file of a chosen folder), assign, position, rotation, mirror
// and side; problems are logged line by line in a log file beside the list.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/msgbox.h"

struct DataPH;
struct DDMContext;

// Column codes of the letters A B S Z R K M H; 0 for any other letter.
enum PartInColumn : int8_t {
  kPartInNone = 0, kPartInAssign = 1, kPartInPartName = 2, kPartInSymbol = 3, kPartInPosition = 4,
  kPartInRotation = 5, kPartInWholeDegrees = 6, kPartInMirror = 7, kPartInSide = 8,
};

// The columns of a parts list: the codes of the seven letters (an eighth
// position never has one) and the running line number.
struct PartInColumns {
  int8_t codes[8];
  uint32_t lineNo;
};

// One parsed line; zeroed before each line.
struct PartInLine {
  char symbol[66];    // at most 64 bytes, trailing blanks cut
  char partName[66];  // at most 64 bytes, trailing blanks cut
  char assign[18];    // at most 16 bytes, trailing blanks cut
  int32_t x, y;       // design units, grid origin added
  int32_t rotation;   // 1/1000 degree, 0..359,999
  int32_t mirror;
  int32_t side;       // 0, 1 or 2 as read
};

// The codes of the part class's column letters (seven bytes, either case).
// When none is known the letters are rewritten to "ABSZRMH" and read so.
// 0 when no B, S or Z column is given (refused), else 1.
int PartIn_ColumnDef(char* letters, PartInColumns* out);

// Parses one line (without its LF; a final CR is dropped) into *line. 1;
// 10 invalid data (text left after the last column, a rotation that is not
// finite or beyond +-2,147,483 degrees, a non-finite position, a symbol name
// that is empty or could leave the folder); 11 a position beyond +-1,499.99999
// mm; -1 when the first column has no code. originX/Y: the grid origin.
int PartIn_ParseLine(const PartInColumns& cols, PartInLine* line, const char* text, int32_t originX,
                     int32_t originY);

// Reads one line of at most 256 bytes up to LF (not stored). 1 with the line
// in *out (a last line without LF included), 0 at the end of the file, -1 on
// a read failure (errno set).
int PartIn_ReadTextLine(std::FILE* file, std::string* out);

// The log file of a list: its extension replaced by "CIS" (".CIS" added to a
// name without one).
std::string PartIn_LogPath(const std::string& listPath);

// Options of a run as dialog 227 gives them.
struct PartInRun {
  std::string listPath;   // stored form (CP932, Windows form)
  std::string chiFolder;  // stored form; a final backslash is added when missing
  bool allFromFolder = true;
  bool alignTarget = true;  // placed parts become targets of aligned placement
};

// The shape page of the symbol: a shape a live placed part uses is taken as
// it is; an unused one is deleted and read anew from the folder, as is a
// shape not in the design. Null (after the loader's message) when the file
// cannot be read.
DataPH* PartIn_LoadShape(DDMContext* ctx, const char* folder, const char* symbol);

// Places one parsed line. 0 placed; -1 skipped (file missing, defined-VIA
// misfit answered No); -2 assign in use; -3 stop reading (defined-VIA misfit
// answered Yes).
int PartIn_PlaceLine(DDMContext* ctx, plat::Hwnd owner, std::FILE* log, const std::string& folder,
                     PartInLine* line, const PartInColumns& cols, const PartInRun& run);

// Reads the whole list and places its parts, with the end message; showLog
// opens the log window (the Yes of the end questions). -1 when the list file
// cannot be opened (the dialog stays), else 0.
int PartIn_ReadList(DDMContext* ctx, plat::Hwnd owner, const PartInRun& run,
                    const std::function<void(const std::string& logPath)>& showLog);
