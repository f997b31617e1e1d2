// Single fields of design-table rows and headers.
//
// NOTES ON THE DESIGN
//
// (1) Unlike the tables' own accessors, which find the row holding a number,
//     these index the row array directly: their callers walk rows by index
//     (table print, exchange readers) or use the scratch row 0 of the line
//     table, which no number lookup reaches.
// (2) Every field is reached through the row's struct, whose offsets the
//     tables' headers assert; the asserts below pin the ones named here.
#include "core/tables/table_fields.h"

#include <cstring>

#include "core/db/store/design_session.h"
#include "core/db/store/page_store.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_family_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"

// Reads and writes single fields or whole rows directly inside the design's table pages, with no
// copy in between. A level call goes through Lev and a line-family call through FamilyRow, which
// turn a table handle and an index into a row address; the base-size and via getters start from a
// row pointer the caller already has. Writing a row leaves the table's use count alone, so a
// caller that fills rows sets the count in a separate call. Setters that narrow a value keep its
// low 16 bits.
static_assert(offsetof(LevelRec, number) == 0 && offsetof(LevelRec, dbConvNo) == 2);
static_assert(offsetof(LevelRec, layer) == 10 && offsetof(LevelRec, dispSts) == 16);
static_assert(offsetof(LevelRec, colour) == 18 && offsetof(LevelRec, flags) == 24);
static_assert(offsetof(LevelRec, pairLevel) == 32 && offsetof(LevelRec, name) == 34);
static_assert(offsetof(LevelTableHead, layerUseNum) == 6 && offsetof(LevelTableHead, levelUseNum) == 10);
static_assert(offsetof(LineFamilyHead, useNum) == 4);
static_assert(offsetof(ZLinTbl, aptNo) == 4 && offsetof(ZLinTbl, width) == 10 && offsetof(ZLinTbl, colour) == 34);
// Row sizes matter here as much as offsets: FamilyRow steps by sizeof the row type, and the row
// copies move that many bytes.
static_assert(sizeof(PlnLinTbl) == 72 && offsetof(PlnLinTbl, aptNo) == 4 && offsetof(PlnLinTbl, width) == 10);
static_assert(sizeof(TLtblRec) == 68 && offsetof(TLtblRec, width) == 10);
static_assert(offsetof(TszTblRec, dCode) == 12 && offsetof(TszTblRec, inX) == 24);
static_assert(offsetof(TszTblRec, pageNo) == 40 && offsetof(TszTblRec, name) == 44 && offsetof(TszTblRec, value60) == 60);
static_assert(offsetof(TszTableHead, useNum) == 4);
static_assert(offsetof(QNViaTblRec, convTarget) == 4 && offsetof(QNViaTblRec, drlNo) == 14);
static_assert(offsetof(QNViaTblRec, reserved22) == 22 && offsetof(QNViaTblRec, reserved540) == 540);
static_assert(offsetof(ViaLayerRec, level) == 8);

namespace {

// The handle is the page header, so the data starts kDataPHBytes further on. A pointer that is
// already page data must not pass through here, or it would be shifted twice.
char* Data(void* table) { return static_cast<char*>(table) + kDataPHBytes; }
LevelTableHead* LevHead(DataPH* t) { return reinterpret_cast<LevelTableHead*>(Data(t)); }
// Level rows take the low 16 bits of the index as a level number.
LevelRec* Lev(DataPH* t, int32_t n) { return LevTbl_GetRowArray(t) + static_cast<int16_t>(n); }

// LF_Rows gives an untyped start and Row supplies the stride, so Row has to match the table. Row 3
// lies 216 bytes in with the 72-byte PlnLinTbl but 204 bytes in with the 68-byte TLtblRec.
template <typename Row>
Row* FamilyRow(void* t, int32_t n) { return reinterpret_cast<Row*>(LF_Rows(t)) + n; }

}  // namespace

// The index is used unnarrowed: 65537 addresses row 65537 here, while Lev would turn it into row
// 1.
int16_t LevRec_GetNo(DataPH* table, int32_t n) { return (LevTbl_GetRowArray(table) + n)->number; }
int32_t LevRec_GetDBcno(DataPH* table, int32_t n) { return Lev(table, n)->dbConvNo; }
uint32_t LevRec_GetModeWord(DataPH* table, int32_t n) { return Lev(table, n)->flags; }

// Changes the number stored in the row, not the row's position, so index and number may differ
// afterwards.
int LevRec_SetNo(DataPH* table, int32_t n, int32_t value) {
  Lev(table, n)->number = static_cast<int16_t>(value);
  return 1;
}
int LevRec_SetLayer(DataPH* table, int32_t n, int32_t value) {
  Lev(table, n)->layer = static_cast<int16_t>(value);
  return 1;
}
// Replaces the whole status word, including the bit that LevRec_SetDispFlag changes on its own.
int LevRec_SetDispSts(DataPH* table, int32_t n, int32_t value) {
  Lev(table, n)->dispSts = static_cast<uint16_t>(value);
  return 1;
}
int LevRec_SetDispColor(DataPH* table, int32_t n, int32_t value) {
  Lev(table, n)->colour = static_cast<int16_t>(value);
  return 1;
}
int LevRec_SetName(DataPH* table, int32_t n, const char* name) {
  // A longer text would run into the next row.
  char* field = Lev(table, n)->name;
  // The scan stops after 31 bytes, leaving the last byte for the terminator: of a 40-byte name 31
  // bytes are copied and field[31] becomes 0. After a shorter name, the bytes past the terminator
  // keep their old content.
  const size_t len = strnlen(name, sizeof LevelRec::name - 1);
  std::memcpy(field, name, len);
  field[len] = '\0';
  return 1;
}
// Only row n changes. The partner's row keeps its own pair, so pairing two levels with each other
// takes two calls.
int16_t LevRec_SetSwapLevel(DataPH* table, int32_t n, int32_t value) {
  LevelRec* r = Lev(table, n);
  const int16_t old = r->pairLevel;
  r->pairLevel = static_cast<int16_t>(value);
  return old;
}
// The row's number is copied too, so the source row decides which level number row n carries.
int LevRec_PutRow(DataPH* table, int32_t n, const void* row) {
  std::memcpy(Lev(table, n), row, sizeof(LevelRec));
  return 1;
}
void LevRec_SetDispFlag(DataPH* table, int32_t n, int on) {
  LevelRec* r = Lev(table, n);
  // The other status bits survive: 0x0003 becomes 0x8003 when on, and 0x0003 again when off. The
  // casts bring the int result back to 16 bits.
  r->dispSts = on ? static_cast<uint16_t>(r->dispSts | kLevDispHidden) : static_cast<uint16_t>(r->dispSts & ~kLevDispHidden);
}
int LevTbl_SetLevelUseNum(DataPH* table, int32_t count) {
  LevHead(table)->levelUseNum = count;
  return 1;
}
int LevTbl_SetLayerUseNum(DataPH* table, int32_t count) {
  if (count < 1 || count > 128) return 0;
  LevHead(table)->layerUseNum = count;
  return 1;
}
void LevTbl_SwapActiveLevel(DataPH* t) {
  if (!t) return;
  // A second call returns to the first level only if the pair points back: from level 3 with pair
  // 8, level 8 must have pair 3.
  TLV_SetActiveLevel(t, TLV_GetSwapLevel(t, TLV_GetActiveLevel(t)));
}
LevelRec* LevTbl_GetRowArray(DataPH* table) { return reinterpret_cast<LevelRec*>(Data(table) + kLevelRowsOffset); }
void* LevTbl_GetData(DataPH* table) { return Data(table); }

// Stores the aperture number alone; the row's width stays as it was until LineTbl_SetWidth is
// called.
int LineTbl_SetEntry(void* table, int32_t n, int32_t aptNo) {
  FamilyRow<ZLinTbl>(table, n)->aptNo = aptNo;
  return 1;
}
int LineTbl_SetWidth(void* table, int32_t n, int32_t width) {
  FamilyRow<ZLinTbl>(table, n)->width = width;
  return 1;
}
int LineTbl_SetColor(void* table, int32_t n, int32_t colour) {
  FamilyRow<ZLinTbl>(table, n)->colour = static_cast<uint16_t>(colour);
  return 1;
}
// The buffer is a detached copy, so edits to it reach the table only through LineTbl_PutRow.
void* LineTbl_GetRow(void* buffer, void* table, int32_t n) {
  std::memcpy(buffer, FamilyRow<ZLinTbl>(table, n), sizeof(ZLinTbl));
  return buffer;
}
int LineTbl_PutRow(void* table, int32_t n, const void* row) {
  std::memcpy(FamilyRow<ZLinTbl>(table, n), row, sizeof(ZLinTbl));
  return 1;
}
int LineTbl_SetUseNum(void* table, int32_t count) {
  LF_Head(table)->useNum = count;
  return 1;
}
void* LineTbl_GetRowArray(void* table) { return LF_Rows(table); }
void* LineTbl_GetData(void* table) { return Data(table); }

int PlnLineTbl_SetAptNo(void* table, int32_t n, int32_t aptNo) {
  FamilyRow<PlnLinTbl>(table, n)->aptNo = aptNo;
  return 1;
}
int PlnLineTbl_SetWidth(void* table, int32_t n, int32_t width) {
  FamilyRow<PlnLinTbl>(table, n)->width = width;
  return 1;
}
void* PlnLineTbl_GetRow(void* buffer, void* table, int32_t n) {
  std::memcpy(buffer, FamilyRow<PlnLinTbl>(table, n), sizeof(PlnLinTbl));
  return buffer;
}
int PlnLineTbl_PutRow(void* table, int32_t n, const void* row) {
  std::memcpy(FamilyRow<PlnLinTbl>(table, n), row, sizeof(PlnLinTbl));
  return 1;
}
// The line family shares one head layout, so the line table's setter serves here as well.
int PlnLineTbl_SetUseNum(void* table, int32_t count) { return LineTbl_SetUseNum(table, count); }
void* PlnLineTbl_GetRowArray(void* table) { return LF_Rows(table); }
void* PlnLineTbl_GetData(void* table) { return Data(table); }

// The returned address points into the page itself and is good only while the page stays in place.
void* TextLineTbl_PutRow(void* table, int32_t n, const void* row) {
  TLtblRec* r = FamilyRow<TLtblRec>(table, n);
  std::memcpy(r, row, sizeof(TLtblRec));
  return r;
}
// Passing the returned width to a second call puts the row back as it was.
int32_t TextLineTbl_ExchangeWidth(void* table, int32_t n, int32_t width) {
  TLtblRec* r = FamilyRow<TLtblRec>(table, n);
  const int32_t old = r->width;
  r->width = width;
  return old;
}
int32_t TextLineTbl_ExchangeUseNum(void* table, int32_t count) {
  const int32_t old = LF_Head(table)->useNum;
  LF_Head(table)->useNum = count;
  return old;
}
int TextLine_AptIsShape1(DDMContext* ctx, void* table, int32_t n) {
  const int32_t apt = TTL_Get_AptNo(table, n);
  if (apt <= 0) return 0;
  const TszTblRec* rec = TSZ_Get_TszTblRec(TSZ_Of(ctx), apt);
  // An aperture number that yields no base-size record gives 0 before any shape code is read.
  return rec && TSZ_Get_ShpCode(rec) == 1 ? 1 : 0;
}
// The table must belong to the session's design; otherwise its aperture numbers would be looked up
// among another design's base sizes.
int TextLine_AptIsShape1(void* table, int32_t n) { return TextLine_AptIsShape1(DDM_SessionContext(), table, n); }

int32_t TszTbl_ExchangeUseNum(DataPH* table, int32_t count) {
  auto* head = reinterpret_cast<TszTableHead*>(Data(table));
  const int32_t old = head->useNum;
  head->useNum = count;
  return old;
}
int32_t TszRec_GetNo(const TszTblRec* row) { return row->number; }
int32_t TszRec_GetField4(const TszTblRec* row) { return row->dbConvNo; }
uint32_t TszRec_GetFlags(const TszTblRec* row) { return row->flags; }
int16_t TszRec_GetDcode(const TszTblRec* row) { return row->dCode; }
uint64_t TszRec_GetSizeXY(const TszTblRec* row, int32_t n) {
  // Pairs follow the inner size at 8 bytes each (pair 1 is the third pair).
  uint32_t xy[2];
  // Pair 0 takes bytes 24-31 and pair 1 bytes 32-39; with n = 2 the read would start at pageNo.
  // Widening n to 64 bits first keeps the multiplication from overflowing.
  std::memcpy(xy, reinterpret_cast<const char*>(row) + offsetof(TszTblRec, inX) + 8 * int64_t{n}, sizeof xy);
  // Unsigned halves keep a negative x from spilling sign bits into y. With x 16 and y 32 the
  // result is 0x0000002000000010, and a caller casts each half back to int32_t.
  return uint64_t{xy[1]} << 32 | xy[0];
}
int32_t TszRec_GetValue40(const TszTblRec* row) { return static_cast<int32_t>(row->pageNo); }
int32_t TszRec_GetValue60(const TszTblRec* row) { return row->value60; }
const char* TszRec_GetName(const TszTblRec* row) { return row->name; }

int32_t ViaRec_GetNo(const QNViaTblRec* row) { return row->viaNo; }
int32_t ViaRec_GetField4(const QNViaTblRec* row) { return row->convTarget; }
uint16_t ViaRec_GetField22(const QNViaTblRec* row) { return row->reserved22; }
int32_t ViaRec_GetField540(const QNViaTblRec* row) { return row->reserved540[0]; }
int32_t ViaRec_GetField544(const QNViaTblRec* row) { return row->reserved540[1]; }
int16_t ViaLayerRec_GetLevel(const ViaLayerRec* row) { return row->level; }
// This handle is already page data, so the row offset is added without going through Data.
void* DefViaTbl_GetRowArray(void* table) { return static_cast<char*>(table) + kDefViaRowsOffset; }
// Returns the same pointer, null included, and never reads the row.
void* TblRec_Identity(void* row) { return row; }
