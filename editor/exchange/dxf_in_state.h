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
  int addFailed = 0;     // a figure or text could not be added to the design
  int refusalShown = 0;  // the run has shown its box for a file not read in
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

// Why a file is not read in.
enum class DxfInRefusal {
  kNone,
  kNoEntities,   // no ENTITIES section
  kCut,          // the file ends inside its ENTITIES section
  kLineEnds,     // lines end in CR after the line feeds are taken off
  kNesting,      // blocks nested deeper than the readers go
  kInserts,      // more block references, or block lines, than a file may draw
  kRoom,         // what the file draws does not fit in the design's store
};

// The count a first pass over a file makes before anything is added: what
// the file would add, and the first reason it cannot be read in. Counting
// stops at that reason.
struct DxfInMeasure {
  int64_t figures = 0, texts = 0;
  int64_t inserts = 0;     // INSERT and DIMENSION blocks drawn, nested ones too
  int64_t blockLines = 0;  // lines read inside blocks
  int64_t room = 0;        // free bytes of the design's store
  DxfInRefusal refusal = DxfInRefusal::kNone;

  // The store bytes the figures and texts counted so far take.
  int64_t Bytes() const;
  // Counts one more figure or text; false once they no longer fit.
  bool Add(bool text);
  bool Stopped() const { return refusal != DxfInRefusal::kNone; }
  void Refuse(DxfInRefusal why) {
    if (refusal == DxfInRefusal::kNone) refusal = why;
  }
};
// Block references and block lines one file may draw.
inline constexpr int64_t kDxfInsertLimit = 100000;
inline constexpr int64_t kDxfBlockLineLimit = 20000000;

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
  DxfInMeasure* measure = nullptr;       // set: count, add nothing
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
