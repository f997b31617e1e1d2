// The system table: its creation with defaults, its accessors, and the
// palettes made from its colours (kept in a token table, since stored pages
// hold 32-bit tokens, never addresses).
#include "core/tables/system_table.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_internal.h"
#include "core/base/heap/heap.h"
#include "core/db/store/table_page_list.h"
#include "core/tables/table_pattern.h"
#include "core/db/store/design_session.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kSystemTableBytes = sizeof(SystemTable);

constexpr uint32_t kDefaultColours[16] = {
    0x000000, 0xF0F0A0, 0xFFFFFF, 0x808000, 0xFFFF00, 0x0000FF, 0x00FF00, 0x00FFFF,
    0xFF00FF, 0x0099FF, 0x00FF99, 0xFF9900, 0x99FF99, 0x9999FF, 0xFF99FF, 0x999999,
};

// Ties a page code to the byte offset of its maximum, so SYS_GetTblMax can serve a further table
// from one more row here.
struct TblMaxRow {
  uint32_t code;
  size_t offset;
};

constexpr TblMaxRow kTblMax[] = {
    {0xFFFF2020, offsetof(SystemTable, max2020)},     {0xFFFF2030, offsetof(SystemTable, max2030)},
    {0x2030, offsetof(SystemTable, maxLevel)},        {0x2040, offsetof(SystemTable, maxAPSize)},
    {0x2050, offsetof(SystemTable, maxHole)},         {0x2060, offsetof(SystemTable, maxDefVia)},
    {0x2070, offsetof(SystemTable, maxVia)},          {0x2080, offsetof(SystemTable, maxLine)},
    {0x2090, offsetof(SystemTable, maxPlaneLine)},    {0x20A0, offsetof(SystemTable, maxTextLine)},
    {0x20B0, offsetof(SystemTable, maxRule)},
};

// Page codes of the data maxima, by field index (0x840B0 and 0x840C0 share 5).
constexpr uint32_t kDataKindCodes[kSysDataKinds] = {
    0x3020,  0x3010,  0x3000,  0x3030,  0x3040,  0x840B0, 0x14000, 0x740A0, 0x24010, 0x34020, 0x44030, 0xA5090,
    0xA50A0, 0xA50B0, 0xA50C0, 0xA5060, 0xA5070, 0xA5000, 0xA5080, 0xA5050, 0xA5040, 0xA5030, 0xA5010,
};

// The position found indexes both dataMax and dataMaxPerLevel, so the order of kDataKindCodes is
// tied to the stored arrays and must not change. 0x840C0 is folded into 0x840B0 and gives 5; an
// unknown code gives -1.
int DataKindIndex(uint32_t code) {
  if (code == 0x840C0) code = 0x840B0;
  for (int i = 0; i < kSysDataKinds; ++i)
    if (kDataKindCodes[i] == code) return i;
  return -1;
}

// Any non-zero flag sets the bit. The result is the bit's new state as 0 or 1, not its former one,
// and the setters below pass it on.
int SetBit(uint32_t* word, uint32_t bit, int flag) {
  *word = flag ? (*word | bit) : (*word & ~bit);
  return (*word & bit) ? 1 : 0;
}

// Guards both the token counter and the map; each access to either takes it.
std::mutex g_paletteMutex;
uint32_t g_nextPaletteToken = 0;
// The map is allocated once and never deleted, so it stays usable while other static objects are
// being destroyed at exit.
std::map<uint32_t, SysLogPalette*>& Palettes() {
  static auto* m = new std::map<uint32_t, SysLogPalette*>;
  return *m;
}

}  // namespace

SystemTable* DDM_Open_SystemTable(DDMContext* ctx) {
  return static_cast<SystemTable*>(TBL_OpenTable(ctx, kDdmSystemTable, kPageCodeSystemTable, false));
}

int SYS_TableInit(DDMContext*, SystemTable* t) {
  // Clears only the part ahead of size2. The size, version, palette and grid behind it are set one
  // by one below, so a field added there needs its own default.
  std::memset(t, 0, offsetof(SystemTable, size2));
  t->size1 = 388;
  t->version1 = 10;
  std::strcpy(t->environName, "-------");
  t->max2020 = 8;
  t->max2030 = 8;
  t->maxLevel = 256;
  t->maxAPSize = 256;
  t->maxHole = 128;
  t->maxDefVia = 128;
  t->maxVia = 1023;
  t->maxLine = 256;
  t->maxPlaneLine = 256;
  t->maxTextLine = 256;
  t->maxRule = 10;
  // Bit value 4 is the one the Offset accessors read, so a new table starts with offset on for
  // both plane methods and, the words being zero before, with both plane DRC bits off.
  t->figPlaneMethod |= 4;
  t->sigPlaneMethod |= 4;

  t->size2 = 12292;
  t->version2 = 9;
  // Only the first 16 entries have a default colour; the others become 0.
  for (int i = 0; i < kSysPaletteEntries; ++i) t->palette[i].colour = i < 16 ? kDefaultColours[i] : 0;

  GRD_InitObject(&t->grid);
  return 1;
}

int SYS_ModuleInit(DDMContext* ctx, int) {
  SystemTable* t = DDM_Open_SystemTable(ctx);
  if (!t) {
    t = static_cast<SystemTable*>(DAM_CreatePage(ctx->dam, kDamTables, kPageCodeSystemTable, kSystemTableBytes));
    if (!t) return 0;
    // The page is filled before it is listed and cached, so nobody finds it there with unset
    // fields.
    SYS_TableInit(ctx, t);
    DDM_TablePageList_Add(ctx, t);
    DDM_SetCachedPage(ctx, kDdmSystemTable, t, false);
  }
  // Runs for a table found in the design as well as for a new one.
  GRD_TerminateNames(&t->grid);
  return 1;
}

GrdObject* SYS_GetGridBlock(DDMContext* ctx) {
  SystemTable* t = DDM_Open_SystemTable(ctx);
  return t ? &t->grid : nullptr;
}

// A missing table and an unknown code both give 0, so a caller cannot tell them apart. With the
// defaults, 0x2070 gives 1023.
int32_t SYS_GetTblMax(DDMContext* ctx, uint32_t pageCode) {
  SystemTable* t = DDM_Open_SystemTable(ctx);
  if (!t) return 0;
  for (const auto& row : kTblMax) {
    if (row.code != pageCode) continue;
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(t) + row.offset, sizeof v);
    return v;
  }
  return 0;
}

int32_t SYS_GetDataMax(DDMContext* ctx, uint32_t pageCode) {
  SystemTable* t = DDM_Open_SystemTable(ctx);
  int i = DataKindIndex(pageCode);
  return (t && i >= 0) ? t->dataMax[i] : 0;
}

int32_t SYS_GetDataMaxPerLevel(DDMContext* ctx, uint32_t pageCode) {
  SystemTable* t = DDM_Open_SystemTable(ctx);
  int i = DataKindIndex(pageCode);
  return (t && i >= 0) ? t->dataMaxPerLevel[i] : 0;
}

// Hands out the field inside the page, not a copy, so writing through it changes the table. This
// and the plane method accessors need an existing table, hence SYS_ModuleInit first.
char* SYS_GetEnvironName(DDMContext* ctx) { return DDM_Open_SystemTable(ctx)->environName; }

// Cuts text that is too long at a character boundary: a two-byte character with room for only one
// of its bytes is dropped whole. Null text empties the name.
char* SYS_SetEnvironName(DDMContext* ctx, const char* text) {
  char* field = SYS_GetEnvironName(ctx);
  size_t n = 0;
  constexpr size_t kMax = sizeof(SystemTable::environName) - 1;
  while (text && text[n]) {
    // A lead byte directly before the terminator counts as one byte, which keeps the scan from
    // stepping over the end of the text.
    size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] ? 2 : 1;
    if (n + step > kMax) break;
    n += step;
  }
  // Zeroing the whole field removes the rest of a longer old name and supplies the terminator. It
  // happens before the copy, so text must not point into the field itself.
  std::memset(field, 0, kMax + 1);
  if (n) std::memcpy(field, text, n);
  return field;
}

int32_t SYS_GetFigPlaneMethod_PointMax(DDMContext* ctx) { return DDM_Open_SystemTable(ctx)->figPlanePointMax; }
int SYS_GetFigPlaneMethod_Offset(DDMContext* ctx) { return (DDM_Open_SystemTable(ctx)->figPlaneMethod >> 2) & 1; }
int SYS_SetFigPlaneMethod_Offset(DDMContext* ctx, int flag) {
  return SetBit(&DDM_Open_SystemTable(ctx)->figPlaneMethod, 4, flag);
}
int SYS_GetSigPlaneMethod_Offset(DDMContext* ctx) { return (DDM_Open_SystemTable(ctx)->sigPlaneMethod >> 2) & 1; }
int SYS_SetSigPlaneMethod_Offset(DDMContext* ctx, int flag) {
  return SetBit(&DDM_Open_SystemTable(ctx)->sigPlaneMethod, 4, flag);
}
// The plane DRC switches share figPlaneMethod with the offset bit: bit 3 here, bit 4 for the short
// line check. Turning the latter on in a word of 4 gives 20, and the offset stays on.
int SYS_GetPlaneDrc_OnOff(DDMContext* ctx) { return (DDM_Open_SystemTable(ctx)->figPlaneMethod >> 3) & 1; }
int SYS_SetPlaneDrc_OnOff(DDMContext* ctx, int flag) {
  return SetBit(&DDM_Open_SystemTable(ctx)->figPlaneMethod, 8, flag);
}
int SYS_GetPlaneDrc_ShortLineCheck(DDMContext* ctx) { return (DDM_Open_SystemTable(ctx)->figPlaneMethod >> 4) & 1; }
int SYS_SetPlaneDrc_ShortLineCheck(DDMContext* ctx, int flag) {
  return SetBit(&DDM_Open_SystemTable(ctx)->figPlaneMethod, 16, flag);
}

// Takes a snapshot: later changes to the table's colours do not reach a palette already made.
// Returns 0 on failure; otherwise the palette lives until SYS_DeletePalette gets its token.
uint32_t SYS_CreatePalette(DDMContext* ctx) {
  SystemTable* t = DDM_Open_SystemTable(ctx);
  if (!t) return 0;
  auto* pal = static_cast<SysLogPalette*>(MemAlloc(nullptr, sizeof(SysLogPalette), "CreatePalette"));
  if (!pal) return 0;
  pal->version = 0x300;
  pal->count = kSysPaletteEntries;
  for (int i = 0; i < kSysPaletteEntries; ++i) {
    uint32_t c = t->palette[i].colour;
    // The lowest byte comes first: 0xF0F0A0 becomes 0xA0, 0xF0, 0xF0.
    pal->entries[i] = SysPaletteColour{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                       static_cast<uint8_t>(c >> 16), 0};
  }
  std::lock_guard<std::mutex> lock(g_paletteMutex);
  // Token 0 stands for failure, so the counter skips it when it wraps round.
  if (++g_nextPaletteToken == 0) ++g_nextPaletteToken;
  Palettes()[g_nextPaletteToken] = pal;
  return g_nextPaletteToken;
}

// The lock covers only the search. The pointer returned stays valid until the token is deleted, so
// the caller must not keep it beyond that.
const SysLogPalette* SYS_GetPalette(uint32_t token) {
  std::lock_guard<std::mutex> lock(g_paletteMutex);
  auto it = Palettes().find(token);
  return it == Palettes().end() ? nullptr : it->second;
}

int SYS_DeletePalette(uint32_t token) {
  SysLogPalette* pal = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_paletteMutex);
    auto it = Palettes().find(token);
    if (it == Palettes().end()) return 0;
    pal = it->second;
    // Erasing under the lock leaves the block to this call alone, so it can be freed after the
    // lock is released; a second delete of the token finds nothing and returns 0.
    Palettes().erase(it);
  }
  MemFree(nullptr, pal, "DeletePalette");
  return 1;
}
