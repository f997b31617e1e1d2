// The via table: the pad stacks of a design. Every via, pin land and figure
// via names a row by its via number; the row gives the drill, the defined via
// it was made from and one aperture word per via layer. Rows 1..1023 are the
// user's; rows from 1024 up are generated for defined vias, and the page
// grows by 1024 rows at a time to hold them (it then moves: see
// TVT_AddViaTblRec). The same page holds the via-layer table and the six via
// display slots (via_layer_table.h). Page code 0x2070; handle = page header;
// row k holds via number k.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodeViaTable = 0x2070;
constexpr int32_t kViaLayerRows = 129;      // rows 0..128
constexpr int32_t kViaFirstGenerated = 1024;
constexpr int32_t kViaGrowRows = 1024;
constexpr int kViaDispSlots = 6;

// Set modes of a via row.
enum : uint16_t {
  kViaSetFree = 0, kViaSetGenerated = 256, kViaSetUser = 512, kViaSetTestBase = 768, kViaSetDummyBase = 1024,
};

// Aperture word: bit 31 fixed, bits 28-30 pad kind, bits 0-27 aperture number.
constexpr uint32_t kViaAptFixed = 0x80000000u;
constexpr uint32_t kViaAptNumberMask = 0x0FFFFFFFu;
inline uint32_t ViaAptKind(uint32_t word) { return (word >> 28) & 7; }

#pragma pack(push, 2)
struct ViaDispSlot {
  int16_t level;  // 0 or less: empty
  int16_t colour;
};

struct ViaLayerRec {
  int32_t number;      // the row index; 0 in row 0
  uint32_t levelCode;  // of the level that made the row
  int16_t level;
  int16_t layer;
  int32_t defViaLevel;  // 0 none
  char name[32];
  int32_t colour;
  int32_t dispFlag;      // 1: the via lands of this layer are shown
  int32_t holeDispFlag;  // > 0: drill holes are drawn on this layer
};

struct QNViaTblRec {
  int32_t viaNo;
  int32_t convTarget;  // defined via that imported vias of this row become
  int32_t defViaNo;
  uint16_t setMode;
  int32_t drlNo;
  int32_t drlSize;
  uint16_t reserved22;
  uint32_t apt[kViaLayerRows];
  int32_t reserved540[3];
};

// The page data before the rows.
struct ViaTableHead {
  uint16_t size;
  uint16_t reserved;
  int32_t useNum;  // the highest row number: rows 0..useNum exist
  int32_t dispNum;
  int32_t active;
  ViaDispSlot slots[kViaDispSlots];
  ViaLayerRec layers[kViaLayerRows];
};
#pragma pack(pop)

static_assert(sizeof(ViaDispSlot) == 4);
static_assert(sizeof(ViaLayerRec) == 60);
static_assert(offsetof(ViaLayerRec, levelCode) == 4);
static_assert(offsetof(ViaLayerRec, level) == 8);
static_assert(offsetof(ViaLayerRec, layer) == 10);
static_assert(offsetof(ViaLayerRec, defViaLevel) == 12);
static_assert(offsetof(ViaLayerRec, name) == 16);
static_assert(offsetof(ViaLayerRec, colour) == 48);
static_assert(offsetof(ViaLayerRec, dispFlag) == 52);
static_assert(offsetof(ViaLayerRec, holeDispFlag) == 56);
static_assert(sizeof(QNViaTblRec) == 552);
static_assert(offsetof(QNViaTblRec, convTarget) == 4);
static_assert(offsetof(QNViaTblRec, defViaNo) == 8);
static_assert(offsetof(QNViaTblRec, setMode) == 12);
static_assert(offsetof(QNViaTblRec, drlNo) == 14);
static_assert(offsetof(QNViaTblRec, drlSize) == 18);
static_assert(offsetof(QNViaTblRec, apt) == 24);
static_assert(offsetof(QNViaTblRec, reserved540) == 540);
static_assert(offsetof(ViaTableHead, useNum) == 4);
static_assert(offsetof(ViaTableHead, dispNum) == 8);
static_assert(offsetof(ViaTableHead, active) == 12);
static_assert(offsetof(ViaTableHead, slots) == 16);
static_assert(offsetof(ViaTableHead, layers) == 40);
static_assert(sizeof(ViaTableHead) == 7780);

// A point value of two sizes (x low, y high).
struct ViaSize {
  int32_t x;
  int32_t y;
};

// ---- The page -----------------------------------------------------------------

QNT_API void* DDM_Open_ViaTable(DDMContext* ctx);
// Opens the table or creates it (rows 1..n user rows, 64 shown, active 1,
// slots (1,5) (2,6) (3,9), via layers from the level table). 1, or 0 when
// it could not be created.
QNT_API int TVT_ModuleInit(DDMContext* ctx, int ignored);
// The via table of the session's design (design_session.h), or null; found
// again on each call, so it is the page's place after growth.
QNT_API void* TVT_Get_TvtClass();
// The via table of the design ctx holds, or null; found again on each call.
QNT_API void* TVT_Of(DDMContext* ctx);

// Edit copy: i32 rows copied, i32 shown, i32 active, then every row 1..U in
// use (set mode not 0) by number. Null without a page or a row in use.
QNT_API void* DDM_OpenViaTable(DDMContext* ctx);
// Writes each copied row back into the row of its via number (numbers outside
// 1..U are not written), the active number and the display count; row 0 is
// made free. 1, or 0 without a page.
QNT_API int DDM_UpdateViaTable(DDMContext* ctx, void* copy);
QNT_API int DDM_CloseViaTable(DDMContext* ctx, void* copy);

// ---- Rows for the via-number maintenance ---------------------------------------

// Fills out (552 bytes) with via number 0, the defined via, set mode 0, the
// drill and its hole's size X, and the 129 aperture words. Returns out.
QNT_API QNViaTblRec* TVT_MakeViaTblData(QNViaTblRec* out, DDMContext* ctx, int32_t defViaNo, int32_t drlNo,
                                        const uint32_t apt[kViaLayerRows]);
// The first generated row in use with that defined via, drill and aperture
// words 1..128 (whole words); 0 when none.
QNT_API int32_t TVT_SameViaTblDataUseCheck(DDMContext* ctx, int32_t defViaNo, int32_t drlNo,
                                           const uint32_t apt[kViaLayerRows]);
// Stores the row in the first free generated row, growing the page by 1024
// rows under the database lock when none is free. The row number, or 0 when
// the page cannot grow. Afterwards every earlier address of the via page or
// its rows is stale: take the table again from the context or TVT_Get_TvtClass.
QNT_API int32_t TVT_AddViaTblRec(DDMContext* ctx, const QNViaTblRec* row);
// Stores the row as user row k + 129; that number, or 0 past row 1023.
QNT_API int32_t TVT_PutViaTblRecAt(DDMContext* ctx, const QNViaTblRec* row, int32_t k);
QNT_API uint32_t TVT_MakeAptNo(int flag, uint32_t kind, uint32_t number);
// Stores the aperture on the level's via layer (module level table): a user
// row takes the plain number and gives back the previous word whole; a
// generated row takes kind and flag too and gives back the previous aperture
// number. -1 when the level has no via layer.
QNT_API int64_t TVT_SetAptNo_Level(ViaLayerRec* viaLayers, QNViaTblRec* row, int16_t level, int flag, uint32_t kind,
                                   uint32_t number);

// ---- Accessors (t a table handle, r a row) ---------------------------------------

QNT_API int32_t TVT_Get_ViaTbl_UseNum(void* t);
QNT_API int32_t TVT_Get_ViaTbl_DispNum(void* t);
QNT_API int32_t TVT_Get_ActiveQNViaNo(void* t);
QNT_API void* TVT_Set_ActiveQNViaNo(void* t, int32_t no);
// Row k, or null outside the rows the page holds.
QNT_API QNViaTblRec* TVT_Get_QNViaTblRec(void* t, int32_t k);
// The same on a via page given by its data address (a page of another file).
QNT_API QNViaTblRec* TVT_Get_QNViaTblRec2(void* data, int32_t k);
QNT_API int32_t TVT_Get_ViaTbl_UseNum2(void* data);
QNT_API ViaLayerRec* TVT_Get_TvtViaLayerTbl(void* t);
// Aperture number (bits 0-27) of word i; 0 for i outside 0..128.
QNT_API int32_t TVT_Get_AptNo(const QNViaTblRec* r, int32_t i);
// Aperture number on the level's via layer (module level table); -1 without one.
QNT_API int32_t TVT_Get_AptNo_Level(const ViaLayerRec* viaLayers, const QNViaTblRec* r, int16_t level);
// The same on a level table the caller holds: loops over many vias look the
// table up once instead of once per via.
QNT_API int32_t TVT_Get_AptNo_OnLevels(DataPH* levels, const QNViaTblRec* r, int16_t level);
// Class of the aperture row word i names (ctx's aperture table); 0 when none.
QNT_API int32_t TVT_Get_ViaClassification(DDMContext* ctx, const QNViaTblRec* r, int32_t i);
QNT_API int32_t TVT_Get_DefViaNo(const QNViaTblRec* r);
QNT_API int32_t TVT_Set_DefViaNo(QNViaTblRec* r, int32_t no);
QNT_API uint16_t TVT_Get_SetMode(const QNViaTblRec* r);
QNT_API int32_t TVT_Get_DrlNo(const QNViaTblRec* r);
// Stores the drill and, as drill size, its hole's size X (0 below 1 or for a
// hole no row holds). The previous drill number.
QNT_API int32_t TVT_Set_DrlNo(DDMContext* ctx, QNViaTblRec* r, int32_t drill);
QNT_API int TVT_Set_QNViaDrill(QNViaTblRec* r, int32_t size);
// Level and colour of display slot 0..5; 0 for another slot.
QNT_API int16_t TVT_Get_QNVia_DspLevel(void* t, int32_t slot);
QNT_API int16_t TVT_Get_QNVia_DspCol(void* t, int32_t slot);
// With net colouring on, the net's colour (DDM_NetDrawColour; vias only
// while bit 4 is clear); otherwise the slot's colour.
QNT_API int16_t TVT_Get_QNVia_DspCol_withLgnet(void* t, int32_t slot, int32_t lgnet);
QNT_API int16_t TVT_Get_QNPin_DspCol_withLgnet(void* t, int32_t slot, int32_t lgnet);

// ---- Sizes --------------------------------------------------------------------------

// Outer size of the via's land on a display slot (0: the first slot naming a
// level; 1..6: slot s - 1); (-1, -1) when none.
QNT_API ViaSize TVT_GetFlashSize(DDMContext* ctx, int32_t viaNo, int32_t slot);
// The drill's hole size; (-1, -1) without a drill or hole, or when layer is
// not 0 and lies outside the hole's span (a hole from 0 to 0 goes through
// every layer).
QNT_API ViaSize TVT_GetHoleSize(DDMContext* ctx, int32_t viaNo, int32_t layer);
// Gives the via a fixed connected land of the default land aperture on every
// rats level with a layer and a via layer. Returns 1.
QNT_API int TVT_SetRatsLevelFlash(DDMContext* ctx, int32_t viaNo);

// ---- Checks and clean-up ----------------------------------------------------------

// 0 when a generated row of this drill has a connected or thermal pad on a
// via layer outside first..last (rats layers aside), else 1.
QNT_API int DDM_TVT_NewFTCheck(DDMContext* ctx, int32_t drill, int32_t first, int32_t last);
// Frees the generated rows nothing uses. Returns 1.
QNT_API int DDM_TVT_ViaUseCheck(DDMContext* ctx);
// Sets aperture word 0 of every row to 0. Returns 1.
QNT_API int DDM_TVT_AptNo0_Clear(DDMContext* ctx);
