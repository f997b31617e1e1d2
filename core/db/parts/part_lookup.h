// Part walks, the selected part, assign-pin strings (an assign name and a pin
// name joined by "-", as U1-3) and the pin-name checks of shapes.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/nets/sym_place.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelCondition;
struct SelectObj;

// Assign-pin strings longer than this (blanks dropped) are refused.
inline constexpr int32_t kAssignPinMaxChars = 127;

// The next live part after the cursor whose assign name (trailing blanks cut)
// equals the record's name exactly, any part for an empty name: a new list of
// one entry naming its SymPlace (the caller frees it), the record's page word
// set to the part; null at the end, the cursor at the list's count.
QNT_API SelectObj* DDM_GetNextSymbolData(DDMContext* ctx, SelCondition* cond);
// The next live shape of the shape list; its name into outName (66 bytes).
QNT_API SelectObj* DDM_GetNextShapeData(SelCondition* cond, DDMContext* ctx, char* outName);
QNT_API void* DDM_GetSelectFirstPage(DDMContext* ctx, const SelectObj* sel);
QNT_API DataPH* DDM_GetSelectQnSymAdr(DDMContext* ctx, const SelectObj* sel);
QNT_API FmtSymShape* DDM_GetSelectSymShapePage(DDMContext* ctx, const SelectObj* sel);
QNT_API PlaceFlags DDM_GetMrrRotSelSymData(DDMContext* ctx, const SelectObj* sel);
// The pin of that name (trailing blanks cut, exact) among the part's pin pages.
QNT_API SymPinRec* DDM_GetSymPinRecByName(DDMContext* ctx, SymPlace* place, const char* pinName);

// Splits an assign-pin string: blanks dropped, the last "-" divides. 0 when
// it holds more than 127 characters (or is null).
QNT_API int DDM_SplitAssignPin(const char* text, char* assign, char* pinName);
QNT_API int DDM_GetPoint_AssignPin(DDMContext* ctx, const char* text, FmtXY* point, DataPH** part);
QNT_API int DDM_GetData_AssignPin(DDMContext* ctx, const char* assign, const char* pinName, FmtXY* point,
                                  DataPH** part, SymPinRec** pin);
QNT_API int DDM_GetNetno_AssignPin(DDMContext* ctx, const char* text, int32_t* net);

// 1 when no pin number of the shape is shared by pads of different names;
// else 0 after a warning per clash. Pads of pin number below 1 with a name
// are warned about and pass.
QNT_API int DDM_ShapePinNameCheck(DDMContext* ctx, plat::Hwnd owner, FmtSymShape* index);
QNT_API int DDM_ShpPinNameCheck_qnshp(DDMContext* ctx, plat::Hwnd owner, DataPH* shape);
QNT_API int DDM_AllShpPinNameCheck(DDMContext* ctx, plat::Hwnd owner);
