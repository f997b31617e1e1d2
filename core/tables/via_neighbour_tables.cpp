// The neighbour tables as the tables of this group read them (see the
// header): stored layouts of the level, aperture-size, hole and defined-via
// pages, read through the table-page list. Rows of the aperture-size, hole and
// defined-via tables are found by their number (their edit copies pack rows
// from row 1); levels are indexed by their number, as the level accessors do.
#include "core/tables/via_neighbour_tables.h"

#include <algorithm>
#include <cstring>

#include "core/db/store/page_followers.h"
#include "core/tables/table_pattern.h"

namespace nbr {
namespace {

// Copies bytes because the packed rows leave 32-bit fields off 4-byte boundaries: level row 2
// starts at 162498 + 132 = 162630, so its code at +20 lies at 162650.
template <typename T>
T Get(const void* base, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(base) + offset, sizeof v);
  return v;
}

const char* Data(const void* header) { return static_cast<const char*>(header) + kDataPHBytes; }
// pageSize counts the page header too. The result is signed and 64 bits wide, so the row
// arithmetic on a short page goes negative instead of wrapping.
int64_t DataBytes(const void* header) {
  return int64_t{static_cast<const DataPH*>(header)->pageSize} - kDataPHBytes;
}

constexpr uint32_t kLevelCode = 0x2030, kAPSizeCode = 0x2040, kHoleCode = 0x2050, kDefViaCode = 0x2060;
constexpr size_t kLevelRows = 162498, kLevelRowBytes = 66;
constexpr size_t kAPRows = 12, kAPRowBytes = 80;
constexpr size_t kHoleRows = 12, kHoleRowBytes = 48;
constexpr size_t kDefViaRows = 358, kDefViaRowBytes = 426;

PagePointer g_level;
PagePointer g_apSize;

// Does no range check; callers bound k first, with LevelExists or LevelLast.
const char* LevelRow(const void* t, int32_t k) { return Data(t) + kLevelRows + size_t(k) * kLevelRowBytes; }

// Rows 1..count that the page holds, for a table whose count is at 'countAt'.
int32_t RowsInUse(const char* data, int64_t bytes, size_t countAt, size_t rowsAt, size_t rowBytes) {
  int32_t count = Get<int32_t>(data, countAt);
  // The 1 taken off is row 0, which has space but is not counted. A hole page with 252 data bytes
  // holds (252 - 12) / 48 = 5 rows, so a stored count of 10 becomes 4.
  int64_t held = (bytes - int64_t(rowsAt)) / int64_t(rowBytes) - 1;
  if (count > held) count = static_cast<int32_t>(held);
  return count < 0 ? 0 : count;
}

}  // namespace

void* LevelTable() { return g_level.Get(); }
void* LevelTableOf(DDMContext* ctx) { return TBL_OpenTable(ctx, kDdmLevelTable, kLevelCode, true); }
// The count as stored, which may exceed the rows in the page; loops that read rows use LevelLast.
int32_t LevelCount(const void* t) { return t ? Get<int32_t>(Data(t), 10) : 0; }
int32_t LevelLast(const void* t) {
  if (!t) return 0;
  int64_t held = (DataBytes(t) - int64_t(kLevelRows)) / int64_t(kLevelRowBytes) - 1;
  return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(LevelCount(t), held)));
}
bool LevelExists(const void* t, int32_t k) {
  // Tests the end of row k, not its start, so a row cut off by the page end does not exist. The
  // 64-bit sum keeps a very large k from overflowing. Row 0 is accepted.
  return t && k >= 0 && int64_t(kLevelRows) + (int64_t{k} + 1) * int64_t(kLevelRowBytes) <= DataBytes(t);
}
int16_t Layer(const void* t, int32_t k) { return Get<int16_t>(LevelRow(t, k), 10); }
uint32_t LevelCode(const void* t, int32_t k) { return Get<uint32_t>(LevelRow(t, k), 20); }
int32_t ViaLayerIdx(const void* t, int32_t k) { return Get<int32_t>(LevelRow(t, k), 12); }
// Writes straight into the table page, so k must name a row the page holds.
int32_t SetViaLayerIdx(void* t, int32_t k, int32_t idx) {
  int32_t old = ViaLayerIdx(t, k);
  std::memcpy(const_cast<char*>(LevelRow(t, k)) + 12, &idx, sizeof idx);
  return old;
}
uint16_t DispSts(const void* t, int32_t k) { return Get<uint16_t>(LevelRow(t, k), 16); }
int16_t DispColor(const void* t, int32_t k) { return Get<int16_t>(LevelRow(t, k), 18); }
uint32_t PosiNega(const void* t, int32_t k) { return Get<uint32_t>(LevelRow(t, k), 24) & 3; }
const char* LevelName(const void* t, int32_t k) { return LevelRow(t, k) + 34; }

void* APSizeTable() { return g_apSize.Get(); }
void* APSizeTableOf(DDMContext* ctx) { return TBL_OpenTable(ctx, kDdmAPSizeTable, kAPSizeCode, true); }
int32_t APSizeCount(const void* t) { return t ? Get<int32_t>(Data(t), 4) : 0; }
const void* APSizeRow(const void* t, int32_t k) {
  if (!t || k < 1) return nullptr;
  int32_t count = RowsInUse(Data(t), DataBytes(t), 4, kAPRows, kAPRowBytes);
  // The search gives a row position counted from row 0, which need not equal the aperture number
  // k; the address is built from the position.
  int32_t i = TBL_FindRowByNumber(Data(t) + kAPRows, count, kAPRowBytes, 4, k);
  return i < 0 ? nullptr : Data(t) + kAPRows + size_t(i) * kAPRowBytes;
}
int32_t OutWidthX(const void* row) { return Get<int32_t>(row, 16); }
int32_t OutWidthY(const void* row) { return Get<int32_t>(row, 20); }
uint16_t ShapeCode(const void* row) { return Get<uint16_t>(row, 14); }
uint32_t Classification(const void* row) { return (Get<uint32_t>(row, 8) >> 2) & 7; }

int32_t DefaultLandAperture(DDMContext* ctx) {
  const void* t = APSizeTableOf(ctx);
  if (!t) return -1;
  int32_t count = RowsInUse(Data(t), DataBytes(t), 4, kAPRows, kAPRowBytes);
  for (int32_t k = 1; k <= count; ++k) {
    const char* row = Data(t) + kAPRows + size_t(k) * kAPRowBytes;
    uint32_t flags = Get<uint32_t>(row, 8);
    // Takes the first row with 1 or 2 in the two low bits, 0 or 1 in the next three and a positive
    // X width. Flags 6 give use 2 and class 1 and pass; flags 9 give use 1 and class 2 and do not.
    uint32_t use = flags & 3, cls = (flags >> 2) & 7;
    if ((use == 1 || use == 2) && cls <= 1 && OutWidthX(row) > 0) return k;
  }
  return -1;
}

bool Hole(DDMContext* ctx, int32_t k, HoleRow* out) {
  // With false as the last argument the page's data is returned rather than its header, so the
  // header is fetched again below to learn how many bytes the rows may use.
  const char* data = static_cast<const char*>(TBL_OpenTable(ctx, kDdmHoleTable, kHoleCode, false));
  if (!data || k < 1) return false;
  int64_t bytes = DataBytes(DAM_GetPageHeader(data));
  int32_t count = RowsInUse(data, bytes, 4, kHoleRows, kHoleRowBytes);
  int32_t i = TBL_FindRowByNumber(data + kHoleRows, count, kHoleRowBytes, 4, k);
  // out is written only once a row is found; on false the caller's struct keeps its old contents.
  if (i < 0) return false;
  const char* row = data + kHoleRows + size_t(i) * kHoleRowBytes;
  *out = HoleRow{Get<int32_t>(row, 24), Get<int32_t>(row, 28), Get<uint16_t>(row, 14), Get<uint16_t>(row, 16)};
  return true;
}

int DefViaUse(DDMContext* ctx) {
  const char* data = static_cast<const char*>(TBL_OpenTable(ctx, kDdmDefViaTable, kDefViaCode, false));
  return data && Get<int32_t>(data, 4) != 0 ? 1 : 0;
}

const void* DefViaRow(DDMContext* ctx, int32_t n) {
  const char* data = static_cast<const char*>(TBL_OpenTable(ctx, kDdmDefViaTable, kDefViaCode, false));
  if (!data || n < 1) return nullptr;
  int64_t bytes = DataBytes(DAM_GetPageHeader(data));
  // The count is at 8 here, not at 4 as in the other tables, because 4 holds the use word that
  // DefViaUse reads.
  int32_t count = RowsInUse(data, bytes, 8, kDefViaRows, kDefViaRowBytes);
  int32_t i = TBL_FindRowByNumber(data + kDefViaRows, count, kDefViaRowBytes, 4, n);
  return i < 0 ? nullptr : data + kDefViaRows + size_t(i) * kDefViaRowBytes;
}

int32_t DefViaAptNo(const void* row, int32_t g, int32_t j) {
  // An index out of range reads as aperture 0, the same as a pad that is not defined.
  if (g < 0 || g > 16 || j < 0 || j > 3) return 0;
  // Four 32-bit words per level: level 2, pad 1 lies at 138 + 32 + 4 = 174, and the last, level 16
  // pad 3, ends at 410 within the 426-byte row.
  return Get<int32_t>(row, 138 + 16 * size_t(g) + 4 * size_t(j));
}

int DefViaLevelNamed(DDMContext* ctx, int32_t g) {
  const char* data = static_cast<const char*>(TBL_OpenTable(ctx, kDdmDefViaTable, kDefViaCode, false));
  if (!data || g < 0 || g > 16) return 0;
  // Names are 18 bytes apart but at most 16 characters are read, as a full name may have no
  // terminator. The last name starts at 342, so its 16 characters end at 358, where the rows
  // begin.
  const char* name = data + 54 + 18 * size_t(g);
  for (int i = 0; i < 16 && name[i]; ++i)
    if (name[i] != ' ') return 1;
  return 0;
}

// Sets both pointers together so that LevelTable and APSizeTable refer to the same design.
void Refresh(DDMContext* ctx) {
  g_level.Set(LevelTableOf(ctx));
  g_apSize.Set(APSizeTableOf(ctx));
}

}  // namespace nbr
