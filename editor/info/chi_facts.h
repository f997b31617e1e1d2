// What the part-file choosers show of a part-library file (.chi) before it is
// drawn: its date, size, version, height, pin count, the distance between the
// pins named "1" and "2", and the widest pad and line (for the drawing's
// scale). The reading works on the file's bytes; the widths come through the
// lookups so that outside numbers never index a table unchecked.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct DDMContext;

struct ChiFileFacts {
  std::string date;  // "%d/%d/%d" of the last write, UTC
  uint32_t size = 0;
  uint16_t version = 0;
  int32_t pins = 0;     // the header's via count
  int32_t height = -1;  // design units, -1 none
  int32_t distance = 0; // between pins "1" and "2"; 0 when not both are there
  int32_t padWidth = 0;
  int32_t lineWidth = 0;
};

// The outer width x of the aperture a via number has on via layer 1, and of
// a line number's aperture; 0 for a number the tables do not hold.
struct ChiWidthLookup {
  std::function<int32_t(int32_t viaNo)> pad;
  std::function<int32_t(int32_t lineNo)> line;
};

// The facts of the bytes after the header and records; date and size are the
// caller's. 1 read; 0 with "CHIfile Read Error." (short header) or
// "CL  Read Error." (records shorter than the header's counts) in *error.
// A version 300 file or one without pins shows no pin distance; its widths
// are its own (none for version 300).
int ChiFacts_Read(std::string_view bytes, const ChiWidthLookup& widths, ChiFileFacts* facts, std::string* error);
// The whole file (stored-form path): date and size from the file system,
// then ChiFacts_Read; a file that cannot be read gives the system's text.
int ChiFacts_ReadFile(const std::string& path, const ChiWidthLookup& widths, ChiFileFacts* facts,
                      std::string* error);
// The widths of the via, aperture and line tables of the design of ctx; the
// lookup is used while ctx is open.
ChiWidthLookup ChiFacts_DesignWidths(DDMContext* ctx);
// The six fields: date, "%d byte", version, height in mm ("0" for -1),
// pin count, distance in mm or "--".
std::vector<std::string> ChiFacts_Fields(const ChiFileFacts& facts);
// Whether a path names a part-library file: ".chi" in any case.
bool ChiFacts_IsPartFile(std::string_view path);
