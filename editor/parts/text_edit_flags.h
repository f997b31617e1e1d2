// Texts picked by the change and update commands: the pick that ignores
// level locks, and the record it found. They hold the text through their
// edit batch.
#pragma once
#include <cstdint>

#include "editor/figure/by_flag_walk.h"

struct DDMContext;
struct TextRec;

// The text at the point, level locks not respected; marked with 'mark'.
by_flag::Found PdtPickAnyMark(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark);
// The text a pick found, or null.
TextRec* PdtFoundRecord(by_flag::Found f);
