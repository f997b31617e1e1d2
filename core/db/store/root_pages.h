// Root pages, level pages and figure-record pages: how a design is reached.
// The root page lists the placed-part pages, net pages and level pages; each
// level page lists the data pages of one level; the shape-library root lists
// shape and symbol pages. These layouts are stored as they are in design
// files; offsets count from the page's data.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodePCBInf = 0x1010;
constexpr uint32_t kPageCodeSLIBInf = 0x1020;
constexpr uint32_t kPageCodeCode12Root = 0x1030;
constexpr uint32_t kPageCodeCode13Root = 0x1040;
constexpr uint32_t kPageCodeLevelPage = 0x3040;
constexpr uint32_t kPageCodeFigLines = 0x24010;
constexpr uint32_t kPageCodeFigVias = 0x14000;
constexpr int32_t kFigRecBytes = 60;
constexpr int32_t kFigPageRecords = 500;

#pragma pack(push, 2)
// The management head of PCBInfData, SLIBInfData and the root of code 13.
struct DdmManageHead {
  int32_t reserved0;
  int32_t creationVersion;
  char reserved8[8];
  char reservedText16[16];
  char reservedText32[16];
  char computerAtCreation[16];
  char computerAtSave[16];
  int32_t reserved80;
  int32_t creationDate;  // year * 10000 + month * 100 + day
  int32_t creationTime;  // hour * 10000 + minute * 100 + second
  int32_t saveDate;
  int32_t saveTime;
  char reserved100[128];
  char templateName[260];
  char reserved488[124];
};

// One list of a root page: its capacity and count.
struct DdmListHead {
  int32_t capacity;
  int32_t count;
};

// The root page; the lists follow at 644 (placed parts, net pages, level
// pages: page numbers; list 4: 24-byte entries).
struct PCBInfData {
  DdmManageHead head;
  DdmListHead lists[4];
};

// The shape-library root; shape then symbol page numbers follow at 628.
struct SLIBInfData {
  DdmManageHead head;
  DdmListHead lists[2];
};

// A level page: the data pages of one level follow at 70.
struct LevelPage {
  char reserved0[28];
  int16_t level;
  int16_t reserved30;
  char reserved32[30];
  int32_t capacity;
  int32_t count;
};
#pragma pack(pop)

static_assert(sizeof(DdmManageHead) == 612);
static_assert(offsetof(DdmManageHead, creationVersion) == 4);
static_assert(offsetof(DdmManageHead, computerAtCreation) == 48);
static_assert(offsetof(DdmManageHead, computerAtSave) == 64);
static_assert(offsetof(DdmManageHead, creationDate) == 84);
static_assert(offsetof(DdmManageHead, saveTime) == 96);
static_assert(offsetof(DdmManageHead, templateName) == 228);
static_assert(sizeof(PCBInfData) == 644);
static_assert(offsetof(PCBInfData, lists) == 612);
static_assert(sizeof(SLIBInfData) == 628);
static_assert(offsetof(LevelPage, level) == 28);
static_assert(offsetof(LevelPage, capacity) == 62);
static_assert(offsetof(LevelPage, count) == 66);
static_assert(sizeof(LevelPage) == 70);

// Entry i of a root list or level page (the lists are not 4-byte aligned in
// a level page, so they are read and written through these).
QNT_API DAMPageNo DDM_PCBInf_GetEntry(const PCBInfData* root, int list, int32_t i);
QNT_API DAMPageNo DDM_LevelPage_GetEntry(const LevelPage* page, int32_t i);

// ---- Roots -----------------------------------------------------------------

// The root page: cached, else found, else created (lists 64, 64, 64 and 8).
QNT_API PCBInfData* DDM_Open_PCBInfData(DDMContext* ctx);
// Append a page's number to list 1 (placed parts), 2 (net pages) or 3 (level
// pages), doubling the list when full. The new count, or 0 (null page or no
// room; the page is then not registered).
QNT_API int32_t DDM_PCBInf_AddSymPage(DDMContext* ctx, void* page);
QNT_API int32_t DDM_PCBInf_AddNetPage(DDMContext* ctx, void* page);
QNT_API int32_t DDM_PCBInf_AddLevelPage(DDMContext* ctx, void* page);

QNT_API SLIBInfData* DDM_Open_SLIBInfData(DDMContext* ctx);
// Append to the shape or symbol list; the root (it may have moved), or null.
QNT_API SLIBInfData* DDM_SLIBInfData_AddShapePage(DDMContext* ctx, void* page);
QNT_API SLIBInfData* DDM_SLIBInfData_AddSymbolPage(DDMContext* ctx, void* page);

QNT_API void* DDM_Open_Code12Root(DDMContext* ctx);
QNT_API void* DDM_Open_Code13Root(DDMContext* ctx);

// ---- Level pages -----------------------------------------------------------

// Registers a data page in the level page of 'level' (made when missing,
// doubled when full). The new count, or 0.
QNT_API int32_t DDM_AddPageToLevelPage(DDMContext* ctx, void* page, int32_t level);
// Blanks the page's entry in its level page: 1 when found, else 0.
QNT_API int DDM_RemovePageFromLevelPage(DDMContext* ctx, void* page);

