// The value-input parameter page of a design: the keyboard box's history,
// registered strings, memo, numbering, options and position (QuilletParam),
// kept with the design and handed to the value-input library by pointer. Its
// character-check word is stored as 0: the check itself is handed over in
// memory, so no page ever holds a function address.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "keyin/quillet_param.h"

// The design's page: cached in the context, else the first page of code
// 0x20E0 (its check word cleared, then cached); null when the design has none
// (nothing is created).
QNT_API QuilletParam* DDM_Open_QuilletParam(DDMContext* ctx);
// Creates the page (0x9000 bytes, zero) with the box at a third of the
// primary screen's width and height, registers and caches it; null when the
// store is full. The instance is not used.
QNT_API QuilletParam* DDM_Create_QuilletParam(void* instance, DDMContext* ctx);
// Opens the page, creating it when missing, and hands it to the value-input
// library with the stroke font's character check (FNT_CharLimitCheck), so
// every later keyboard box serves this design's history and lists. 1 when
// the page exists, else 0 (the library is then left as it was).
QNT_API int DDM_Init_QuilletParam(DDMContext* ctx, void* instance);
