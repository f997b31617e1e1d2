// The bulletin board's rows, displays and board file.
//
// The board file comes from outside: every field is length-checked before it
// is stored, rows outside 1..1000 are never written, and the level field
// stops after the count and 1000 flags whatever the line holds.
#include "dialogs/tools/bbs_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

#include "core/db/pages/environ_table.h"
#include "core/db/store/page_store.h"
#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/sjis.h"

namespace zev {
namespace {

constexpr int kLevelWords = kBbsLevelFlags + 1;  // the count and the flags
// One byte less than kBbsTextBytes, so a stored text keeps its closing NUL.
constexpr size_t kMaxTextField = 63;
constexpr size_t kMaxApprovedField = 2;
constexpr size_t kMaxNumberField = 9;
constexpr size_t kMaxViaField = 257;
constexpr size_t kMaxBuffer = 2005;
// Must match the line ends BbsWriteFile puts before row 1: title, design line, two blank lines and
// column heads.
constexpr int kHeaderLines = 5;

bool BoardRow(int r) { return r >= 1 && r <= kBbsBoardRows; }

void ClearRow(BbsRow* row) { std::memset(static_cast<void*>(row), 0, sizeof *row); }

// A decimal as the C library's atoi reads one (blanks, a sign, digits up to
// the first other character), held to the 32-bit range.
int32_t Decimal(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // Field 0 reaches here without a length limit of its own, so the loop stops once v passes
    // 2^32; v then still fits int64_t and the clamp below gives the 32-bit limit. "99999999999"
    // ends as 2147483647.
    if (v > int64_t(1) << 32) break;
  }
  if (negative) v = -v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int16_t Word(std::string_view s) {
  return static_cast<int16_t>(std::clamp<int32_t>(Decimal(s), std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

ViaTableHead* ViaPage(DDMContext* ctx) {
  auto* h = static_cast<DataPH*>(DDM_Open_ViaTable(ctx));
  return h ? static_cast<ViaTableHead*>(DAM_GetPageData(h)) : nullptr;
}

// Level k's shown flag into the display word (bit 15 set hides it).
void SetShown(LevelRec* r, int16_t flag) {
  // Only exactly 1 shows the level; 0, 2 or a negative word from a board file hides it.
  if (flag == 1)
    r->dispSts = static_cast<uint16_t>(r->dispSts & ~kLevDispHidden);
  else
    r->dispSts = static_cast<uint16_t>(r->dispSts | kLevDispHidden);
}

void ApplyLevels(const BbsRow& row, DDMContext* ctx) {
  void* copy = DDM_OpenLevelTable(ctx);
  if (!copy) return;
  auto* head = static_cast<LevelCopyHead*>(copy);
  auto* rows = reinterpret_cast<LevelRec*>(static_cast<char*>(copy) + sizeof(LevelCopyHead));
  // A count from a board file may claim up to 32767 levels: only levels in
  // use, and at most the 1000 the row holds, are written.
  const int last = std::min<int>(row.LevelCount(), kBbsLevelFlags);
  for (int32_t i = 0; i < head->levelUseNum; ++i) {
    // The flag is chosen by the record's own level number, not by its place in the table. A zero
    // or negative count makes last less than 1, so no level is touched.
    const int k = rows[i].number;
    if (k >= 1 && k <= last) SetShown(&rows[i], row.LevelFlag(k));
  }
  DDM_UpdateLevelTable(ctx, copy);
  DDM_CloseLevelTable(ctx, copy);
}

// Writes the row's via flags into the via-layer table and rebuilds the list of displayed via
// levels from them. Both edit copies must be open before either is changed, so the two tables stay
// in step; if one cannot be opened, the other is only closed again.
void ApplyVias(const BbsRow& row, DDMContext* ctx) {
  void* layers = DDM_OpenViaLayerTable(ctx);
  void* slots = DDM_OpenDispViaLevelTable(ctx);
  if (layers && slots) {
    auto* slot = reinterpret_cast<ViaDispSlot*>(static_cast<int32_t*>(slots) + 1);
    for (int s = 0; s < kViaDispSlots; ++s) slot[s] = ViaDispSlot{0, 0};
    const int32_t n = std::min<int32_t>(static_cast<int32_t*>(layers)[0], kBbsViaFlags);
    auto* rows = reinterpret_cast<ViaLayerRec*>(static_cast<int32_t*>(layers) + 2);
    int filled = 0;
    for (int32_t i = 0; i < n; ++i) {
      ViaLayerRec& v = rows[i];
      if (v.number < 1 || v.number > kBbsViaFlags) continue;
      v.dispFlag = row.ViaFlag(v.number);
      // Shown layers take the slots in table order. Once kViaDispSlots are filled, further layers
      // still get their dispFlag but no slot, and unfilled slots stay zero.
      if (v.dispFlag != 0 && filled < kViaDispSlots)
        slot[filled++] = ViaDispSlot{v.level, static_cast<int16_t>(v.colour)};
    }
    DDM_UpdateViaLayerTable(ctx, layers);
    DDM_UpdateDispViaLevelTable(ctx, slots);
  }
  if (slots) DDM_CloseDispViaLevelTable(ctx, slots);
  if (layers) DDM_CloseViaLayerTable(ctx, layers);
}

void AppendDecimal(std::string* out, int64_t v, char end) {
  char b[24];
  std::snprintf(b, sizeof b, "%lld%c", static_cast<long long>(v), end);
  *out += b;
}

}  // namespace

// Stops after 63 bytes, so a text that fills its 64 bytes without a NUL does not run on into the
// next field.
std::string BbsText(const BbsRow& row, int f) {
  return std::string(row.texts[f], strnlen(row.texts[f], kBbsTextBytes - 1));
}

void BbsSetText(BbsRow* row, int f, std::string_view sjis) {
  char* out = row->texts[f];
  std::memset(out, 0, kBbsTextBytes);
  std::memcpy(out, sjis.data(), std::min(sjis.size(), kMaxTextField));
}

bool BbsRowInUse(const BbsRow& row) {
  for (int f = 0; f < 4; ++f)
    if (row.texts[f][0]) return true;
  return row.width != 0 || row.approved != 0;
}

int BbsHighestUsedRow(const void* block) {
  const BbsRow* rows = BbsRows(block);
  for (int r = kBbsBoardRows; r >= 1; --r)
    if (BbsRowInUse(rows[r]) || rows[r].height != 0) return r;
  return 0;
}

std::vector<std::string> BbsCellTexts(const void* block, int r) {
  const BbsRow& row = BbsRows(block)[r];
  std::vector<std::string> cells{std::to_string(r)};
  for (int f = 0; f < 4; ++f) cells.push_back(plat::FromSjis(BbsText(row, f)));
  cells.push_back(row.HasDisplay() ? ZevLoadString(kStrBbsShown) : "");
  cells.push_back(row.approved == 1 ? ZevLoadString(kStrBbsApproved) : "");
  return cells;
}

void BbsDeleteRow(void* block, int r) {
  if (!BoardRow(r)) return;
  BbsRow* rows = BbsRows(block);
  // The ranges overlap, hence memmove. For r = 998 two rows move, 999 to 998 and 1000 to 999; for
  // r = 1000 none do and the row is just cleared.
  std::memmove(static_cast<void*>(rows + r), rows + r + 1, sizeof(BbsRow) * size_t(kBbsBoardRows - r));
  ClearRow(&rows[kBbsBoardRows]);
}

bool BbsInsertLosesLastRow(const void* block, int r) {
  return BoardRow(r) && r < kBbsBoardRows && BbsRowInUse(BbsRows(block)[kBbsBoardRows]);
}

bool BbsInsertRowBelow(void* block, int r) {
  if (!BoardRow(r) || r == kBbsBoardRows) return false;
  BbsRow* rows = BbsRows(block);
  // For r = 998 one row moves, 999 to 1000, and 999 is cleared. For r = 999 none moves and row
  // 1000 itself is cleared.
  std::memmove(static_cast<void*>(rows + r + 2), rows + r + 1, sizeof(BbsRow) * size_t(kBbsBoardRows - r - 1));
  ClearRow(&rows[r + 1]);
  return true;
}

void BbsDeleteDisplay(void* block, int r) {
  if (!BoardRow(r)) return;
  BbsRow& row = BbsRows(block)[r];
  row.centreX = row.centreY = row.width = row.height = 0;
  // Clears words 0 to 1127: the count, the level flags and the via flags, which end at 999 + 128.
  // The five spare words, the texts and the approval stay.
  std::fill(std::begin(row.words), std::begin(row.words) + 999 + kBbsViaFlags + 1, int16_t(0));
}

int BbsToggleApproval(void* block, int r) {
  if (!BoardRow(r)) return 0;
  BbsRow& row = BbsRows(block)[r];
  row.approved = row.approved != 0 ? 0 : 1;
  return row.approved;
}

bool BbsRegisterDisplay(void* block, int r, DDMContext* ctx, int32_t centreX, int32_t centreY,
                        const ViewArea& view) {
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  if (!BoardRow(r) || !levels) return false;
  BbsRow& row = BbsRows(block)[r];
  row.centreX = centreX;
  row.centreY = centreY;
  // The subtractions are done in 64 bits, as corners near opposite ends of the range would
  // overflow 32. y1 is the top edge and the larger value, so the height comes out positive.
  row.width = Clamp32(int64_t(view.x2) - view.x1);
  row.height = Clamp32(int64_t(view.y1) - view.y2);
  const ViaTableHead* vias = ViaPage(ctx);
  for (int n = 1; n <= kBbsViaFlags; ++n) row.ViaFlag(n) = vias && vias->layers[n].dispFlag != 0 ? 1 : 0;
  // A design has at most 256 levels; the count is held below the word that
  // via-layer row 1 shares.
  const int count = std::clamp<int>(TLV_Get_Level_UseNum(levels), 0, kBbsLevelFlags - 1);
  // With at most 999 levels the flags end at word 999 and cannot overwrite via row 1's flag in
  // word 1000, stored just above. Words between the count and 999 keep their old values;
  // ApplyLevels does not read past the count.
  row.LevelCount() = static_cast<int16_t>(count);
  for (int k = 1; k <= count; ++k)
    row.LevelFlag(k) = (TLV_Get_DispSts(levels, static_cast<int16_t>(k)) & kLevDispHidden) ? 0 : 1;
  return true;
}

bool BbsApplyDisplay(const void* block, int r, DDMContext* ctx, ViewArea* area) {
  if (!BoardRow(r)) return false;
  const BbsRow& row = BbsRows(block)[r];
  if (!row.HasDisplay()) return false;
  // Without a context the tables are left alone, but the area is still given and the call
  // succeeds.
  if (ctx) {
    ApplyVias(row, ctx);
    ApplyLevels(row, ctx);
  }
  const int64_t cx = row.centreX, cy = row.centreY, w = row.width, h = row.height;
  // Splitting as w / 2 and w - w / 2 keeps odd sizes whole: a width of 101 about x 1000 gives 950
  // to 1051. y grows upwards, so the top is added and the bottom subtracted.
  area->x1 = Clamp32(cx - w / 2);
  area->x2 = Clamp32(cx + (w - w / 2));
  area->y1 = Clamp32(cy + h / 2);
  area->y2 = Clamp32(cy - (h - h / 2));
  return true;
}

// Field positions are a contract with BbsReadFile, which counts commas: 0 the row number, 1 to 4
// the texts, 5 the approval, 6 to 9 centre and size, 10 "@", 11 the via flags, 12 "%", then the
// level words closed by "$". Empty rows are written too, so a file holds 1000 rows.
std::string BbsWriteFile(const void* block, std::string_view designBaseSjis, const std::tm& now) {
  std::string out = plat::ToSjis("掲示板データ") + std::string(13, ',') + "\r\n";
  char line[128];
  std::snprintf(line, sizeof line, ".TPW  %d/%d/%d  %d:%d:%d,,,,,,,,,,,,,\r\n", now.tm_year + 1900, now.tm_mon + 1,
                now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
  out += std::string(designBaseSjis) + line;
  out += "\r\n\r\n";
  out += plat::ToSjis(",年月日,記入者,説明や指示,報告や補足,承認,コントロールデータ,,,,,,,") + "\r\n";
  const BbsRow* rows = BbsRows(block);
  for (int r = 1; r <= kBbsBoardRows; ++r) {
    const BbsRow& row = rows[r];
    AppendDecimal(&out, r, ',');
    for (int f = 0; f < 4; ++f) out += BbsText(row, f) + ",";
    AppendDecimal(&out, row.approved, ',');
    for (int32_t v : {row.centreX, row.centreY, row.width, row.height}) AppendDecimal(&out, v, ',');
    out += "@,";
    for (int n = 1; n <= kBbsViaFlags; ++n) AppendDecimal(&out, row.ViaFlag(n), ';');
    out += ",%,";
    for (int i = 0; i < kLevelWords; ++i) AppendDecimal(&out, row.words[i], ';');
    out += "$\r\n";
  }
  return out;
}

int BbsImportBase(const void* block, int mode) {
  if (mode != kBbsAppend) return 0;
  const int base = BbsHighestUsedRow(block);
  return base >= kBbsBoardRows ? -1 : base;
}

// Reads byte by byte, gathering a field in buf. A comma ends fields 0 to 12, "$" ends the level
// words, and a line feed starts the next line at field 0. CP932 trail bytes begin at 0x40, so
// these separators cannot be the second half of a character. A field is stored as soon as it ends,
// so a failure part way through a line keeps the fields before it.
BbsImportResult BbsReadFile(void* block, std::string_view bytes, int base) {
  BbsImportResult result;
  BbsRow* rows = BbsRows(block);
  std::string buf;
  buf.reserve(kMaxBuffer + 1);
  int field = 0, lineEnds = 0;
  int32_t number = 0;        // the row number of the current line
  int64_t target = base;     // the row it goes to (the previous line's until field 0 is read)
  bool passOver = false;     // rows past 1000: the rest of the file is passed over
  auto fail = [&] {
    result.error = true;
    result.errorRow = number;
    return result;
  };
  for (const char c : bytes) {
    if (c == '\n') {
      ++lineEnds;
      buf.clear();
      field = 0;
      continue;
    }
    if (lineEnds < kHeaderLines || passOver) continue;
    // A number that leads outside the board, such as 0 when overwriting, has its line's fields
    // counted but not stored or checked against their limits.
    const bool inBoard = target >= 1 && target <= kBbsBoardRows;
    if (c == ',') {
      if (field == 0) {
        if (target <= kBbsBoardRows) {
          number = Decimal(buf);
          // The sum is taken in 64 bits since number may be any int32_t. With base 12, the file's
          // row 3 goes to board row 15.
          target = int64_t(base) + number;
        }
      } else if (inBoard) {
        BbsRow& row = rows[target];
        if (field >= 1 && field <= 4) {
          if (buf.size() > kMaxTextField) return fail();
          BbsSetText(&row, field - 1, buf);
          result.changed = true;
        } else if (field == 5) {
          if (buf.size() > kMaxApprovedField) return fail();
          row.approved = Decimal(buf);
          result.changed = true;
        } else if (field >= 6 && field <= 9) {
          if (buf.size() > kMaxNumberField) return fail();
          // The row's numbers are packed at two-byte alignment: each is
          // stored by name, never through an int32_t pointer.
          const int32_t v = Decimal(buf);
          switch (field) {
            case 6: row.centreX = v; break;
            case 7: row.centreY = v; break;
            case 8: row.width = v; break;
            default: row.height = v; break;
          }
          result.changed = true;
        } else if (field == 11) {
          if (buf.size() > kMaxViaField) return fail();
          for (int n = 1; n <= kBbsViaFlags; ++n) {
            const size_t at = size_t(2) * size_t(n - 1);
            // Flags sit at even offsets: in "1;0;1;" n = 3 reads offset 4. Any character but "0"
            // sets the flag, and flags past the end of the field become 0.
            row.ViaFlag(n) = at < buf.size() && buf[at] != '0' ? 1 : 0;
          }
          result.changed = true;
        }
      }
      if (target > kBbsBoardRows) {
        // The number before the first row that did not fit: with base 12, row 989 would go to
        // 1001, so 988 is reported.
        result.overflowRow = number - 1;
        passOver = true;
        buf.clear();
        continue;
      }
      buf.clear();
      ++field;
      continue;
    }
    if (c == '$') {
      if (inBoard) {
        BbsRow& row = rows[target];
        int i = 0;
        size_t from = 0;
        // The last word, 1000, is also via row 1's flag, so this field replaces what field 11
        // stored there; BbsWriteFile writes the same word in both.
        while (i < kLevelWords && from < buf.size()) {
          size_t end = buf.find(';', from);
          if (end == std::string::npos) end = buf.size();
          row.words[i++] = Word(std::string_view(buf).substr(from, end - from));
          from = end + 1;
        }
        // Words the field does not reach are cleared.
        for (; i < kLevelWords; ++i) row.words[i] = 0;
        result.changed = true;
      }
      buf.clear();
      continue;
    }
    buf.push_back(c);
    if (buf.size() > kMaxBuffer) return fail();
  }
  return result;
}

namespace {

// BbsWindow wires ids 1 and 2 to accept and reject, and the kBbsGridId static only marks the place
// that its constructor fills with the grid.
constexpr DlgControl kBbsControls[] = {
    {DlgKind::PushButton, kBbsAddId, kStrBbsAdd, 66, 3, 75, 15},
    {DlgKind::DefPushButton, kBbsDeleteRowId, kStrBbsDeleteRow, 141, 3, 56, 15},
    {DlgKind::PushButton, kBbsCsvOutId, kStrBbsCsvOut, 231, 3, 30, 15},
    {DlgKind::PushButton, kBbsCsvInId, kStrBbsCsvIn, 261, 3, 30, 15},
    {DlgKind::PushButton, kBbsRegisterDisplayId, kStrBbsRegisterDisplay, 327, 3, 159, 15},
    {DlgKind::DefPushButton, kBbsDeleteDisplayId, kStrBbsDeleteDisplay, 486, 3, 56, 15},
    {DlgKind::Static, kBbsGridId, 0, 3, 21, 564, 96},
    {DlgKind::Static, kBbsNoteId, kStrBbsNote, 27, 127, 276, 9},
    {DlgKind::Static, kBbsDateLabelId, kStrBbsDateLabel, 321, 127, 39, 8},
    // 4 units wider than designed: the stand-in face needs them for "2026/12/16".
    {DlgKind::Edit, kBbsDateId, 0, 366, 123, 46, 12},
    {DlgKind::DefPushButton, 1, kStrBbsRegister, 435, 123, 50, 14},
    {DlgKind::PushButton, 2, kStrBbsCancel, 489, 123, 50, 14},
};

constexpr DlgControl kBbsSelectControls[] = {
    {DlgKind::Static, -1, kStrBbsSelectNote, 18, 15, 108, 9},
    {DlgKind::RadioButton, kBbsOverwriteRadioId, kStrBbsOverwrite, 33, 39, 48, 9},
    {DlgKind::RadioButton, kBbsAppendRadioId, kStrBbsAppend, 33, 54, 45, 15},
    {DlgKind::DefPushButton, 1, kStrBbsOk, 117, 42, 50, 14},
    {DlgKind::PushButton, 2, kStrBbsCancel, 117, 59, 50, 14},
};

}  // namespace

const DlgTemplate kBbsTemplate{kBbsDialogId, kDlgFontPGothic, 9, 570, 151, kStrBbsCaption,
                               kBbsControls, static_cast<int>(std::size(kBbsControls))};

const DlgTemplate kBbsSelectTemplate{kBbsSelectDialogId, kDlgFontPGothic, 9, 187, 93, kStrBbsSelectCaption,
                                     kBbsSelectControls, static_cast<int>(std::size(kBbsSelectControls))};

}  // namespace zev
