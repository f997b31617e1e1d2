// The text-line table (TTL): its defaults and repairs, edit copy, accessors,
// the font's gap and width scale, and the re-measuring of every text after
// the table changed.
//
// NOTES ON THE DESIGN
//
// (1) A text record holds at most 66 characters (bytes 68..199); its stored
//     character count is bounded by that before the font reads them.
// (2) The re-measure walks the texts of the level pages. Part texts join it
//     when part pages exist in this tree (they are reached through the root's
//     part list and skipped when the part counts as gone).
#include "core/tables/text_line_table.h"

#include <algorithm>
#include <cstring>

#include "core/base/font/font.h"
#include "core/concurrent/data_lock_check.h"
#include "core/db/store/design_session.h"
#include "core/tables/display_mode.h"
#include "core/tables/line_family_internal.h"
#include "core/tables/via_record_walk_internal.h"

namespace {

// Gives tTL_TLtblInit_idx the char-pointer form that the kText descriptor takes; DefaultRows does
// the same for tTL_TLtbl_SetDef_idx.
void ClearRows(char* rows, int32_t first, int32_t last) {
  tTL_TLtblInit_idx(first, last, reinterpret_cast<TLtblRec*>(rows));
}
void DefaultRows(char* rows, int32_t first, int32_t last, int32_t apCount) {
  tTL_TLtbl_SetDef_idx(first, last, apCount, reinterpret_cast<TLtblRec*>(rows));
}

// Describes this table to the shared LF_ functions: page code, copy slot, row size and the offsets
// of the fields they touch. Width, height, width scale and gap are not in it, so code here passes
// or reads those offsets itself. A change to TLtblRec reaches the shared code through these
// offsetof values.
const LineFamily kText{kPageCodeTextLineTable,
                       kDdmTextLineTable,
                       LineFamilyCopyLayout(kDdmCopyTextLine, kPageCodeTextLineTable, sizeof(TLtblRec)),
                       sizeof(TLtblRec),
                       84,
                       offsetof(TLtblRec, colour),
                       offsetof(TLtblRec, textType),
                       offsetof(TLtblRec, textSw),
                       offsetof(TLtblRec, dispMode),
                       offsetof(TLtblRec, name),
                       ClearRows,
                       DefaultRows};

constexpr int kModeMap[3] = {3, 1, 2};

// Text records (texts 0x34020): the fields the re-measure reads and writes.
constexpr uint32_t kPageCodeTexts = 0x34020;
constexpr uint32_t kTextRecBytes = 200;
// Byte offsets in a text record. The corners start at 30 and the count at 62, which leaves 32
// bytes for the four corner points.
constexpr size_t kTextLineNoAt = 6, kTextFlagsAt = 10, kTextOriginAt = 14, kTextWidthAt = 22, kTextMeasureAt = 26,
                 kTextCornersAt = 30, kTextCountAt = 62, kTextCharsAt = 68;
constexpr int kTextMaxChars = (kTextRecBytes - kTextCharsAt) / 2;

// Measures one text with its text line's settings and stores width, measure value and corners back
// in the record. The measure at 26 is both input and result: the stored value goes into
// FNT_CalcStrWidth and size.y replaces it.
void Remeasure(DDMContext* ctx, char* rec) {
  uint16_t codes[kTextMaxChars];
  // A negative stored count becomes 0, which also keeps the size_t cast in the copy below from
  // turning it into a huge length.
  int count = std::clamp<int>(LF_Get<int16_t>(rec, kTextCountAt), 0, kTextMaxChars);
  std::memcpy(codes, rec + kTextCharsAt, size_t(count) * 2);
  FmtXY size = FNT_CalcStrWidth(ctx, LF_Get<int32_t>(rec, kTextLineNoAt), codes, LF_Get<int32_t>(rec, kTextMeasureAt),
                                count);
  LF_Put<int32_t>(rec, kTextWidthAt, size.x);
  LF_Put<int32_t>(rec, kTextMeasureAt, size.y);
  FmtXY corners[4];
  // The corners come from the size just measured, so this must follow FNT_CalcStrWidth; the
  // origin's second coordinate lies 4 bytes after the first.
  FNT_CalcArea(LF_Get<uint32_t>(rec, kTextFlagsAt), LF_Get<int32_t>(rec, kTextOriginAt),
               LF_Get<int32_t>(rec, kTextOriginAt + 4), size.x, size.y, &corners[0], &corners[1], &corners[2],
               &corners[3]);
  std::memcpy(rec + kTextCornersAt, corners, sizeof corners);
}

}  // namespace

void* DDM_Open_TextLineTable(DDMContext* ctx) { return LF_Open(ctx, kText); }

// Whether the table was there is noted before LF_ModuleInit, which may create it; afterwards a new
// table could not be told from a loaded one. The repair runs just for a table that already
// existed.
int TTL_ModuleInit(DDMContext* ctx, int) {
  bool existed = LF_Open(ctx, kText) != nullptr;
  if (!LF_ModuleInit(ctx, kText)) return 0;
  if (existed) TTL_DefaultUnsetRows(ctx);
  return 1;
}

// Repairs in place and treats the two fields separately: a row with scale 80000 and gap 0 keeps
// its 80000 and takes gap 5. Without a table nothing happens.
void TTL_DefaultUnsetRows(DDMContext* ctx) {
  void* t = LF_Open(ctx, kText);
  if (!t) return;
  // The use count is stored in the page, so it is bounded by the last row the page has; a negative
  // count leaves the loop without a pass.
  int32_t last = std::min(LF_Head(t)->useNum, LF_LastRow(kText, t));
  // Starts at row 0, so the row below the numbered ones gets the defaults as well.
  for (int32_t k = 0; k <= last; ++k) {
    char* row = LF_Rows(t) + size_t(k) * sizeof(TLtblRec);
    // A 0 left here would come out of TTL_GetWidthScale as a factor of 0.0.
    if (LF_Get<int32_t>(row, offsetof(TLtblRec, widthScale)) == 0)
      LF_Put<int32_t>(row, offsetof(TLtblRec, widthScale), kTtlDefaultWidthScale);
    // Zero means never set, so a gap of 0 does not survive this pass.
    if (LF_Get<int32_t>(row, offsetof(TLtblRec, fontGap)) == 0)
      LF_Put<int32_t>(row, offsetof(TLtblRec, fontGap), kTtlDefaultFontGap);
  }
}

void* TTL_Get_TtlClass() { return LF_OfSession(kText); }
void* TTL_Of(DDMContext* ctx) { return LF_Open(ctx, kText); }

// Clears rows first..last, both included. The rows pointer is the start of the whole array, not of
// row first, because k indexes it directly. An empty range gives 0 and changes nothing.
int tTL_TLtblInit_idx(int32_t first, int32_t last, TLtblRec* rows) {
  if (last < first) return 0;
  for (int32_t k = first; k <= last; ++k) {
    char* row = reinterpret_cast<char*>(rows + k);
    // This clear stops before codes, at offset 18; the colour, at offset 40, therefore needs its
    // own write below.
    std::memset(row, 0, offsetof(TLtblRec, codes));
    LF_Put<uint16_t>(row, offsetof(TLtblRec, colour), 0);
    LF_ClearTail(kText, row, sizeof(TLtblRec::name));
  }
  return 1;
}

// Writes the numeric defaults of rows first..last, with rows again pointing at row 0. Colour,
// type, switch word, display mode and name are not written, so they keep what the row held before.
// With apCount 10, row 3 gets aperture 3 and width 30000, and row 12 gets aperture 10 and width
// 120000.
int tTL_TLtbl_SetDef_idx(int32_t first, int32_t last, int32_t apCount, TLtblRec* rows) {
  if (last < first) return 0;
  for (int32_t k = first; k <= last; ++k) {
    char* row = reinterpret_cast<char*>(rows + k);
    LF_Put<int32_t>(row, offsetof(TLtblRec, number), k);
    // Rows past the aperture count share aperture number apCount, so no row names a higher one.
    LF_Put<int32_t>(row, offsetof(TLtblRec, aptNo), k < apCount ? k : apCount);
    LF_Put<int32_t>(row, offsetof(TLtblRec, width), k * 10000);
    LF_Put<int32_t>(row, offsetof(TLtblRec, height), 0);
    LF_Put<uint32_t>(row, offsetof(TLtblRec, codes), 0);
    LF_Put<int32_t>(row, offsetof(TLtblRec, charHeight), 1000000);
    LF_Put<int32_t>(row, offsetof(TLtblRec, widthScale), kTtlDefaultWidthScale);
    LF_Put<int32_t>(row, offsetof(TLtblRec, fontGap), kTtlDefaultFontGap);
    LF_Put<int32_t>(row, offsetof(TLtblRec, reserved34), 0);
  }
  return 1;
}

// Open, update and close all pass the same kText.copy layout, so they agree on the copy slot and
// the row format.
void* DDM_OpenTextLineTable(DDMContext* ctx) { return TBL_OpenEditCopy(ctx, kText.copy); }
int DDM_UpdateTextLineTable(DDMContext* ctx, void* copy) { return TBL_UpdateFromCopy(ctx, kText.copy, copy); }
int DDM_CloseTextLineTable(DDMContext* ctx, void* copy) { return TBL_CloseEditCopy(ctx, kText.copy, copy); }

int32_t TTL_Get_TLtbl_UseNum(void* t) { return LF_UseNum(t); }
int32_t TTL_Get_TLtbl_DispNum(void* t) { return LF_DispNum(t); }
int32_t TTL_GetActiveLTblNo(void* t) { return LF_Active(t); }
int tTL_SetActiveLTblNo(void* t, int32_t no) { return LF_SetActive(t, no); }
TLtblRec* TTL_Get_TLtblRec(void* t, int32_t k) { return reinterpret_cast<TLtblRec*>(LF_Row(kText, t, k)); }
int32_t TTL_Get_TLtblTxtTblNo(void* t, int32_t k) { return LF_Number(kText, t, k); }
int32_t TTL_Get_AptNo(void* t, int32_t k) { return LF_AptNo(kText, t, k); }
int32_t TTL_Get_TextLinWidth(DDMContext* ctx, void* t, int32_t k) {
  // The last argument chooses the aperture axis: false here for the width, true in the height
  // accessor for the Y size.
  return LF_Width(ctx, kText, t, k, offsetof(TLtblRec, width), false);
}
int32_t TTL_Get_TextLinWidth(void* t, int32_t k) { return TTL_Get_TextLinWidth(DDM_SessionContext(), t, k); }
int32_t TTL_Get_TLtblTxtHeight(DDMContext* ctx, void* t, int32_t k) {
  return LF_Width(ctx, kText, t, k, offsetof(TLtblRec, height), true);
}
int32_t TTL_Get_TLtblTxtHeight(void* t, int32_t k) { return TTL_Get_TLtblTxtHeight(DDM_SessionContext(), t, k); }
uint32_t TTL_Get_TLtblTxtType(void* t, int32_t k) {
  return LF_Get<uint32_t>(LF_Row(kText, t, k), offsetof(TLtblRec, textType));
}
// Isolates bit 5 of the type: 0x20 gives 1 and 0x1F gives 0.
uint32_t TTL_GetLevTypeHighUse(void* t, int32_t k) { return (TTL_Get_TLtblTxtType(t, k) >> 5) & 1; }
uint32_t TTL_Get_TLtblTxtSw(void* t, int32_t k) {
  return LF_Get<uint32_t>(LF_Row(kText, t, k), offsetof(TLtblRec, textSw));
}
const char* TTL_Get_TLtblName(void* t, int32_t k) { return LF_Name(kText, t, k); }
int32_t TTL_Get_TLtblDsts_color(DDMContext* ctx, void* t, int32_t k, int16_t level) {
  return LF_Colour(ctx, kText, t, k, level);
}
int32_t TTL_Get_TLtblDsts_color(void* t, int32_t k, int16_t level) {
  return TTL_Get_TLtblDsts_color(DDM_SessionContext(), t, k, level);
}
int TTL_GetTantenKeijyou(DDMContext* ctx, void* t, int32_t k) { return LF_SquareEnds(ctx, kText, t, k); }
int TTL_GetTantenKeijyou(void* t, int32_t k) { return TTL_GetTantenKeijyou(DDM_SessionContext(), t, k); }

// Takes a context instead of a page handle and looks among the rows in use, so a number past the
// use count gets the default even if the page has room for it.
int TTL_GetFontGap(DDMContext* ctx, int32_t k) {
  const char* row = LF_UsedRow(kText, DDM_Open_TextLineTable(ctx), k);
  return row ? LF_Get<int32_t>(row, offsetof(TLtblRec, fontGap)) : kTtlDefaultFontGap;
}

double TTL_GetWidthScale(DDMContext* ctx, int32_t k) {
  const char* row = LF_UsedRow(kText, DDM_Open_TextLineTable(ctx), k);
  // The double divisor keeps the fraction: a stored 85000 gives 0.85, where an integer division
  // would give 0.
  return row ? LF_Get<int32_t>(row, offsetof(TLtblRec, widthScale)) / 100000.0 : 1.0;
}

int TTL_GetDispMode(DDMContext* ctx, int32_t k) { return LF_DispMode(ctx, kText, k, kModeMap, WIN_GetTextDispMode); }

// Run this after the table has changed, since the stored text sizes do not follow it by
// themselves. A null context counts as nothing to do and still gives 1.
int TTL_TableUpdate(DDMContext* ctx) {
  if (!ctx) return 1;
  TBL_ForEachLevelRecord(ctx, kPageCodeTexts, kTextRecBytes, [&](DataPH* page, char* rec) {
    // A record for which DDM_DataLockCheck answers nonzero is passed over and keeps its earlier
    // measures.
    if (!DDM_DataLockCheck(ctx, page, rec)) Remeasure(ctx, rec);
  });
  return 1;
}
