// The one field of a design-table row that needs the main window's work
// file: a via's hole size. The other row fields are in core/tables/table_fields.h.
#pragma once
#include <cstdint>

struct QNViaTblRec;

// The x size of the via's hole (0 without a drill number), read through a
// design context on the work file that is closed again on every path.
int32_t ViaRec_GetHoleSize(const QNViaTblRec* via);
