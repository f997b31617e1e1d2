// A figure-line record filled from two points as given, for markers and
// check primitives that are not taken from the design.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/qnt_api.h"

// Fills rec as a live line of line number b from (x1, y1) to (x2, y2), the
// points kept in that order: length, dx and dy from them, physical net -1,
// logical net a, no pin, an empty taper page, work word and element number 0.
// Returns rec.
QNT_API QNFigRec* drcLineDataSetRaw(QNFigRec* rec, int32_t a, int32_t b, int32_t x1, int32_t y1, int32_t x2,
                                    int32_t y2);
