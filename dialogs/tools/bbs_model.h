// The bulletin board without its window: the caller's block of 1001 rows
// (row 0 unused), the row operations, registering and applying a row's
// display, and the board file written and read as pure functions over bytes.
//
// The block belongs to the caller; the board edits it in place while open.
// Texts are kept as the block holds them (CP932, NUL-terminated in 64 bytes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/view/view_state.h"
#include "core/db/store/design_context.h"
#include "dialogs/dialog_template.h"

namespace zev {

inline constexpr int kBbsBoardRows = 1000;  // rows 1..1000 hold notes
inline constexpr int kBbsTextBytes = 64;
inline constexpr int kBbsLevelFlags = 1000;
inline constexpr int kBbsViaFlags = 128;
inline constexpr int kBbsDialogId = 367;

#pragma pack(push, 2)
// One row: the four texts, the display area, the approval, then a run of
// 16-bit words from word 138 of the row: the level count, the flags of
// levels 1..1000 and, overlapping the last of them, the flags of via-layer
// rows 1..128, then five spare words.
struct BbsRow {
  char texts[4][kBbsTextBytes];  // date, writer, explanation, report
  int32_t centreX, centreY, width, height;
  int32_t approved;
  int16_t words[1133];

  int16_t& LevelCount() { return words[0]; }
  int16_t LevelCount() const { return words[0]; }
  // Level k, 1..1000.
  int16_t& LevelFlag(int k) { return words[k]; }
  int16_t LevelFlag(int k) const { return words[k]; }
  // Via-layer row n, 1..128 (n = 1 shares its word with level 1000).
  int16_t& ViaFlag(int n) { return words[999 + n]; }
  int16_t ViaFlag(int n) const { return words[999 + n]; }
  bool HasDisplay() const { return width != 0 && height != 0; }
};
#pragma pack(pop)

static_assert(sizeof(BbsRow) == 1271 * 2);
static_assert(offsetof(BbsRow, centreX) == 128 * 2);
static_assert(offsetof(BbsRow, approved) == 136 * 2);
static_assert(offsetof(BbsRow, words) == 138 * 2);

// The block seen as its rows.
inline BbsRow* BbsRows(void* block) { return static_cast<BbsRow*>(block); }
inline const BbsRow* BbsRows(const void* block) { return static_cast<const BbsRow*>(block); }

// Text field f (0-3) of a row, as a string (at most 63 bytes).
std::string BbsText(const BbsRow& row, int f);
void BbsSetText(BbsRow* row, int f, std::string_view sjis);
// A row holds something: a text, a width or an approval (what inserting
// would lose).
bool BbsRowInUse(const BbsRow& row);
// The highest row holding a text, a width, a height or an approval; 0 for
// an empty board (the base of an adding import).
int BbsHighestUsedRow(const void* block);

// The seven cells of row r as the grid shows them (UTF-8): number, the four
// texts, "有" with a display, "済" when approved is 1.
std::vector<std::string> BbsCellTexts(const void* block, int r);

// ---- Row operations (r in 1..1000; others do nothing) ---------------------

// Rows below r move up one; row 1000 becomes empty.
void BbsDeleteRow(void* block, int r);
// True when inserting below r would lose row 1000's note (ask first).
bool BbsInsertLosesLastRow(const void* block, int r);
// Rows r+1..999 move down one (row 1000 is lost) and row r+1 becomes empty;
// nothing for r 0 or 1000. False when nothing was done.
bool BbsInsertRowBelow(void* block, int r);
// Clears the display area, the via-layer and level flags of row r.
void BbsDeleteDisplay(void* block, int r);
// Turns the approval over: non-zero becomes 0, else 1. The new value.
int BbsToggleApproval(void* block, int r);

// ---- Displays -----------------------------------------------------------------

// Registers the design's current display on row r: the centre given, the
// width and height of the view's area, the via layers shown and the levels
// in use with their shown flags. False for r outside 1..1000 or without a
// level table.
bool BbsRegisterDisplay(void* block, int r, DDMContext* ctx, int32_t centreX, int32_t centreY, const ViewArea& view);
// Applies row r's display to the design's level and via tables through
// their edit copies (levels beyond those in use and beyond 1000 are left as
// they are), and gives the area to show {left, top, right, bottom}. False,
// with nothing changed, when the row has no display.
bool BbsApplyDisplay(const void* block, int r, DDMContext* ctx, ViewArea* area);

// ---- The board file ---------------------------------------------------------

// The file's bytes (CP932, CR LF): five header lines with the design's base
// name and the time, then rows 1..1000.
std::string BbsWriteFile(const void* block, std::string_view designBaseSjis, const std::tm& now);

// An import's mode: kBbsOverwrite reads rows to their numbers, kBbsAppend
// below the highest used row.
enum BbsImportMode : int { kBbsOverwrite = 1, kBbsAppend = 2 };

struct BbsImportResult {
  bool error = false;     // a field or line too long: reading stopped
  int errorRow = 0;       // the row number of the line in error
  int overflowRow = -1;   // >= 0: rows past 1000 were dropped from this row number (the message's number)
  bool changed = false;   // some row of the block was written
};

// The base row of an import in mode: 0 for overwriting, the highest used row
// for adding; -1 when adding to a board whose row 1000 is in use.
int BbsImportBase(const void* block, int mode);
// Reads the file's bytes into the block from base on. Rows read before an
// error stay changed. No write outside rows 1..1000 or a row's fields.
BbsImportResult BbsReadFile(void* block, std::string_view bytes, int base);

// ---- Templates ------------------------------------------------------------------

inline constexpr int kBbsAddId = 1836, kBbsDeleteRowId = 3, kBbsCsvOutId = 1842, kBbsCsvInId = 1843;
inline constexpr int kBbsRegisterDisplayId = 1835, kBbsDeleteDisplayId = 4, kBbsGridId = 1844;
inline constexpr int kBbsNoteId = 1682, kBbsDateLabelId = 1681, kBbsDateId = 1839;
extern const DlgTemplate kBbsTemplate;

inline constexpr int kBbsSelectDialogId = 366;
inline constexpr int kBbsOverwriteRadioId = 1843, kBbsAppendRadioId = 1844;
extern const DlgTemplate kBbsSelectTemplate;

}  // namespace zev
