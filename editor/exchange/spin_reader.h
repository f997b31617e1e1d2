// Reading a router's routed result (".spw") back into the open design: the
// line rules of the file, the net check, the layer and via-name tables, the
// wire and via statements, the duplicate checks, the registration of what was
// read and the summary ("SpIn.sum") it leaves.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "platform/msgbox.h"

// The file's limits: a statement with its continuation lines, one word of a
// statement, one word of a wire or via statement, a layer or via name.
inline constexpr size_t kSpinStatementChars = 19999;
inline constexpr size_t kSpinWordChars = 999;
inline constexpr size_t kSpinFieldChars = 47;
inline constexpr size_t kSpinNameChars = 11;
// Lines of the file are read in chunks of these lengths (each one a line for
// the counter): the first line of a statement, its continuation lines.
inline constexpr size_t kSpinFirstLineChars = 999;
inline constexpr size_t kSpinNextLineChars = 99;
// The factor a run uses when the file gives no usable resolution: the
// export's own 1/10000 mm.
inline constexpr int32_t kSpinDefaultFactor = 10;
inline constexpr int16_t kSpinFallbackLevel = 64;

// The routed file's lines: a line feed ends a line and is not kept, a
// carriage return stays in it. Null at the end of the file.
class SpinLines {
 public:
  explicit SpinLines(std::string_view bytes) : bytes_(bytes) {}
  // The next line, or false at the end of the file.
  bool Next(std::string_view* line);
  // Line-counter steps a line of that length takes when read in chunks of
  // 'chunk' characters (at least 1).
  static int32_t Chunks(size_t length, size_t chunk);

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// A comment line's meaning: not a comment, a net heading (its name), a
// "Wiring…" comment, or another comment (which ends the data).
enum class SpinComment { kNone, kNet, kWiring, kOther };
// One parser for the net check and the reader: "#" first, then the first
// word decides; a net heading's name is its second word (blanks, tabs,
// carriage returns and line feeds separate words). An empty name comes back
// for a net heading without one.
SpinComment SpinParseComment(std::string_view line, std::string* netName);

struct SpinLayer {
  int16_t level;
  std::string name;
};
struct SpinViaName {
  std::string name;
  int32_t number;  // via row, or defined-via number in defined-via mode
  int32_t uses;
};
struct SpinSegment {
  int32_t x1, y1, x2, y2;
  int16_t level;
  int32_t lineNo;
  int32_t net;
};
struct SpinVia {
  int32_t x, y;
  int32_t viaNo;
  int32_t net;
};
struct SpinLineUse {
  int32_t lineNo;
  int32_t count;
};

// One run of the import: its settings, its tables, what it read and its
// summary text (CP932, "\n" line ends; the command writes it as CR LF).
struct SpinRun {
  // Settings taken at the start.
  int32_t mapping = 0;        // 0 by layer number, 1 by DB-conversion number
  int32_t readProtected = 0;  // 1: protected wires and vias are read
  bool definedVias = false;
  FmtXY origin{0, 0};
  // Reading state.
  int32_t factor = 0;  // 0 until the file's resolution (or the fallback) is taken
  bool factorNoted = false;
  int32_t net = 0;     // 0: no net heading yet
  int32_t lineCount = 0;
  int errorFlag = 0;
  int dupState = 0;  // 0 not asked, 1 answered Yes, -1 answered No
  std::vector<SpinLayer> layers;
  std::vector<SpinViaName> viaNames;
  int32_t lineRows = 0;
  std::vector<SpinSegment> segments;
  std::vector<SpinVia> vias;
  std::vector<SpinLineUse> lineUses;
  std::string summary;
  // The design's lines and vias for the duplicate checks, by place.
  struct Key {
    int64_t a, b;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return size_t(uint64_t(k.a) * 1000003u ^ uint64_t(k.b)); }
  };
  std::unordered_set<Key, KeyHash> oldLines, oldVias;
  bool dupListsBuilt = false;

  // The duplicate question and the error question (UTF-8 texts, MB_ style;
  // the pressed button). Message boxes by default.
  std::function<int(const std::string& text, const std::string& caption, unsigned style)> ask;
  // The line counter shown (" %d行目を読み込み中です"); nothing by default.
  std::function<void(int32_t line)> progress;
  // Status texts of the registration's steps (UTF-8); nothing by default.
  std::function<void(const char* text)> status;
};

// Starts a run: everything but the settings cleared, the factor too.
void SpinRunReset(SpinRun* run);

// 1 when every net heading of the text names a net of the design; 0 at the
// first that does not (or that names none), after the beep and message.
int SpIn_CheckNets(DDMContext* ctx, plat::Hwnd owner, std::string_view text);
// The layer and via-name tables and the line rows for the width lookup: 1,
// or 0 after the message of a missing or repeated DB-conversion number.
int SpIn_BuildTables(DDMContext* ctx, plat::Hwnd owner, SpinRun* run);
// The design's signal lines, figure lines, signal vias and figure vias by
// place, for the duplicate checks.
void SpIn_CollectDuplicates(DDMContext* ctx, SpinRun* run);
// Reads the text's statements into the run: 0 at the end of the data, 1
// stopped (No to a duplicate question). Problem lines go to the summary and
// set the error flag.
int SpIn_Read(DDMContext* ctx, plat::Hwnd owner, std::string_view text, SpinRun* run);
// After reading: the error question when the flag is set, then every segment
// and via registered in its net and reported to the member client; in
// defined-via mode the via numbers of signal vias and pins recomputed. 1 when
// registered, 0 when the question was not answered Yes or the duplicate
// question was answered No.
int SpIn_Register(DDMContext* ctx, plat::Hwnd owner, SpinRun* run);
// The result block appended to the summary.
void SpIn_WriteResult(SpinRun* run);

// 0 when an element of the design lies at the same place, 1 otherwise.
int SpIn_IsDuplicateLine(const SpinRun& run, const SpinSegment& s);
int SpIn_IsDuplicateVia(const SpinRun& run, int32_t x, int32_t y);
