// The design-wide display modes: how vias, thermal reliefs, lines, texts and
// planes are drawn. One page (code 0x2010) of eight records and an end
// marker; only record 0's words at 10..16 are read and written. The handle is
// the page data. The getters and setters take the page without checking that
// the design has one: design initialisation always creates it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodeWinDispMode = 0x2010;
constexpr int kWinDispRecords = 8;

#pragma pack(push, 2)
struct WinDispRec {
  uint16_t length;  // 2068
  uint16_t kind;    // 12
  int32_t index;
  int16_t record0Mark;   // 1 in record 0
  uint16_t viaThermal;   // bits 0-7 via mode, 8-9 thermal mode 1, 10 thermal mode 2
  uint16_t lineMode;
  uint16_t textMode;
  uint16_t planeMode;
  int16_t word18;
  int16_t word20;
  int16_t words22[1000];
  int16_t word2022;
  int32_t word2024;
  int32_t pointX, pointY;
  int32_t word2036;
  int32_t words2040[7];
};

struct WinDispMode {
  WinDispRec records[kWinDispRecords];
  uint16_t endLength;  // 4
  uint16_t endKind;    // 0xFFFF
};
#pragma pack(pop)

static_assert(sizeof(WinDispRec) == 2068);
static_assert(offsetof(WinDispRec, index) == 4);
static_assert(offsetof(WinDispRec, record0Mark) == 8);
static_assert(offsetof(WinDispRec, viaThermal) == 10);
static_assert(offsetof(WinDispRec, lineMode) == 12);
static_assert(offsetof(WinDispRec, textMode) == 14);
static_assert(offsetof(WinDispRec, planeMode) == 16);
static_assert(offsetof(WinDispRec, words22) == 22);
static_assert(offsetof(WinDispRec, word2022) == 2022);
static_assert(offsetof(WinDispRec, word2024) == 2024);
static_assert(offsetof(WinDispRec, pointX) == 2028);
static_assert(offsetof(WinDispRec, word2036) == 2036);
static_assert(offsetof(WinDispRec, words2040) == 2040);
static_assert(sizeof(WinDispMode) == 16548);
static_assert(offsetof(WinDispMode, endLength) == 16544);

// The page: the context's slot, else the first of code 0x2010 in the list
// (then cached); null when the design has none.
QNT_API WinDispMode* DDM_Open_WinDispMode(DDMContext* ctx);
// Opens the page or creates it with its defaults and registers it; 1, or 0
// when it can be neither found nor created. Fills no slot, keeps no pointer.
QNT_API int WIN_ModuleInit(DDMContext* ctx, int ignored);

QNT_API int WIN_GetViaDispMode(DDMContext* ctx);
// Stores the low 8 bits (the thermal bits kept); returns them.
QNT_API int WIN_SetViaDispMode(DDMContext* ctx, int mode);
QNT_API int WIN_GetThermalDispMode1(DDMContext* ctx);
// Stores the low 2 bits in bits 8-9; returns them.
QNT_API int WIN_SetThermalDispMode1(DDMContext* ctx, int mode);
QNT_API int WIN_GetThermalDispMode2(DDMContext* ctx);
// Stores the low bit in bit 10; returns it.
QNT_API int WIN_SetThermalDispMode2(DDMContext* ctx, int mode);
QNT_API int WIN_GetLineDispMode(DDMContext* ctx);
QNT_API int WIN_GetTextDispMode(DDMContext* ctx);
QNT_API int WIN_GetPlaneDispMode(DDMContext* ctx);
// Store the low 16 bits; return them.
QNT_API int WIN_SetLineDispMode(DDMContext* ctx, int mode);
QNT_API int WIN_SetTextDispMode(DDMContext* ctx, int mode);
QNT_API int WIN_SetPlaneDispMode(DDMContext* ctx, int mode);
