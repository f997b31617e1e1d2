// Single fields of design-table rows the bars read: a level's number, the
// end shape of a text-line row and a via's hole size.
#pragma once
#include <cstdint>

struct DataPH;
struct QNViaTblRec;

// The level number stored in row n of the level table.
int16_t LevRec_GetNo(DataPH* table, int32_t n);
// 1 when text-line row n has a positive aperture whose shape code is 1.
int TextLine_AptIsShape1(void* table, int32_t n);
// The x size of the via's hole (0 without a drill number), read through a
// design context on the work file that is closed again on every path.
int32_t ViaRec_GetHoleSize(const QNViaTblRec* via);
