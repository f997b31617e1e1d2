// The text kind (PDT): its class page, the filling of text records, the text
// rectangle, and the walk over the design's texts that feeds text selections.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/select/select_obj.h"

constexpr uint32_t kPageCodePdtClass = 0x23A0;
constexpr int32_t kTextPageCapacity = 40;

#pragma pack(push, 1)
struct PdtClassGroup {
  int32_t value0;  // 4
  uint32_t flags;  // bits 0 and 1 clear
  int32_t value8;
  int32_t value12;
  int32_t value16;  // 200000
};
// The settings of the text commands (page data, 52 bytes).
struct PdtClass {
  int32_t first;   // 1
  int32_t word4;   // the plane-text class page's word at 8
  int32_t word8;   // the plane-text class page's word at 4
  PdtClassGroup group[2];
};
#pragma pack(pop)
static_assert(sizeof(PdtClass) == 52);
static_assert(offsetof(PdtClass, word4) == 4);
static_assert(offsetof(PdtClass, word8) == 8);
static_assert(offsetof(PdtClass, group[0]) == 12);
static_assert(offsetof(PdtClass, group[1]) == 32);
static_assert(offsetof(PdtClassGroup, value16) == 16);

// The class page of the session's design (its header), or null.
QNT_API DataPH* PDT_GetPDTClass();
// Finds or makes the class page (cached in the context); 1, or 0.
QNT_API int PDT_ModuleInit(DDMContext* ctx);

// Prepares a new text page: status 0, capacity 40, count 0, key 1 = level,
// area zero. Returns the header.
QNT_API DataPH* PDT_SetNewHead(DataPH* header, int16_t level);
// Fills a text record from a Shift-JIS string: at most 62 codes are stored
// (a longer string is cut after its 62nd character); width and height from
// the stroke font, corners placed by the flag word. The element number is
// left to the insertion. Returns 1, or 0 for a null record.
QNT_API int PDT_SetNewData(DDMContext* ctx, TextRec* rec, const char* text, int32_t x, int32_t y,
                           int32_t textLineNo, uint32_t flags, int32_t height);
// out = {smallest x, largest y, largest x, smallest y} of the four corners.
QNT_API LtrbRect* PDT_GetRect(LtrbRect* out, const FmtXY corners[4]);

// The next live text after the cursor that matches its level filter (below
// 1: every level) and its text filter (name 1, trailing blanks cut), as a new
// one-entry list {page number, record index}; null when none is left (the
// cursor's word 0 is then the number of level pages). Texts without
// characters met on the way are deleted and the deletion reported.
QNT_API SelectObj* DDM_GetNextTextData(DDMContext* ctx, SelCondition* cursor);
// The text record of the list's first entry, null when the list is empty, the
// page is missing or the index is outside the page.
QNT_API TextRec* DDM_GetSelectDataAdr(DDMContext* ctx, const SelectObj* sel);
// The same, also giving out the page header.
QNT_API TextRec* DDM_GetSelectDataAdr2(DDMContext* ctx, const SelectObj* sel, DataPH** header);
// The level (key 1) of the selected text's page, 0 when none.
QNT_API int16_t DDM_GetLevelSelTextData(DDMContext* ctx, const SelectObj* sel);
// The flag word of the selected text, 0 when none.
QNT_API uint32_t DDM_GetMrrRotSelTextData(DDMContext* ctx, const SelectObj* sel);
