// The rats-level flash: the pad that the end of a new or changed rats line
// needs on the pin and the signal via of its net at that end.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// For a rats level: gives the pin and then the via of the net near (x, y) a
// pad on the level. Without defined vias the aperture (below 1: the first
// usable aperture row) goes into their via rows on the level's via layer;
// with defined vias their generated rows are derived again. Each change is
// reported to the member client. 0 when the level is no rats level or, with
// defined vias, the pin's part has no pin page; else 1.
QNT_API int DDM_SetRatsLevelFlash(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level,
                                  int32_t aperture);
