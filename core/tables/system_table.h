// The system table: the first table of every design. It holds the row maxima
// every other table is created with, data maxima for the exchange interface,
// the environment name, the plane method switches, the palette of 1024
// colours and the grid block the grid module works on. Its handle is the
// page data. Section 1 and the grid block are also an outside interface.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/grid/grid_object.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodeSystemTable = 0x2000;
constexpr int kSysPaletteEntries = 1024;
constexpr int kSysDataKinds = 23;

#pragma pack(push, 2)
struct SysPaletteEntry {
  char reserved[8];
  uint32_t colour;  // red bits 0-7, green 8-15, blue 16-23
};

struct SystemTable {
  // Section 1: general settings.
  uint16_t size1;
  uint16_t version1;
  char environName[32];  // CP932, NUL-terminated
  int32_t max2020;
  int32_t max2030;
  int32_t maxLevel;
  int32_t maxAPSize;
  int32_t maxHole;
  int32_t maxDefVia;
  int32_t maxVia;
  int32_t maxLine;
  int32_t maxPlaneLine;
  int32_t maxTextLine;
  int32_t maxRule;
  int32_t dataMax[kSysDataKinds];
  int32_t dataMaxPerLevel[kSysDataKinds];
  char reserved264[36];
  int32_t figPlanePointMax;
  uint32_t figPlaneMethod;  // bit 2 offset, bit 3 plane check, bit 4 short-line check
  char reserved308[8];
  uint32_t sigPlaneMethod;  // bit 2 offset
  char reserved320[68];
  // Section 2: palette.
  uint16_t size2;
  uint16_t version2;
  SysPaletteEntry palette[kSysPaletteEntries];
  // Section 3: grid block.
  GrdObject grid;
};
#pragma pack(pop)

static_assert(sizeof(SysPaletteEntry) == 12);
static_assert(sizeof(SystemTable) == 14558);
static_assert(offsetof(SystemTable, environName) == 4);
static_assert(offsetof(SystemTable, max2020) == 36);
static_assert(offsetof(SystemTable, maxLevel) == 44);
static_assert(offsetof(SystemTable, maxVia) == 60);
static_assert(offsetof(SystemTable, maxRule) == 76);
static_assert(offsetof(SystemTable, dataMax) == 80);
static_assert(offsetof(SystemTable, dataMaxPerLevel) == 172);
static_assert(offsetof(SystemTable, figPlanePointMax) == 300);
static_assert(offsetof(SystemTable, figPlaneMethod) == 304);
static_assert(offsetof(SystemTable, sigPlaneMethod) == 316);
static_assert(offsetof(SystemTable, size2) == 388);
static_assert(offsetof(SystemTable, palette) == 392);
static_assert(offsetof(SystemTable, grid) == 12680);
static_assert(offsetof(SystemTable, grid.currentGroup) == 12684);
static_assert(offsetof(SystemTable, grid.groups) == 12686);
static_assert(offsetof(SystemTable, grid.inp) == 12894);
static_assert(offsetof(SystemTable, grid.dsp) == 13118);

QNT_API SystemTable* DDM_Open_SystemTable(DDMContext* ctx);
// Opens the system table, creating it with its defaults when the design has
// none, and has the grid module find its object in the session's design.
// 1, or 0 when it could not be created.
QNT_API int SYS_ModuleInit(DDMContext* ctx, int ignored);
// Writes the defaults of all three parts. Returns 1.
QNT_API int SYS_TableInit(DDMContext* ctx, SystemTable* table);
// The grid object in the design's system table, or null.
QNT_API GrdObject* SYS_GetGridBlock(DDMContext* ctx);

// Maxima by page code; 0 for another code or without a system table.
QNT_API int32_t SYS_GetTblMax(DDMContext* ctx, uint32_t pageCode);
QNT_API int32_t SYS_GetDataMax(DDMContext* ctx, uint32_t pageCode);
QNT_API int32_t SYS_GetDataMaxPerLevel(DDMContext* ctx, uint32_t pageCode);

QNT_API char* SYS_GetEnvironName(DDMContext* ctx);
// Copies the CP932 text into the name field, cut to 31 bytes (never inside a
// double-byte character) and terminated. The field's address.
QNT_API char* SYS_SetEnvironName(DDMContext* ctx, const char* text);
QNT_API int32_t SYS_GetFigPlaneMethod_PointMax(DDMContext* ctx);
QNT_API int SYS_GetFigPlaneMethod_Offset(DDMContext* ctx);
QNT_API int SYS_SetFigPlaneMethod_Offset(DDMContext* ctx, int flag);
QNT_API int SYS_GetSigPlaneMethod_Offset(DDMContext* ctx);
QNT_API int SYS_SetSigPlaneMethod_Offset(DDMContext* ctx, int flag);
QNT_API int SYS_GetPlaneDrc_OnOff(DDMContext* ctx);
QNT_API int SYS_SetPlaneDrc_OnOff(DDMContext* ctx, int flag);
QNT_API int SYS_GetPlaneDrc_ShortLineCheck(DDMContext* ctx);
QNT_API int SYS_SetPlaneDrc_ShortLineCheck(DDMContext* ctx, int flag);

// ---- The palette -------------------------------------------------------------

#pragma pack(push, 2)
struct SysPaletteColour {
  uint8_t red, green, blue, flags;
};
// A logical palette: version 0x300 and 1024 colours.
struct SysLogPalette {
  uint16_t version;
  uint16_t count;
  SysPaletteColour entries[kSysPaletteEntries];
};
#pragma pack(pop)

// A palette made from the design's colours. Stored pages refer to it by the
// returned token (never 0); 0 when there is no system table or no memory.
QNT_API uint32_t SYS_CreatePalette(DDMContext* ctx);
// The palette of a token, or null.
QNT_API const SysLogPalette* SYS_GetPalette(uint32_t token);
// Frees the palette of a token. 1, or 0 for an unknown token.
QNT_API int SYS_DeletePalette(uint32_t token);
