// Pages by data kind: the older page calls that name pages by a data-kind
// number and a 16-bit serial and hand out page headers. They need no design
// context: each call works on the process-wide work store. For them a page's
// "data address" is its header; its records start 112 bytes after it. Page
// sizes given and returned include the header.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

// Data kinds used by the other modules.
enum : int {
  kKindEnviron = 1, kKindPlanes = 32, kKindTexts = 81, kKindFigLines = 82, kKindFigVias = 83,
  kKindEditListByLevel = 84, kKindEditListByPart = 85, kKindShapes = 96, kKindParts = 101, kKindPartPins = 102,
};

// The largest serial these calls can name: bits 10-25 of the page number are
// read as a signed 16-bit value, -1 meaning no page.
constexpr int32_t kDamKindMaxSerial = 32767;

// The DAM code and page code of a kind; DAM code -1 and page code 0 for a
// kind without a row.
QNT_API void dam_GetKindCodes(int kind, int32_t* damCode, uint32_t* pageCode);

// A new page of 'kind' with the four keys (keys 1 and 2 are 16-bit values),
// registered in the table-page list (tables), the level page of level 0
// (figure vias) or of key 1 (figure lines, texts, planes, edit lists). Null
// for a kind without a row, a size below the header, a full store, or when
// the kind's serials have passed 32767 (DAM error 5 and its message).
QNT_API DataPH* dam_AppendPage(int kind, int32_t pageSize, int16_t key1, int16_t key2, int32_t key3, int32_t key4,
                               int16_t* serial);
// 0, or -1 (DAM error 4) when the page does not exist.
QNT_API int dam_DeletePage(int kind, int16_t serial);
QNT_API DataPH* dam_GetDataInPage(int kind, int16_t serial);
QNT_API int32_t dam_GetDataSize(int kind, int16_t serial);
// The next older (dam_NextPage) or newer (dam_PrevPage) page of the kind:
// chain 0 walks the kind's pages, chain 1..4 the pages with key n equal to
// 'key'. From null the walk starts at the newest (oldest) such page.
QNT_API DataPH* dam_NextPage(DataPH* page, int kind, int chain, int32_t key);
QNT_API DataPH* dam_PrevPage(DataPH* page, int kind, int chain, int32_t key);
QNT_API int16_t dam_GetPageNo(const DataPH* page);
QNT_API int16_t dam_NextPageNo(int kind, int16_t serial);
QNT_API int16_t dam_PrevPageNo(int kind, int16_t serial);
QNT_API DataPH* dam_GetFinalPage(int kind);
QNT_API int dam_Clear();
QNT_API int dam_Clear2(plat::Hwnd owner);

// Header fields.
QNT_API uint32_t dam_Get_DataCode_of_DataPH(const DataPH* p);
QNT_API uint32_t dam_Set_DataCode_of_DataPH(DataPH* p, uint32_t v);
QNT_API uint16_t dam_Get_status_of_DataPH(const DataPH* p);
QNT_API uint16_t dam_Set_status_of_DataPH(DataPH* p, uint32_t v);
QNT_API int32_t dam_Get_key_of_DataPH(const DataPH* p, int n);
QNT_API int32_t dam_Set_key_of_DataPH(DataPH* p, int n, int32_t v);
QNT_API int32_t dam_Get_max_of_DataPH(const DataPH* p);
QNT_API int32_t dam_Set_max_of_DataPH(DataPH* p, int32_t v);
QNT_API int32_t dam_Get_cnt_of_DataPH(const DataPH* p);
QNT_API int32_t dam_Set_cnt_of_DataPH(DataPH* p, int32_t v);
QNT_API int32_t dam_Add_cnt_of_DataPH(DataPH* p, int32_t v);
QNT_API int32_t dam_Sub_cnt_of_DataPH(DataPH* p, int32_t v);
QNT_API int dam_Get_area_of_DataPH(const DataPH* p, int32_t rect[4]);
QNT_API int dam_Set_area_of_DataPH(DataPH* p, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy,
                                   int32_t previous[4]);
QNT_API uint32_t dam_Get_PageSize_of_DataPH(const DataPH* p);
QNT_API void* dam_GetDataAddress(void* p);
QNT_API void* dam_GetPageFromDataAdr(void* p);

// A new plane page (kind 32) big enough for an outline and its holes in
// 40-byte entries, or null.
QNT_API DataPH* PZB_AppendPlanePage(int16_t level, int32_t key3, int32_t outlinePoints, int32_t holeCount,
                                    const int32_t* holePoints);
