// DXF input: the state one import run shares between the command and the
// readers, and the rules by which every reader takes lines and values.
//
// The file is held once in memory (read in text mode: CR LF as LF, 0x1A
// ends it); every reader walks its own cursor over it, a line at most 1022
// characters at a time, as a line buffer of 1023 bytes would take it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

struct DDMContext;

struct DxfInState {
  std::string copyPath;  // the working copy's name; the copy is the buffer
  int skipped = 0;
  int outOfArea = 0;
  int overLimit = 0;
  int lineTableUpdated = 0;
  int32_t originX = 0, originY = 0;  // grid origin 0, taken per file
};
DxfInState& DxfInRun();

// Removes every blank and tab, then the last character left (the line end).
int DxfTrimLine(char* line);

// The bytes as a text-mode read gives them: CR LF as LF, 0x1A ends.
std::string DxfTextModeBytes(std::string_view raw);

// One DXF file in memory with the block positions found in one pass.
struct DxfInFile {
  std::string data;
  bool indexed = false;
  std::unordered_map<std::string, size_t> blocks;     // after the block's "2" line
  std::unordered_map<std::string, size_t> dimBlocks;  // the same for dimensions
};

// A design value that cannot be held in 32 bits: it lies outside the work
// area whatever is added to it.
inline constexpr int64_t kDxfBad = INT64_C(1) << 60;
inline constexpr int64_t kDxfAreaLimit = 150000000;

struct DxfPt {
  int64_t x = 0, y = 0;
};
inline bool DxfInArea(DxfPt p) {
  return p.x >= -kDxfAreaLimit && p.x <= kDxfAreaLimit && p.y >= -kDxfAreaLimit && p.y <= kDxfAreaLimit;
}
// A DXF number in design units: × 100000 truncated toward zero; kDxfBad for
// a value (or NaN) beyond 32 bits.
int64_t DxfToDesign(double v);
// a + b kept within ±kDxfBad.
int64_t DxfAdd(int64_t a, int64_t b);
// An angle in degrees as thousandths of a degree truncated toward zero; an
// angle beyond 32 bits is first taken modulo 360, a non-finite one is 0.
int32_t DxfMilliDegrees(double degrees);

// Where a block's entities go: rotated about the block's origin, then moved.
struct DxfBlockPlace {
  double angle = 0.0;  // degrees
  int64_t ox = 0, oy = 0;
  std::string name;
};

// A reader's position in the file and what its entities are made with.
struct DxfSource {
  DxfInFile* file = nullptr;
  size_t pos = 0;
  int32_t* counter = nullptr;  // the top level's line counter; null in a block
  DDMContext* ctx = nullptr;
  int16_t level = 0;
  int32_t lineNo = 0;
  std::string* log = nullptr;
  const DxfBlockPlace* place = nullptr;  // null at the top level
  int depth = 0;                         // blocks entered
  char line[1023] = {};                  // the last line read, raw
  char code[1023] = {};                  // the same trimmed

  bool TopLevel() const { return place == nullptr; }
  // Reads the next line into line and code; false at the end of the file.
  bool Next();
  // The raw line as a number, a whole number, and as a text (line end dropped).
  double Number() const;
  int32_t Whole() const;
  std::string Text() const;
  bool Is(const char* c) const;
  // A DXF point in design units: plus the grid origin at the top level,
  // placed by the block's angle and offset in a block.
  DxfPt Point(double x, double y) const;
  // A block point in design units placed by the block's angle and offset.
  DxfPt Place(DxfPt p) const;
  void Log(const std::string& text) const {
    if (log) *log += text;
  }
};

// The whole line as a group code in the list.
bool DxfCodeIn(const char* code, std::initializer_list<const char*> codes);
