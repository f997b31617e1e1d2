// The design-wide display modes (WIN): the page, its defaults and the
// getters and setters of record 0.
//
// NOTES ON THE DESIGN
//
// (1) The words other than 10..16 of record 0, and records 1..7 whole, are
//     written at creation and read by nothing; they are kept for the file.
// (2) A setter touches only its field's bits of the shared via/thermal word.
#include "core/tables/display_mode.h"

#include <cstring>

#include "core/db/store/table_page_list.h"
#include "core/tables/table_pattern.h"

namespace {

void FillDefaults(WinDispMode* p) {
  std::memset(p, 0, sizeof *p);
  for (int i = 0; i < kWinDispRecords; ++i) {
    WinDispRec& r = p->records[i];
    r.length = sizeof(WinDispRec);
    r.kind = 12;
    r.index = i;
    r.record0Mark = i == 0 ? 1 : 0;
    r.viaThermal = 2;
    r.lineMode = r.textMode = r.planeMode = 3;
    r.word18 = r.word20 = 3;
    for (int16_t& w : r.words22) w = 3;
    r.word2024 = 1;
    for (int32_t& w : r.words2040) w = 1;
  }
  p->endLength = 4;
  p->endKind = 0xFFFF;
}

WinDispRec& Rec0(DDMContext* ctx) { return DDM_Open_WinDispMode(ctx)->records[0]; }

int SetBits(DDMContext* ctx, int mode, uint16_t mask, int shift) {
  WinDispRec& r = Rec0(ctx);
  uint16_t v = static_cast<uint16_t>((mode << shift) & mask);
  r.viaThermal = static_cast<uint16_t>((r.viaThermal & ~mask) | v);
  return v >> shift;
}

int SetWord(uint16_t* field, int mode) {
  *field = static_cast<uint16_t>(mode);
  return *field;
}

}  // namespace

WinDispMode* DDM_Open_WinDispMode(DDMContext* ctx) {
  return static_cast<WinDispMode*>(TBL_OpenTable(ctx, kDdmWinDispMode, kPageCodeWinDispMode, false));
}

int WIN_ModuleInit(DDMContext* ctx, int) {
  if (!ctx) return 0;
  if (TBL_FindTablePage(ctx, kPageCodeWinDispMode)) return 1;
  auto* p = static_cast<WinDispMode*>(DAM_CreatePage(ctx->dam, kDamTables, kPageCodeWinDispMode, sizeof(WinDispMode)));
  if (!p) return 0;
  FillDefaults(p);
  DDM_TablePageList_Add(ctx, p);
  return 1;
}

int WIN_GetViaDispMode(DDMContext* ctx) { return Rec0(ctx).viaThermal & 0xFF; }
int WIN_SetViaDispMode(DDMContext* ctx, int mode) { return SetBits(ctx, mode, 0x00FF, 0); }
int WIN_GetThermalDispMode1(DDMContext* ctx) { return (Rec0(ctx).viaThermal >> 8) & 3; }
int WIN_SetThermalDispMode1(DDMContext* ctx, int mode) { return SetBits(ctx, mode, 0x0300, 8); }
int WIN_GetThermalDispMode2(DDMContext* ctx) { return (Rec0(ctx).viaThermal >> 10) & 1; }
int WIN_SetThermalDispMode2(DDMContext* ctx, int mode) { return SetBits(ctx, mode, 0x0400, 10); }
int WIN_GetLineDispMode(DDMContext* ctx) { return Rec0(ctx).lineMode; }
int WIN_GetTextDispMode(DDMContext* ctx) { return Rec0(ctx).textMode; }
int WIN_GetPlaneDispMode(DDMContext* ctx) { return Rec0(ctx).planeMode; }
int WIN_SetLineDispMode(DDMContext* ctx, int mode) { return SetWord(&Rec0(ctx).lineMode, mode); }
int WIN_SetTextDispMode(DDMContext* ctx, int mode) { return SetWord(&Rec0(ctx).textMode, mode); }
int WIN_SetPlaneDispMode(DDMContext* ctx, int mode) { return SetWord(&Rec0(ctx).planeMode, mode); }
