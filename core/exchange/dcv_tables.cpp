// The exchange interface's conditions, put context, origin and grid queries,
// table rows, limits and the font loading for outside tools.
#include <algorithm>
#include <cstring>

#include "core/base/font/font.h"
#include "core/base/grid/grid.h"
#include "core/base/heap/heap.h"
#include "core/db/store/design_session.h"
#include "core/db/store/table_page_list.h"
#include "core/exchange/dcv_internal.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/rule_table.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"

namespace {

// ---- Conditions and put context ----

void FreePutBuffers(DcvPutCtx* put) {
  for (void** b : {&put->planeBuf, &put->lineBuf, &put->viaBuf, &put->textBuf}) DcvFreeBuffer(b);
}

// ---- Table rows ----

// How one record field is taken from a table row.
enum class Take : uint8_t { I32, U16, S16, Raw16, Text };
// One step in moving a packed row into a record; rec and row are byte offsets. U16 and S16 widen
// to 4 bytes, Raw16 keeps its two bytes, and Text copies the given number of bytes and forces a
// terminator into the last one.
struct FieldMap {
  uint16_t rec;
  uint16_t row;
  Take take;
  uint16_t bytes = 0;  // Text
};

// The row is packed, so its 2-byte first field puts the next one at row offset 2, while the record
// has it at 4. The two offsets drift apart by two more with each widened field, down to 34 against
// 44 for the text.
constexpr FieldMap kLevel[] = {
    {0, 0, Take::S16}, {4, 2, Take::I32}, {8, 6, Take::I32}, {12, 10, Take::S16}, {16, 12, Take::I32},
    {20, 16, Take::U16}, {24, 18, Take::U16}, {28, 20, Take::I32}, {32, 24, Take::I32}, {36, 28, Take::I32},
    {40, 32, Take::S16}, {44, 34, Take::Text, 32}};
// Fields 72, 76 and 80 take the row words at 68, 72 and 76, so every word of
// the 80-byte row reaches the record; field 36 ends as a copy of row + 64.
constexpr FieldMap kAperture[] = {
    {0, 0, Take::I32}, {4, 4, Take::I32}, {8, 8, Take::I32}, {12, 12, Take::S16}, {16, 14, Take::U16},
    {20, 16, Take::I32}, {24, 20, Take::I32}, {28, 24, Take::I32}, {32, 28, Take::I32}, {36, 32, Take::I32},
    {40, 36, Take::I32}, {44, 40, Take::I32}, {48, 44, Take::Text, 16}, {64, 60, Take::I32}, {68, 64, Take::I32},
    {72, 68, Take::I32}, {76, 72, Take::I32}, {80, 76, Take::I32}, {36, 64, Take::I32}};
constexpr FieldMap kHole[] = {
    {0, 0, Take::I32}, {4, 4, Take::I32}, {8, 8, Take::I32}, {12, 12, Take::U16}, {16, 14, Take::S16},
    {20, 16, Take::S16}, {24, 18, Take::I32}, {28, 22, Take::U16}, {32, 24, Take::I32}, {36, 28, Take::I32},
    {40, 32, Take::Text, 16}};
// Built at compile time because two runs of 32 and 68 words follow one pattern. The array size
// must match the entries written, 3 + 32 + 68 + 1 = 104, and the text follows the second run at
// row offset 138 + 4 * 68 = 410.
constexpr auto kDefVia = [] {
  struct A { FieldMap f[4 + 32 + 68]; } a{};
  size_t k = 0;
  a.f[k++] = {0, 0, Take::I32};
  a.f[k++] = {4, 4, Take::I32};
  a.f[k++] = {8, 8, Take::U16};
  for (int i = 0; i < 32; ++i) a.f[k++] = {uint16_t(12 + 4 * i), uint16_t(10 + 4 * i), Take::I32};
  for (int i = 0; i < 68; ++i) a.f[k++] = {uint16_t(140 + 4 * i), uint16_t(138 + 4 * i), Take::I32};
  a.f[k++] = {412, 410, Take::Text, 16};
  return a;
}();
// The entries written are 7 + 129 + 2 = 138. Two widened fields put the record 4 bytes ahead of
// the row before the run of 129 words begins, so its last word goes from row offset 536 to record
// offset 540.
constexpr auto kVia = [] {
  struct A { FieldMap f[9 + 129]; } a{};
  size_t k = 0;
  a.f[k++] = {0, 0, Take::I32};
  a.f[k++] = {4, 4, Take::I32};
  a.f[k++] = {8, 8, Take::I32};
  a.f[k++] = {12, 12, Take::U16};
  a.f[k++] = {16, 14, Take::I32};
  a.f[k++] = {20, 18, Take::I32};
  a.f[k++] = {24, 22, Take::U16};
  for (int i = 0; i < 129; ++i) a.f[k++] = {uint16_t(28 + 4 * i), uint16_t(24 + 4 * i), Take::I32};
  a.f[k++] = {544, 540, Take::I32};
  a.f[k++] = {548, 544, Take::I32};
  return a;
}();
// The two Raw16 fields share the record's 4-byte slot at 68 and come from row offsets 62 and 64.
// The last field is read at 68, so row bytes 66 and 67 are not copied.
constexpr FieldMap kLine[] = {
    {0, 0, Take::I32}, {4, 4, Take::I32}, {8, 8, Take::U16}, {12, 10, Take::I32}, {16, 14, Take::I32},
    {20, 18, Take::I32}, {24, 22, Take::I32}, {28, 26, Take::I32}, {32, 30, Take::I32}, {36, 34, Take::U16},
    {40, 36, Take::I32}, {44, 40, Take::I32}, {48, 44, Take::U16}, {52, 46, Take::Text, 16}, {68, 62, Take::Raw16},
    {70, 64, Take::Raw16}, {72, 68, Take::I32}};
constexpr FieldMap kPlaneLine[] = {
    {0, 0, Take::I32}, {4, 4, Take::I32}, {8, 8, Take::U16}, {12, 10, Take::I32}, {16, 14, Take::I32},
    {20, 18, Take::U16}, {24, 20, Take::I32}, {28, 24, Take::I32}, {32, 28, Take::U16}, {36, 30, Take::Text, 16},
    {52, 46, Take::Raw16}, {54, 48, Take::Raw16}, {56, 52, Take::I32}, {60, 56, Take::I32}, {64, 60, Take::I32},
    {68, 64, Take::I32}, {72, 68, Take::I32}};
constexpr FieldMap kTextLine[] = {
    {0, 0, Take::I32}, {4, 4, Take::I32}, {8, 8, Take::U16}, {12, 10, Take::I32}, {16, 14, Take::I32},
    {20, 18, Take::I32}, {24, 22, Take::I32}, {28, 26, Take::I32}, {32, 30, Take::I32}, {36, 34, Take::I32},
    {40, 38, Take::U16}, {44, 40, Take::U16}, {48, 42, Take::I32}, {52, 46, Take::I32}, {56, 50, Take::U16},
    {60, 52, Take::Text, 16}};
constexpr FieldMap kViaLayer[] = {
    {0, 0, Take::I32}, {4, 4, Take::I32}, {8, 8, Take::S16}, {12, 10, Take::S16}, {16, 12, Take::I32},
    {20, 16, Take::Text, 32}, {52, 48, Take::I32}, {56, 52, Take::I32}, {60, 56, Take::I32}};

// Applies the entries in order, so the later one wins when two write the same record field. The
// values go through memcpy because a packed row can place a 4-byte field at an offset such as 2 or
// 10.
void CopyRow(const FieldMap* fields, size_t n, const char* row, char* rec) {
  for (size_t i = 0; i < n; ++i) {
    const FieldMap& f = fields[i];
    int32_t v = 0;
    switch (f.take) {
      case Take::I32: std::memcpy(&v, row + f.row, 4); break;
      case Take::U16: { uint16_t u; std::memcpy(&u, row + f.row, 2); v = u; break; }
      case Take::S16: { int16_t s; std::memcpy(&s, row + f.row, 2); v = s; break; }
      // The continue skips the 4-byte store at the end of the loop, which would overwrite the
      // neighbouring 2-byte field.
      case Take::Raw16: std::memcpy(rec + f.rec, row + f.row, 2); continue;
      case Take::Text:
        std::memcpy(rec + f.rec, row + f.row, f.bytes);
        // A 16-byte text therefore yields at most 15 characters.
        rec[f.rec + f.bytes - 1] = '\0';
        continue;
    }
    std::memcpy(rec + f.rec, &v, 4);
  }
}

// An open edit copy: its rows and how many of them are in use.
struct CopyRows {
  const char* rows = nullptr;
  int32_t count = 0;
  uint32_t rowBytes = 0;
  const FieldMap* fields = nullptr;
  size_t fieldCount = 0;
};

// Rows in use of a copy: the leading rows with a number (rows are packed and
// sorted), never more than the head's count or the block holds.
CopyRows Rows(const void* copy, uint32_t headBytes, uint32_t rowBytes, uint32_t numberBytes, int64_t headCount) {
  CopyRows r;
  if (!copy) return r;
  r.rows = static_cast<const char*>(copy) + headBytes;
  r.rowBytes = rowBytes;
  const int64_t held = (int64_t(MemSize(copy)) - headBytes) / rowBytes;
  // The limit is one above the head's count, so a count of 5 lets rows 0 to 5 be looked at if the
  // block holds them. The scan ends sooner at the first row whose number is 0. A negative count is
  // treated as 0.
  const int64_t limit = std::min<int64_t>(std::max<int64_t>(headCount, 0) + 1, held);
  while (r.count < limit && TBL_RowNumber(r.rows + size_t(r.count) * rowBytes, numberBytes) != 0) ++r.count;
  return r;
}

template <size_t N>
CopyRows With(CopyRows r, const FieldMap (&f)[N]) {
  r.fields = f;
  r.fieldCount = N;
  return r;
}

// The edit copies opened below are read as starting with an int32_t count; a copy that did not
// open counts as 0.
int32_t HeadCount(const void* copy) { return copy ? *static_cast<const int32_t*>(copy) : 0; }

// Picks the opener, head size, row size, width of the row number and field map for a table code.
// These have to agree with one another: a wrong row size would misplace the rows after the first.
CopyRows OpenRows(DDMContext* ctx, int32_t code) {
  switch (uint32_t(code)) {
    case kPageCodeLevelTable: {
      // Level rows carry a 2-byte number; the other tables handled here use 4 bytes.
      void* c = DDM_OpenLevelTable(ctx);
      return With(Rows(c, kLevelCopyHeadBytes, kLevelRowBytes, 2, HeadCount(c)), kLevel);
    }
    case kPageCodeAPSizeTable: {
      void* c = DDM_OpenAPSizeTable(ctx);
      return With(Rows(c, kTszCopyHeadBytes, kTszRowBytes, 4, HeadCount(c)), kAperture);
    }
    case kPageCodeHoleTable: {
      void* c = DDM_OpenHoleTable(ctx);
      return With(Rows(c, kHoleCopyHeadBytes, kHoleRowBytes, 4, HeadCount(c)), kHole);
    }
    case kPageCodeDefViaTable: {
      void* c = DDM_OpenDefViaTable(ctx);
      return With(Rows(c, kDefViaCopyHeadBytes, kDefViaRowBytes, 4, HeadCount(c)), kDefVia.f);
    }
    case kPageCodeViaTable: {
      void* c = DDM_OpenViaTable(ctx);
      return With(Rows(c, 12, sizeof(QNViaTblRec), 4, HeadCount(c)), kVia.f);
    }
    case kPageCodeLineTable: {
      void* c = DDM_OpenLineLineTable(ctx);
      return With(Rows(c, 12, 72, 4, HeadCount(c)), kLine);
    }
    case kPageCodePlaneLineTable: {
      void* c = DDM_OpenPlaneLineTable(ctx);
      return With(Rows(c, 12, 72, 4, HeadCount(c)), kPlaneLine);
    }
    case kPageCodeTextLineTable: {
      void* c = DDM_OpenTextLineTable(ctx);
      return With(Rows(c, 12, 68, 4, HeadCount(c)), kTextLine);
    }
    case uint32_t(DCV_TBL_VIALAYER): {
      void* c = DDM_OpenViaLayerTable(ctx);
      return With(Rows(c, 8, 60, 4, HeadCount(c)), kViaLayer);
    }
    // An unknown code gives null rows and a count of 0, so DDM_DCV_GetTableSize and
    // DDM_DCV_GetTable both answer 0 for it.
    default: return {};
  }
}

// ---- Rules ----

// Rules of one rule page: rows 0..useNum (row i at data offset 12 + 1578 i),
// bounded by the rows the page holds.
struct RulePage {
  const char* rows = nullptr;
  int32_t count = -1;  // the last index, -1 without rows
  int32_t useNum = 0;
};

RulePage RulesOf(DDMContext* ctx, DAMPageNo no) {
  RulePage r;
  DataPH* h = dAM_GetPage(ctx->dam, no);
  // Anything but a rule page with room for its head leaves count at -1, for which no index passes
  // the range test.
  if (!h || h->dataCode != kPageCodeRuleTable || h->pageSize < kDataPHBytes + sizeof(TblCountedHead)) return r;
  const auto* data = static_cast<const char*>(DAM_GetPageData(h));
  const int64_t held = (int64_t(h->pageSize) - kDataPHBytes - int64_t(sizeof(TblCountedHead))) / kRuleRowBytes;
  r.rows = data + sizeof(TblCountedHead);
  r.useNum = std::max(reinterpret_cast<const TblCountedHead*>(data)->useNum, 0);
  // With useNum 5 and room for 4 rows the last index is 3; with no room for a row it is -1.
  r.count = int32_t(std::min<int64_t>(r.useNum, held - 1));
  return r;
}

template <typename Fn>
void ForEachRulePage(DDMContext* ctx, Fn fn) {
  // Hands the rule pages to fn in list order and passes over pages of another kind. fn ends the
  // walk by returning false.
  TablePageList* list = DDM_Open_TablePageList(ctx);
  if (!list) return;
  for (int32_t i = 0, n = DDM_TablePageList_Count(list); i < n; ++i) {
    DataPH* p = dAM_GetPage(ctx->dam, TablePageListEntries(list)[i]);
    if (p && p->dataCode == kPageCodeRuleTable && !fn(RulesOf(ctx, TablePageListEntries(list)[i]))) return;
  }
}

void FillRule(const char* row, DcvRule* out) {
  // The row is copied out before its fields are read: rows lie 1578 bytes apart, so row 1 starts
  // at data offset 1590, which is not a multiple of 4.
  RuleRec r;
  std::memcpy(&r, row, sizeof r);
  // Clearing first supplies the terminator of the name and the zeros behind the last code taken.
  std::memset(out, 0, sizeof *out);
  std::memcpy(out->name, r.name, strnlen(r.name, 15));
  out->number = r.number;
  out->perLevel = r.kind != 0 ? 1 : 0;
  int n = 0;
  for (const RuleEntry& e : r.entries) {
    // Entries with code 0 or a nonzero second are left out and the rest move up, so codes and
    // values stay paired by index. Codes 7, 0, 9 with second at 0 come out as 7, 9.
    if (e.code == 0 || e.second != 0) continue;
    out->codes[n] = e.code;
    out->values[n] = e.value;
    ++n;
  }
}

// Rule 'index' of the first rule page into 'out'; that page's count, and
// whether the index named a row of it.
int32_t FirstPageRule(DDMContext* ctx, int32_t index, DcvRule* out, bool* copied) {
  int32_t result = 0;
  *copied = false;
  ForEachRulePage(ctx, [&](const RulePage& p) {
    if (p.rows && index >= 0 && index <= p.count) {
      FillRule(p.rows + size_t(index) * kRuleRowBytes, out);
      // This is the page's own count, which may be 0 even though row 0 was copied. The copied flag
      // tells that case from a failed one.
      result = p.useNum;
      *copied = true;
    }
    return false;  // the first rule page only
  });
  return result;
}

// The open design's grid object when the index names one of its n grids;
// else the record is cleared and null returned (no design open, or an index
// that would read past the object).
const GrdObject* GridOf(int32_t index, int n, void* out, size_t bytes) {
  const GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  if (grid && index >= 0 && index < n) return grid;
  std::memset(out, 0, bytes);
  return nullptr;
}

}  // namespace

DcvCondition* DDM_DCV_CreateCondition(dcv_i32) {
  return static_cast<DcvCondition*>(MemAlloc(nullptr, sizeof(DcvCondition), nullptr));
}

// Sets the filters and puts the cursors and the shape, part and plane back to 0, so that a
// condition used before starts from the beginning. The same pointer is returned.
DcvCondition* DDM_DCV_SetCondition(DcvCondition* cond, dcv_i32 pageCode, dcv_i32 level, dcv_i32 number) {
  cond->pageCode = uint32_t(pageCode);
  cond->levelFilter = int16_t(level);
  cond->numberFilter = number;
  cond->pageCursor = cond->dataPageCursor = cond->recordCursor = 0;
  cond->shape = cond->part = cond->plane = 0;
  return cond;
}

dcv_i32 DDM_DCV_DeleteCondition(DcvCondition* cond) { return cond ? MemFree(nullptr, cond, nullptr) : 0; }

// The caller owns the context and gives it back through DDM_DCV_PutEnd.
DcvPutCtx* DDM_DCV_PutStart(dcv_i32) {
  return static_cast<DcvPutCtx*>(MemAlloc(nullptr, sizeof(DcvPutCtx), nullptr));
}

dcv_i32 DDM_DCV_PutEnd(DcvPutCtx* put) {
  if (!put) return 0;
  // The buffers go before the context, because their pointers are kept in it. Records collected
  // but not yet stored are dropped.
  FreePutBuffers(put);
  return MemFree(nullptr, put, nullptr);
}

dcv_i64 DDM_DCV_GetGenten(dcv_i32) {
  const FmtXY o = GRD_GetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0);
  // y takes the upper 32 bits and x the lower. The cast of x to uint32_t keeps a negative x from
  // filling the upper half with ones: x = -1 and y = 2 give 0x00000002FFFFFFFF.
  return dcv_i64((uint64_t(uint32_t(o.y)) << 32) | uint32_t(o.x));
}

dcv_i32 DDM_DCV_GetTableGridDGT(dcv_i32 index, DcvDispGrid* out) {
  const GrdObject* grid = GridOf(index, kGrdDspGrids, out, sizeof *out);
  if (!grid) return 0;
  const GrdDspGrid g = grid->dsp[index];
  out->pitchX = g.pitchX;
  out->pitchY = g.pitchY;
  out->kind = g.style;
  std::memcpy(out->name, g.name, 15);
  out->name[15] = '\0';
  for (int i = 0; i < kGrdSubPoints; ++i) {
    out->sub[i][0] = g.sub[i].x;
    out->sub[i][1] = g.sub[i].y;
  }
  return 1;
}

dcv_i32 DDM_DCV_GetTableGridIGT(dcv_i32 index, DcvInpGrid* out) {
  const GrdObject* grid = GridOf(index, kGrdInpGrids, out, sizeof *out);
  if (!grid) return 0;
  const GrdInpGrid g = grid->inp[index];
  *out = {g.number, g.pitchX, g.pitchY, g.reserved, g.dspGrid};
  return 1;
}

dcv_i32 DDM_DCV_GetTableGridIGG(dcv_i32 index, DcvGridGroup* out) {
  const GrdObject* grid = GridOf(index, kGrdGroups, out, sizeof *out);
  if (!grid) return 0;
  const GrdGroup g = grid->groups[index];
  *out = {g.letter, g.originX, g.originY, g.reserved, g.absGroup, g.activeSlot, {}};
  for (int i = 0; i < kGrdSlots; ++i) out->grids[i] = g.slots[i];
  return 1;
}

// Answers the number of rows, or -1 for DCV_TBL_DEFVIA when DDM_GetDefViaUse reports no use. The
// system table counts as one row when it opens, and DCV_TBL_DEFVIALEVEL has a fixed 16.
dcv_i32 DDM_DCV_GetTableSize(DDMContext* ctx, dcv_i32 code) {
  switch (code) {
    case DCV_TBL_DEFVIA:
      if (!DDM_GetDefViaUse(ctx)) return -1;
      break;
    case DCV_TBL_RULE: return DDM_DCV_GetTableTRL(ctx, 0, nullptr);
    case DCV_TBL_SYSTEM: return DDM_Open_SystemTable(ctx) ? 1 : 0;
    case DCV_TBL_DEFVIALEVEL: return 16;
    default: break;
  }
  return OpenRows(ctx, code).count;
}

// Answers 1 when a row was copied, 0 when the table or index is not there, and -1 for
// DCV_TBL_DEFVIA when it is not in use. The caller's record must be large enough for the chosen
// table, as its size is not passed.
dcv_i32 DDM_DCV_GetTable(DDMContext* ctx, dcv_i32 code, dcv_i32 index, void* record) {
  auto* rec = static_cast<char*>(record);
  switch (code) {
    case DCV_TBL_DEFVIA:
      if (!DDM_GetDefViaUse(ctx)) return -1;
      break;
    case DCV_TBL_RULE: {
      bool copied = false;
      FirstPageRule(ctx, index, static_cast<DcvRule*>(record), &copied);
      return copied ? 1 : 0;
    }
    case DCV_TBL_SYSTEM: {
      const void* sys = DDM_Open_SystemTable(ctx);
      if (!sys) return 0;
      std::memcpy(rec, sys, 388);
      return 1;
    }
    case DCV_TBL_DEFVIALEVEL: {
      const auto* names = static_cast<const DefViaLevelNames*>(DDM_OpenDefViaLevelTable(ctx));
      if (!names || index < 0 || index >= 16) return 0;
      // Levels are numbered from 1, so index 0 is written as level 1, with its 16-byte name behind
      // it at offset 4.
      const int32_t level = index + 1;
      std::memcpy(rec, &level, 4);
      std::memcpy(rec + 4, names->entries[index].name, 16);
      return 1;
    }
    default: break;
  }
  const CopyRows rows = OpenRows(ctx, code);
  if (!rows.rows || index < 0 || index >= rows.count) return 0;
  CopyRow(rows.fields, rows.fieldCount, rows.rows + size_t(index) * rows.rowBytes, rec);
  return 1;
}

dcv_i32 DDM_DCV_GetTableTRL(DDMContext* ctx, dcv_i32 index, DcvRule* out) {
  // Without a record only the count is wanted: useNum is summed over the rule pages in 64 bits and
  // capped at INT32_MAX.
  if (!out) {
    int64_t total = 0;
    ForEachRulePage(ctx, [&](const RulePage& p) {
      total += p.useNum;
      return true;
    });
    return dcv_i32(std::min<int64_t>(total, INT32_MAX));
  }
  bool copied = false;
  // With a record the answer is the count of the page the rule came from, not 1 as in
  // DDM_DCV_GetTable.
  const int32_t count = FirstPageRule(ctx, index, out, &copied);
  return copied ? count : 0;
}

dcv_i32 DDM_DCV_GetTableMax(DDMContext* ctx, dcv_i32 code) { return SYS_GetTblMax(ctx, uint32_t(code)); }
dcv_i32 DDM_DCV_GetDataMax(DDMContext* ctx, dcv_i32 pageCode) { return SYS_GetDataMax(ctx, uint32_t(pageCode)); }
dcv_i32 DDM_DCV_GetDataMaxPerLevel(DDMContext* ctx, dcv_i32 pageCode) {
  return SYS_GetDataMaxPerLevel(ctx, uint32_t(pageCode));
}

dcv_i32 FNT_Initialize_VB(void) { return FNT_ReadFontFile(); }
